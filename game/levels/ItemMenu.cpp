/*
 * Builds a menu from a table, giving each item an action on the level and a pointer slot in it.
 */
#include "levels/ItemMenu.h"

#include <utility>
#include <vector>

#include "common/DesignGrid.h"
#include "engine/CurrentEngine.h"

namespace hiddenten {

std::unique_ptr<engine::Menu> itemMenu(Level& level, std::span<const MenuEntry> entries) {
    std::vector<std::unique_ptr<engine::MenuItemImage>> items;
    // The callback copies the action but refers to the level, so the level must outlive the menu.
    for (const MenuEntry& e : entries) {
        // The pressed picture is the normal one: an item shows no change while held.
        auto item = engine::MenuItemImage::create(e.image.image, e.image.image,
                                                  [&level, run = e.action] { (level.*run)(); });
        item->setPosition(designPoint(level.winSize, e.image.position.x, e.image.position.y));
        // Taken before the move below, which leaves item null.
        level.*e.member = item.get();
        items.push_back(std::move(item));
    }
    auto menu = engine::Menu::create(std::move(items));
    menu->setPosition({0, 0});
    return menu;
}

}  // namespace hiddenten
