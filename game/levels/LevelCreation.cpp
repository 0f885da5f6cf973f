// The factories and the creation step of a level: the screen, the level's
// content from the catalogue, the music and the clock.
#include "levels/Level.h"

#include "app/HostCommands.h"
#include "common/DesignGrid.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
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
    setKeypadEnabled(true);
    rightCount = 0;
    score = 0;
    elapsedSeconds = 0;
    buttonTapMark = 0;
    foundFlags.fill(0);
    setTouchEnabled(true);
    winSize = engine::Director::get().winSize();
    engine::log("Width=%f", double(winSize.width));
    engine::log("Height=%f", double(winSize.height));
    scaleX = winSize.width * 0.0009765625f;
    scaleY = winSize.height / 768;
    const SceneGrid g = grid();

    const std::string picture = levelPictureFile(level.number);
    background = addChild(placedSprite({picture.c_str(), kLevelPicturePosition, Scale::Frame}, g));
    playPanel = addChild(placedSprite({L::kPlayPanel, L::kPlayPanelCentre, Scale::Frame}, g, true));
    struct Button {
        engine::Sprite* Level::*member;
        L::Image image;
    };
    for (const Button& b : {Button{&Level::hintButton, L::kHintButton},
                            Button{&Level::homeButton, L::kHomeButton},
                            Button{&Level::pauseButton, L::kPauseButton}})
        this->*b.member = addChild(placedSprite({b.image.file, b.image.position, Scale::Uniform}, g));
    for (int k = 1; k <= kObjectsPerLevel; ++k) {
        const std::string file = thumbFile(level.number, k);
        listThumbs[k - 1] = addChild(placedSprite({file.c_str(), thumbPosition(level.number, k), Scale::Uniform}, g));
    }
    for (int k = 1; k <= kObjectsPerLevel; ++k) {
        const std::string file = hiddenObjectFile(level.number, k);
        hiddenObjects[k - 1] = addChild(placedSprite({file.c_str(), level.objects[k - 1], Scale::Uniform}, g));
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

    engine::AudioEngine& audio = engine::audio();
    if (MUSIC == 1) {
        audio.resumeAllEffects();
        audio.resumeBackgroundMusic();
        audio.playBackgroundMusic(L::kLevelMusic, true);
    } else {
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
    }
    const L::Image& sound = MUSIC == 1 ? L::kSoundOn : L::kSoundOff;
    soundButton = addChild(placedSprite({sound.file, sound.position, Scale::Uniform}, g));

    schedule("timer", 1.0f, [this] { timer(); });
    return true;
}

}  // namespace hiddenten
