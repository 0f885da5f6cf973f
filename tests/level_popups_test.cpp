// The home and pause popups, the sound switch, the Back key and the touch
// bookkeeping of a level, through taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingAudio.h"
#include "common/Sound.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "scenes/HelloWorld.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using testing_support::designTap;
using testing_support::enterLevel;
using testing_support::findAllScript;
using testing_support::GameHarness;
using testing_support::levelOn;
using namespace hiddenten;
namespace L = hiddenten::levellayout;

namespace {

// Flips y but does not scale, so it is right only for a 1024x768 window, the harness default. The
// tests that use it open the game without a size.
std::string designDown(DesignPoint p) {
    return "down " + std::to_string(p.x) + " " + std::to_string(768 - p.y);
}
std::string designUp(DesignPoint p) {
    return "up " + std::to_string(p.x) + " " + std::to_string(768 - p.y);
}

// What a node should look like on screen: shows is compared with describe(), which gives the image
// name for sprites and items and "-" for a menu.
struct Expected {
    const char* kind;
    std::string shows;
    float x, y, scaleX, scaleY;
};

// Positions and scales are compared as floats with a tolerance because the expected values are
// products such as 508 * 0.9375. SCOPED_TRACE names the node, since a failure would otherwise
// point at this shared function.
void expectNode(const engine::Node& n, const Expected& e) {
    SCOPED_TRACE(e.shows);
    EXPECT_STREQ(n.kind(), e.kind);
    EXPECT_EQ(n.describe(), e.shows);
    EXPECT_FLOAT_EQ(n.position().x, e.x);
    EXPECT_FLOAT_EQ(n.position().y, e.y);
    EXPECT_FLOAT_EQ(n.scaleX(), e.scaleX);
    EXPECT_FLOAT_EQ(n.scaleY(), e.scaleY);
}

}  // namespace

TEST(LevelPopups, TheHomePopupsNodesAndTheDirectorKeepsRunning) {
    GameHarness game(1280, 720);
    auto* level = enterLevel(game, 2);
    ASSERT_NE(level, nullptr);
    // The popup is found by counting: its nodes are appended after whatever the level already
    // holds, so they start at this index.
    const std::size_t before = level->children().size();
    game.take();
    game.run(designTap(L::kHomeButton.position));
    // No touch end line follows, because the popup has switched off the layer's touches before the
    // finger lifts.
    EXPECT_EQ(game.take(), (std::vector<std::string>{"log 1", "audio effect Button Tap.wav"}));
    const float sx = 1.25f, sy = 0.9375f;
    const auto& c = level->children();
    // The order overlay, board, menu is also the drawing order at equal z, so the items lie on top
    // of the board.
    ASSERT_EQ(c.size(), before + 3);
    expectNode(*c[before], {"Sprite", "level_complete_bg.png", 640, 360, sx, sy});
    expectNode(*c[before + 1], {"Sprite", "msg.png", 514 * sx, 508 * sy, sx, sy});
    expectNode(*c[before + 2], {"Menu", "-", 0, 0, 1, 1});
    EXPECT_EQ(c[before].get(), level->overlay);
    EXPECT_EQ(c[before + 1].get(), level->board);
    EXPECT_EQ(c[before + 2].get(), level->popupMenu);
    const auto& items = level->popupMenu->children();
    ASSERT_EQ(items.size(), 2u);
    // The item positions carry the window ratio but their scale is 1, unlike the sprites. The menu
    // sits at (0, 0), so the positions inside it are also screen positions.
    expectNode(*items[0], {"MenuItemImage", "home_button1.png", 432 * sx, 333 * sy, 1, 1});
    expectNode(*items[1], {"MenuItemImage", "home_resume.png", 581 * sx, 333 * sy, 1, 1});
    EXPECT_EQ(items[0].get(), level->popupHomeItem);
    EXPECT_EQ(items[1].get(), level->popupResumeItem);
    // The home popup has no restart item, and the pointer stays null. Code that handles both
    // popups must not assume it is set.
    EXPECT_EQ(level->popupRestartItem, nullptr);
    EXPECT_FALSE(level->isTouchEnabled());
    // This is the difference from the pause popup: the clock and any pending completion go on
    // under the home popup.
    EXPECT_FALSE(engine::director().isPaused());
    EXPECT_EQ(level->buttonTapMark, 1000);
}

