#include "TextureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/Director.h"
#include "engine/DrawnTree.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PicturePath.h"
#include "engine/PicturePreparer.h"

namespace engine {
namespace {

constexpr int kBorder = kAtlasBorder;
constexpr int kWhiteSide = 4;
constexpr int kDotSide = 64;

// Generations are unique for the whole process, across atlases.
std::uint32_t nextGeneration() {
    static std::uint32_t counter = 0;
    // Kept to 24 bits because the generation is stored above an 8-bit page index in one 32-bit
    // word. Zero is skipped, so a page word of 0 never matches a live page.
    counter = (counter + 1) & 0xffffffu;
    if (counter == 0) counter = 1;
    return counter;
}

// White with a soft edge: full in the middle, fading to nothing at the rim.
std::vector<std::uint8_t> softDotPixels() {
    std::vector<std::uint8_t> px(std::size_t(kDotSide) * kDotSide * 4);
    const float r = kDotSide * 0.5f;
    for (int y = 0; y < kDotSide; ++y)
        for (int x = 0; x < kDotSide; ++x) {
            // Distances run from the texel's centre, in units of the radius: x = 0 gives (0.5 -
            // 32) / 32, about -0.98. The corners lie beyond 1 and are clamped, so their alpha is
            // 0.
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

}  // namespace

TextureAtlas::TextureAtlas(Engine& engine) : engine_(engine) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    // The value stays 0 if the query gives nothing, and 2048 then stands in for the limit.
    maxTextureSize_ = most > 0 ? most : 2048;
    pageSize_ = std::min(kPreferredPageSize, maxTextureSize_);
    newPage(pageSize_, std::min(kImagePageHeight, pageSize_), false);
    // A new page is blank; recycling it is what puts the white patch and the dot on page 0, so
    // this must come before white() or dot() is used.
    recycle(pages_[0]);
}

TextureAtlas::~TextureAtlas() {
    for (Page& p : pages_) glDeleteTextures(1, &p.gl);
}

std::size_t TextureAtlas::newPage(int w, int h, bool transient, bool shared) {
    pages_.push_back(makePage(w, h, transient, shared));
    return pages_.size() - 1;
}

TextureAtlas::Page TextureAtlas::makePage(int w, int h, bool transient, bool shared) {
    Page page{0, SkylinePacker(w, h), nextGeneration(), transient, shared};
    glGenTextures(1, &page.gl);
    glBindTexture(GL_TEXTURE_2D, page.gl);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unwritten texels are never sampled: every place has its own border.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return page;
}

// Forgets what the page holds but leaves its GL texture in place. The new generation makes
// resident() fail for each texture placed there. On page 0 the held pictures, or else the white
// patch and the dot, are then put back.
void TextureAtlas::recycle(Page& page) {
    page.packer.reset();
    page.generation = nextGeneration();
    if (&page != &pages_[0]) return;
    heldRun_ = HeldRun::Before;
    beforeHeld_.clear();
    freeSlots_.clear();
    if (!held_.empty()) {
        // The texels stay; the held pictures' places move to the new generation.
        // What page 0 took before them is free again for a picture of just its
        // size (a level's painting): the page is then laid out as the first time.
        page.packer = heldPacker_;
        // The low byte stays 0, the index of page 0. Without this the held pictures would look
        // stale and be uploaded a second time.
        for (Texture* tex : held_) tex->placed_.page = page.generation << 8;
        freeSlots_ = heldSlots_;
        // The kept run is complete: pictures placed from here on must not join it or replace the
        // packer saved with it.
        heldRun_ = HeldRun::Closed;
        return;
    }
    // Page 0 always starts with the white patch and the dot.
    Texture white;
    // These two textures are locals, so only their uv may outlive the call. Uploading at the right
    // also bypasses noteOnPage0(), which could otherwise store their addresses.
    white.width = white.height = kWhiteSide;
    white.valid = true;
    const std::vector<std::uint8_t> whitePixels(std::size_t(kWhiteSide) * kWhiteSide * 4, 255);
    Texture dot;
    dot.width = dot.height = kDotSide;
    dot.valid = true;
    // Against the right edge: a screen's large pictures keep the page's whole
    // width on the left (a level's two and its board's two fit one page so).
    upload(page, 0, white, atlasPixels(whitePixels.data(), kWhiteSide, kWhiteSide, false), true);
    upload(page, 0, dot, atlasPixels(softDotPixels().data(), kDotSide, kDotSide, false), true);
    // Sample the middle of the white patch only, far from any edge.
    const float quarter = white.placed_.uv.size.width / 4;
    // On a 2048 by 1024 page a quarter is 1/2048, which is one texel across and half a texel down.
    // The rectangle then spans texels 1 to 3 across and 0.5 to 2.5 down, inside the 4 by 4 patch.
    whiteUV_ = {{white.placed_.uv.origin.x + quarter, white.placed_.uv.origin.y + quarter},
                {white.placed_.uv.size.width / 2, white.placed_.uv.size.height / 2}};
    dotUV_ = dot.placed_.uv;
}

void TextureAtlas::recycleImagePages() {
    // Queued quads still name the textures about to be deleted, so they go out first.
    if (beforeRecycle_) beforeRecycle_();
    dropImagePages();
}

std::size_t TextureAtlas::imagePageBytes() const {
    std::size_t bytes = 0;
    for (const Page& p : pages_)
        if (!p.transient)
            bytes += std::size_t(p.packer.width()) * std::size_t(p.packer.height()) * 4;
    return bytes;
}

std::size_t TextureAtlas::textPageBytes() const {
    return textPage_ ? std::size_t(pages_[textPage_].packer.width()) *
                           std::size_t(pages_[textPage_].packer.height()) * 4
                     : 0;
}

void TextureAtlas::dropImagePages(bool keepHeld) {
    if (!keepHeld) {
        // Their texels on page 0 are about to be given up, and the list must be empty before
        // recycle() looks at it below.
        for (Texture* tex : held_) tex->placed_.uploaded = false;
        held_.clear();
        heldSlots_.clear();
    }
    std::vector<Page> kept;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // While there is no text page textPage_ is 0, so the second test then adds nothing to the
        // first.
        if (i == 0 || i == textPage_) {
            kept.push_back(std::move(pages_[i]));
        } else {
            glDeleteTextures(1, &pages_[i].gl);
        }
    }
    const bool hadText = textPage_ != 0;
    pages_ = std::move(kept);
    // Every image page starts again, but for the held pictures.
    std::unordered_map<const Texture*, PixelBox> heldClear;
    // Held pictures are not uploaded again, so their boxes would not be found anew. The other
    // entries go, along with the texture pointers that key them.
    for (const Texture* tex : held_)
        if (auto it = clear_.find(tex); it != clear_.end()) heldClear.insert(*it);
    clear_ = std::move(heldClear);
    // Only page 0 and the text page remain, so the text page is now at index 1. Texts placed while
    // it had another index no longer pass resident() and are uploaded again.
    textPage_ = hadText ? 1 : 0;
    recycle(pages_[0]);
}

bool TextureAtlas::drawsHeld(const Node& root) {
    bool any = false;
    struct Nothing {};
    // Once a held picture is found, no further subtree is entered.
    auto enter = [&any](const Node&, const Nothing&, Nothing&) { return !any; };
    auto draw = [&any](const Node& node, float, const Nothing&) {
        if (Texture* tex = filePictureOf(node); tex && tex->heldAcrossScenes) any = true;
    };
    walkDrawnTree(root, 1.0f, Nothing{}, enter, draw);
    return any;
}

bool TextureAtlas::resident(const Texture& tex) const {
    // The page word is generation * 256 + index: generation 5 on page 2 is 1282. The index is
    // checked against the page count first, since pages may have been dropped since.
    const std::size_t index = tex.placed_.page & 0xffu;
    return tex.placed_.uploaded && index < pages_.size() &&
           pages_[index].generation == (tex.placed_.page >> 8);
}

void TextureAtlas::refuse(const Texture& tex, const char* why) {
    // Reported by name, so several textures sharing one name give a single line in the log.
    if (!refused_.insert(tex.name).second) return;
    log(engine_, "error: image \"%s\" (%dx%d) %s; it is not drawn", tex.name.c_str(), tex.width,
        tex.height, why);
}

// Finds room for the picture with its border, sends it and records its place. It returns false,
// with the texture's place untouched, when the buffer is too short or the page has no room, so the
// caller can try another page.
bool TextureAtlas::upload(Page& page, std::size_t index, Texture& tex, const AtlasPixels& pixels,
                          bool atRight) {
    const int w = pixels.width, h = pixels.height;
    const int pw = w + 2 * kBorder, ph = h + 2 * kBorder;
    if (pixels.padded.size() < std::size_t(pw) * std::size_t(ph) * 4) return false;
    int x = 0, y = 0;
    bool inSlot = false;
    // The restored packer already counts these slots as taken, so a picture of exactly that
    // bordered size uses one without asking the packer.
    if (index == 0 && !atRight)
        for (auto it = freeSlots_.begin(); it != freeSlots_.end(); ++it)
            if (it->w == pw && it->h == ph) {
                x = it->x;
                y = it->y;
                freeSlots_.erase(it);
                inSlot = true;
                break;
            }
    if (!inSlot &&
        !(atRight ? page.packer.insertAtRight(pw, ph, x, y) : page.packer.insert(pw, ph, x, y)))
        return false;
    glBindTexture(GL_TEXTURE_2D, page.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.padded.data());
    const float W = float(page.packer.width()), H = float(page.packer.height());
    tex.placed_.page = (page.generation << 8) | std::uint32_t(index);
    // The uv leaves the border out. With a border of 1, a 100 by 50 picture takes 102 by 52
    // texels; at (0, 0) on a 2048 by 1024 page its uv starts at (1/2048, 1/1024).
    tex.placed_.uv = {{float(x + kBorder) / W, float(y + kBorder) / H},
                      {float(w) / W, float(h) / H}};
    tex.placed_.uploaded = true;
    ++uploads_;
    // Must follow the packing, because the packer saved for the held run has to include this
    // picture.
    if (index == 0 && !atRight) noteOnPage0(tex, {x, y, pw, ph});
    // A box left from an earlier upload of the same texture is replaced or erased, so it never
    // describes old pixels.
    if (!page.transient && !pixels.clear.empty())
        clear_[&tex] = pixels.clear;
    else
        clear_.erase(&tex);
    return true;
}

// Follows the order in which page 0 fills. If A, then held H1 and H2, then B arrive, A's slot is
// remembered as reusable, H1 and H2 are kept and B closes the run; a held picture after B is not
// kept.
void TextureAtlas::noteOnPage0(Texture& tex, Slot at) {
    // Held pictures stay when they come in one run, early on page 0.
    switch (heldRun_) {
        case HeldRun::Before:
            if (!tex.heldAcrossScenes) {
                beforeHeld_.push_back(at);
                return;
            }
            heldSlots_ = beforeHeld_;
            heldRun_ = HeldRun::Within;
            [[fallthrough]];
        case HeldRun::Within:
            if (!tex.heldAcrossScenes) {
                heldRun_ = HeldRun::Closed;
                return;
            }
            if (std::find(held_.begin(), held_.end(), &tex) == held_.end()) held_.push_back(&tex);
            // Saved again after each held picture, so the last copy counts the whole run and
            // nothing placed after it.
            heldPacker_ = pages_[0].packer;
            return;
        case HeldRun::Closed:
            return;
    }
}

AtlasPlace TextureAtlas::placed(const Texture& tex, unsigned gl) const {
    AtlasPlace p{gl, tex.placed_.uv, {}};
    if (!clear_.empty())
        if (auto it = clear_.find(&tex); it != clear_.end()) p.clear = it->second;
    return p;
}

AtlasPlace TextureAtlas::place(Texture& tex, bool transient) {
    if (!tex.valid || tex.width <= 0 || tex.height <= 0) return {};
    if (resident(tex)) return placed(tex, pages_[tex.placed_.page & 0xffu].gl);
    // Pictures are held once: on the page. Their pixels are made for the upload and let go after
    // it.
    if (tex.source == PixelSource::File) {
        AtlasPixels pixels;
        if (!PicturePath::filePixels(engine_, tex, pixels)) return {};
        const AtlasPlace where = placeNew(tex, pixels, transient);
        // Runs whether or not a place was found, so the pixels are released on a refusal too.
        PicturePath::releaseAtlasPixels(engine_, pixels);
        return where;
    }
    if (!fillPixels(tex, engine_.textService(), {engine_, engine_.director().frames()})) return {};
    if (tex.rgba.size() < std::size_t(tex.width) * std::size_t(tex.height) * 4) return {};
    const AtlasPixels pixels =
        atlasPixels(tex.rgba.data(), tex.width, tex.height, !transient && !tex.opaque);
    // Comes after atlasPixels() has read the texture's own pixels, and before the upload, which
    // uses the bordered copy.
    releasePixels(tex);
    return placeNew(tex, pixels, transient);
}

AtlasPlace TextureAtlas::placeNew(Texture& tex, const AtlasPixels& pixels, bool transient) {
    const int w = pixels.width, h = pixels.height;
    if (pixels.padded.empty() || w != tex.width || h != tex.height) return {};
    const int pw = w + 2 * kBorder, ph = h + 2 * kBorder;

    if (transient) {
        if (!textPage_)
            textPage_ = newPage(std::min(kTextPageWidth, pageSize_),
                                std::min(kTextPageHeight, pageSize_), true);
        if (pw > pages_[textPage_].packer.width() || ph > pages_[textPage_].packer.height()) {
            // A text larger than the page: the page grows to take it (what it
            // held is placed again as it is drawn).
            int grownW = pages_[textPage_].packer.width(),
                grownH = pages_[textPage_].packer.height();
            while (grownW < pw && grownW < pageSize_) grownW *= 2;
            while (grownH < ph && grownH < pageSize_) grownH *= 2;
            grownW = std::min(grownW, pageSize_);
            grownH = std::min(grownH, pageSize_);
            if (pw > grownW || ph > grownH) {
                refuse(tex, "is larger than the text page");
                return {};
            }
            if (beforeRecycle_) beforeRecycle_();
            glDeleteTextures(1, &pages_[textPage_].gl);
            Page grown = makePage(grownW, grownH, true);
            pages_[textPage_] = std::move(grown);
        }
        Page& page = pages_[textPage_];
        if (!upload(page, textPage_, tex, pixels)) {
            if (beforeRecycle_) beforeRecycle_();
            recycle(page);
            upload(page, textPage_, tex, pixels);
        }
        return {page.gl, tex.placed_.uv, {}};
    }

    std::size_t imagePages = pages_.size() - (textPage_ ? 1 : 0);
    const int pageHeight = std::min(kImagePageHeight, pageSize_);
    // A picture larger than a page gets a page of its own size.
    if (pw > pageSize_ || ph > pageHeight) {
        if (pw > maxTextureSize_ || ph > maxTextureSize_) {
            refuse(tex, "is larger than the biggest texture this GPU takes");
            return {};
        }
        if (imagePages >= kMostImagePages) recycleImagePages();
        const std::size_t index = newPage(pw, ph, false, false);
        upload(pages_[index], index, tex, pixels);
        return placed(tex, pages_[index].gl);
    }
    // Only the newest image page takes new pictures, so one screen's pictures stay together.
    std::size_t newest = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!pages_[i].transient && pages_[i].shared) newest = i;
    if (upload(pages_[newest], newest, tex, pixels)) return placed(tex, pages_[newest].gl);
    if (imagePages >= kMostImagePages) {
        recycleImagePages();
        newest = 0;
    } else {
        // Half a page where the picture fits one: an overflow is mostly a board over its screen.
        const int half = pageSize_ / 2;
        newest = newPage(pw <= half ? half : pageSize_, pageHeight, false);
    }
    if (!upload(pages_[newest], newest, tex, pixels)) {
        refuse(tex, "does not fit an atlas page");
        return {};
    }
    return placed(tex, pages_[newest].gl);
}

}  // namespace engine
