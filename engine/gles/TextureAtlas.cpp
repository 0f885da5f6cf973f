#include "TextureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kBorder = 1;
constexpr int kWhiteSide = 4;
constexpr int kDotSide = 64;

// Generations are unique for the whole process, across atlases.
std::uint32_t nextGeneration() {
    static std::uint32_t counter = 0;
    counter = (counter + 1) & 0xffffffu;
    if (counter == 0) counter = 1;
    return counter;
}

std::uint8_t premultiplied(std::uint8_t c, std::uint8_t a) {
    return std::uint8_t((unsigned(c) * unsigned(a) + 127u) / 255u);
}

// White with a soft edge: full in the middle, fading to nothing at the rim.
std::vector<std::uint8_t> softDotPixels() {
    std::vector<std::uint8_t> px(std::size_t(kDotSide) * kDotSide * 4);
    const float r = kDotSide * 0.5f;
    for (int y = 0; y < kDotSide; ++y)
        for (int x = 0; x < kDotSide; ++x) {
            const float dx = (float(x) + 0.5f - r) / r, dy = (float(y) + 0.5f - r) / r;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float e = 1 - d;
            const float a = e * e * (3 - 2 * e);  // smoothstep: 1 in the middle, 0 at the rim
            std::uint8_t* p = &px[(std::size_t(y) * kDotSide + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    return px;
}

// Pictures smaller than this are drawn whole: the saving would not pay for the search.
constexpr std::size_t kLeastPixelsForAClearBox = 256 * 256;

// The largest rectangle of fully transparent pixels (histogram and stack, one
// pass over the rows), shrunk by one texel on every side; empty unless it is
// at least a quarter of the picture.
PixelBox largestClearBox(const std::uint8_t* rgba, int w, int h) {
    if (std::size_t(w) * std::size_t(h) < kLeastPixelsForAClearBox) return {};
    std::vector<int> run(std::size_t(w) + 1, 0);  // clear pixels straight up from the current row
    std::vector<int> stack;
    PixelBox best;
    long bestArea = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x) run[std::size_t(x)] = row[std::size_t(x) * 4 + 3] == 0 ? run[std::size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int height = run[std::size_t(x)];  // run[w] stays 0: empties the stack
            while (!stack.empty() && run[std::size_t(stack.back())] >= height) {
                const int top = run[std::size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = long(top) * long(x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y + 1 - top, x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    best = {best.x0 + kBorder, best.y0 + kBorder, best.x1 - kBorder, best.y1 - kBorder};
    if (best.empty() || long(best.x1 - best.x0) * long(best.y1 - best.y0) * 4 < long(w) * long(h)) return {};
    return best;
}

}  // namespace

TextureAtlas::TextureAtlas() {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    maxTextureSize_ = most > 0 ? most : 2048;
    pageSize_ = std::min(kPreferredPageSize, maxTextureSize_);
    newPage(pageSize_, pageSize_, false);
    recycle(pages_[0]);
}

TextureAtlas::~TextureAtlas() {
    for (Page& p : pages_) glDeleteTextures(1, &p.gl);
}

std::size_t TextureAtlas::newPage(int w, int h, bool transient) {
    Page page{0, SkylinePacker(w, h), nextGeneration(), transient};
    glGenTextures(1, &page.gl);
    glBindTexture(GL_TEXTURE_2D, page.gl);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unwritten texels are never sampled: every place has its own border.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    pages_.push_back(std::move(page));
    return pages_.size() - 1;
}

void TextureAtlas::recycle(Page& page) {
    page.packer.reset();
    page.generation = nextGeneration();
    if (&page != &pages_[0]) return;
    // Page 0 always starts with the white patch and the dot.
    Texture white;
    white.width = white.height = kWhiteSide;
    white.rgba.assign(std::size_t(kWhiteSide) * kWhiteSide * 4, 255);
    white.valid = true;
    Texture dot;
    dot.width = dot.height = kDotSide;
    dot.rgba = softDotPixels();
    dot.valid = true;
    upload(page, 0, white, white.rgba.data(), kWhiteSide, kWhiteSide);
    upload(page, 0, dot, dot.rgba.data(), kDotSide, kDotSide);
    // Sample the middle of the white patch only, far from any edge.
    const float quarter = white.uv.size.width / 4;
    whiteUV_ = {{white.uv.origin.x + quarter, white.uv.origin.y + quarter},
                {white.uv.size.width / 2, white.uv.size.height / 2}};
    dotUV_ = dot.uv;
}

void TextureAtlas::recycleImagePages() {
    if (beforeRecycle_) beforeRecycle_();
    dropImagePages();
}

std::size_t TextureAtlas::imagePageBytes() const {
    std::size_t bytes = 0;
    for (const Page& p : pages_)
        if (!p.transient) bytes += std::size_t(p.packer.width()) * std::size_t(p.packer.height()) * 4;
    return bytes;
}

std::size_t TextureAtlas::textPageBytes() const {
    return textPage_ ? std::size_t(pages_[textPage_].packer.width()) * std::size_t(pages_[textPage_].packer.height()) * 4
                     : 0;
}

void TextureAtlas::dropImagePages() {
    std::vector<Page> kept;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (i == 0 || i == textPage_) {
            kept.push_back(std::move(pages_[i]));
        } else {
            glDeleteTextures(1, &pages_[i].gl);
        }
    }
    const bool hadText = textPage_ != 0;
    pages_ = std::move(kept);
    clear_.clear();  // every image page starts again
    textPage_ = hadText ? 1 : 0;
    recycle(pages_[0]);
}

bool TextureAtlas::resident(const Texture& tex) const {
    const std::size_t index = tex.page & 0xffu;
    return tex.uploaded && index < pages_.size() && pages_[index].generation == (tex.page >> 8);
}

void TextureAtlas::refuse(const Texture& tex, const char* why) {
    if (!refused_.insert(tex.name).second) return;
    log("error: image \"%s\" (%dx%d) %s; it is not drawn", tex.name.c_str(), tex.width, tex.height, why);
}

bool TextureAtlas::upload(Page& page, std::size_t index, Texture& tex, const std::uint8_t* rgba, int w,
                          int h) {
    const int pw = w + 2 * kBorder, ph = h + 2 * kBorder;
    int x = 0, y = 0;
    if (!page.packer.insert(pw, ph, x, y)) return false;
    // Premultiplied, with the edge texels repeated around the picture. Every
    // byte is written, so the buffer starts unset; a row is made once and the
    // border rows copy the first and last.
    const std::size_t rowBytes = std::size_t(pw) * 4;
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    const auto padded = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * std::size_t(ph));
#else  // the browser build's older libc++: zeroed first
    const auto padded = std::make_unique<std::uint8_t[]>(rowBytes * std::size_t(ph));
#endif
    for (int sy = 0; sy < h; ++sy) {
        const std::uint8_t* s = rgba + std::size_t(sy) * std::size_t(w) * 4;
        std::uint8_t* d = padded.get() + std::size_t(sy + kBorder) * rowBytes + kBorder * 4;
        for (int sx = 0; sx < w; ++sx, s += 4, d += 4) {
            const std::uint8_t a = s[3];
            if (a == 255) {
                std::memcpy(d, s, 4);  // premultiplied by one: the same bytes
            } else {
                d[0] = premultiplied(s[0], a);
                d[1] = premultiplied(s[1], a);
                d[2] = premultiplied(s[2], a);
                d[3] = a;
            }
        }
        std::uint8_t* row = padded.get() + std::size_t(sy + kBorder) * rowBytes;
        for (int b = 0; b < kBorder; ++b) {
            std::memcpy(row + std::size_t(b) * 4, row + kBorder * 4, 4);
            std::memcpy(row + rowBytes - std::size_t(b + 1) * 4, row + rowBytes - (kBorder + 1) * 4, 4);
        }
    }
    for (int b = 0; b < kBorder; ++b) {
        std::memcpy(padded.get() + std::size_t(b) * rowBytes, padded.get() + kBorder * rowBytes, rowBytes);
        std::memcpy(padded.get() + std::size_t(ph - 1 - b) * rowBytes,
                    padded.get() + std::size_t(ph - 1 - kBorder) * rowBytes, rowBytes);
    }
    glBindTexture(GL_TEXTURE_2D, page.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.get());
    const float W = float(page.packer.width()), H = float(page.packer.height());
    tex.page = (page.generation << 8) | std::uint32_t(index);
    tex.uv = {{float(x + kBorder) / W, float(y + kBorder) / H}, {float(w) / W, float(h) / H}};
    tex.uploaded = true;
    ++uploads_;
    if (const PixelBox box = page.transient || tex.opaque ? PixelBox{} : largestClearBox(rgba, w, h); !box.empty())
        clear_[&tex] = box;
    else
        clear_.erase(&tex);
    return true;
}

AtlasPlace TextureAtlas::placed(const Texture& tex, unsigned gl) const {
    AtlasPlace p{gl, tex.uv, {}};
    if (!clear_.empty())
        if (auto it = clear_.find(&tex); it != clear_.end()) p.clear = it->second;
    return p;
}

AtlasPlace TextureAtlas::place(Texture& tex, bool transient) {
    if (!tex.valid || tex.width <= 0 || tex.height <= 0) return {};
    if (resident(tex)) return placed(tex, pages_[tex.page & 0xffu].gl);
    // Pictures are held once: on the page. Their pixels are made for the upload and let go after it.
    if (!fillPixels(tex)) return {};
    const AtlasPlace where = placeNew(tex, transient);
    releasePixels(tex);
    return where;
}

AtlasPlace TextureAtlas::placeNew(Texture& tex, bool transient) {
    const int w = tex.width, h = tex.height;
    if (tex.rgba.size() < std::size_t(w) * std::size_t(h) * 4) return {};
    const int pw = w + 2 * kBorder, ph = h + 2 * kBorder;

    if (transient) {
        if (!textPage_) textPage_ = newPage(pageSize_, pageSize_ / 2, true);
        Page& page = pages_[textPage_];
        if (pw > page.packer.width() || ph > page.packer.height()) {
            refuse(tex, "is larger than the text page");
            return {};
        }
        if (!upload(page, textPage_, tex, tex.rgba.data(), w, h)) {
            if (beforeRecycle_) beforeRecycle_();
            recycle(page);
            upload(page, textPage_, tex, tex.rgba.data(), w, h);
        }
        return {page.gl, tex.uv, {}};
    }

    std::size_t imagePages = pages_.size() - (textPage_ ? 1 : 0);
    if (pw > pageSize_ || ph > pageSize_) {
        if (pw > maxTextureSize_ || ph > maxTextureSize_) {
            refuse(tex, "is larger than the biggest texture this GPU takes");
            return {};
        }
        if (imagePages >= kMostImagePages) recycleImagePages();
        const std::size_t index = newPage(pw, ph, false);
        upload(pages_[index], index, tex, tex.rgba.data(), w, h);
        return placed(tex, pages_[index].gl);
    }
    // Only the newest image page takes new pictures, so one screen's pictures stay together.
    std::size_t newest = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!pages_[i].transient && pages_[i].packer.width() == pageSize_) newest = i;
    if (upload(pages_[newest], newest, tex, tex.rgba.data(), w, h)) return placed(tex, pages_[newest].gl);
    if (imagePages >= kMostImagePages) {
        recycleImagePages();
        newest = 0;
    } else {
        newest = newPage(pageSize_, pageSize_, false);
    }
    if (!upload(pages_[newest], newest, tex, tex.rgba.data(), w, h)) {
        refuse(tex, "does not fit an atlas page");
        return {};
    }
    return placed(tex, pages_[newest].gl);
}

}  // namespace engine