TEST(LevelPopups, ThePausePopupsNodesAndTheDirectorPauses) {
    GameHarness game;
    auto* level = enterLevel(game, 9);
    ASSERT_NE(level, nullptr);
    const std::size_t before = level->children().size();
    game.run(designTap(L::kPauseButton.position));
    // Pausing the director stops time for the level but not input: the popup's items can still be
    // tapped, or there would be no way back.
    EXPECT_TRUE(engine::director().isPaused());
    EXPECT_EQ(engine::testhooks::recordingAudio(game.engine()).music(),
              engine::testhooks::RecordingAudio::Music::Playing);  // music goes on
    const auto& c = level->children();
    ASSERT_EQ(c.size(), before + 3);
    expectNode(*c[before], {"Sprite", "level_complete_bg.png", 512, 384, 1, 1});
    expectNode(*c[before + 1], {"Sprite", "pause_msg.png", 501, 483, 1, 1});
    const auto& items = level->popupMenu->children();
    ASSERT_EQ(items.size(), 3u);
    expectNode(*items[0], {"MenuItemImage", "pause_home.png", 507, 345, 1, 1});
    expectNode(*items[1], {"MenuItemImage", "pause_resume.png", 350, 345, 1, 1});
    expectNode(*items[2], {"MenuItemImage", "pause_restart.png", 669, 345, 1, 1});
    EXPECT_EQ(items[0].get(), level->popupHomeItem);
    EXPECT_EQ(items[1].get(), level->popupResumeItem);
    EXPECT_EQ(items[2].get(), level->popupRestartItem);
    EXPECT_FALSE(level->isTouchEnabled());
}

TEST(LevelPopups, ResumeShrinksThePopupAndGivesTheTouchesBack) {
    for (const DesignPoint button : {L::kHomeButton.position, L::kPauseButton.position}) {
        GameHarness game;
        auto* level = enterLevel(game, 3);
        ASSERT_NE(level, nullptr);
        game.run(designTap(button));
        // Tells the two popups apart by the x of their button, which works as long as the home and
        // pause buttons do not share an x.
        const DesignPoint resume = button.x == L::kHomeButton.position.x
                                       ? L::kHomePopupResume.position
                                       : L::kPausePopupResume.position;
        game.take();
        game.run(designTap(resume));
        // The layer logs no touch end for this tap, although resuming turns its touches back on.
        EXPECT_EQ(game.take(), (std::vector<std::string>{"log clicked Resume popup", "log 1",
                                                         "audio effect Button Tap.wav"}));
        EXPECT_FALSE(engine::director().isPaused());
        EXPECT_EQ(level->buttonTapMark, 0);
        // The casts give the list one element type, as a menu and sprites have no common type to
        // deduce from. The nodes must be at 0 right after the tap, with no wait, so this is a
        // direct change and not an animation.
        for (engine::Node* n : {static_cast<engine::Node*>(level->popupMenu),
                                static_cast<engine::Node*>(level->overlay),
                                static_cast<engine::Node*>(level->board)}) {
            EXPECT_EQ(n->scaleX(), 0);
            EXPECT_EQ(n->scaleY(), 0);
        }
        EXPECT_TRUE(level->isTouchEnabled());
        // The home item does grow when pressed, as HomeItemsResumeAndFadeHalfASecondToTheMenu
        // shows; the resume item must not.
        EXPECT_FLOAT_EQ(level->popupResumeItem->scaleX(), 1);  // no press feedback
        game.run(designTap(500, 650));
        EXPECT_EQ(level->score, -5);  // the mark is gone: this miss costs
    }
}

