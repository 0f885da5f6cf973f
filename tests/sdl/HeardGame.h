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
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowProcess.h"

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
inline long findInTrack(const Samples& track, const Samples& rec, long at, long n, int tolerance = 2) {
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

// The game, started in its window with the disk audio driver; its log goes to a file.
class HeardGame {
public:
    explicit HeardGame(const std::string& name, const char* ioDelayMs = nullptr)
        : files_{name + "-" + std::to_string(getpid()) + ".log", name + "-" + std::to_string(getpid()) + ".raw"},
          started_(std::chrono::steady_clock::now()),
          process_({}, environment(files_.audio, ioDelayMs), files_.log) {}

    std::chrono::steady_clock::time_point started() const { return started_; }
    std::string log() const { return slurp(files_.log); }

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

    // Waits until the log shows `text` `times` times; the recording's length then, or -1.
    long markWhenLogged(const std::string& text, std::size_t times = 1,
                        std::chrono::milliseconds bound = 10s) const {
        for (auto until = std::chrono::steady_clock::now() + bound;
             std::chrono::steady_clock::now() < until;) {
            const long at = mixed();
            if (count(log(), text) >= times) return at;
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    // Clicks until the game reports the touch (a freshly mapped window may still be settling).
    // The patience is long: a second click on a button that did take the first would press it
    // twice.
    bool clickSeen(int designX, int designY) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const std::size_t before = count(log(), "x==>");
            click(designX, designY);
            if (markWhenLogged("x==>", before + 1, 3s) >= 0) return true;
        }
        return false;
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
    static windowtest::WindowProcess::Environment environment(const std::string& audio, const char* ioDelayMs) {
        windowtest::WindowProcess::Environment e = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}};
        if (ioDelayMs) e.emplace_back("SDL_DISKAUDIODELAY", ioDelayMs);
        return e;
    }
    // Declared before the process, so that they go after it: the program ends first.
    struct Files {
        std::string log, audio;
        Files(std::string l, std::string a) : log(std::move(l)), audio(std::move(a)) { std::remove(audio.c_str()); }
        ~Files() {
            std::remove(log.c_str());
            std::remove(audio.c_str());
        }
    } files_;
    std::chrono::steady_clock::time_point started_;
    windowtest::WindowProcess process_;
};

inline void waitFor(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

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

struct LeaveMarks {
    long left, back;
};

}  // namespace heard
