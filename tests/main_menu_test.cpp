// The main menu, driven through touches and the clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingAudio.h"
#include "common/HostCommands.h"
#include "common/Sound.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "scenes/HelloWorld.h"
#include "support/Fixtures.h"
#include "support/GameHarness.h"
#include "support/ScratchFolder.h"

using testing_support::GameHarness;
using hiddenten::HelloWorld;

namespace {

// Design centres of the five buttons, in the order the menu tests them.
struct MenuButton {
    const char* image;
    float x, y;
    const char* operationTrace;  // what the operation leaves in the trace
};
const MenuButton kButtons[] = {
    {"fb.png", 67, 706, "log facebook clicked"},
    {"tw.png", 174, 706, "log twitter clicked"},
    {"sound.png", 253, 259, "log sound clicked"},
    {"play_button.png", 519, 253, "scene LevelScene"},
    {"more_button.png", 782, 260, "host more"},
};

std::string viewTap(float designX, float designY) {
    // At 1024x768 a design point is a GL point; the view's y runs downwards.
    return "tap " + std::to_string(designX) + " " + std::to_string(768 - designY);
}

}  // namespace

TEST(MainMenu, StartsWithTheMenuAndItsMusic) {
    GameHarness game;
    const auto& t = game.trace();
    // Stops the test before t[0] to t[6] are read, so a short trace fails without indexing past
    // its end.
    ASSERT_GE(t.size(), 7u);
    EXPECT_EQ(t[0], "scene HelloWorld");
    EXPECT_EQ(t[1], "log Width=1024.000000");
    EXPECT_EQ(t[2], "log Height=768.000000");
    EXPECT_EQ(t[3], "audio resume-effects");
    EXPECT_EQ(t[4], "audio resume-music");
    EXPECT_EQ(t[5], "audio music BGM.mp3 loop");
    EXPECT_EQ(t[6], "transition none");
    EXPECT_FALSE(engine::director().displayStats());
    // The waits in the other tests count in these frames: 0.3 s is 18 of them.
    EXPECT_DOUBLE_EQ(engine::director().animationInterval(), 1.0 / 60);
}

TEST(MainMenu, EachButtonSoundsAtOnceAndRunsItsOperationAfterAThirdOfASecond) {
    for (const MenuButton& b : kButtons) {
        SCOPED_TRACE(b.image);
        // A fresh game for each row: the sound row switches the sound off, and the rows after it
        // still expect to hear their tap.
        GameHarness game;
        // Drops the start-up lines, so that the checks below see only what the tap causes.
        game.take();
        game.run(viewTap(b.x, b.y));
        EXPECT_EQ(game.lines("audio effect"), std::vector<std::string>{"audio effect Button Tap.wav"});
        auto* menu = game.layerAs<HelloWorld>();
        game.run("wait 0.1");  // the press grows the button at once
        engine::Sprite* pressed = nullptr;
        // The sprite is found by its picture. That still works for the sound switch 0.1 s after
        // the tap, because its picture changes only when the operation runs.
        for (auto* s : {menu->facebookButton, menu->twitterButton, menu->soundButton,
                        menu->playButton, menu->moreButton})
            if (s->texture()->name == b.image) pressed = s;
        ASSERT_NE(pressed, nullptr);
        // At 1024x768 both axis factors are 1, so a button at rest has scale 1.
        EXPECT_GT(pressed->scaleX(), 1.0f);
        EXPECT_FALSE(game.has(b.operationTrace));
        game.run("wait 0.183");  // 17 frames: just before 0.3 s
        EXPECT_FALSE(game.has(b.operationTrace));
        // 0.1 + 0.183 + 0.017 makes 0.3 s, the 18th frame, on which the operation is due.
        game.run("wait 0.017");
        EXPECT_TRUE(game.has(b.operationTrace));
    }
}

TEST(MainMenu, PressFeedbackEndsAtTheUniformScale) {
    GameHarness game(1280, 720);
    auto* menu = game.layerAs<HelloWorld>();
    // viewTap does not fit this window, so the design point is scaled by 1280/1024 = 1.25 and
    // 720/768 = 0.9375 before y is turned over: (519, 253) becomes (648.75, 482.8125).
    game.run("tap " + std::to_string(519 * 1.25) + " " + std::to_string(720 - 253 * 0.9375));
    game.run("wait 0.2");
    // The uniform scale is the mean of the two factors, 1.09375. At 0.2 s the button stands at 1.2
    // times that, 1.3125, and by 0.4 s it is back.
    EXPECT_FLOAT_EQ(menu->playButton->scaleX(), float((1.25 + 0.9375) * 1.2 * 0.5));
    game.run("wait 0.2");
    EXPECT_FLOAT_EQ(menu->playButton->scaleX(), 1.09375f);
    EXPECT_FLOAT_EQ(menu->playButton->scaleY(), 1.09375f);
}