TEST(LevelPopups, PauseResumePauseLeavesTwoSetsAndOnlyTheSecondReacts) {
    GameHarness game;
    auto* level = enterLevel(game, 10);
    ASSERT_NE(level, nullptr);
    game.run(designTap(L::kPauseButton.position) + "\n" + designTap(L::kPausePopupResume.position));
    // The old set stays a child of the level after the resume, so these pointers remain valid when
    // the members move on to the second set.
    engine::Menu* first = level->popupMenu;
    engine::Sprite* firstBoard = level->board;
    game.run(designTap(L::kPauseButton.position));
    ASSERT_NE(level->popupMenu, first);
    EXPECT_EQ(first->scaleX(), 0);
    EXPECT_EQ(firstBoard->scaleX(), 0);
    EXPECT_EQ(first->parent(), level);
    EXPECT_EQ(level->board->scaleX(), 1);
    game.take();
    game.run(designTap(L::kPausePopupResume.position));
    // Both resume items lie at the same point, so a shrunk menu that still reacted would log a
    // second line here.
    EXPECT_EQ(game.lines("log clicked Resume popup").size(), 1u);
    EXPECT_EQ(level->popupMenu->scaleX(), 0);
    // With both sets shrunk, the tap reaches the picture again.
    game.take();
    game.run(designTap(L::kPausePopupResume.position));
    EXPECT_TRUE(game.lines("log clicked Resume popup").empty());
    // (350, 345) lies inside the play area, so with no popup in the way the tap is judged as play
    // again.
    EXPECT_TRUE(game.has("log right count is 0"));
}

TEST(LevelPopups, UnderThePausePopupTheBoardWaitsForTheResume) {
    GameHarness game;
    auto* level = enterLevel(game, 11);
    ASSERT_NE(level, nullptr);
    // Pausing freezes the half second at 0.2 s. The 3 s under the popup do not count, and after
    // the resume 0.2 + 0.283 = 0.483 s is still too early; the last 0.017 s brings the board.
    game.run(findAllScript(11) + "wait 0.2\n" + designTap(L::kPauseButton.position) + "\nwait 3");
    EXPECT_EQ(level->completeMenu, nullptr);
    game.run(designTap(L::kPausePopupResume.position) + "\nwait 0.283");
    EXPECT_EQ(level->completeMenu, nullptr);
    game.run("wait 0.017");
    ASSERT_NE(level->completeMenu, nullptr);
    EXPECT_FALSE(level->isTouchEnabled());
}

TEST(LevelPopups, UnderTheHomePopupTheBoardIsBuiltOnTopAndThePopupNoLongerActs) {
    GameHarness game;
    auto* level = enterLevel(game, 12);
    ASSERT_NE(level, nullptr);
    game.run(findAllScript(12) + "wait 0.2\n" + designTap(L::kHomeButton.position));
    // Kept because the completion board takes over level->board and level->overlay. The popup's
    // own sprites can then no longer be reached through the members.
    engine::Sprite* popupBoard = level->board;
    // A finger comes down on the popup's resume item and stays while the board comes.
    game.run(designDown(L::kHomePopupResume.position) + "\nwait 0.3");
    ASSERT_NE(level->completeMenu, nullptr);
    EXPECT_NE(level->board, popupBoard);
    EXPECT_EQ(level->board->describe(), "complete_board.png");
    EXPECT_EQ(level->overlay->describe(), "level_complete_bg.png");
    EXPECT_EQ(popupBoard->scaleX(), 1);  // the popup stays, under the board
    game.take();
    game.run(designUp(L::kHomePopupResume.position) + "\n" +
             designTap(L::kHomePopupResume.position) + "\n" +
             designTap(L::kHomePopupHome.position) + "\nwait 1");
    // Both the release of the held item and fresh taps must do nothing. A resume that still acted
    // would shrink whatever board and overlay now point to, which is the completion board, and
    // leave the player with nothing to tap. The two scale checks below cover that.
    EXPECT_TRUE(game.trace().empty());
    EXPECT_EQ(level->board->scaleX(), 1);
    EXPECT_EQ(level->overlay->scaleX(), 1);
    // The board's own items work.
    game.run(designTap(L::kNextItem.position) + "\nwait 1.1");
    EXPECT_EQ(game.layer()->className(), "LevelScene13");
}

