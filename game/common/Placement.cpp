#include "common/Placement.h"

#include "engine/CurrentEngine.h"

namespace hiddenten {

std::unique_ptr<engine::Sprite> placedSprite(const Placement& p, const SceneGrid& grid,
                                             bool windowCentre) {
    auto sprite = engine::Sprite::create(p.image);
    sprite->setPosition(windowCentre
                            ? engine::Vec2{grid.winSize.width * 0.5f, grid.winSize.height * 0.5f}
                            : designPoint(grid.winSize, p.position.x, p.position.y));
    switch (p.scale) {
        case Scale::Frame:
            sprite->setScaleX(grid.scaleX);
            sprite->setScaleY(grid.scaleY);
            break;
        case Scale::Uniform:
            sprite->setScale(avgScale(grid.scaleX, grid.scaleY));
            break;
        case Scale::Natural:
            break;
    }
    return sprite;
}

}  // namespace hiddenten
