/*
 * Menus of image items that react to touch. A menu claims a touch that begins on an item, follows
 * it through the shared TouchTracker, and runs the item's action if it ends on that same item.
 * Entering or leaving the stage tells the director to collect its receivers again.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Texture.h"

namespace engine {

std::unique_ptr<MenuItemImage> MenuItemImage::create(Engine& engine, const std::string& normalImage,
                                                     const std::string& selectedImage,
                                                     std::function<void()> action) {
    auto item = std::make_unique<MenuItemImage>(engine);
    TextureCache& textures = engine.textures();
    item->normal_ = textures.addImage(normalImage);
    // Without a selected image the normal one serves for both states.
    item->selected_tex_ = selectedImage.empty() ? item->normal_ : textures.addImage(selectedImage);
    item->action_ = std::move(action);
    item->setContentSize(item->normal_->size());
    return item;
}

std::string MenuItemImage::describe() const { return normal_ ? normal_->name : "-"; }

void MenuItemImage::setSelected(bool on) { change(selected_, on); }

void MenuItemImage::activate() {
    if (action_) action_();
}

std::unique_ptr<Menu> Menu::create(Engine& engine,
                                   std::vector<std::unique_ptr<MenuItemImage>> items) {
    auto menu = std::make_unique<Menu>(engine);
    for (auto& item : items) menu->addChild(std::move(item));
    return menu;
}

MenuItemImage* Menu::itemAt(Vec2 glPoint) const {
    // Front-most first: the last child is drawn on top.
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        if (item && item->isVisible() && item->worldBoundingBox().containsPoint(glPoint))
            return item;
    }
    return nullptr;
}

TouchTracker& Menu::tracker() const { return director().engine().touchTracker(); }

Menu::~Menu() {
    // A claim never outlives its menu.
    tracker().dropClaims(this);
}

// True keeps the touch from the menus behind and from the layers. A menu holds one touch at a
// time, so a second finger is turned down.
bool Menu::touchBegan(const Touch& touch, Vec2 glPoint) {
    if (!enabled_ || tracker().claims(this) || isCollapsed()) return false;
    MenuItemImage* item = itemAt(glPoint);
    if (!item) return false;
    // A touch another menu holds (a script pressing the same touch again)
    // stays that menu's: none of the layers hears of it either.
    if (!tracker().claim(touch.id, this)) return true;
    tracked_ = item;
    item->setSelected(true);
    return true;
}

void Menu::touchMoved(const Touch& touch, Vec2 glPoint) {
    if (tracker().claimant(touch.id) != this) return;
    MenuItemImage* item = itemAt(glPoint);
    // Sliding off the item unselects it and sliding back selects it again; another item under the
    // finger is not picked up.
    if (tracked_) tracked_->setSelected(item == tracked_);
}

void Menu::touchEnded(const Touch& touch, Vec2 glPoint) {
    if (tracker().claimant(touch.id) != this) return;
    MenuItemImage* item = tracked_;
    // Cleared before the action runs, and activate() comes last, so the menu's own state is
    // settled whatever the action does.
    tracked_ = nullptr;
    if (!item) return;
    item->setSelected(false);
    // A menu switched off while the finger was down does not fire either.
    if (enabled_ && !isCollapsed() && itemAt(glPoint) == item) item->activate();
}

// Lets the item go without running its action.
void Menu::touchCancelled(const Touch& touch) {
    if (tracker().claimant(touch.id) != this) return;
    if (tracked_) tracked_->setSelected(false);
    tracked_ = nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    director().touchReceiversChanged();
}

void Menu::onExit() {
    Node::onExit();
    director().touchReceiversChanged();
}

}  // namespace engine
