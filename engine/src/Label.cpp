#include "engine/Label.h"

namespace engine {
namespace {
TextService* gTextService = nullptr;
}

void setTextService(TextService* service) { gTextService = service; }
TextService* textService() { return gTextService; }

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    auto label = std::make_unique<Label>();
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
}

void Label::refresh() {
    texture_ = nullptr;
    if (gTextService) texture_ = gTextService->render(text_, font_, fontSize_);
    setContentSize(texture_ ? texture_->size() : Size{});
}

Texture* Label::texture() {
    if (!texture_ && gTextService) refresh();
    return texture_;
}

}  // namespace engine
