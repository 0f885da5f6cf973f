#include "engine/Texture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "engine/ContentFile.h"
#include "engine/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace engine {
namespace {
// The largest texture side every GL ES 2 phone takes; also bounds the decoder's allocation.
constexpr int kMaxImageSide = 4096;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The decoder sizes its buffers from the lengths that chunks claim, before it
// sees whether the data is there: a damaged file could make it ask for a
// gigabyte. So every chunk must fit inside the file before it is decoded.
bool pngChunksFit(const std::uint8_t* bytes, std::size_t size) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) return true;  // not PNG: stb says so
    std::size_t at = 8;
    while (size - at >= 12) {
        const std::size_t length = bigEndian32(bytes + at);
        if (length > size - at - 12) return false;
        const bool end = std::equal(bytes + at + 4, bytes + at + 8, "IEND");
        at += 12 + length;
        if (end) return true;
    }
    return false;
}
}  // namespace

// The size a PNG's header claims, read before any decoder sees the file; false when it is not a PNG.
bool pngHeaderSize(const std::uint8_t* bytes, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
    if (size < 24 || bytes[0] != 0x89 || !std::equal(bytes + 12, bytes + 16, "IHDR")) return false;
    w = bigEndian32(bytes + 16);
    h = bigEndian32(bytes + 20);
    return true;
}

bool everyAlphaFull(const std::vector<std::uint8_t>& rgba) {
    if (rgba.empty()) return false;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

bool decodeImage(const std::uint8_t* bytes, std::size_t size, Texture& out, std::string& error) {
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size > std::size_t(INT32_MAX)) {
        error = "the file is too large";
        return false;
    }
    if (!pngChunksFit(bytes, size)) {
        error = "the file is cut short or damaged";
        return false;
    }
    if (std::uint32_t hw = 0, hh = 0; pngHeaderSize(bytes, size, hw, hh) &&
                                      (hw > std::uint32_t(kMaxImageSide) || hh > std::uint32_t(kMaxImageSide))) {
        error = format("the picture is too large: %ux%u, the largest is %dx%d", hw, hh, kMaxImageSide,
                       kMaxImageSide);
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Refuse absurd sizes before stb allocates for them.
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxImageSide || h > kMaxImageSide) {
        const char* why = stbi_failure_reason();
        error = w > kMaxImageSide || h > kMaxImageSide ? "the picture is too large"
                                                       : (why ? why : "not a picture");
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = why ? why : "cannot be decoded";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    out.opaque = everyAlphaFull(out.rgba);
    out.valid = true;
    stbi_image_free(pixels);
    return true;
}

bool TextureCache::setAssetRoot(std::string dir) {
    if (dir == root_) return true;
    if (imagesLoaded_) {
        log("error: the content folder cannot change to \"%s\" once pictures are loaded: keeping \"%s\"",
            dir.c_str(), root_.c_str());
        return false;
    }
    root_ = std::move(dir);
    return true;
}

std::string TextureCache::pathOf(const std::string& file) const {
    if (root_.empty()) return file;
    return root_ + "/" + file;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    imagesLoaded_ = true;
    auto tex = std::make_unique<Texture>();
    tex->name = file;
    std::vector<std::uint8_t> bytes;
    const std::string path = pathOf(file);
    if (std::string why; !readContentFile(path, ContentKind::Picture, bytes, why)) {
        log("error: image \"%s\" cannot be read (%s: %s)", file.c_str(), path.c_str(), why.c_str());
    } else if (std::string reason; !decodeImage(bytes.data(), bytes.size(), *tex, reason)) {
        log("error: image \"%s\" cannot be decoded (%s)", file.c_str(), reason.c_str());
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
    slot->opaque = slot->valid && everyAlphaFull(slot->rgba);
    slot->uploaded = false;
    return slot.get();
}

}  // namespace engine
