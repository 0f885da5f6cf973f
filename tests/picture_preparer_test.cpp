// The picture preparer's handover without GL, many times over, so that its
// locking is exercised (scripts/sanitize.sh runs this binary under
// ThreadSanitizer too): scenes handed over, replaced mid-way, their pictures
// taken in drawing order on the game's thread as the atlas takes them, and
// engines that go with work in flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/PicturePath.h"
#include "engine/PicturePreparer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

const std::vector<std::string> kPictures = {"palette_thumbnail.png", "rgba_4x3.png", "rgb_2x2.png"};

std::unique_ptr<engine::Scene> sceneOf(int first, int count) {
    auto scene = engine::Scene::create();
    for (int i = 0; i < count; ++i)
        scene->addChild(
            engine::Sprite::create(kPictures[std::size_t(first + i) % kPictures.size()]));
    return scene;
}

// What the atlas does for each picture of the scene, in drawing order.
std::size_t placeAll(engine::Engine& game, const engine::Scene& scene) {
    std::size_t made = 0;
    for (const auto& child : scene.children()) {
        engine::Texture* tex = static_cast<engine::Sprite&>(*child).texture();
        engine::AtlasPixels pixels;
        if (engine::PicturePath::filePixels(game, *tex, pixels)) {
            ++made;
            EXPECT_EQ(pixels.padded.size(),
                      std::size_t(tex->width + 2) * std::size_t(tex->height + 2) * 4);
            engine::PicturePath::releaseAtlasPixels(game, pixels);
        }
    }
    return made;
}

}  // namespace

TEST(PicturePreparerThreads, ScenesHandedOverReplacedAndTakenInTurnGiveEveryPictureOnce) {
    for (int round = 0; round < 200; ++round) {
        engine::Engine game;
        ASSERT_TRUE(game.textures().setAssetRoot(std::string(HIDDENTEN_SOURCE_DIR) +
                                                 "/fuzz/corpus/png_decoder"));
        game.picturePreparer().setWanted(true);
        game.picturePreparer().setBudget(std::size_t(round % 4) *
                                         200);  // 0: one picture waits at a time
        engine::Director& d = game.director();
        // A scene handed over and replaced at once: its work goes, made or not.
        d.replaceSceneWithFade(1.0f, sceneOf(round, 3));
        auto next = sceneOf(round + 1, 6);
        const engine::Scene& shown = *next;
        d.replaceSceneWithFade(1.0f, std::move(next));
        if (round % 5 == 4) continue;  // the engine goes with work in flight
        EXPECT_EQ(placeAll(game, shown), 6u);
        game.picturePreparer().sceneDrawn(shown.serial());
        EXPECT_EQ(game.picturePreparer().stats().waitingBytes, 0u);
        EXPECT_EQ(game.textures().pictureCounters().decodedBytes, 0u);
    }
}
