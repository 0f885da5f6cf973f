// The menus of a level's popups and completion board: image items at design
// points, each written to its member and running one of the level's
// operations. The menu sits at (0, 0), so item positions are layer positions.
#pragma once

#include <memory>
#include <vector>

#include "common/DesignGrid.h"
#include "engine/Menu.h"
#include "levels/LevelLayout.h"

namespace hiddenten {

template <class Level>
struct MenuEntry {
    levellayout::Image image;
    engine::MenuItemImage* Level::*member;
    void (Level::*action)();
};

template <class Level, class Entries>
std::unique_ptr<engine::Menu> itemMenu(Level& level, const Entries& entries) {
    std::vector<std::unique_ptr<engine::MenuItemImage>> items;
    for (const MenuEntry<Level>& e : entries) {
        // The pressed picture is the normal one: an item shows no change while held.
        auto item = engine::MenuItemImage::create(e.image.file, e.image.file,
                                                  [&level, run = e.action] { (level.*run)(); });
        item->setPosition(designPoint(level.winSize, e.image.position.x, e.image.position.y));
        level.*e.member = item.get();
        items.push_back(std::move(item));
    }
    auto menu = engine::Menu::create(std::move(items));
    menu->setPosition({0, 0});
    return menu;
}

}  // namespace hiddenten
