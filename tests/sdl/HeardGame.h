// The heard-sound tests' harness: the game in a real window under Xvfb with
// SDL's disk audio driver, the content's tracks decoded as the game decodes
// them, and the measures that find a recording's stretch in a track.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowProcess.h"
#include "support/ScratchFolder.h"

namespace heard {

using namespace std::chrono_literals;
using Samples = std::vector<std::int16_t>;

inline constexpr long kRate = 44100;
inline constexpr long kFrameBytes = 4;  // two 16-bit channels
// A 50 ms stretch with an RMS level above this (-40 dB of full scale) is heard.
inline constexpr double kAudibleRms = 328;

inline constexpr long samplesIn(double seconds) { return long(std::lround(seconds * kRate)); }

using windowtest::kWindowHeight;
using windowtest::run;
using windowtest::slurp;

inline std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A track or sound of the content pack as the game's mixer decodes it: left channel.
inline Samples decodeAsTheGameDoes(const std::string& file) {
    static bool open = [] {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
            return false;  // as SdlMixerAudio
        Mix_Init(MIX_INIT_MP3);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        return rate == kRate && format == AUDIO_S16SYS && channels == 2;
    }();
    Samples mono;
    if (!open) return mono;
    Mix_Chunk* chunk = Mix_LoadWAV((std::string(HIDDENTEN_ASSET_DIR) + "/" + file).c_str());
    if (!chunk) return mono;
    const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    for (Uint32 i = 0; i + 1 < chunk->alen / 2; i += 2) mono.push_back(pcm[i]);
    Mix_FreeChunk(chunk);
    return mono;
}

inline double rms(const Samples& s, long from, long n) {
    from = std::max(0L, from);
    const long to = std::min(long(s.size()), from + n);
    if (to <= from) return 0;
    double sum = 0;
    for (long i = from; i < to; ++i) sum += double(s[std::size_t(i)]) * s[std::size_t(i)];
    return std::sqrt(sum / double(to - from));
}

// Where in the track the recording's samples [at, at + n) lie: the track
// position where each of them is within `tolerance`, or -1 when there is none.
inline long findInTrack(const Samples& track, const Samples& rec, long at, long n,
                        int tolerance = 2) {
    if (at < 0 || at + n > long(rec.size()) || n > long(track.size())) return -1;
    for (long p = 0; p + n <= long(track.size()); ++p) {
        long i = 0;
        while (i < n && std::abs(rec[std::size_t(at + i)] - track[std::size_t(p + i)]) <= tolerance)
            ++i;
        if (i == n) return p;
    }
    return -1;
}

// The first sample at or after `from` that begins a run of `length` zeros, or -1.
inline long silenceFrom(const Samples& s, long from, long length) {
    long run = 0;
    for (long i = std::max(0L, from); i < long(s.size()); ++i) {
        run = s[std::size_t(i)] == 0 ? run + 1 : 0;
        if (run == length) return i - length + 1;
    }
    return -1;
}

inline long firstSoundFrom(const Samples& s, long from) {
    for (long i = std::max(0L, from); i < long(s.size()); ++i)
        if (s[std::size_t(i)] != 0) return i;
    return -1;
}

// What the music alone gives at a sample of the recording.
using Bed = std::function<int(long)>;

// A track whose sample 0 lies at `origin`, heard up to `until`, silence around it.
inline Bed trackBed(const Samples& track, long origin, long until = LONG_MAX) {
    return [&track, origin, until](long i) {
        const long p = i - origin;
        return i < until && p >= 0 && p < long(track.size()) ? int(track[std::size_t(p)]) : 0;
    };
}

// SdlMixerAudio mixes in buffers of 1024 samples: what the game asks of the mixer is
// heard from the next buffer on. When the test reads the file's length after the game
// has asked, one buffer may be mixed and not yet written, and the file's buffered write
// may hold back another: a change is heard at most two buffers past that length.
inline constexpr long kMixerBuffer = 1024;
inline constexpr long kHeardBy = 2 * kMixerBuffer;

// Copies of an effect mixed over the music: the recording over [from, to) is `bed`
// plus copies of the effect, starting at `effects`; `end` is the first sample that is
// neither (`to` when there is none). A copy is whole, or, with `stopped`, cut short
// at a buffer's start, where the game stopped the effects.
struct Overlay {
    std::vector<long> effects;
    long end;
};

inline Overlay overlay(const Bed& bed, const Samples& effect, const Samples& rec, long from,
                       long to, bool stopped = false) {
    to = std::min(to, long(rec.size()));
    const long size = long(effect.size());
    long effectFirst = 0;  // the effect's own first sample that is not near zero
    while (effectFirst < size && std::abs(effect[std::size_t(effectFirst)]) <= 2) ++effectFirst;
    auto heard = [&](long i) { return int(rec[std::size_t(i)]); };
    auto clipped = [&](long i) { return heard(i) >= 32767 || heard(i) <= -32768; };
    // Where a copy from `start` ends, or -1 when the recording is not that copy.
    auto copyEnd = [&](long start) -> long {
        if (start < from) return -1;
        const long end = std::min(start + size, to);
        long k = start, compared = 0;
        for (; k < end; ++k) {
            if (clipped(k)) continue;
            if (std::abs(heard(k) - bed(k) - effect[std::size_t(k - start)]) > 2) break;
            ++compared;
        }
        if (k == start + size) return compared > size * 9 / 10 ? k : -1;
        if (!stopped) return -1;
        const long cut = k / kMixerBuffer * kMixerBuffer;
        if (cut <= start) return -1;
        for (long i = cut; i < end; ++i)
            if (!clipped(i) && std::abs(heard(i) - bed(i)) > 2) return -1;
        return end;
    };
    Overlay o{{}, to};
    for (long i = std::max(from, 0L); i < to; ++i) {
        if (std::abs(heard(i) - bed(i)) <= 2) continue;
        const long start = i - effectFirst, end = copyEnd(start);
        if (end < 0) {
            o.end = i;
            return o;
        }
        o.effects.push_back(start);
        i = end - 1;
    }
    return o;
}

inline bool silentOver(const Samples& s, long from, long to) {
    for (long i = std::max(0L, from); i < std::min(to, long(s.size())); ++i)
        if (s[std::size_t(i)] != 0) return false;
    return true;
}

// An empty spot of the main menu and of the level select: a touch there is only logged.
inline constexpr int kNowhereX = 930, kNowhereY = 30, kNowhereSpots = 80;

inline std::string touchLine(int designX, int designY) {
    char line[64];
    std::snprintf(line, sizeof line, "log x==>%f,y==>%f\n", double(designX), double(designY));
    return line;
}

// The game, started in its window with the disk audio driver; its log goes to a
// file and its trace (what it asked of the mixer, its log lines, its scenes) to
// another. Waits are on the trace and on the recording, each bounded generously:
// a loaded machine makes them longer, never wrong.
class HeardGame {
public:
    explicit HeardGame(const std::string& name, const char* ioDelayMs = nullptr)
        : files_{name},
          started_(std::chrono::steady_clock::now()),
          process_({"--trace", files_.trace}, environment(files_.audio, ioDelayMs), files_.log) {}

