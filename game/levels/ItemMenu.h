// The menus of a level's popups and completion board: image items at design
// points, each written to its member and running one of the level's
// operations. The menu sits at (0, 0), so item positions are layer positions.
#pragma once

#include <memory>
#include <span>

#include "common/LayoutTypes.h"
#include "engine/Menu.h"
#include "levels/Level.h"

namespace hiddenten {

struct MenuEntry {
    Placement image;  // the items keep their natural size
    engine::MenuItemImage* Level::*member;
    void (Level::*action)();
};

std::unique_ptr<engine::Menu> itemMenu(Level& level, std::span<const MenuEntry> entries);

}  // namespace hiddenten
