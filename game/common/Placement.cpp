/*
 * Turns a table row into a sprite the caller owns: the position is set first, then the scale its
 * kind asks for, both worked out from the grid passed in.
 */
#include "common/Placement.h"

#include "engine/CurrentEngine.h"

namespace hiddenten {

std::unique_ptr<engine::Sprite> placedSprite(const Placement& p, const SceneGrid& grid,
                                             bool windowCentre) {
    auto sprite = engine::Sprite::create(p.image);
    // With windowCentre the row's own position is not read.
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
        case Scale::Stretched: {
            const engine::Size own = sprite->contentSize();
            if (own.width > 0 && own.height > 0) {  // a picture that failed to load stays empty
                // A 256 x 192 picture in a 1024 x 768 window is scaled by 4 on both axes; an empty
                // size must not become a divisor.
                sprite->setScaleX(grid.winSize.width / own.width);
                sprite->setScaleY(grid.winSize.height / own.height);
            }
            break;
        }
    }
    return sprite;
}

}  // namespace hiddenten
