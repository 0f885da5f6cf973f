// The music tracks heard lap after lap: each loop seam of the menu's and the
// level's track, with no gap and no click (the disk audio driver mixes
// faster than real time here). Run by ctest inside xvfb-run.
#include "HeardGame.h"

using namespace heard;
using namespace std::chrono_literals;

namespace {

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

}  // namespace

TEST(HeardSound, MusicLoopsWithoutGapOrClick) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const Samples menu = decodeAsTheGameDoes("BGM.mp3");
    const Samples level = decodeAsTheGameDoes("BGM_Level.mp3");
    ASSERT_GT(menu.size(), std::size_t(samplesIn(20))) << Mix_GetError();
    ASSERT_GT(level.size(), std::size_t(samplesIn(20))) << Mix_GetError();

    // A seam comes after a whole lap of 30 s or more: let the disk driver mix faster than
    // real time (1 ms between buffers of 23 ms). Decoding and looping are the same at any pace.
    HeardGame game("heard-loop", "1");
    // The menu's music is asked for before its scene runs: it is in the mixer by then.
    ASSERT_TRUE(game.traced("transition none")) << game.log();
    const long menuAt = game.mixed() + kHeardBy + samplesIn(0.2);
    ASSERT_TRUE(game.mixedPast(menuAt + samplesIn(0.1)));
    const long menuPlace = findInTrack(menu, game.recording(), menuAt, samplesIn(0.1));
    ASSERT_GE(menuPlace, 0) << "the music heard is not BGM.mp3";
    const long menuOrigin = menuAt - menuPlace;
    ASSERT_TRUE(game.mixedPast(menuOrigin + long(menu.size()) + samplesIn(1), 60s));
    expectSeamless("BGM.mp3", menu, game.recording(), menuOrigin);

    // Level 1's track, once it plays: the level is built (its music asked for) before its
    // fade begins.
    ASSERT_FALSE(game.window().empty());
    ASSERT_GE(game.handled(), 0) << "the window takes no touches\n" << game.trace();
    const std::size_t fades = game.traceCount("transition fade 1");
    ASSERT_TRUE(game.tap(kPlay[0], kPlay[1])) << game.trace();
    ASSERT_TRUE(game.traced("transition fade 1", fades + 1)) << game.trace();
    ASSERT_GE(game.handled(), 0) << "the level select takes no touches\n" << game.trace();
    ASSERT_TRUE(game.tap(kLevelOne[0], kLevelOne[1])) << game.trace();
    ASSERT_TRUE(game.traced("transition fade 1", fades + 2)) << game.trace();
    const long levelAt = game.mixed() + kHeardBy + samplesIn(0.2);  // past the level button's tap
    ASSERT_TRUE(game.mixedPast(levelAt + samplesIn(0.1)));
    const long levelPlace = findInTrack(level, game.recording(), levelAt, samplesIn(0.1));
    ASSERT_GE(levelPlace, 0) << "level 1 does not play BGM_Level.mp3";
    const long levelOrigin = levelAt - levelPlace;
    ASSERT_TRUE(game.mixedPast(levelOrigin + long(level.size()) + samplesIn(1), 60s));
    expectSeamless("BGM_Level.mp3", level, game.recording(), levelOrigin);
}
