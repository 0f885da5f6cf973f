// Decoded images, shared through the texture cache. A file that cannot be
// loaded gives an empty placeholder (0 x 0) and one error line. The cache
// (one per engine, Engine.h) owns every texture for the engine's life, so a
// sprite's texture pointer never dangles: there is no way to empty it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, straight alpha
    bool valid = false;
    // Every alpha is 255 (known when the pixels are made): drawn without blending
    // and hides what lies under it. Texts and particles never are.
    bool opaque = false;
    // Renderer-owned data (atlas page and place), filled on first draw.
    std::uint32_t page = 0;
    Rect uv;
    bool uploaded = false;

    Size size() const { return {float(width), float(height)}; }
};

class TextureCache {
public:
    // The folder that image, sound and particle files are read from. Once a
    // picture is loaded the folder stays: a change is refused with one error
    // line (the textures already handed out came from the old one).
    bool setAssetRoot(std::string dir);
    const std::string& assetRoot() const { return root_; }
    std::string pathOf(const std::string& file) const;

    // Loads once per run; a failed load is remembered as a placeholder too.
    Texture* addImage(const std::string& file);
    // Registers an image made in memory (labels, tests).
    Texture* addPixels(const std::string& key, int width, int height,
                       std::vector<std::uint8_t> rgba);

private:
    std::string root_ = "assets";
    bool imagesLoaded_ = false;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
};

// The current engine's texture cache (Engine.h).
TextureCache& textures();

// True when every pixel of width * height straight-alpha RGBA has alpha 255.
bool everyAlphaFull(const std::vector<std::uint8_t>& rgba);

// Decodes a PNG into straight-alpha RGBA; on failure says why in error.
bool decodeImage(const std::uint8_t* bytes, std::size_t size, Texture& out, std::string& error);

}  // namespace engine
