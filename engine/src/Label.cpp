/*
 * Shows a string as a texture made by the engine's text service. Creating a label or changing its
 * text renders at once, and texture() tries again if there is none yet.
 */
#include "engine/Label.h"

#include "engine/Director.h"
#include "engine/Engine.h"

namespace engine {

namespace {
TextService* textServiceOf(const Node& node) { return node.director().engine().textService(); }
}  // namespace

std::unique_ptr<Label> Label::create(Engine& engine, const std::string& text,
                                     const std::string& font, float size) {
    auto label = std::make_unique<Label>(engine);
    label->text_ = text;
    label->font_ = font;
    label->fontSize_ = size;
    label->refresh();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
    changed();
}

// Without a service or a texture the label has size zero, so the content size always matches what
// is held.
void Label::refresh() {
    texture_ = nullptr;
    if (TextService* text = textServiceOf(*this)) {
        const Director& d = director();
        texture_ = text->render(text_, font_, fontSize_, {d.engine(), d.frames()});
    }
    setContentSize(texture_ ? texture_->size() : Size{});
}

// Covers a label made before the text service was set.
Texture* Label::texture() {
    if (!texture_ && textServiceOf(*this)) refresh();
    return texture_;
}

}  // namespace engine
