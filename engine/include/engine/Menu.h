// Image menu items and the menus that hold them. An item fires when a touch
// that began on it ends on it. A menu at scale 0, or hidden, takes no taps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace engine {

class TouchTracker;

class MenuItemImage : public Node {
public:
    explicit MenuItemImage(Engine& engine) : Node(engine, Picture::MenuItem) {}
    static std::unique_ptr<MenuItemImage> create(Engine& engine, const std::string& normalImage,
                                                 const std::string& selectedImage,
                                                 std::function<void()> action);
    // The same for the current engine (CurrentEngine.h, the game's factories).
    static inline std::unique_ptr<MenuItemImage> create(const std::string& normalImage,
                                                        const std::string& selectedImage,
                                                        std::function<void()> action);

    const char* kind() const override { return "MenuItemImage"; }
    std::string describe() const override;

    void setSelected(bool on);
    bool isSelected() const { return selected_; }
    void activate();
    Texture* currentTexture() const { return selected_ ? selected_tex_ : normal_; }

private:
    Texture* normal_ = nullptr;
    Texture* selected_tex_ = nullptr;
    bool selected_ = false;
    std::function<void()> action_;
};

class Menu : public Node {
public:
    explicit Menu(Engine& engine) : Node(engine) {}
    static std::unique_ptr<Menu> create(Engine& engine,
                                        std::vector<std::unique_ptr<MenuItemImage>> items);
    // The same for the current engine (CurrentEngine.h, the game's factories).
    static inline std::unique_ptr<Menu> create(std::vector<std::unique_ptr<MenuItemImage>> items);
    ~Menu() override;

    const char* kind() const override { return "Menu"; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Touch handling, called by the director; true when the touch is the
    // menu's. The touch an item is pressed by is claimed for the menu in the
    // engine's touch tracker, which the menu asks for it later.
    bool touchBegan(const Touch& touch, Vec2 glPoint);
    void touchMoved(const Touch& touch, Vec2 glPoint);
    void touchEnded(const Touch& touch, Vec2 glPoint);
    void touchCancelled(const Touch& touch);

    void onEnter() override;
    void onExit() override;

private:
    MenuItemImage* itemAt(Vec2 glPoint) const;
    TouchTracker& tracker() const;

    bool enabled_ = true;
    MenuItemImage* tracked_ = nullptr;  // the item pressed by the menu's touch
};

}  // namespace engine
