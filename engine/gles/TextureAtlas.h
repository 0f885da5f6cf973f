// Atlas pages on the GPU. Pictures are packed into shared pages the first
// time they are drawn (a screen's pictures thus land side by side), decoded
// for the upload (or ahead of it, PicturePreparer.h) and let go after it
// (Texture.h: pictures are held once), premultiplied with a one-texel border
// copied from their edges so that filtering never picks up a neighbour
// (AtlasPixels.h). A screen's pictures share one page where they fit (the
// packer keeps large gaps whole, and page 0's fixtures sit against its right
// edge). Texts go to a smaller page of their own that is emptied and refilled
// when full, because a running clock keeps making new ones. Page 0 also holds
// a white patch (fills, the fade's black sheet) and a soft dot (particles
// without a picture).
//
// A texture remembers its place (its page, uv and whether it is uploaded, a
// part of Texture only the atlas sees); the page number carries a generation that no other page or
// atlas ever had, so a texture placed by an earlier atlas, or on a page since emptied, is seen as
// stale and placed again. Needs a current GL ES 2 context.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "SkylinePacker.h"
#include "engine/AtlasPixels.h"
#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

class Engine;
class Node;

struct AtlasPlace {
    unsigned texture = 0;  // 0: cannot be drawn
    Rect uv;
    // Where the picture is wholly transparent, a texel in from its rim so that
    // filtering reads only transparent texels there: drawing it changes nothing.
    PixelBox clear;
};

class TextureAtlas {
public:
    static constexpr int kPreferredPageSize = 2048;
    static constexpr std::size_t kMostImagePages = 6;
    // Image pages are half as high as wide: a screen's two large pictures (a
    // level's painting and its frame) and its small ones fill one, and a
    // screen that needs less holds less. A page opened when the newest is
    // full is half as wide again where the picture that opens it fits (a
    // level's completion board over the level: 4 MiB more, not 8). Sides of
    // powers of two keep every place's texture coordinates exact, so a
    // picture samples the same texels wherever it lands.
    static constexpr int kImagePageHeight = 1024;
    // The text page as it starts: a screen's labels, a clock's worth of
    // seconds. It grows (up to an image page's size) for a text larger than it.
    static constexpr int kTextPageWidth = 1024;
    static constexpr int kTextPageHeight = 256;

    // Serves the pictures of this engine: its texture cache counts the pixels,
    // its picture preparer may have made them ahead, its text service draws texts.
    explicit TextureAtlas(Engine& engine);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Called before a page is emptied, so that quads already queued for it go out first.
    void setBeforeRecycle(std::function<void()> fn) { beforeRecycle_ = std::move(fn); }

    // Where tex lives, uploading it first if needed. A text (transient) goes to the text page.
    // A file picture's pixels come from PicturePath::filePixels (made ahead by
    // the engine's picture preparer, or here); a text's are made first
    // (fillPixels); both are let go after the upload.
    AtlasPlace place(Texture& tex, bool transient);
    // Empties every image page (page 0 keeps the white patch and the dot): the
    // pictures drawn next are placed again. For a scene that has left; call it
    // with nothing queued. With keepHeld, the pictures held across scenes
    // (Texture::heldAcrossScenes) that page 0 took before anything else stay
    // where they are, pixels and places: the coming scene draws them too.
    void dropImagePages(bool keepHeld = false);
    // Whether the tree draws any picture held across scenes.
    static bool drawsHeld(const Node& root);
    AtlasPlace white() const { return {pages_.empty() ? 0 : pages_[0].gl, whiteUV_, {}}; }
    AtlasPlace dot() const { return {pages_.empty() ? 0 : pages_[0].gl, dotUV_, {}}; }

    std::size_t pageCount() const { return pages_.size(); }
    // Bytes of texture storage the pages take (4 a texel), image and text pages apart.
    std::size_t imagePageBytes() const;
    std::size_t textPageBytes() const;
    std::size_t uploads() const { return uploads_; }
    int pageSize() const { return pageSize_; }

private:
    struct Page {
        unsigned gl = 0;
        SkylinePacker packer;
        std::uint32_t generation = 0;
        bool transient = false;
        bool shared =
            true;  // takes a screen's pictures; false: a picture larger than a page, alone
    };
    bool resident(const Texture& tex) const;
    AtlasPlace placeNew(Texture& tex, const AtlasPixels& pixels, bool transient);
    std::size_t newPage(int w, int h, bool transient, bool shared = true);
    Page makePage(int w, int h, bool transient, bool shared = true);
    void recycle(Page& page);
    void recycleImagePages();
    bool upload(Page& page, std::size_t index, Texture& tex, const AtlasPixels& pixels,
                bool atRight = false);
    void refuse(const Texture& tex, const char* why);

    Engine& engine_;
    int pageSize_ = kPreferredPageSize;
    int maxTextureSize_ = kPreferredPageSize;
    std::vector<Page> pages_;
    std::size_t textPage_ = 0;  // 0: none yet (page 0 is always an image page)
    std::size_t uploads_ = 0;
    Rect whiteUV_, dotUV_;
    std::function<void()> beforeRecycle_;
    std::unordered_set<std::string> refused_;  // reported once each
    // Large transparent boxes of the pictures on image pages, found as they
    // are uploaded (an upload replaces the entry of its texture).
    std::unordered_map<const Texture*, PixelBox> clear_;
    // Held pictures on page 0, in the order placed, and page 0's packer just
    // after them: what page 0 starts from again while they stay, with the
    // places taken before them (heldSlots_) free for pictures of their size.
    struct Slot {
        int x, y, w, h;
    };
    enum class HeldRun : std::uint8_t { Before, Within, Closed };
    void noteOnPage0(Texture& tex, Slot at);
    std::vector<Texture*> held_;
    SkylinePacker heldPacker_{1, 1};
    std::vector<Slot> heldSlots_, beforeHeld_, freeSlots_;
    HeldRun heldRun_ = HeldRun::Before;
    AtlasPlace placed(const Texture& tex, unsigned gl) const;
};

}  // namespace engine