TEST(MainMenu, ASecondTapWhileTheOperationIsPendingRepeatsOnlySoundAndFeedback) {
    GameHarness game;
    game.take();
    game.run(viewTap(67, 706));
    game.run("wait 0.1");
    game.run(viewTap(67, 706));
    game.run("wait 0.2");  // 0.3 s after the first tap
    EXPECT_EQ(game.lines("audio effect").size(), 2u);
    EXPECT_EQ(game.lines("log facebook clicked").size(), 1u);
    // An operation counted from the second tap, at 0.1 s, would come at 0.4 s; the long wait shows
    // that none was queued.
    game.run("wait 1");
    EXPECT_EQ(game.lines("log facebook clicked").size(), 1u);
}

TEST(MainMenu, TwoButtonsWithinAThirdOfASecondBothRunOnTheirOwnTime) {
    GameHarness game;
    game.take();
    game.run(viewTap(67, 706));
    game.run("wait 0.1");
    game.run(viewTap(174, 706));
    // Now 0.3 s after the first tap but only 0.2 s after the second, whose operation is due at 0.4
    // s.
    game.run("wait 0.2");
    EXPECT_TRUE(game.has("log facebook clicked"));
    EXPECT_FALSE(game.has("log twitter clicked"));
    game.run("wait 0.1");
    EXPECT_TRUE(game.has("log twitter clicked"));
}

TEST(MainMenu, BoxEdgesHitAndTheOutsideOnlyMovesTheTouchPoint) {
    // The hit box follows the picture's size, so its edges are worked out from the fixture instead
    // of being written as numbers.
    const float w = testing_support::fixtureWidth("fb.png"), h = testing_support::fixtureHeight("fb.png");
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {67 - w / 2, 706, true},       {67 + w / 2, 706, true},   {67, 706 - h / 2, true},
        {67, 706 + h / 2, true},       {67 - w / 2 - 0.5f, 706, false},
        {67, 706 + h / 2 + 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        GameHarness game;
        game.take();
        // Only the press is sent, so the checks before the release show that the sound and the
        // touch point belong to the press.
        game.run("down " + std::to_string(c.x) + " " + std::to_string(768 - c.y));
        auto* menu = game.layerAs<HelloWorld>();
        EXPECT_FLOAT_EQ(menu->touchPoint.x, c.x);
        EXPECT_FLOAT_EQ(menu->touchPoint.y, c.y);
        EXPECT_EQ(game.lines("audio").size(), c.hit ? 1u : 0u);
        // The release goes to the same spot in every case, yet the outcome follows c.hit: the
        // press alone decides. The logged y is 768 - 10 = 758.
        game.run("up 10 10\nwait 0.5");
        EXPECT_EQ(game.has("log facebook clicked"), c.hit);
        EXPECT_TRUE(game.has("log x==>10.000000,y==>758.000000"));
    }
}

TEST(MainMenu, SoundSwitchTurnsEverythingOffAndOnWithTheExactCalls) {
    GameHarness game;
    auto* menu = game.layerAs<HelloWorld>();
    game.take();
    game.run(viewTap(253, 259) + "\nwait 0.3");
    EXPECT_EQ(hiddenten::MUSIC, 0);
    EXPECT_EQ(menu->soundButton->texture()->name, "mute_sound.png");
    // The order shows the stages of a tap: the effect at the press while the sound is still on,
    // the position at the release, and the switch's own calls 0.3 s later.
    EXPECT_EQ(game.take(), (std::vector<std::string>{"audio effect Button Tap.wav",
                                                     "log x==>253.000000,y==>259.000000",
                                                     "log sound clicked", "audio stop-effects",
                                                     "audio stop-music"}));
    game.run(viewTap(253, 259) + "\nwait 0.3");
    EXPECT_EQ(hiddenten::MUSIC, 1);
    EXPECT_EQ(menu->soundButton->texture()->name, "sound.png");
    // No effect line comes first this time, because the sound was off at the press. Switching on
    // also starts the looping music anew, besides resuming it.
    EXPECT_EQ(game.take(), (std::vector<std::string>{"log x==>253.000000,y==>259.000000",
                                                     "log sound clicked", "audio resume-effects",
                                                     "audio resume-music",
                                                     "audio music BGM.mp3 loop"}));
}