    std::chrono::steady_clock::time_point started() const { return started_; }
    std::string log() const { return slurp(files_.log); }
    std::string trace() const { return slurp(files_.trace); }
    std::size_t traceCount(const std::string& text) const { return count(trace(), text); }

    // Samples (frames) mixed so far.
    long mixed() const {
        struct stat st {};
        return stat(files_.audio.c_str(), &st) == 0 ? long(st.st_size) / kFrameBytes : 0;
    }
    // The whole recording so far, one channel; `sameChannels` says whether both channels agreed.
    Samples recording(bool* sameChannels = nullptr) const {
        const std::string bytes = slurp(files_.audio);
        Samples mono;
        bool same = true;
        for (std::size_t i = 0; i + kFrameBytes <= bytes.size(); i += kFrameBytes) {
            std::int16_t l, r;
            std::memcpy(&l, bytes.data() + i, 2);
            std::memcpy(&r, bytes.data() + i + 2, 2);
            same = same && l == r;
            mono.push_back(l);
        }
        if (sameChannels) *sameChannels = same;
        return mono;
    }

    // Waits until the trace holds `text` `times` times.
    bool traced(const std::string& text, std::size_t times = 1,
                std::chrono::milliseconds bound = kPatience) const {
        return until([&] { return traceCount(text) >= times; }, bound);
    }
    // Waits until the mixer has mixed past `samples`.
    bool mixedPast(long samples, std::chrono::milliseconds bound = kPatience) const {
        return until([&] { return mixed() > samples; }, bound);
    }
    // Waits until the recording from `from` on holds a run of `length` zeros; where it starts, or
    // -1.
    long silenceAfter(long from, long length) const {
        long at = -1;
        until([&] { return (at = silenceFrom(recording(), from, length)) >= 0; }, kPatience);
        return at;
    }
    // Waits until something is heard from `from` on; where, or -1.
    long soundAfter(long from) const {
        long at = -1;
        until([&] { return (at = firstSoundFrom(recording(), from)) >= 0; }, kPatience);
        return at;
    }

