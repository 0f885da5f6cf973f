// What every PNG reader of the engine checks before a decoder sees the file:
// the signature, and that every chunk fits inside the file up to IEND. A
// decoder sizes its buffers from the lengths chunks claim before it sees
// whether the data is there, so a damaged file could make it ask for a
// gigabyte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::png {

inline constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

inline std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline bool hasSignature(const std::uint8_t* bytes, std::size_t size) {
    return size >= 8 && std::equal(kSignature, kSignature + 8, bytes);
}

// For a file that starts with the signature.
inline bool chunksFit(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 8;
    while (size - at >= 12) {
        const std::size_t length = bigEndian32(bytes + at);
        if (length > size - at - 12) return false;
        const bool end = std::equal(bytes + at + 4, bytes + at + 8, "IEND");
        at += 12 + length;
        if (end) return true;
    }
    return false;
}

}  // namespace engine::png
