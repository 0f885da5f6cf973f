// Hints: the first object not yet found gets a particle effect. Unlimited and free.
#include "engine/CurrentEngine.h"
#include "engine/Log.h"
#include "levels/Level.h"
#include "levels/LevelLayout.h"
#include "levels/TapEffects.h"

namespace hiddenten {

void Level::getHint() {
    engine::log("display hint");
    showHint();
}

void Level::showHint() {
    for (int k = 1; k <= kObjectsPerLevel; ++k) {
        if (foundFlags[k - 1] != 0) continue;
        if (k >= 2) engine::log("hint %d display", k);  // the first object has no line of its own
        addEffect(*this, levellayout::kHintParticles, hiddenObjects[k - 1]->position());
        return;
    }
    engine::log("no hint");
}

}  // namespace hiddenten
