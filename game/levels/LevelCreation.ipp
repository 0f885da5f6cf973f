// The factories and the creation step of a level: the screen, the level's
// content from the catalogue, the music and the clock.
#pragma once

#include "app/HostCommands.h"
#include "common/DesignGrid.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/LevelLayout.h"
#include "levels/LevelScenes.h"

namespace hiddenten {

template <int N>
std::unique_ptr<engine::Scene> LevelSceneT<N>::scene() {
    auto scene = sceneWith<LevelSceneT>();
    if (scene->children().empty())
        engine::log("error: %s could not be set up; its scene stays empty", levelClassName(N).c_str());
    return scene;
}

template <int N>
std::unique_ptr<LevelSceneT<N>> LevelSceneT<N>::create() {
    return createLayer<LevelSceneT>();
}

template <int N>
bool LevelSceneT<N>::init() {
    namespace L = levellayout;
    if (!Layer::init()) return false;
    const LevelRecord& level = levelRecord(N);
    if (level.hostCommandAtCreation) sendHostCommand(level.hostCommandAtCreation);
    setKeypadEnabled(true);
    rightCount = 0;
    score = 0;
    elapsedSeconds = 0;
    buttonTapMark = 0;
    foundFlags.fill(0);
    setTouchEnabled(true);
    winSize = engine::director().winSize();
    engine::log("Width=%f", double(winSize.width));
    engine::log("Height=%f", double(winSize.height));
    scaleX = winSize.width * 0.0009765625f;
    scaleY = winSize.height / 768;
    const SceneGrid g = grid();

    const std::string picture = levelPictureFile(N);
    background = addChild(placedSprite({picture.c_str(), kLevelPicturePosition, Scale::Frame}, g));
    playPanel = addChild(placedSprite({L::kPlayPanel, L::kPlayPanelCentre, Scale::Frame}, g, true));
    struct Button {
        engine::Sprite* LevelSceneT::*member;
        L::Image image;
    };
    for (const Button& b : {Button{&LevelSceneT::hintButton, L::kHintButton},
                            Button{&LevelSceneT::homeButton, L::kHomeButton},
                            Button{&LevelSceneT::pauseButton, L::kPauseButton}})
        this->*b.member = addChild(placedSprite({b.image.file, b.image.position, Scale::Uniform}, g));
    for (int k = 1; k <= kObjectsPerLevel; ++k) {
        const std::string file = thumbFile(N, k);
        listThumbs[k - 1] = addChild(placedSprite({file.c_str(), thumbPosition(N, k), Scale::Uniform}, g));
    }
    for (int k = 1; k <= kObjectsPerLevel; ++k) {
        const std::string file = hiddenObjectFile(N, k);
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