TEST(LevelPopups, BackKeyFromEveryStateGoesToTheMenuAtOnceWithTheDirectorRunning) {
    struct Case {
        const char* state;
        std::string script;
    };
    // These are the states in which something is still open: a popup, a paused director, a pending
    // completion or a running fade. The back key has to end each of them without help from the
    // player.
    const Case cases[] = {
        {"playing", ""},
        {"home popup", designTap(L::kHomeButton.position)},
        {"pause popup", designTap(L::kPauseButton.position)},
        {"board", findAllScript(8) + "wait 0.5"},
        {"half second before the board under pause",
         findAllScript(8) + designTap(L::kPauseButton.position)},
        {"leaving by a fade", designTap(L::kPauseButton.position) + "\n" +
                                  designTap(L::kPausePopupRestart.position) + "\nwait 0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameHarness game;
        ASSERT_NE(enterLevel(game, 8), nullptr);
        game.run(c.script);
        game.take();
        game.run("back");
        EXPECT_FALSE(engine::director().isPaused());
        // The exact list is read before any time passes, so the menu scene is made within the key
        // press. "transition none" means there is no fade in which the old level could run on.
        EXPECT_EQ(game.take(),
                  (std::vector<std::string>{"scene HelloWorld", "log Width=1024.000000",
                                            "log Height=768.000000", "audio resume-effects",
                                            "audio resume-music", "audio music BGM.mp3 loop",
                                            "transition none"}));
        game.run("wait 0.017");
        ASSERT_NE(game.layerAs<HelloWorld>(), nullptr);
        game.run(designTap(mainmenu::kFacebook.position) + "\nwait 1");  // the menu responds
        EXPECT_TRUE(game.has("log facebook clicked"));
        // In the pause case the completion was frozen with the director, and the back key sets the
        // director running again. A completion that outlived its level would therefore fire during
        // the 1 s wait above.
        EXPECT_TRUE(game.lines("host").empty());
        EXPECT_TRUE(game.lines("audio effect Level_Finish.mp3").empty());
    }
}

TEST(LevelPopups, HomeItemsResumeAndFadeHalfASecondToTheMenu) {
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        GameHarness game;
        auto* level = enterLevel(game, 4);
        ASSERT_NE(level, nullptr);
        game.run(designTap(pause ? L::kPauseButton.position : L::kHomeButton.position));
        game.take();
        game.run(designTap(pause ? L::kPausePopupHome.position : L::kHomePopupHome.position));
        const auto trace = game.take();
        ASSERT_GE(trace.size(), 4u);
        // The first four lines and the last are fixed; what the new menu scene logs in between is
        // left open here.
        EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 4),
                  (std::vector<std::string>{"log 1", "audio effect Button Tap.wav",
                                            "log home pop up clicked", "scene HelloWorld"}));
        EXPECT_EQ(trace.back(), "transition fade 0.5");
        // The popup's pause has to be lifted before the fade, which needs running time to finish.
        EXPECT_FALSE(engine::director().isPaused());
        EXPECT_EQ(level->buttonTapMark, 0);
        game.run("wait 0.1");
        // The outgoing level is still alive 0.1 s into the fade, so its item can be read. After
        // the next wait the fade is over and level must not be used again.
        EXPECT_GT(level->popupHomeItem->scaleX(), 1);  // the press runs under the fade
        game.run("wait 0.45");
        ASSERT_NE(game.layerAs<HelloWorld>(), nullptr);
    }
}

TEST(LevelPopups, RestartFromThePausePopupGivesAFreshLevel) {
    GameHarness game;
    auto* level = enterLevel(game, 1);
    ASSERT_NE(level, nullptr);
    // Leaves the old level with object 1 found and a score of 10 - 5 = 5, so that state carried
    // over to the new one would show up below.
    game.run(designTap(354, 376) + "\n" + designTap(500, 650) + "\n" +
             designTap(L::kPauseButton.position));
    game.take();
    game.run(designTap(L::kPausePopupRestart.position));
    EXPECT_FALSE(engine::director().isPaused());
    EXPECT_TRUE(game.has("log game is restart"));
    EXPECT_TRUE(game.has("transition fade 1"));
    game.run("wait 1.1");
    auto* fresh = levelOn(game, 1);
    ASSERT_NE(fresh, nullptr);
    // The new level is made at the tap while the old one is still fading out, so both exist at
    // once and the addresses cannot coincide.
    EXPECT_NE(fresh, level);
    EXPECT_EQ(fresh->score, 0);
    EXPECT_EQ(fresh->scoreLabel->string(), "0");
    EXPECT_EQ(fresh->timeLabel->string(), "00:01");  // it has run through the fade
    EXPECT_EQ(fresh->hiddenObjects[0]->scaleX(), 1);
    EXPECT_EQ(fresh->listThumbs[0]->opacity(), 255);
    EXPECT_EQ(fresh->popupMenu, nullptr);
    EXPECT_TRUE(fresh->isTouchEnabled());
}

