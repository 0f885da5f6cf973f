/*
 * Synthesises the game's sounds from sine partials and filtered noise, then writes them as 16-bit
 * mono WAV or as MP3. writeSound picks the recipe by file name. Each recipe starts from a silent
 * buffer of fixed length, adds notes and noise into it, filters it in most cases, and scales it to
 * a chosen peak last, so the sum may pass full scale on the way. Songs use looping buffers, in
 * which tails that run past the end wrap round to the start.
 */
#include "Sounds.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Canvas.h"
#include "common/Sound.h"
#include "levels/LevelLayout.h"
#include "scenes/MainMenuLayout.h"

namespace content {
namespace {

constexpr double kTau = 2 * M_PI;

// The length is settled here, as notes don't extend the buffer. A one-shot must leave room for its
// last release, or the tail is cut.
Pcm silence(double seconds, bool loop = false) {
    Pcm p;
    p.samples.assign(std::size_t(std::llround(seconds * kSampleRate)), 0.f);
    p.loop = loop;
    return p;
}

// Adds one sample, wrapping round the end of a loop and dropping past the end otherwise.
void put(Pcm& p, long i, double v) {
    const long n = long(p.samples.size());
    // The second remainder handles negative positions, since % keeps the sign in C++: with n =
    // 100, -3 becomes 97 and 103 becomes 3. A looping buffer must not be empty, because n is the
    // divisor.
    if (p.loop) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) return;
    p.samples[std::size_t(i)] += float(v);
}

// The voices below fill these fields by position, so reordering them would silently change the
// instruments. Attack, decay and release must be above zero, as note divides by each.
struct Voice {
    std::vector<double> partials;  // amplitude of harmonic 1, 2, ...
    double attack = 0.005;         // seconds
    double decay = 0.3;            // exponential time constant, seconds
    double release = 0.05;         // fade at the end of the note
    double inharmonic = 0;         // stretches the upper partials (bells)
    double vibrato = 0;
};

void note(Pcm& p, double start, double length, double freq, double amp, const Voice& v) {
    const long first = long(std::llround(start * kSampleRate));
    // The release comes on top of the length, so a note occupies length + release seconds.
    const long count = long((length + v.release) * kSampleRate);
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        // The decay runs from the start of the note, together with the linear attack, and not
        // after it. After one time constant about 37% of the level is left.
        double env = std::min(1.0, t / v.attack) * std::exp(-t / v.decay);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / v.release);
        // Skips inaudible samples. It can't be a break, because the attack starts from zero and
        // the note would end at its first sample.
        if (env < 1e-5) continue;
        const double f = freq * (1 + v.vibrato * std::sin(kTau * 5.5 * t));
        double s = 0;
        for (std::size_t h = 0; h < v.partials.size(); ++h) {
            const double n = double(h + 1);
            // Partial n sounds at n * (1 + k * (n - 1)^2) times the pitch. With the bell's 0.004
            // the third lies at 3.048 instead of 3, while the first stays in tune.
            s += v.partials[h] * std::sin(kTau * f * t * n * (1 + v.inharmonic * (n - 1) * (n - 1)));
        }
        put(p, first + i, amp * env * s);
    }
}

void noiseBurst(Pcm& p, Rng& rng, double start, double length, double amp, double smooth, double decay) {
    const long first = long(std::llround(start * kSampleRate));
    double lp = 0;
    for (long i = 0; i < long(length * kSampleRate); ++i) {
        const double t = double(i) / kSampleRate;
        // A one-pole filter on white noise: smooth near 1 keeps the hiss bright, and small values
        // dull it.
        lp += (rng.range(-1, 1) - lp) * smooth;
        // The last factor brings the burst to zero at its end, so it stops without a click.
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay) * std::max(0.0, 1 - t / length);
        put(p, first + i, amp * env * lp);
    }
}

void lowpass(Pcm& p, double coefficient) {
    // A loop starts the filter from its last sample, as though it had already been playing. The
    // second lap filters the filtered samples again, so the same coefficient dulls a loop more
    // than a one-shot.
    double y = p.loop ? p.samples.back() : 0;
    for (int pass = 0; pass < (p.loop ? 2 : 1); ++pass)  // a second lap settles the loop's seam
        for (float& s : p.samples) s = float(y += (s - y) * coefficient);
}

void normalise(Pcm& p, double peak) {
    float m = 0;
    for (float s : p.samples) m = std::max(m, std::abs(s));
    // Silence has no peak and is left alone, which avoids dividing by zero.
    if (m > 0)
        for (float& s : p.samples) s = float(s * peak / m);
}

