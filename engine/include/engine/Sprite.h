// A picture node: one texture, its whole rectangle.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    explicit Sprite(Engine& engine) : Node(engine, Picture::Sprite) {}
    // Loads through the engine's texture cache; a missing image gives an empty sprite.
    static std::unique_ptr<Sprite> create(Engine& engine, const std::string& file);
    static std::unique_ptr<Sprite> createWithTexture(Engine& engine, Texture* texture);
    // The same for the current engine (CurrentEngine.h, the game's factories).
    static inline std::unique_ptr<Sprite> create(const std::string& file);
    static inline std::unique_ptr<Sprite> createWithTexture(Texture* texture);

    const char* kind() const override { return "Sprite"; }
    std::string describe() const override;

    // The rectangle follows the new texture; position and scale stay.
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_; }

private:
    Texture* texture_ = nullptr;
};

}  // namespace engine