TEST(LevelPopups, SoundSwitchBothWaysWithTheExactCalls) {
    GameHarness game;
    auto* level = enterLevel(game, 6);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(designTap(L::kSoundOn.position));
    // The tap logs the state before the switch, 1, and its button sound still plays because the
    // sound is on until the switch turns it off. On the way back the state is 0, so there is no
    // button sound, and the level's track is started again from the switch.
    EXPECT_EQ(game.take(),
              (std::vector<std::string>{"log 1", "audio effect Button Tap.wav",
                                        "log clicked sound button", "audio stop-effects",
                                        "audio stop-music", "log x==>304.000000,y==>118.000000"}));
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(level->soundButton->texture()->name, "muteSound.png");
    // The switch changes its picture but not its place, which is why kSoundOn.position works in
    // both directions.
    EXPECT_EQ(level->soundButton->position(), (engine::Vec2{304, 118}));
    game.run(designTap(L::kSoundOn.position));
    EXPECT_EQ(game.take(),
              (std::vector<std::string>{"log 0", "log clicked sound button", "audio resume-effects",
                                        "audio resume-music", "audio music BGM_Level.mp3 loop",
                                        "log x==>304.000000,y==>118.000000"}));
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(level->soundButton->texture()->name, "sound_button.png");
    EXPECT_EQ(engine::testhooks::recordingAudio(game.engine()).track(), "BGM_Level.mp3");
}

TEST(LevelPopups, WithSoundOffNothingAtAllIsPlayedInALevel) {
    GameHarness game;
    auto* level = enterLevel(game, 15);
    ASSERT_NE(level, nullptr);
    game.run(designTap(L::kSoundOn.position));
    game.take();
    // The first miss is paid by the switch's mark, the second costs: both silent.
    game.run(designTap(500, 650) + "\n" + designTap(500, 650) + "\n" +
             designTap(L::kHintButton.position) + "\n" + designTap(L::kPauseButton.position) +
             "\n" + designTap(L::kPausePopupResume.position) + "\n" +
             designTap(L::kHomeButton.position) + "\n" + designTap(L::kHomePopupResume.position) +
             "\n" + findAllScript(15) + "wait 0.5\n" + designTap(L::kFacebookItem.position));
    // Ten finds make 100 and the second miss takes 5. The marks set by the later buttons make no
    // difference, since no miss follows them.
    EXPECT_EQ(level->score, 95);
    ASSERT_NE(level->completeMenu, nullptr);
    game.run(designTap(L::kRestartItemLastLevel) + "\nwait 1.5");
    ASSERT_TRUE(game.has("scene LevelScene15"));  // restarted, still silent
    // The switch's own stop calls were removed by the take() after it, so this pair comes from
    // later in the run. Calls to stop are allowed; an effect or music line would fail.
    EXPECT_EQ(game.lines("audio"),
              (std::vector<std::string>{"audio stop-effects", "audio stop-music"}));
    // Six taps come before the restart: hint, pause, resume, home, resume and Facebook. Each logs
    // the sound state, so a single "log 1" would mean that the switch had been lost on the way,
    // for instance by the restart.
    EXPECT_GE(game.lines("log 0").size(), 6u);
    EXPECT_TRUE(game.lines("log 1").empty());
}

TEST(LevelPopups, EveryTouchEndWhileTheLayerTakesTouchesIsLoggedMovesAreNot) {
    GameHarness game(1280, 720);
    ASSERT_NE(enterLevel(game, 7), nullptr);
    game.take();
    game.run("down 100 100\nmove 200 300\nmove 250 350\nup 400 500");
    // One press gives one miss however far the finger moves. The logged point is where it lifts,
    // (400, 720 - 500 = 220), not where it came down.
    EXPECT_EQ(game.take(),
              (std::vector<std::string>{"audio effect Wrong_tap.wav", "log faluse no objects found",
                                        "log score is -5", "log right count is 0",
                                        "log x==>400.000000,y==>220.000000"}));
    game.run("tap2 300 300 600 300");
    EXPECT_EQ(game.lines("log x==>").size(), 1u);
    // Under a popup the layer takes no touches: ends off the menu leave no line.
    game.run(designTap(L::kHomeButton.position));
    game.take();
    // Both touches miss the two items. The second one begins and ends at different points, so a
    // bare touch end is covered too.
    game.run("tap 640 100\ndown 10 10\nup 20 20");
    EXPECT_TRUE(game.trace().empty());
}

