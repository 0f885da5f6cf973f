// The pictures of the menus, the frame of the level screen, its buttons,
// popups and the completion board: one table of file name, size and painter.
#pragma once

#include <string>
#include <string_view>

namespace content {

struct InterfaceCanvas;

struct InterfaceImage {
    std::string_view file;
    int width, height;
    void (*paint)(InterfaceCanvas&);
};

// The painter of a file, or nullptr when the file is not an interface image.
const InterfaceImage* findInterfaceImage(std::string_view file);
bool writeInterfaceImage(const InterfaceImage& image, const std::string& dir, std::string_view file);

}  // namespace content
