// What the player hears: the hiddenten program in a real window under Xvfb,
// with SDL's disk audio driver writing the mixed output to a file. The file
// holds raw PCM in the format SdlMixerAudio opens the mixer with (44100 Hz,
// signed 16-bit native order, two channels interleaved), paced by the driver's
// sleep between buffers: real time on an idle machine, slower on a busy one.
//
// The tracks and sounds of the content pack are decoded here by SDL2_mixer,
// opened the same way, so a stretch of the recording can be found, sample for
// sample, at its place in the track: that tells which track plays, from where,
// and what else was mixed over it. Events (clicks, log lines) are placed in
// the recording by the file's size at that moment: taken before an action, it
// is a point that nothing the action causes can come before; taken once the
// game has reported doing what was asked (its trace, and a touch logged after
// it), a point that the change is heard within two mixer buffers of. Between
// them the test waits on the trace and on the recording, never on the clock:
// the disk driver falls behind real time on a loaded machine, and the game's
// own clock does not, so its 0.3 s between a tap and a button's operation can
// be less than 0.3 s of mixed sound. The loop seams come after whole laps of
// the tracks: that test lets the driver mix faster than real time.
//
// Run by ctest inside xvfb-run, one program per test.
#include "HeardGame.h"

using namespace heard;
using namespace std::chrono_literals;

