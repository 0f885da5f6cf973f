#include "levels/LevelFactory.h"

#include <array>
#include <utility>

#include "engine/Log.h"
#include "levels/LevelScenes.h"

namespace hiddenten {
namespace {

using SceneFactory = std::unique_ptr<engine::Scene> (*)();

template <std::size_t... I>
constexpr std::array<SceneFactory, sizeof...(I)> factories(std::index_sequence<I...>) {
    return {&LevelSceneT<int(I) + 1>::scene...};
}

// Level N's factory at index N - 1.
constexpr auto kFactories = factories(std::make_index_sequence<kLevelCount>{});

}  // namespace

std::unique_ptr<engine::Scene> levelScene(int level) {
    if (level < 1 || level > kLevelCount) {
        engine::log("error: there is no level %d; levels run from 1 to %d", level, kLevelCount);
        return nullptr;
    }
    return kFactories[std::size_t(level - 1)]();
}

}  // namespace hiddenten
