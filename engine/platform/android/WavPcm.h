// Reading a WAV file's samples, so that an effect is decoded once and then
// handed to a buffer-queue player tap after tap. Only what the OpenSL ES
// buffer queue plays as it is: integer PCM, 8 or 16 bits, one or two
// channels. Chunk sizes are the file's word and never trusted: every size is
// checked against what is there in 64-bit arithmetic, which a 32-bit size_t
// (armeabi-v7a) cannot overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::android {

struct PcmFormat {
    std::uint32_t channels = 0;    // 1 or 2
    std::uint32_t sampleRate = 0;  // frames a second
    std::uint32_t bits = 0;        // 8 or 16
    bool operator==(const PcmFormat&) const = default;
};

struct Pcm {
    PcmFormat format;
    std::vector<std::uint8_t> samples;  // whole frames, interleaved, little-endian
};

// The samples of a WAV file, or nothing with why set. A data chunk that says
// it is longer than the file keeps the whole frames that are there (writers
// that stream leave the length unknown).
std::optional<Pcm> pcmFromWav(std::span<const std::uint8_t> file, std::string& why);

}  // namespace engine::android