TEST(HeardSound, MenuMusicTapSoundSwitchBackgroundAndLevelMusic) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const Samples menu = decodeAsTheGameDoes("BGM.mp3");
    const Samples level = decodeAsTheGameDoes("BGM_Level.mp3");
    const Samples tap = decodeAsTheGameDoes("Button Tap.wav");
    ASSERT_GT(menu.size(), std::size_t(samplesIn(20))) << Mix_GetError();
    ASSERT_GT(level.size(), std::size_t(samplesIn(20))) << Mix_GetError();
    ASSERT_GT(tap.size(), std::size_t(samplesIn(0.05))) << Mix_GetError();

    HeardGame game("heard-sound");
    // 1. The menu asks for its music as it is built, before its scene runs.
    ASSERT_TRUE(game.traced("transition none")) << game.log();
    const long menuAsked = game.mixed();
    const double askedAfter =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - game.started()).count();
    ASSERT_TRUE(game.mixedPast(menuAsked + kHeardBy + samplesIn(0.5))) << game.log();
    ASSERT_FALSE(game.window().empty());
    ASSERT_GE(game.handled(), 0) << "the window takes no touches\n" << game.trace();

    // 2. A tap (on the facebook button, which only logs) mixes the tap sound over the music.
    const auto paceFrom = std::chrono::steady_clock::now();
    const long beforeTap = game.mixed();
    ASSERT_TRUE(game.tap(kFacebook[0], kFacebook[1])) << game.trace();
    const long tapAsked = game.mixed();  // the touch is logged after the tap sound's call
    ASSERT_TRUE(game.traced("log facebook clicked")) << game.trace();
    // The whole tap is heard before the window is left.
    ASSERT_TRUE(game.mixedPast(tapAsked + kHeardBy + long(tap.size())));

    // 3. Leaving the window silences; coming back resumes the music where it was.
    struct LeaveMarks {
        long left, paused, back, resumeAsked;
    };
    std::vector<LeaveMarks> leaves;
    for (const LeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(c.name);
        game.xdotoolOn("windowfocus %w");  // in front with the focus, whatever the case before left
        LeaveMarks m{};
        m.left = game.mixed();
        const std::size_t pauses = game.traceCount("audio pause-music");
        game.xdotoolOn(c.leave);
        ASSERT_TRUE(game.traced("audio pause-music", pauses + 1)) << game.trace();
        m.paused = game.silenceAfter(m.left, samplesIn(0.1));
        ASSERT_GE(m.paused, 0) << "leaving the window did not silence the music";
        ASSERT_TRUE(game.mixedPast(m.paused + samplesIn(1)));  // away for a second of sound
        m.back = game.mixed();
        const std::size_t resumes = game.traceCount("audio resume-music");
        game.xdotoolOn(c.back);
        ASSERT_TRUE(game.traced("audio resume-music", resumes + 1)) << game.trace();
        m.resumeAsked = game.handled();
        ASSERT_GE(m.resumeAsked, 0) << game.trace();
        ASSERT_TRUE(game.mixedPast(m.resumeAsked + kHeardBy + samplesIn(0.3)));
        leaves.push_back(m);
    }

    // 4. The sound switch: off silences everything, on starts the menu's music again.
    const long beforeOff = game.mixed();
    ASSERT_TRUE(game.tap(kSoundSwitch[0], kSoundSwitch[1])) << game.trace();
    ASSERT_TRUE(game.traced("audio stop-music")) << game.trace();
    const long offAsked = game.handled();
    ASSERT_GE(offAsked, 0) << game.trace();
    const long offSilence = game.silenceAfter(beforeOff, samplesIn(0.1));
    ASSERT_GE(offSilence, 0) << "the sound switch did not silence the music";
    ASSERT_TRUE(game.mixedPast(offSilence + samplesIn(0.5)));  // off for half a second of sound
    const long beforeOn = game.mixed();
    const std::size_t menuStarts = game.traceCount("audio music BGM.mp3 loop");
    ASSERT_TRUE(game.tap(kSoundSwitch[0], kSoundSwitch[1])) << game.trace();
    ASSERT_TRUE(game.traced("audio music BGM.mp3 loop", menuStarts + 1)) << game.trace();
    const long onAsked = game.handled();
    ASSERT_GE(onAsked, 0) << game.trace();
    ASSERT_TRUE(game.mixedPast(onAsked + kHeardBy + samplesIn(0.6)));

    // 5. Level 1's music replaces the menu's.
    const std::size_t fades = game.traceCount("transition fade 1");
    const long beforePlay = game.mixed();
    ASSERT_TRUE(game.tap(kPlay[0], kPlay[1])) << game.trace();
    ASSERT_TRUE(game.traced("transition fade 1", fades + 1)) << game.trace();
    ASSERT_GE(game.handled(), 0) << "the level select takes no touches\n" << game.trace();
    const long beforeLevel = game.mixed();
    ASSERT_TRUE(game.tap(kLevelOne[0], kLevelOne[1])) << game.trace();
    // The level is built (its music asked for) before its fade begins.
    ASSERT_TRUE(game.traced("transition fade 1", fades + 2)) << game.trace();
    const long levelAsked = game.mixed();
    ASSERT_EQ(game.traceCount("audio music BGM_Level.mp3 loop"), 1u) << game.trace();
    ASSERT_TRUE(game.mixedPast(levelAsked + kHeardBy + long(tap.size()) + samplesIn(0.6)));
    // Printed only: on a loaded machine the disk driver falls behind the clock.
    std::printf(
        "mixed %.3f s of sound a second\n",
        double(game.mixed() - beforeTap) / kRate /
            std::chrono::duration<double>(std::chrono::steady_clock::now() - paceFrom).count());

    // The Back key leaves the level for the menu, and there it ends the game. A key that
    // comes while the menu is still on its way is dropped: it is given again.
    const std::size_t menus = game.traceCount("scene HelloWorld");
    int exitCode = -1;
    for (int attempt = 0; attempt < 10 && exitCode < 0; ++attempt) {
        game.xdotool("key --window", "Escape");
        exitCode = game.exitCode(2s);
    }
    EXPECT_EQ(exitCode, 0) << game.log();
    EXPECT_EQ(game.traceCount("scene HelloWorld"), menus + 1) << game.trace();
    bool sameChannels = false;
    const Samples rec = game.recording(&sameChannels);
    EXPECT_TRUE(sameChannels) << "every sound is mono: both channels should carry the same samples";
    std::printf(
        "recorded %.2f s; marks: tap %.2f, sound off %.2f, on %.2f, play %.2f, level %.2f\n",
        double(rec.size()) / kRate, double(beforeTap) / kRate, double(beforeOff) / kRate,
        double(beforeOn) / kRate, double(beforePlay) / kRate, double(beforeLevel) / kRate);
    const long probe = samplesIn(0.046);  // about two mixer buffers

    // 1. What is heard first is the menu's track, from its beginning, with nothing before
    // it, from the buffer after the game asked for it. (How long the program takes to get
    // there counts its start-up, which a loaded machine stretches: printed only.)
    long heardAt = -1;
    for (long at = 0; heardAt < 0 && at + samplesIn(0.05) <= long(rec.size());
         at += samplesIn(0.01))
        if (rms(rec, at, samplesIn(0.05)) > kAudibleRms) heardAt = at;
    ASSERT_GE(heardAt, 0) << "no music at the start";
    const long firstPlace = findInTrack(menu, rec, heardAt + samplesIn(0.1), probe);
    ASSERT_GE(firstPlace, 0) << "the music heard at the start is not BGM.mp3";
    EXPECT_LT(firstPlace, samplesIn(0.2)) << "the menu's music did not start from its beginning";
    const long menuOrigin =
        heardAt + samplesIn(0.1) - firstPlace;  // where the track's sample 0 lies
    std::printf(
        "menu asked for its music %.2f s after the program started, %.3f s into the "
        "mixed output; heard from %.3f s\n",
        askedAfter, double(menuAsked) / kRate, double(menuOrigin) / kRate);
    EXPECT_TRUE(silentOver(rec, 0, menuOrigin)) << "something was heard before the menu's music";
    EXPECT_LE(menuOrigin, menuAsked + kHeardBy) << "the menu's music came after the game asked";

    // 2. The tap: up to the first pause the recording is the track plus exactly the tap
    // sound, once, and nothing else.
    const long firstPause = leaves[0].paused;
    const Overlay tapped = overlay(trackBed(menu, menuOrigin), tap, rec, menuOrigin, firstPause);
    EXPECT_EQ(tapped.end, firstPause)
        << "something else was heard over the music at " << double(tapped.end) / kRate << " s";
    ASSERT_EQ(tapped.effects.size(), 1u) << "the tap sound was not heard once over the music";
    const long tapAt = tapped.effects[0];
    std::printf(
        "tap: at %.3f s, %.3f s after the click (music RMS there %.0f, with the tap %.0f)\n",
        double(tapAt) / kRate, double(tapAt - beforeTap) / kRate,
        rms(menu, tapAt - menuOrigin, long(tap.size())), rms(rec, tapAt, long(tap.size())));
    EXPECT_GE(tapAt, beforeTap) << "the tap sound came before the tap";
    EXPECT_LE(tapAt, tapAsked + kHeardBy) << "the tap sound came after the game played it";

    // 3. Left: silent from the pause until back; then the music goes on from where it
    // stopped, unchanged up to the next pause. (How soon the pause comes after the window
    // is left counts the window system's and the game's latency: printed only.)
    long origin = menuOrigin, resumedAt = 0;
    for (std::size_t k = 0; k < leaves.size(); ++k) {
        SCOPED_TRACE(kLeaveCases[k].name);
        const LeaveMarks& m = leaves[k];
        const long pausedAt = m.paused;
        ASSERT_GT(pausedAt, resumedAt) << "leaving the window did not silence the music";
        if (k > 0) {
            const Overlay between = overlay(trackBed(menu, origin), tap, rec, resumedAt, pausedAt);
            EXPECT_EQ(between.end, pausedAt) << "the music did not go on unchanged up to the pause";
            EXPECT_TRUE(between.effects.empty()) << "a sound was heard over the music";
        }
        resumedAt = firstSoundFrom(rec, pausedAt);
        ASSERT_GT(resumedAt, 0) << "the music never came back";
        std::printf(
            "%s: silent %.3f s after the window was left, music back %.3f s after it came back\n",
            kLeaveCases[k].name, double(pausedAt - m.left) / kRate,
            double(resumedAt - m.back) / kRate);
        EXPECT_GE(resumedAt, m.back) << "the sound came back before the window did";
        EXPECT_LE(resumedAt, m.resumeAsked + kHeardBy)
            << "the music came back after the game resumed it";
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

    // 4. The sound switch: up to "off" the music went on from the resume, with the
    // switch's own tap sound; silence until "on", then the menu's track from its beginning.
    // The switch stops the effects too: its tap is cut short when the mixer got through
    // less of it than the 0.3 s to the switch's operation.
    const Overlay untilOff = overlay(trackBed(menu, origin, offSilence), tap, rec, resumedAt,
                                     offSilence + samplesIn(0.1), true);
    EXPECT_EQ(untilOff.end, offSilence + samplesIn(0.1))
        << "something else was heard over the music at " << double(untilOff.end) / kRate << " s";
    EXPECT_EQ(untilOff.effects.size(), 1u) << "the switch's tap sound was not heard once";
    if (!untilOff.effects.empty()) {
        EXPECT_GE(untilOff.effects[0], beforeOff);
    }
    EXPECT_LE(offSilence, offAsked + kHeardBy) << "the music went on after the switch stopped it";
    const long onAgain = firstSoundFrom(rec, offSilence);
    ASSERT_GT(onAgain, 0) << "switching the sound on brought nothing back";
    EXPECT_GE(onAgain, beforeOn) << "something was heard while the sound was off";
    const long onPlace = findInTrack(menu, rec, onAgain + samplesIn(0.1), probe) - samplesIn(0.1);
    EXPECT_GE(onPlace, -samplesIn(0.1));
    EXPECT_LT(onPlace, samplesIn(0.05))
        << "the menu's music did not start again from its beginning";
    EXPECT_GT(rms(rec, onAgain, samplesIn(0.5)), kAudibleRms);
    const long menuOriginAfterOn = onAgain - onPlace;
    EXPECT_LE(menuOriginAfterOn, onAsked + kHeardBy)
        << "the music came back after the switch started it";

    // 5. The level: its track from its beginning, alone but for the tap that chose it (the
    // mixer may have got through less of it than the 0.3 s to the level's start), sample
    // for sample. Up to then the menu's track went on through the level select, with the
    // two buttons' tap sounds; between the tracks at most a moment of silence, where the
    // mixer took a buffer between the menu's track stopping and the level's starting.
    const long levelAt = levelAsked + kHeardBy + long(tap.size());
    const long levelPlace = findInTrack(level, rec, levelAt, samplesIn(0.5));
    ASSERT_GE(levelPlace, 0) << "level 1 does not play BGM_Level.mp3 alone";
    const long levelOrigin = levelAt - levelPlace;
    EXPECT_GE(levelOrigin, beforeLevel) << "the level's music came before the level was chosen";
    EXPECT_LE(levelOrigin, levelAsked + kHeardBy) << "the level's music came after the game asked";
    const long levelEnd = levelAt + samplesIn(0.5);
    auto throughTheSelect = [&](long menuEnd) {
        const Bed menuBed = trackBed(menu, menuOriginAfterOn, menuEnd);
        const Bed levelBed = trackBed(level, levelOrigin);
        return overlay([&](long i) { return i < levelOrigin ? menuBed(i) : levelBed(i); }, tap, rec,
                       onAgain, levelEnd);
    };
    long menuEnd = levelOrigin;
    Overlay heardThrough = throughTheSelect(menuEnd);
    while (heardThrough.end < levelEnd && menuEnd - kMixerBuffer > beforeLevel) {
        menuEnd -= kMixerBuffer;
        heardThrough = throughTheSelect(menuEnd);
    }
    if (heardThrough.end < levelEnd) heardThrough = throughTheSelect(menuEnd = levelOrigin);
    std::printf(
        "level: the menu's track played %.2f s from the switch, %.3f s of silence before "
        "the level's\n",
        double(menuEnd - menuOriginAfterOn) / kRate, double(levelOrigin - menuEnd) / kRate);
    EXPECT_EQ(heardThrough.end, levelEnd)
        << "the menu's music did not go on through the level select up to the level's, or "
           "something else was heard, at "
        << double(heardThrough.end) / kRate << " s";
    ASSERT_EQ(heardThrough.effects.size(), 2u)
        << "the buttons' tap sounds were not heard once each";
    EXPECT_GE(heardThrough.effects[0], beforePlay);
    EXPECT_LT(heardThrough.effects[0], beforeLevel);
    EXPECT_GE(heardThrough.effects[1], beforeLevel);
}
