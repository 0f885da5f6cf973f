/*
 * Walks the chunks of a RIFF/WAVE file held in memory and copies out the samples of its first data
 * chunk. A format chunk must come before it, because the accepted format gives the frame size to
 * which the samples are cut. A refusal returns nothing and leaves its reason in the caller's
 * string; success leaves that string as it was.
 */
#include "WavPcm.h"

#include <algorithm>

namespace engine::android {
namespace {

// Bytes are combined one by one, so neither alignment nor the host's byte order matters.
std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

constexpr std::uint32_t kPcm = 1;
constexpr std::uint32_t kExtensible = 0xFFFE;
// What the OpenSL ES buffer queue plays on every Android version we support.
constexpr std::uint32_t kLowestRate = 8000;
constexpr std::uint32_t kHighestRate = 48000;

}  // namespace

std::optional<Pcm> pcmFromWav(std::span<const std::uint8_t> file, std::string& why) {
    const std::uint64_t size = file.size();
    if (size < 12 || le32(file.data()) != le32(reinterpret_cast<const std::uint8_t*>("RIFF")) ||
        le32(file.data() + 8) != le32(reinterpret_cast<const std::uint8_t*>("WAVE"))) {
        why = "not a WAV file";
        return std::nullopt;
    }
    std::optional<PcmFormat> format;
    std::uint64_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* chunk = file.data() + at;
        const std::uint64_t length = le32(chunk + 4);
        const std::uint64_t body = at + 8;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        if (id == "fmt ") {
            if (length < 16 || body + 16 > size) {
                why = "its format chunk is cut short";
                return std::nullopt;
            }
            const std::uint8_t* f = file.data() + body;
            std::uint32_t tag = le16(f);
            // An extensible header holds the real tag in the first two bytes of its sub-format, at
            // offset 24; a shorter one keeps 0xFFFE and is refused below.
            if (tag == kExtensible && length >= 40 && body + 26 <= size) tag = le16(f + 24);
            const PcmFormat found{le16(f + 2), le32(f + 4), le16(f + 14)};
            if (tag != kPcm) {
                why = "its samples are not integer PCM (format " + std::to_string(tag) + ")";
                return std::nullopt;
            }
            if (found.channels < 1 || found.channels > 2 || (found.bits != 8 && found.bits != 16) ||
                found.sampleRate < kLowestRate || found.sampleRate > kHighestRate) {
                why = std::to_string(found.channels) + " channels of " +
                      std::to_string(found.bits) + " bits at " + std::to_string(found.sampleRate) +
                      " Hz, not 1 or 2 channels of 8 or 16 bits at 8000 to 48000 Hz";
                return std::nullopt;
            }
            format = found;
        } else if (id == "data") {
            if (!format) {
                why = "its samples come before their format";
                return std::nullopt;
            }
            // Never zero, since the format check let through only 1 or 2 channels of 8 or 16 bits.
            // For 16-bit stereo it is 4, so 4103 bytes there keep 4100.
            const std::uint64_t frame = std::uint64_t(format->channels) * (format->bits / 8);
            const std::uint64_t there = std::min(length, size - body);
            const std::uint64_t kept = there - there % frame;
            if (kept == 0) {
                why = "it has no samples";
                return std::nullopt;
            }
            Pcm pcm{*format, {}};
            const auto* begin = file.data() + body;
            pcm.samples.assign(begin, begin + std::size_t(kept));
            return pcm;
        }
        // Even an empty chunk moves on by its 8-byte header, so the loop ends; a 5-byte chunk
        // moves on by 14, pad byte included.
        at = body + length + (length & 1);  // chunks are word-aligned
    }
    why = format ? "it has no samples" : "it has no format chunk";
    return std::nullopt;
}

}  // namespace engine::android
