// The sound switch of the main menu and the levels, and the start of a
// scene's music: both follow MUSIC and differ only in their pictures and track.
#pragma once

#include "common/DesignGrid.h"
#include "common/LayoutTypes.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace hiddenten {

// Sound on: effects and music resumed, then the scene's track started; sound
// off: effects and music stopped. Then the switch, showing that state, is
// added to the layer.
engine::Sprite* startSceneSound(engine::Node& layer, const SoundSwitch& sound,
                                const SceneGrid& grid);

// A tap on the switch: flips MUSIC, the switch's picture and the audio in the
// same order as startSceneSound (music stopped is kept loaded).
void toggleSound(engine::Sprite& button, const SoundSwitch& sound);

}  // namespace hiddenten
