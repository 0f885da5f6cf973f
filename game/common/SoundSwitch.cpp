/*
 * Keeps the audio, the switch's picture and MUSIC in step: startSceneSound reads the flag when it
 * sets a scene up, toggleSound flips it, and both go through the same start and stop helpers.
 */
#include "common/SoundSwitch.h"

#include "common/Placement.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/CurrentEngine.h"
#include "engine/Texture.h"

namespace hiddenten {
namespace {

void startMusic(const char* music) {
    engine::AudioEngine& audio = engine::audio();
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    audio.playBackgroundMusic(music, true);
}

void stopSound() {
    engine::AudioEngine& audio = engine::audio();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
}

}  // namespace

engine::Sprite* startSceneSound(engine::Node& layer, const SoundSwitch& sound,
                                const SceneGrid& grid) {
    if (MUSIC == 1)
        startMusic(sound.music);
    else
        stopSound();
    // The layer takes ownership; the returned pointer is for later use, such as the button given
    // to toggleSound.
    return layer.addChild(placedSprite(MUSIC == 1 ? sound.on : sound.off, grid));
}

void toggleSound(engine::Sprite& button, const SoundSwitch& sound) {
    if (MUSIC == 1) {
        // The picture shows the state after the tap, so going from 1 to 0 puts up the off picture.
        button.setTexture(engine::textures().addImage(sound.off.image));
        MUSIC = 0;
        stopSound();
    } else {
        button.setTexture(engine::textures().addImage(sound.on.image));
        MUSIC = 1;
        startMusic(sound.music);
    }
}

}  // namespace hiddenten
