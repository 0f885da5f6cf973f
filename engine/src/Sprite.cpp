/*
 * Builds sprites around a texture; both factories end in setTexture, so the content size follows
 * the texture's.
 */
#include "engine/Sprite.h"

#include "engine/Engine.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::create(Engine& engine, const std::string& file) {
    return createWithTexture(engine, engine.textures().addImage(file));
}

std::unique_ptr<Sprite> Sprite::createWithTexture(Engine& engine, Texture* texture) {
    auto sprite = std::make_unique<Sprite>(engine);
    sprite->setTexture(texture);
    return sprite;
}

std::string Sprite::describe() const { return texture_ ? texture_->name : "-"; }

// Null is accepted and gives a default content size.
void Sprite::setTexture(Texture* texture) {
    change(texture_, texture);
    setContentSize(texture ? texture->size() : Size{});
}

}  // namespace engine
