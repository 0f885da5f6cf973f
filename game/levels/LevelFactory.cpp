/*
 * Turns a level number into a new scene by way of its catalogue record.
 */
#include "common/SceneFactory.h"
#include "engine/CurrentEngine.h"
#include "engine/Log.h"
#include "levels/Level.h"

namespace hiddenten {

std::unique_ptr<engine::Scene> levelScene(int level) {
    // levelRecord reads kLevels[level - 1] without a range test, so 0 or 16 must stop here, giving
    // the caller null.
    if (level < 1 || level > kLevelCount) {
        engine::log("error: there is no level %d; levels run from 1 to %d", level, kLevelCount);
        return nullptr;
    }
    return Level::scene(levelRecord(level));
}

}  // namespace hiddenten