TEST(MainMenu, MoreSendsTheHostCommandAndPlayFadesToTheLevelSelect) {
    GameHarness game;
    game.take();
    game.run(viewTap(782, 260) + "\nwait 0.3");
    EXPECT_EQ(game.lines("host"), std::vector<std::string>{"host more"});
    game.take();
    game.run(viewTap(519, 253) + "\nwait 0.3");
    EXPECT_TRUE(game.has("scene LevelScene"));
    EXPECT_TRUE(game.has(std::string("host ") + hiddenten::advertisingUnitId));
    EXPECT_TRUE(game.has("transition fade 1"));
}

TEST(MainMenu, BackKeyEndsTheDirectorAndItsSoundAtOnce) {
    GameHarness game;
    game.take();
    game.run("back");
    EXPECT_EQ(game.take(), (std::vector<std::string>{"audio end", "exit"}));
    EXPECT_TRUE(engine::director().hasEnded());
    EXPECT_TRUE(engine::testhooks::recordingAudio(game.engine()).ended());
    EXPECT_EQ(engine::testhooks::recordingAudio(game.engine()).music(),
              engine::testhooks::RecordingAudio::Music::None);
    // Nothing the player does after the end makes a sound: the sound ended with the game.
    game.run(viewTap(519, 253) + "\nbackground\nforeground\n" + viewTap(250, 260) + "\nwait 1");
    // The take() above emptied the trace, so any audio line found here would come from the input
    // sent after the end.
    EXPECT_TRUE(game.lines("audio").empty());
}

TEST(MainMenu, AtAWideWindowEverySpriteSitsAtItsConvertedDesignPoint) {
    GameHarness game(1280, 720);
    auto* m = game.layerAs<HelloWorld>();
    const float avg = (1.25f + 0.9375f) * 0.5f;
    struct Row {
        engine::Sprite* s;
        float x, y, sx, sy;
    };
    // The background takes each axis's own factor and so fills the window around its centre: 512 *
    // 1.25 = 640, 384 * 0.9375 = 360. The other sprites are placed by the axis factors but scaled
    // by their mean, which keeps their proportions.
    const Row rows[] = {
        {m->background, 640, 360, 1.25f, 0.9375f},
        {m->titleSprite, 518 * 1.25f, 529 * 0.9375f, avg, avg},
        {m->facebookButton, 67 * 1.25f, 706 * 0.9375f, avg, avg},
        {m->twitterButton, 174 * 1.25f, 706 * 0.9375f, avg, avg},
        {m->playButton, 519 * 1.25f, 253 * 0.9375f, avg, avg},
        {m->moreButton, 782 * 1.25f, 260 * 0.9375f, avg, avg},
        {m->soundButton, 253 * 1.25f, 259 * 0.9375f, avg, avg},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.s->texture()->name);
        EXPECT_FLOAT_EQ(r.s->position().x, r.x);
        EXPECT_FLOAT_EQ(r.s->position().y, r.y);
        EXPECT_FLOAT_EQ(r.s->scaleX(), r.sx);
        EXPECT_FLOAT_EQ(r.s->scaleY(), r.sy);
    }
    // Rows are added in table order, the sound switch last.
    ASSERT_EQ(m->children().size(), 7u);
    EXPECT_EQ(m->children()[6].get(), m->soundButton);
}

TEST(MainMenu, AMissingPictureLogsOneLineNamingItAndTheMenuStillWorks) {
    namespace fs = std::filesystem;
    const testing_support::ScratchFolder withoutPlay("hiddenten-without-play");
    const fs::path& dir = withoutPlay.path();
    // Each link stores its target as given, so fixtureDir() has to be an absolute path, or the
    // links would be resolved from the scratch folder.
    for (const auto& entry : fs::directory_iterator(testing_support::fixtureDir()))
        if (entry.path().filename() != "play_button.png")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    GameHarness game(1024, 768, dir.string());
    // Read before take() empties the trace, since the error is written while the game starts.
    const auto errors = game.lines("log error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"play_button.png\""), std::string::npos) << errors[0];
    game.take();
    game.run(viewTap(782, 260) + "\nwait 0.3");
    EXPECT_TRUE(game.has("host more"));
    // Box edges count as hits, so a box of no size is still hit at exactly (519, 253).
    game.run(viewTap(519, 253) + "\nwait 0.3");  // the empty play button keeps only its centre
    EXPECT_TRUE(game.has("scene LevelScene"));
}