double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

const Voice kPluck{{1, 0.35, 0.12, 0.05}, 0.004, 0.35, 0.05};
const Voice kMarimba{{1, 0, 0.2, 0, 0.05}, 0.002, 0.28, 0.04, 0.002};
// The long attack and release let each chord fade into the next bar. In the loop, the last bar's
// tail runs into the first.
const Voice kPad{{1, 0.4, 0.15, 0.08}, 0.4, 6.0, 0.5, 0, 0.003};
const Voice kBass{{1, 0.5, 0.2}, 0.01, 0.5, 0.08};
const Voice kBrass{{1, 0.8, 0.6, 0.4, 0.25, 0.12}, 0.03, 2.5, 0.12, 0, 0.004};
const Voice kBell{{1, 0.5, 0.3}, 0.002, 0.35, 0.1, 0.004};

struct Song {
    double bpm;
    int bars;
    std::vector<std::vector<int>> chords;  // midi notes, one chord a bar, repeating
    std::vector<int> scale;                // for the melody
    int subdivision;                       // melody notes a beat
    double melodyDensity;
    const Voice* lead;
    const char* seed;
};

// Every bar has four beats. Both songs have a number of bars that is a multiple of their four
// chords, so the progression is complete when the loop starts over.
Pcm renderSong(const Song& s) {
    const double beat = 60.0 / s.bpm;
    Pcm p = silence(s.bars * 4 * beat, true);
    Rng rng = Rng::forName(s.seed);
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto& chord = s.chords[std::size_t(bar) % s.chords.size()];
        const double t0 = bar * 4 * beat;
        for (int n : chord) note(p, t0, 4 * beat - 0.05, midi(n), 0.05, kPad);
        note(p, t0, 1.6 * beat, midi(chord[0] - 12), 0.22, kBass);
        note(p, t0 + 2 * beat, 1.6 * beat, midi(chord[0] - 12), 0.18, kBass);
        // Ticks fall halfway between the beats, against the bass on the first and third.
        for (int b = 0; b < 4; ++b) noiseBurst(p, rng, t0 + (b + 0.5) * beat, 0.06, 0.05, 0.6, 0.02);
        const int steps = 4 * s.subdivision;
        int degree = rng.below(int(s.scale.size()));
        for (int i = 0; i < steps; ++i) {
            // Steps on a beat are played regardless; the others sound with the chance
            // melodyDensity. At 2 steps a beat and 0.6 that makes about 4 + 4 * 0.6 = 6.4 notes a
            // bar.
            if (rng.uniform() > s.melodyDensity && i % s.subdivision != 0) continue;
            // A random walk of at most two scale steps at a time, held inside the scale. Skipped
            // steps don't move it.
            degree = std::clamp(degree + rng.below(5) - 2, 0, int(s.scale.size()) - 1);
            // Lean on the chord on strong beats.
            const int pitch = i % (2 * s.subdivision) == 0 ? chord[std::size_t(rng.below(int(chord.size())))] + 12
                                                            : s.scale[std::size_t(degree)];
            note(p, t0 + i * beat / s.subdivision, beat / s.subdivision * 0.9, midi(pitch), 0.14, *s.lead);
        }
    }
    // Filtering lowers the peak, so normalise has to follow it.
    lowpass(p, 0.6);
    normalise(p, 0.7);
    return p;
}

}  // namespace

Pcm tapSound() {
    Pcm p = silence(0.09);
    Rng rng = Rng::forName("tap");
    note(p, 0, 0.05, 880, 0.5, {{1, 0.3}, 0.001, 0.018, 0.02});
    noiseBurst(p, rng, 0, 0.02, 0.4, 0.35, 0.004);
    lowpass(p, 0.5);
    normalise(p, 0.6);
    return p;
}

Pcm findChime() {
    Pcm p = silence(0.9);
    // Three rising notes 0.07 seconds apart, overlapping as they ring. The latest tail ends at
    // 0.07 + 0.7 + 0.1 = 0.87 seconds, within the 0.9 of the buffer.
    note(p, 0, 0.7, midi(88), 0.5, kBell);
    note(p, 0.07, 0.7, midi(95), 0.45, kBell);
    note(p, 0.14, 0.6, midi(100), 0.3, kBell);
    normalise(p, 0.75);
    return p;
}

