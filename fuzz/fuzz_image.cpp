// Feeds arbitrary bytes to the picture decoder that every image file goes through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Texture texture;
    std::string why;
    if (engine::decodeImage(data, size, texture, why) &&
        texture.rgba.size() != std::size_t(texture.width) * std::size_t(texture.height) * 4)
        __builtin_trap();
    return 0;
}
