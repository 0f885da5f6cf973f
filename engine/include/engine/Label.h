// A line of text in a font family and a size. Its pixels and size come from
// the text service of the platform (FreeType); without one a label is empty.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Label : public Node {
public:
    explicit Label(Engine& engine) : Node(engine, Picture::Label) {}
    static std::unique_ptr<Label> create(Engine& engine, const std::string& text,
                                         const std::string& font, float size);
    // The same for the current engine (CurrentEngine.h, the game's factories).
    static inline std::unique_ptr<Label> create(const std::string& text, const std::string& font,
                                                float size);

    const char* kind() const override { return "Label"; }
    std::string describe() const override { return "\"" + text_ + "\""; }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& font() const { return font_; }
    float fontSize() const { return fontSize_; }
    // The rendered text, made on first use and shared by equal labels.
    Texture* texture();

private:
    void refresh();

    std::string text_;
    std::string font_;
    float fontSize_ = 0;
    Texture* texture_ = nullptr;
};

class Engine;

// What a text service is told by the engine that asks: the engine (its
// content folder may hold a font, its log hears of a bad one) and the
// director's frame (the pixels of texts not asked for lately may go).
struct TextContext {
    Engine& engine;
    std::size_t frame = 0;
};

// Turns (text, font, size) into a texture. Installed by a platform that draws.
class TextService {
public:
    virtual ~TextService() = default;
    virtual Texture* render(const std::string& text, const std::string& font, float size,
                            const TextContext& context) = 0;
    // Gives a texture this service handed out its pixels, for a service that
    // measures first and rasterises only what is drawn. The default has nothing to do.
    virtual void fillPixels(Texture&, const TextContext&) {}
};

}  // namespace engine
