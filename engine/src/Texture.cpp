#include "engine/Texture.h"

#include <cstdio>

#include "engine/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace engine {

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

TextureCache& TextureCache::get() {
    static TextureCache cache;
    return cache;
}

void TextureCache::setAssetRoot(std::string dir) {
    if (dir != root_) clear();
    root_ = std::move(dir);
}

std::string TextureCache::pathOf(const std::string& file) const {
    if (root_.empty()) return file;
    return root_ + "/" + file;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    auto tex = std::make_unique<Texture>();
    tex->name = file;
    std::vector<std::uint8_t> bytes;
    const std::string path = pathOf(file);
    if (!readFile(path, bytes)) {
        log("error: image \"%s\" cannot be read (%s)", file.c_str(), path.c_str());
    } else if (bytes.empty()) {
        log("error: image \"%s\" is empty", file.c_str());
    } else {
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels =
            stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
        if (!pixels || w <= 0 || h <= 0) {
            log("error: image \"%s\" cannot be decoded (%s)", file.c_str(),
                stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        } else {
            tex->width = w;
            tex->height = h;
            tex->rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
            tex->valid = true;
            ++decoded_;
        }
        stbi_image_free(pixels);
    }
    Texture* raw = tex.get();
    textures_.emplace(file, std::move(tex));
    return raw;
}

Texture* TextureCache::addPixels(const std::string& key, int width, int height,
                                 std::vector<std::uint8_t> rgba) {
    auto& slot = textures_[key];
    if (!slot) slot = std::make_unique<Texture>();
    slot->name = key;
    slot->width = width;
    slot->height = height;
    slot->rgba = std::move(rgba);
    slot->valid = width > 0 && height > 0;
    slot->uploaded = false;
    return slot.get();
}

void TextureCache::clear() {
    textures_.clear();
    decoded_ = 0;
}

}  // namespace engine
