// The factories and the creation step of a level: the screen, the level's
// content from the catalogue, the music and the clock.
#include "common/HostCommands.h"
#include "common/DesignGrid.h"
#include "common/Placement.h"
#include "common/SceneFactory.h"
#include "common/SoundSwitch.h"
#include "engine/CurrentEngine.h"
#include "engine/Log.h"
#include "levels/Level.h"
#include "levels/LevelLayout.h"

namespace hiddenten {

std::unique_ptr<engine::Scene> Level::scene(const LevelRecord& record) {
    auto scene = sceneWith<Level>(record);
    if (scene->children().empty())
        engine::log("error: %s could not be set up; its scene stays empty",
                    levelClassName(record.number).c_str());
    return scene;
}

std::unique_ptr<Level> Level::create(const LevelRecord& record) {
    return createLayer<Level>(record);
}

bool Level::init() {
    namespace L = levellayout;
    if (!Layer::init()) return false;
    const LevelRecord& level = record_;
    if (level.hostCommandAtCreation) sendHostCommand(level.hostCommandAtCreation);
    rightCount = 0;
    score = 0;
    elapsedSeconds = 0;
    buttonTapMark = 0;
    foundFlags.fill(0);
    setUpScreen();
    const SceneGrid g = grid();

    const std::string picture = levelPictureFile(level.number);
    background = addChild(placedSprite({picture.c_str(), kLevelPicturePosition, Scale::Frame}, g));
    playPanel = addChild(placedSprite(L::kPlayPanel, g, true));
    hintButton = addChild(placedSprite(L::kHintButton, g));
    homeButton = addChild(placedSprite(L::kHomeButton, g));
    pauseButton = addChild(placedSprite(L::kPauseButton, g));
    for (int k = 1; k <= kObjectsPerLevel; ++k) {
        const std::string file = thumbFile(level.number, k);
        listThumbs[k - 1] = addChild(
            placedSprite({file.c_str(), thumbPosition(level.number, k), Scale::Uniform}, g));
    }
    for (int k = 1; k <= kObjectsPerLevel; ++k) {
        const std::string file = hiddenObjectFile(level.number, k);
        hiddenObjects[k - 1] =
            addChild(placedSprite({file.c_str(), level.objects[k - 1], kHiddenObjectScale}, g));
    }
    auto label = [&](const char* text, DesignPoint at) {
        auto made = engine::Label::create(text, L::kLabelFont, L::kLabelSize);
        made->setPosition(designPoint(winSize, at.x, at.y));
        made->setScale(avgScale(scaleX, scaleY));
        return addChild(std::move(made));
    };
    scoreLabel = label("0", L::kScoreLabel);
    hintCountLabel = label("0", L::kHintCountLabel);
    hintCountLabel->setColor({255, 255, 255});
    timeLabel = label("00:00", L::kTimeLabel);
    timeLabel->setColor({255, 255, 255});
    hintCountLabel->setString("*");  // hints are unlimited

    soundButton = startSceneSound(*this, L::kSoundSwitch, g);
    // Every level draws its frame and its three buttons alike, placed just
    // after its painting: they stay on the GPU from one level to the next
    // instead of being decoded again. (The sound button comes after the
    // level's own pictures and changes with the switch: it is placed anew.)
    for (engine::Sprite* shared : {playPanel, hintButton, homeButton, pauseButton})
        if (shared->texture()) shared->texture()->heldAcrossScenes = true;

    schedule("timer", 1.0f, [this] { timer(); });
    return true;
}

}  // namespace hiddenten