Pcm missBuzz() {
    Pcm p = silence(0.35);
    Voice buzz{{1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12}, 0.01, 2.0, 0.06, 0, 0.01};
    // The two pitches lie 5.5 Hz apart, so their fundamentals beat against each other and give the
    // buzz its roughness.
    note(p, 0, 0.27, 98, 0.5, buzz);
    note(p, 0, 0.27, 103.5, 0.3, buzz);
    lowpass(p, 0.12);
    normalise(p, 0.7);
    return p;
}

Pcm finishFanfare() {
    Pcm p = silence(2.6);
    const int run[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) note(p, i * 0.14, 0.12, midi(run[i]), 0.3, kBrass);
    note(p, 0.42, 0.3, midi(79), 0.32, kBrass);
    note(p, 0.78, 0.2, midi(76), 0.28, kBrass);
    // The closing chord's four notes start together over a low bass note, whose tail ends at 2.38
    // of the 2.6 seconds.
    for (int n : {72, 76, 79, 84}) note(p, 1.0, 1.2, midi(n), 0.22, kBrass);
    note(p, 1.0, 1.3, midi(48), 0.3, kBass);
    lowpass(p, 0.45);
    normalise(p, 0.8);
    return p;
}

Pcm menuMusic() {
    // C, Am, F, G: twelve bars at 96 beats a minute, 30 seconds.
    return renderSong({96, 12, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
                       {72, 74, 76, 79, 81, 84, 86}, 2, 0.6, &kMarimba, "menu music"});
}

Pcm levelMusic() {
    // Am, F, C, G: sixteen bars at 112 beats a minute, about 34 seconds.
    return renderSong({112, 16, {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}},
                       {69, 72, 74, 76, 79, 81, 84}, 4, 0.45, &kPluck, "level music"});
}

bool writeWav(const Pcm& pcm, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
        return false;
    }
    // Writes the bytes lowest first by shifting, as WAV requires, whatever the byte order of the
    // machine.
    auto u32 = [&](std::uint32_t v) {
        const unsigned char b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        const unsigned char b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const std::uint32_t bytes = std::uint32_t(pcm.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header, plus the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    // Clamping first keeps the value within 16 bits; 0.7 becomes 22937.
    for (float s : pcm.samples) u16(std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767))));
    const bool ok = std::fclose(f) == 0;
    if (!ok) std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}

// The whole stream is gathered in memory before the file is opened, because its first frame is
// rewritten at the end.
bool writeMp3(const Pcm& pcm, const std::string& path, int kbps) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);  // the Info frame carries delay and padding for gapless loops
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        std::fprintf(stderr, "content: the MP3 encoder refused its settings for %s\n", path.c_str());
        return false;
    }
    std::vector<unsigned char> out;
    // LAME's worst case for a chunk is 1.25 times its samples plus 7200 bytes, so this must grow
    // along with chunk.
    std::vector<unsigned char> buffer(std::size_t(1.25 * 8192 + 7200));
    const int chunk = 8192;
    for (std::size_t i = 0; i < pcm.samples.size(); i += chunk) {
        const int n = int(std::min<std::size_t>(chunk, pcm.samples.size() - i));
        const int got = lame_encode_buffer_ieee_float(lame, pcm.samples.data() + i, nullptr, n, buffer.data(),
                                                      int(buffer.size()));
        if (got < 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    const int tail = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (tail > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
    // The tag's contents are known once the encoder has been flushed. It replaces the frame
    // reserved at the front, so the length stays the same.
    const std::size_t tagSize = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    if (tagSize > 0 && tagSize <= out.size()) std::copy_n(buffer.begin(), tagSize, out.begin());
    lame_close(lame);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first in the condition so that the file is closed even after a failed write.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}

// Names must match the game's own constants exactly. The directory must already exist, as fopen
// doesn't create it. An unknown name is reported and returns false.
bool writeSound(const std::string& file, const std::string& dir) {
    namespace layout = hiddenten::levellayout;
    const std::string path = dir + "/" + file;
    if (file == hiddenten::kTapSound) return writeWav(tapSound(), path);
    if (file == layout::kCorrectSound) return writeWav(findChime(), path);
    if (file == layout::kWrongSound) return writeWav(missBuzz(), path);
    if (file == layout::kFinishSound) return writeMp3(finishFanfare(), path, 128);
    if (file == hiddenten::mainmenu::kMusic) return writeMp3(menuMusic(), path, 112);
    if (file == layout::kLevelMusic) return writeMp3(levelMusic(), path, 112);
    std::fprintf(stderr, "content: no sound is made for %s\n", file.c_str());
    return false;
}

}  // namespace content
