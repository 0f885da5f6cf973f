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
