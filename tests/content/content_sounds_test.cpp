// The content pack's sounds are what they claim: short audible effects, and
// music that loops without a gap or a click.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace {

using content::ImageUse;
using content::Role;
using content::Screen;
using namespace content_test;
namespace layout = hiddenten::levellayout;

// --- sounds ---------------------------------------------------------------------

struct Decoded {
    std::vector<float> samples;
    int rate = 0;
    bool ok = false;
};

unsigned le(const std::vector<unsigned char>& b, std::size_t at, int n) {
    unsigned v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

// A RIFF file of 16-bit PCM: the format the desktop mixer and Android both play.
Decoded decodeWav(const std::string& file) {
    const auto b = bytesOf(file);
    Decoded d;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ")
        return d;
    if (le(b, 20, 2) != 1 || le(b, 34, 2) != 16) return d;
    const unsigned channels = le(b, 22, 2);
    d.rate = int(le(b, 24, 4));
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const unsigned size = le(b, at + 4, 4);
        if (std::string(b.begin() + long(at), b.begin() + long(at) + 4) == "data") {
            if (at + 8 + size > b.size()) return d;
            for (std::size_t i = 0; i + 2 * channels <= size; i += 2 * channels)
                d.samples.push_back(float(short(le(b, at + 8 + i, 2))) / 32768.f);
            d.ok = true;
            return d;
        }
        at += 8 + size + (size & 1);
    }
    return d;
}

// Decoded with the encoder's own decoder, trimmed by the delay and padding
// that the file's Info tag records, as a gapless player does.
Decoded decodeMp3(const std::string& file) {
    auto b = bytesOf(file);
    Decoded d;
    hip_t hip = hip_decode_init();
    std::vector<short> left(8192), right(8192);
    mp3data_struct info{};
    int delay = -1, padding = -1;
    std::vector<float> all;
    const std::size_t chunk = 4096;
    for (std::size_t at = 0; at <= b.size(); at += chunk) {
        const std::size_t len = at < b.size() ? std::min(chunk, b.size() - at) : 0;
        int n = hip_decode1_headersB(hip, b.data() + std::min(at, b.size()), len, left.data(), right.data(),
                                     &info, &delay, &padding);
        while (n > 0) {
            for (int i = 0; i < n; ++i) all.push_back(left[std::size_t(i)] / 32768.f);
            n = hip_decode1_headersB(hip, b.data(), 0, left.data(), right.data(), &info, &delay, &padding);
        }
        if (n < 0) break;
    }
    hip_decode_exit(hip);
    if (info.header_parsed != 1 || all.empty() || delay < 0 || padding < 0) return d;
    const long decoderDelay = 528 + 1;  // mpglib's own delay, as the encoder's front end trims it
    const long skipStart = delay + decoderDelay, skipEnd = padding - decoderDelay;
    if (skipStart + std::max(0L, skipEnd) >= long(all.size())) return d;
    d.samples.assign(all.begin() + skipStart, all.end() - std::max(0L, skipEnd));
    d.rate = info.samplerate;
    d.ok = true;
    return d;
}

double seconds(const Decoded& d) { return d.rate ? double(d.samples.size()) / d.rate : 0; }
double peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, double(std::abs(s[i])));
    return m;
}

TEST(ContentPack, EffectsAreShortAndAudible) {
    struct Rule {
        std::string file;
        double minSeconds, maxSeconds;
    };
    const Rule rules[] = {
        {hiddenten::kTapSound, 0.03, 0.2},    // a soft tap
        {layout::kCorrectSound, 0.3, 1.5},    // a bright chime
        {layout::kWrongSound, 0.15, 0.8},     // a dull buzz
        {layout::kFinishSound, 1.0, 4.0},     // a short fanfare
    };
    ASSERT_EQ(std::size(rules), content::effectFiles().size());
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.file);
        const bool mp3 = r.file.ends_with(".mp3");
        ASSERT_TRUE(mp3 || r.file.ends_with(".wav"));
        const Decoded d = mp3 ? decodeMp3(r.file) : decodeWav(r.file);
        ASSERT_TRUE(d.ok) << "does not decode as " << (mp3 ? "MP3" : "16-bit PCM WAV");
        EXPECT_EQ(d.rate, 44100);
        EXPECT_GE(seconds(d), r.minSeconds);
        EXPECT_LE(seconds(d), r.maxSeconds);
        EXPECT_GT(peak(d.samples, 0, d.samples.size()), 0.2);
        EXPECT_LT(peak(d.samples, 0, d.samples.size()), 1.0);  // no clipping
    }
}

// The tracks loop: the jump from the last sample back to the first is no
// larger than the steps the music itself takes, and neither end is silent.
TEST(ContentPack, MusicLoopsForTwentyToFortySecondsWithoutAClick) {
    for (const std::string& file : content::musicFiles()) {
        SCOPED_TRACE(file);
        const Decoded d = decodeMp3(file);
        ASSERT_TRUE(d.ok);
        EXPECT_GE(seconds(d), 20.0);
        EXPECT_LE(seconds(d), 40.0);
        const auto& s = d.samples;
        std::vector<double> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(double(s[i]) - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        const double usualStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(double(s.front()) - s.back()), usualStep) << "the seam clicks";
        const std::size_t edge = std::size_t(d.rate / 20);
        EXPECT_GT(peak(s, 0, edge), 0.02) << "silence at the start would be a gap in the loop";
        EXPECT_GT(peak(s, s.size() - edge, s.size()), 0.02) << "silence at the end would be a gap in the loop";
    }
}

}  // namespace
