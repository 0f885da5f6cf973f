// What the player hears: the hiddenten program in a real window under Xvfb,
// with SDL's disk audio driver writing the mixed output to a file. The file
// holds raw PCM in the format SdlMixerAudio opens the mixer with (44100 Hz,
// signed 16-bit native order, two channels interleaved), paced in real time.
//
// The tracks and sounds of the content pack are decoded here by SDL2_mixer,
// opened the same way, so a stretch of the recording can be found, sample for
// sample, at its place in the track: that tells which track plays, from where,
// and what else was mixed over it. Events (clicks, log lines) are placed in
// the recording by the file's size at that moment. The loop seams come after
// whole laps of the tracks: that test lets the driver mix faster than real time.
//
// Run by ctest inside xvfb-run, one program per test.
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

namespace {

using namespace std::chrono_literals;
using Samples = std::vector<std::int16_t>;

constexpr long kRate = 44100;
constexpr long kFrameBytes = 4;  // two 16-bit channels
constexpr int kWindowHeight = 768;
// A 50 ms stretch with an RMS level above this (-40 dB of full scale) is heard.
constexpr double kAudibleRms = 328;

constexpr long samplesIn(double seconds) { return long(std::lround(seconds * kRate)); }

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A track or sound of the content pack as the game's mixer decodes it: left channel.
Samples decodeAsTheGameDoes(const std::string& file) {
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

double rms(const Samples& s, long from, long n) {
    from = std::max(0L, from);
    const long to = std::min(long(s.size()), from + n);
    if (to <= from) return 0;
    double sum = 0;
    for (long i = from; i < to; ++i) sum += double(s[std::size_t(i)]) * s[std::size_t(i)];
    return std::sqrt(sum / double(to - from));
}

// Where in the track the recording's samples [at, at + n) lie: the track
// position where each of them is within `tolerance`, or -1 when there is none.
long findInTrack(const Samples& track, const Samples& rec, long at, long n, int tolerance = 2) {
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
long silenceFrom(const Samples& s, long from, long length) {
    long run = 0;
    for (long i = std::max(0L, from); i < long(s.size()); ++i) {
        run = s[std::size_t(i)] == 0 ? run + 1 : 0;
        if (run == length) return i - length + 1;
    }
    return -1;
}

long firstSoundFrom(const Samples& s, long from) {
    for (long i = std::max(0L, from); i < long(s.size()); ++i)
        if (s[std::size_t(i)] != 0) return i;
    return -1;
}

// The game, started in its window with the disk audio driver; its log goes to a file.
class HeardGame {
public:
    explicit HeardGame(const std::string& name, const char* ioDelayMs = nullptr)
        : log_(name + "-" + std::to_string(getpid()) + ".log"),
          audio_(name + "-" + std::to_string(getpid()) + ".raw") {
        std::remove(audio_.c_str());
        started_ = std::chrono::steady_clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", audio_.c_str(), 1);
            if (ioDelayMs) setenv("SDL_DISKAUDIODELAY", ioDelayMs, 1);
            const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            execl(HIDDENTEN_BINARY, HIDDENTEN_BINARY, "--assets", HIDDENTEN_ASSET_DIR,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~HeardGame() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::remove(log_.c_str());
        std::remove(audio_.c_str());
    }

    std::chrono::steady_clock::time_point started() const { return started_; }
    std::string log() const { return slurp(log_); }

    // Samples (frames) mixed so far.
    long mixed() const {
        struct stat st {};
        return stat(audio_.c_str(), &st) == 0 ? long(st.st_size) / kFrameBytes : 0;
    }
    // The whole recording so far, one channel; `sameChannels` says whether both channels agreed.
    Samples recording(bool* sameChannels = nullptr) const {
        const std::string bytes = slurp(audio_);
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

    // The window's X id, once it is shown.
    const std::string& window() {
        if (window_.empty()) {
            const std::string ids =
                run("timeout 20 xdotool search --sync --onlyvisible --name '^Hidden Ten$'");
            window_ = ids.substr(0, ids.find('\n'));
        }
        return window_;
    }
    // A left click at a design-grid point (y up) of the 1024x768 window.
    void click(int designX, int designY) {
        run("xdotool mousemove --window " + window() + " " + std::to_string(designX) + " " +
            std::to_string(kWindowHeight - designY) + " click 1");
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

    int exitCode(std::chrono::milliseconds bound = 10s) {
        for (auto until = std::chrono::steady_clock::now() + bound;
             std::chrono::steady_clock::now() < until;) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

private:
    std::string log_, audio_, window_;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::chrono::steady_clock::time_point started_;
};

void waitFor(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

// Design-grid points of the main menu and the level select.
constexpr int kFacebook[] = {67, 706};
constexpr int kSoundSwitch[] = {253, 259};
constexpr int kPlay[] = {519, 253};
constexpr int kLevelOne[] = {178, 504};

// The ways a desktop window goes to the background and back (engine/platform/sdl/SdlInput.cpp):
// under Xvfb, with no window manager, unmapping reaches SDL as a minimise, and the
// input focus can be given to the root window and back.
struct LeaveCase {
    const char* name;
    const char* leave;  // xdotool commands; %w is the game's window, %r the root window
    const char* back;
};
const LeaveCase kLeaveCases[] = {
    {"minimised", "windowunmap %w", "windowmap %w"},
    {"unfocused", "windowfocus %r", "windowfocus %w"},
};

struct LeaveMarks {
    long left, back;
};

}  // namespace

TEST(HeardSound, MenuMusicTapSoundSwitchBackgroundAndLevelMusic) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const Samples menu = decodeAsTheGameDoes("BGM.mp3");
    const Samples level = decodeAsTheGameDoes("BGM_Level.mp3");
    const Samples tap = decodeAsTheGameDoes("Button Tap.wav");
    ASSERT_GT(menu.size(), std::size_t(samplesIn(20))) << Mix_GetError();
    ASSERT_GT(level.size(), std::size_t(samplesIn(20))) << Mix_GetError();
    ASSERT_GT(tap.size(), std::size_t(samplesIn(0.05))) << Mix_GetError();

    HeardGame game("heard-sound");
    // 1. The menu's music is heard within a second of the start.
    long heardAt = -1;
    double heardAfter = 0;
    for (auto until = game.started() + 5s;
         heardAt < 0 && std::chrono::steady_clock::now() < until;) {
        waitFor(10ms);
        const Samples rec = game.recording();
        for (long at = 0; at + samplesIn(0.05) <= long(rec.size()); at += samplesIn(0.01))
            if (rms(rec, at, samplesIn(0.05)) > kAudibleRms) {
                heardAt = at;
                heardAfter =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - game.started())
                        .count();
                break;
            }
    }
    ASSERT_GE(heardAt, 0) << "no music within 5 s\n" << game.log();
    std::printf("music heard %.2f s after the program started, %.2f s into the mixed output\n",
                heardAfter, double(heardAt) / kRate);
    // Counted in mixed sound from the moment the game opened its sound device, which the
    // mixer paces in real time: the wall clock since the program started (printed above)
    // also counts its start-up, which a loaded machine stretches.
    EXPECT_LT(heardAt, samplesIn(1.0))
        << "the menu's music came later than a second into the game's sound";
    ASSERT_FALSE(game.window().empty());

    // 2. A tap (on the facebook button, which only logs) mixes the tap sound over the music.
    waitFor(300ms);
    const auto paceFrom = std::chrono::steady_clock::now();
    const long beforeTap = game.mixed();
    ASSERT_TRUE(game.clickSeen(kFacebook[0], kFacebook[1])) << game.log();
    ASSERT_GE(game.markWhenLogged("facebook clicked"), 0) << game.log();
    waitFor(200ms);

    // 3. Leaving the window silences; coming back resumes the music where it was.
    std::vector<LeaveMarks> leaves;
    for (const LeaveCase& c : kLeaveCases) {
        game.xdotoolOn("windowfocus %w");  // in front with the focus, whatever the case before left
        waitFor(300ms);
        LeaveMarks m{};
        m.left = game.mixed();
        game.xdotoolOn(c.leave);
        waitFor(1000ms);
        m.back = game.mixed();
        game.xdotoolOn(c.back);
        waitFor(800ms);
        leaves.push_back(m);
    }

    // 4. The sound switch: off silences everything, on starts the menu's music again.
    ASSERT_TRUE(game.clickSeen(kSoundSwitch[0], kSoundSwitch[1])) << game.log();
    const long switchedOff = game.markWhenLogged("sound clicked", 1);
    waitFor(1000ms);
    ASSERT_TRUE(game.clickSeen(kSoundSwitch[0], kSoundSwitch[1])) << game.log();
    const long switchedOn = game.markWhenLogged("sound clicked", 2);
    waitFor(800ms);

    // 5. Level 1's music replaces the menu's.
    ASSERT_TRUE(game.clickSeen(kPlay[0], kPlay[1])) << game.log();
    ASSERT_GE(game.markWhenLogged("Width=", 2), 0) << game.log();
    waitFor(1200ms);  // the fade to the level select
    ASSERT_TRUE(game.clickSeen(kLevelOne[0], kLevelOne[1])) << game.log();
    const long levelStarted = game.markWhenLogged("Width=", 3);
    waitFor(1500ms);
    // 44100 frames of four bytes a second, in real time: the format is read as it is written.
    const double pace =
        double(game.mixed() - beforeTap) / kRate /
        std::chrono::duration<double>(std::chrono::steady_clock::now() - paceFrom).count();
    std::printf("mixed %.3f s of sound a second\n", pace);
    EXPECT_GT(pace, 0.9);
    EXPECT_LT(pace, 1.1);

    // The Back key leaves the level for the menu, and there it ends the game.
    game.xdotool("key --window", "Escape");
    EXPECT_GE(game.markWhenLogged("Width=", 4), 0) << game.log();
    int exitCode = -1;
    for (int attempt = 0; attempt < 5 && exitCode < 0; ++attempt) {
        game.xdotool("key --window",
                     "Escape");  // again if it reached the level before the menu ran
        exitCode = game.exitCode(1s);
    }
    EXPECT_EQ(exitCode, 0) << game.log();
    bool sameChannels = false;
    const Samples rec = game.recording(&sameChannels);
    EXPECT_TRUE(sameChannels) << "every sound is mono: both channels should carry the same samples";
    std::printf("recorded %.2f s; marks: tap %.2f, sound off %.2f, on %.2f, level %.2f\n",
                double(rec.size()) / kRate, double(beforeTap) / kRate, double(switchedOff) / kRate,
                double(switchedOn) / kRate, double(levelStarted) / kRate);
    ASSERT_TRUE(switchedOff >= 0 && switchedOn >= 0 && levelStarted >= 0) << game.log();
    const long probe = samplesIn(0.046);  // about two mixer buffers

    // 1. What is heard at the start is the menu's track, from its beginning.
    const long firstPlace = findInTrack(menu, rec, heardAt + samplesIn(0.1), probe);
    ASSERT_GE(firstPlace, 0) << "the music heard at the start is not BGM.mp3";
    EXPECT_LT(firstPlace, samplesIn(0.2)) << "the menu's music did not start from its beginning";
    const long menuOrigin =
        heardAt + samplesIn(0.1) - firstPlace;  // where the track's sample 0 lies

    // 2. The tap: the recording is the track plus exactly the tap sound, once, and nothing else.
    const long firstPause = silenceFrom(rec, leaves[0].left - samplesIn(0.05), samplesIn(0.1));
    ASSERT_GT(firstPause, beforeTap) << "minimising the window did not silence the music";
    long burstStart = -1, burstEnd = -1;
    for (long i = std::max(menuOrigin, beforeTap - samplesIn(0.1)); i < firstPause; ++i)
        if (std::abs(rec[std::size_t(i)] - menu[std::size_t(i - menuOrigin)]) > 2) {
            if (burstStart < 0) burstStart = i;
            burstEnd = i + 1;
        }
    ASSERT_GE(burstStart, 0) << "no tap sound over the music";
    long tapFirst = 0;  // the tap's own first sample that is not near zero
    while (tapFirst < long(tap.size()) && std::abs(tap[std::size_t(tapFirst)]) <= 2) ++tapFirst;
    const long tapOrigin = burstStart - tapFirst;
    long tapMatches = 0, tapCompared = 0;
    for (long j = 0; j < long(tap.size()); ++j) {
        const long i = tapOrigin + j;
        const int heard = rec[std::size_t(i)];
        if (heard >= 32767 || heard <= -32768) continue;  // clipped by the mix
        ++tapCompared;
        tapMatches +=
            std::abs(heard - menu[std::size_t(i - menuOrigin)] - tap[std::size_t(j)]) <= 2;
    }
    std::printf("tap: %.3f s burst at %.2f s (music RMS there %.0f, with the tap %.0f)\n",
                double(burstEnd - burstStart) / kRate, double(burstStart) / kRate,
                rms(menu, burstStart - menuOrigin, long(tap.size())),
                rms(rec, burstStart, long(tap.size())));
    EXPECT_GT(tapCompared, long(tap.size()) * 9 / 10);
    EXPECT_EQ(tapMatches, tapCompared) << "the burst over the music is not the tap sound";
    EXPECT_LE(burstEnd, tapOrigin + long(tap.size()))
        << "something else was heard over the music after the tap";

    // 3. Left: silent at once, until back; then the music goes on from where it stopped.
    long origin = menuOrigin, resumedAt = 0;
    for (std::size_t k = 0; k < leaves.size(); ++k) {
        SCOPED_TRACE(kLeaveCases[k].name);
        const LeaveMarks& m = leaves[k];
        const long pausedAt = silenceFrom(rec, m.left - samplesIn(0.05), samplesIn(0.1));
        ASSERT_GT(pausedAt, resumedAt) << "leaving the window did not silence the music";
        std::printf(
            "%s: silent %.3f s after the window was left, music back %.3f s after it came back\n",
            kLeaveCases[k].name, double(pausedAt - m.left) / kRate,
            double(firstSoundFrom(rec, pausedAt) - m.back) / kRate);
        EXPECT_LT(pausedAt - m.left, samplesIn(0.5))
            << "the music went on after the window was left";
        // Up to the pause the track went on without a break.
        EXPECT_EQ(findInTrack(menu, rec, pausedAt - probe, probe), pausedAt - probe - origin);
        resumedAt = firstSoundFrom(rec, pausedAt);
        ASSERT_GT(resumedAt, 0) << "the music never came back";
        EXPECT_GE(resumedAt, m.back - samplesIn(0.05))
            << "the sound came back before the window did";
        EXPECT_LT(resumedAt - m.back, samplesIn(0.5)) << "the music came back late";
        const long resumedPlace =
            findInTrack(menu, rec, resumedAt + samplesIn(0.05), probe) - samplesIn(0.05);
        const long pausedPlace = pausedAt - origin;
        std::printf("%s: paused at track %.3f s, resumed at track %.3f s after %.2f s of silence\n",
                    kLeaveCases[k].name, double(pausedPlace) / kRate, double(resumedPlace) / kRate,
                    double(resumedAt - pausedAt) / kRate);
        EXPECT_NEAR(double(resumedPlace), double(pausedPlace), 16.0)
            << "the music did not resume where it was paused";
        origin = resumedAt - resumedPlace;
    }
    const long menuOriginAfterPause = origin;

    // 4. The sound switch: silence from "off" to "on", then the menu's track from its beginning.
    const long offSilence = silenceFrom(rec, switchedOff - samplesIn(0.35), samplesIn(0.1));
    ASSERT_GT(offSilence, resumedAt);
    EXPECT_LT(offSilence - switchedOff, samplesIn(0.2))
        << "the sound switch did not silence the music";
    // Until then the music went on from the resume (the switch's own tap sound aside).
    const long beforeOff = std::min(offSilence, switchedOff - samplesIn(0.35)) - probe;
    EXPECT_EQ(findInTrack(menu, rec, beforeOff, probe), beforeOff - menuOriginAfterPause);
    const long onAgain = firstSoundFrom(rec, offSilence);
    ASSERT_GT(onAgain, 0) << "switching the sound on brought nothing back";
    EXPECT_GE(onAgain, switchedOn - samplesIn(0.05))
        << "something was heard while the sound was off";
    EXPECT_LT(onAgain - switchedOn, samplesIn(0.5))
        << "switching the sound on brought the music back late";
    const long onPlace = findInTrack(menu, rec, onAgain + samplesIn(0.1), probe) - samplesIn(0.1);
    EXPECT_GE(onPlace, -samplesIn(0.1));
    EXPECT_LT(onPlace, samplesIn(0.05))
        << "the menu's music did not start again from its beginning";
    EXPECT_GT(rms(rec, onAgain, samplesIn(0.5)), kAudibleRms);
    const long menuOriginAfterOn = onAgain - onPlace;

    // 5. The level: its track from its beginning, alone, sample for sample; up to then
    // the menu's track went on through the level select.
    // The level logs its size first, then loads its pictures and starts its music: look
    // for the track from the log line on.
    long levelAt = levelStarted, levelPlace = -1;
    for (; levelPlace < 0 && levelAt < levelStarted + samplesIn(1); levelAt += samplesIn(0.1))
        levelPlace = findInTrack(level, rec, levelAt, samplesIn(0.5));
    ASSERT_GE(levelPlace, 0) << "level 1 does not play BGM_Level.mp3 alone";
    const long levelOrigin = levelAt - samplesIn(0.1) - levelPlace;
    EXPECT_GT(levelOrigin, levelStarted - samplesIn(0.3))
        << "the level's music did not start with the level";
    EXPECT_LT(levelOrigin, levelStarted + samplesIn(0.8)) << "the level's music started late";
    const long lastMenu = levelOrigin - samplesIn(0.1) - probe;
    EXPECT_EQ(findInTrack(menu, rec, lastMenu, probe), lastMenu - menuOriginAfterOn)
        << "the menu's music did not go on through the level select";
    std::printf("level: the menu's track played %.2f s from the switch to the level's start\n",
                double(levelOrigin - menuOriginAfterOn) / kRate);
}

// Waits until the game has mixed past `samples`; false after the bound.
bool mixedPast(const HeardGame& game, long samples, std::chrono::seconds bound = 20s) {
    for (auto until = std::chrono::steady_clock::now() + bound;
         std::chrono::steady_clock::now() < until;) {
        if (game.mixed() > samples) return true;
        waitFor(20ms);
    }
    return false;
}

// The loop seam of a track that the recording plays from `origin` (its sample 0)
// on, looping: the second lap starts right where the first ends, and across the
// seam the recording is the track's end and then its beginning, with no run of
// silence and no jump far above the track's own.
void expectSeamless(const char* name, const Samples& track, const Samples& rec, long origin) {
    SCOPED_TRACE(name);
    const long length = long(track.size());
    const long seam = origin + length;
    ASSERT_GT(long(rec.size()), seam + samplesIn(0.6)) << "the mixer did not get past the seam";
    // The first lap played on to its end (nothing started the track again meanwhile).
    const long late = seam - samplesIn(1);
    ASSERT_EQ(findInTrack(track, rec, late, samplesIn(0.1)), late - origin)
        << "the track did not play its first lap through";
    EXPECT_EQ(findInTrack(track, rec, seam + samplesIn(0.1), samplesIn(0.5)), samplesIn(0.1))
        << "the second lap does not start where the first ended";
    long worst = 0;
    for (long i = seam - samplesIn(0.5); i < seam + samplesIn(0.5); ++i) {
        const long place = (i - seam + length) % length;
        worst = std::max(worst, long(std::abs(rec[std::size_t(i)] - track[std::size_t(place)])));
    }
    EXPECT_LE(worst, 2) << "the seam differs from the track's end and beginning";
    auto longestQuiet = [](const Samples& s, long from, long to) {
        long best = 0, run = 0;
        for (long i = from; i < to; ++i)
            best = std::max(best, run = std::abs(s[std::size_t(i)]) < 8 ? run + 1 : 0);
        return best;
    };
    auto largestStep = [](const Samples& s, long from, long to) {
        long best = 0;
        for (long i = from + 1; i < to; ++i)
            best = std::max(best, long(std::abs(s[std::size_t(i)] - s[std::size_t(i - 1)])));
        return best;
    };
    const long seamQuiet = longestQuiet(rec, seam - samplesIn(0.05), seam + samplesIn(0.05));
    const long seamStep = largestStep(rec, seam - samplesIn(0.05), seam + samplesIn(0.05));
    const long trackQuiet = longestQuiet(track, samplesIn(0.05), length - samplesIn(0.05));
    const long trackStep = largestStep(track, 0, length);
    std::printf(
        "%s seam at %.3f s of the recording: quiet run %ld samples (track %ld), largest step %ld "
        "(track %ld)\n",
        name, double(seam) / kRate, seamQuiet, trackQuiet, seamStep, trackStep);
    EXPECT_LE(seamQuiet, std::max(trackQuiet, 8L)) << "a gap of silence at the seam";
    EXPECT_LE(seamStep, trackStep) << "a click at the seam";
}

TEST(HeardSound, MusicLoopsWithoutGapOrClick) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const Samples menu = decodeAsTheGameDoes("BGM.mp3");
    const Samples level = decodeAsTheGameDoes("BGM_Level.mp3");
    ASSERT_GT(menu.size(), std::size_t(samplesIn(20))) << Mix_GetError();
    ASSERT_GT(level.size(), std::size_t(samplesIn(20))) << Mix_GetError();

    // A seam comes after a whole lap of 30 s or more: let the disk driver mix faster than
    // real time (1 ms between buffers of 23 ms). Decoding and looping are the same at any pace.
    HeardGame game("heard-loop", "1");
    long heardAt = -1;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         heardAt < 0 && std::chrono::steady_clock::now() < until;) {
        waitFor(20ms);
        heardAt = firstSoundFrom(game.recording(), 0);
    }
    ASSERT_GE(heardAt, 0) << game.log();
    ASSERT_TRUE(mixedPast(game, heardAt + samplesIn(0.5)));
    const long menuPlace =
        findInTrack(menu, game.recording(), heardAt + samplesIn(0.2), samplesIn(0.1));
    ASSERT_GE(menuPlace, 0) << "the music heard is not BGM.mp3";
    const long menuOrigin = heardAt + samplesIn(0.2) - menuPlace;
    ASSERT_TRUE(mixedPast(game, menuOrigin + long(menu.size()) + samplesIn(1)));
    expectSeamless("BGM.mp3", menu, game.recording(), menuOrigin);

    // Level 1's track, once it plays.
    ASSERT_TRUE(game.clickSeen(kPlay[0], kPlay[1])) << game.log();
    ASSERT_GE(game.markWhenLogged("Width=", 2), 0) << game.log();
    waitFor(1200ms);  // the fade to the level select
    ASSERT_TRUE(game.clickSeen(kLevelOne[0], kLevelOne[1])) << game.log();
    ASSERT_GE(game.markWhenLogged("Width=", 3), 0) << game.log();
    long probe = -1, levelPlace = -1;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         levelPlace < 0 && std::chrono::steady_clock::now() < until;) {
        probe = game.mixed();
        ASSERT_TRUE(mixedPast(game, probe + samplesIn(0.2)));
        levelPlace = findInTrack(level, game.recording(), probe, samplesIn(0.1));
    }
    ASSERT_GE(levelPlace, 0) << "level 1 does not play BGM_Level.mp3";
    const long levelOrigin = probe - levelPlace;
    ASSERT_TRUE(mixedPast(game, levelOrigin + long(level.size()) + samplesIn(1)));
    expectSeamless("BGM_Level.mp3", level, game.recording(), levelOrigin);
}