TEST(LevelPopups, UnderThePausePopupAReturnFromTheBackgroundKeepsTheClockStopped) {
    GameHarness game;
    auto* level = enterLevel(game, 5);
    ASSERT_NE(level, nullptr);
    // The second waited here must not reach the clock, so the count taken next is the value at the
    // moment of the pause.
    game.run(designTap(L::kPauseButton.position) + "\nwait 1");
    const int seconds = level->elapsedSeconds;
    game.take();
    game.run("background\nwait 2\nforeground\nwait 3");
    // Music and time are separate: coming back resumes the music but must not resume a director
    // that the popup had paused.
    EXPECT_EQ(game.lines("audio"),
              (std::vector<std::string>{"audio pause-music", "audio resume-music"}))
        << "the music follows the trip away as ever";
    EXPECT_TRUE(engine::director().isPaused());
    EXPECT_EQ(level->elapsedSeconds, seconds) << "the pause the player chose holds";
    game.run(designTap(L::kPausePopupResume.position) + "\nwait 2");
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_EQ(level->elapsedSeconds, seconds + 2) << "resume runs the clock again";

    // The home popup never stopped the clock: after a trip away it runs on.
    game.run(designTap(L::kHomeButton.position) + "\nbackground\nwait 2\nforeground\nwait 2");
    EXPECT_FALSE(engine::director().isPaused());
    // Two seconds after the resume and two after the second return make 4. The 2 s spent in the
    // background are not added, even though the home popup leaves the clock running.
    EXPECT_EQ(level->elapsedSeconds, seconds + 4);
}

TEST(LevelPopups, AnItemHeldWhileTheGameGoesAwayIsLetGoWithoutActing) {
    struct Case {
        const char* what;
        DesignPoint item;
    };
    const Case cases[] = {
        {"resume", L::kPausePopupResume.position},
        {"home", L::kPausePopupHome.position},
        {"restart", L::kPausePopupRestart.position},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        auto* level = enterLevel(game, 3);
        ASSERT_NE(level, nullptr);
        game.run(designTap(L::kPauseButton.position) + "\nwait 0.5");
        // Remembered to show that no scene change follows. The final 1.5 s wait is longer than the
        // restart's fade of 1 s, so a late change would have arrived by then.
        engine::Scene* scene = engine::director().runningScene();
        game.take();
        game.run(designDown(c.item) + "\nbackground\nwait 1\nforeground\nwait 0.2\n" +
                 designUp(c.item) + "\nwait 1.5");
        // The whole trace is compared, so even a log line or button sound from the release would
        // fail. Going to the background has to drop the press, since the finger's later release
        // can't be tied to it.
        EXPECT_EQ(game.trace(),
                  (std::vector<std::string>{"audio pause-music", "audio resume-music"}))
            << "the release after the return ends nothing";
        EXPECT_EQ(engine::director().runningScene(), scene);
        EXPECT_TRUE(engine::director().isPaused());
        EXPECT_FALSE(level->isTouchEnabled()) << "the popup is still open";
    }
}

TEST(LevelPopups, AnItemFiresOnlyWhenTheTouchBeganAndEndedOnIt) {
    GameHarness game;
    auto* level = enterLevel(game, 6);
    ASSERT_NE(level, nullptr);
    game.run(designTap(L::kPauseButton.position));
    const DesignPoint resume = L::kPausePopupResume.position;
    // 200 points above the resume item, clear of it at (350, 545).
    const DesignPoint away{resume.x, resume.y + 200};
    game.take();
    // The first pair begins on the item and ends off it, the second begins off it and ends on it.
    // Neither may count, and the second must not complete the press left over from the first.
    game.run(designDown(resume) + "\n" + designUp(away) + "\n" + designDown(away) + "\n" +
             designUp(resume));
    EXPECT_TRUE(game.lines("log clicked Resume popup").empty());
    EXPECT_TRUE(engine::director().isPaused());
    // Sliding off to (10, 10) and back does not cancel the press: where the touch began and where
    // it ended decide.
    game.run(designDown(resume) + "\nmove 10 10\n" + designUp(resume));
    EXPECT_EQ(game.lines("log clicked Resume popup").size(), 1u);
    EXPECT_FALSE(engine::director().isPaused());
}
