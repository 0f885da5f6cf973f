// The Android back end's WAV reader (engine/platform/android/WavPcm.h): what
// it takes for the buffer queue, what it refuses, and that no chunk size a
// file states can make it read past the file (32-bit size_t included).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "WavPcm.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, the byte order of RIFF files, and the casts drop whatever lies above
// bit 15. put32 builds on this and sends its low half first, so 44100 (0x0000AC44) becomes 44 AC
// 00 00.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void tag(Bytes& b, const char* four) { b.insert(b.end(), four, four + 4); }

// The byte rate and the frame size follow from the other fields, so a case states only what it
// varies: 2 channels of 8 bits at 22050 Hz give 44100 bytes a second and 2 bytes a frame.
Bytes fmtChunk(std::uint32_t format, std::uint32_t channels, std::uint32_t rate,
               std::uint32_t bits) {
    Bytes c;
    tag(c, "fmt ");
    put32(c, 16);
    put16(c, format);
    put16(c, channels);
    put32(c, rate);
    put32(c, rate * channels * bits / 8);
    put16(c, channels * bits / 8);
    put16(c, bits);
    return c;
}

// The stated size and the bytes really written are separate, so that a case can lie about its
// length. No padding is added either: the odd LIST case asks for 4 real bytes behind a stated 3.
Bytes chunk(const char* id, std::uint32_t statedSize, std::size_t realSize) {
    Bytes c;
    tag(c, id);
    put32(c, statedSize);
    for (std::size_t i = 0; i < realSize; ++i) c.push_back(std::uint8_t(i * 7));
    return c;
}

// The RIFF size counts "WAVE" and the bytes really there, whatever the chunks state, so the body
// is built before the header.
Bytes wav(std::initializer_list<Bytes> chunks) {
    Bytes body;
    tag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes file;
    tag(file, "RIFF");
    put32(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

const Bytes kMono16 = fmtChunk(1, 1, 44100, 16);

TEST(WavPcm, TakesIntegerPcmAndRefusesTheRestWithAReason) {
    struct Case {
        const char* what;
        Bytes file;
        std::size_t samples;  // bytes kept; 0: refused
        const char* why;      // part of the refusal
    };
    // The huge sizes would wrap in 32-bit arithmetic: 0xFFFFFFFF plus an 8-byte chunk header is 7.
    // With 101 bytes really there and 2 to a mono frame, 50 whole frames or 100 bytes remain.
    const Case cases[] = {
        {"mono 16 bits", wav({kMono16, chunk("data", 200, 200)}), 200, ""},
        {"stereo 8 bits at 22050 Hz", wav({fmtChunk(1, 2, 22050, 8), chunk("data", 64, 64)}), 64,
         ""},
        {"a chunk before the format, odd-sized and padded",
         wav({chunk("LIST", 3, 4), kMono16, chunk("data", 10, 10)}), 10, ""},
        {"a data chunk longer than the file keeps the whole frames there",
         wav({kMono16, chunk("data", 0xFFFFFFFF, 101)}), 100, ""},
        {"a LIST chunk that claims 4 GB ends the walk",
         wav({kMono16, chunk("LIST", 0xFFFFFFF0, 8)}), 0, "no samples"},
        {"floating-point samples", wav({fmtChunk(3, 1, 44100, 32), chunk("data", 8, 8)}), 0,
         "not integer PCM"},
        {"24-bit samples", wav({fmtChunk(1, 1, 44100, 24), chunk("data", 6, 6)}), 0, "24 bits"},
        {"six channels", wav({fmtChunk(1, 6, 44100, 16), chunk("data", 12, 12)}), 0, "6 channels"},
        {"a rate past 48 kHz", wav({fmtChunk(1, 1, 96000, 16), chunk("data", 4, 4)}), 0,
         "96000 Hz"},
        {"samples before their format", wav({chunk("data", 4, 4), kMono16}), 0,
         "before their format"},
        {"no format at all", wav({chunk("data", 4, 4)}), 0, "before their format"},
        {"a format chunk cut short", wav({chunk("fmt ", 16, 6)}), 0, "cut short"},
        {"an empty data chunk", wav({kMono16, chunk("data", 0, 0)}), 0, "no samples"},
        {"half a frame", wav({kMono16, chunk("data", 1, 1)}), 0, "no samples"},
        {"not RIFF", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, "not a WAV"},
        {"nothing", Bytes{}, 0, "not a WAV"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto pcm = engine::android::pcmFromWav(c.file, why);
        // Zero samples marks a refusal, so a row cannot ask for a file that is accepted but empty.
        if (c.samples) {
            ASSERT_TRUE(pcm) << c.what << ": " << why;
            EXPECT_EQ(pcm->samples.size(), c.samples) << c.what;
        } else {
            EXPECT_FALSE(pcm) << c.what;
            // An empty string is found in any text, so a refused row must name part of its reason
            // or this checks nothing.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        }
    }
}

TEST(WavPcm, KeepsTheFormatAndTheSamplesAsWritten) {
    const Bytes file = wav({fmtChunk(1, 2, 22050, 16), chunk("data", 8, 8)});
    std::string why;
    const auto pcm = engine::android::pcmFromWav(file, why);
    ASSERT_TRUE(pcm) << why;
    EXPECT_EQ(pcm->format, (engine::android::PcmFormat{2, 22050, 16}));
    // The data chunk is the last one and has no padding, so the file's final 8 bytes are its
    // samples.
    EXPECT_EQ(pcm->samples, Bytes(file.end() - 8, file.end()));
}

}  // namespace
