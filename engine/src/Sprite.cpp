/*
 * Makes sprites from a picture file, through the texture cache, or from a given texture, and keeps
 * the content size equal to the texture's, or a default Size without one.
 */
#include "engine/Sprite.h"

#include "engine/Engine.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    return createWithTexture(textures().addImage(file));
}

std::unique_ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

std::string Sprite::describe() const { return texture_ ? texture_->name : "-"; }

void Sprite::setTexture(Texture* texture) {
    change(texture_, texture);
    setContentSize(texture ? texture->size() : Size{});
}

}  // namespace engine