    // One click at a design point, and the wait for the game to log the touch. A click
    // is given once: a second one on a button would press it twice. The window takes
    // touches when this is called (see handled()).
    bool tap(int designX, int designY) {
        const std::string line = touchLine(designX, designY);
        const std::size_t before = traceCount(line);
        click(designX, designY);
        return traced(line, before + 1);
    }
    // Clicks on an empty spot until the game logs the touch, and returns the recording's
    // length then (-1 if it never did). A freshly mapped window may still be settling and a
    // fade drops touches: such a click is given again, a little aside, so that a late
    // answer to it is not taken for the answer to the next. The game handles input in
    // order on one thread, so by then it has done everything asked of it before,
    // mixer calls included.
    long handled() {
        for (auto until = std::chrono::steady_clock::now() + kPatience;
             std::chrono::steady_clock::now() < until;) {
            const int x = kNowhereX + spot_++ % kNowhereSpots;
            const std::string line = touchLine(x, kNowhereY);
            const std::size_t before = traceCount(line);
            click(x, kNowhereY);
            if (traced(line, before + 1, 1s)) return mixed();
        }
        return -1;
    }

    void xdotool(const std::string& command, const std::string& tail = "") {
        run("xdotool " + command + " " + window() + " " + tail);
    }
    // An xdotool command with %w for the game's window and %r for the root window.
    void xdotoolOn(std::string command) {
        static const std::string root = [] {
            const std::string ids = run("xdotool search --maxdepth 0 --name ''");
            return ids.substr(0, ids.find('\n'));
        }();
        for (auto [key, id] : {std::pair{"%w", window()}, std::pair{"%r", root}})
            for (auto at = command.find(key); at != std::string::npos; at = command.find(key))
                command.replace(at, 2, id);
        run("xdotool " + command);
    }

    const std::string& window() { return process_.window(); }
    void click(int designX, int designY) { process_.click(designX, designY); }
    int exitCode(std::chrono::milliseconds bound = 10s) { return process_.exitCode(bound); }

private:
    // Far beyond what any wait takes on an idle machine: only a game that never gets
    // there runs into it.
    static constexpr std::chrono::milliseconds kPatience = 30s;

    template <class Done>
    static bool until(Done done, std::chrono::milliseconds bound) {
        for (auto end = std::chrono::steady_clock::now() + bound;
             std::chrono::steady_clock::now() < end;) {
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return done();
    }

    static windowtest::WindowProcess::Environment environment(const std::string& audio,
                                                              const char* ioDelayMs) {
        windowtest::WindowProcess::Environment e = {{"SDL_AUDIODRIVER", "disk"},
                                                    {"SDL_DISKAUDIOFILE", audio}};
        if (ioDelayMs) e.emplace_back("SDL_DISKAUDIODELAY", ioDelayMs);
        return e;
    }
    // Declared before the process, so that they go after it: the program ends first.
    // In the working folder (the build's), as a disk's worth of mixed audio may be large.
    struct Files {
        testing_support::ScratchFolder folder;
        std::string log, audio, trace;
        explicit Files(const std::string& name)
            : folder(std::filesystem::current_path(), name),
              log(folder.file("game.log")),
              audio(folder.file("mixed.raw")),
              trace(folder.file("game.trace")) {}
    } files_;
    std::chrono::steady_clock::time_point started_;
    windowtest::WindowProcess process_;
    int spot_ = 0;
};

// Design-grid points of the main menu and the level select.
inline constexpr int kFacebook[] = {67, 706};
inline constexpr int kSoundSwitch[] = {253, 259};
inline constexpr int kPlay[] = {519, 253};
inline constexpr int kLevelOne[] = {178, 504};

// The ways a desktop window goes to the background and back (engine/platform/sdl/SdlInput.cpp):
// under Xvfb, with no window manager, unmapping reaches SDL as a minimise, and the
// input focus can be given to the root window and back.
struct LeaveCase {
    const char* name;
    const char* leave;  // xdotool commands; %w is the game's window, %r the root window
    const char* back;
};
inline const LeaveCase kLeaveCases[] = {
    {"minimised", "windowunmap %w", "windowmap %w"},
    {"unfocused", "windowfocus %r", "windowfocus %w"},
};

}  // namespace heard
