/*
 * Holds the process-wide sound flag and lets it gate the tap effect.
 */
#include "common/Sound.h"

#include "engine/Audio.h"
#include "engine/CurrentEngine.h"

namespace hiddenten {

int MUSIC = 1;

void playTapSound() {
    if (MUSIC == 1) engine::audio().playEffect(kTapSound, false);
}

}  // namespace hiddenten
