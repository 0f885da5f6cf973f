/*
 * Turns label text into textures with FreeType, in two steps. render looks text, font and size up
 * in a cache and, for a new combination, just measures it, which is enough to lay labels out;
 * fillPixels draws the pixels when they are wanted. Both go through layout, which gets the face
 * from faceFor and works out the pen positions. Pixels over the byte budget are dropped, oldest
 * use first, while entries and their sizes stay, so a dropped text can be drawn again. The caller
 * passes the function that finds fonts; locateFont and locateBundledFont fit that role.
 */
#include "FreeTypeText.h"

#include <ft2build.h>
#include <sys/stat.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#ifdef HIDDENTEN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/ContentFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {

// Where Liberation Sans (metric-compatible with Arial) lives when fontconfig
// cannot say or is missing: Debian's fonts-liberation2, the older
// fonts-liberation.
const char* const kKnownSans[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};

// Without opening it: a FIFO named like a font must not block the search.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Just s is lowered, so tail has to be given in lower case; "ARIAL.TTF" then matches ".ttf".
bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && std::equal(s.end() - long(n), s.end(), tail, tail + n,
                                       [](char a, char b) { return std::tolower(a) == b; });
}

bool namesAFontFile(const std::string& family) {
    return endsWith(family, ".ttf") || endsWith(family, ".otf") || endsWith(family, ".ttc");
}

std::string contentFont(const std::string& file, const TextureCache& files) {
    const std::string path = files.pathOf(file);
    return contentFileExists(path) ? path : std::string();
}

std::string fontconfigMatch([[maybe_unused]] const std::string& family) {
#ifndef HIDDENTEN_HAVE_FONTCONFIG
    return {};
#else
    if (!FcInit()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with its closest font, so an unknown family usually still gets a file.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // file points into match, so the path is copied before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
#endif
}

// UTF-8 to code points; a broken byte becomes U+FFFD instead of ending the text.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xC3 starts with the bits 110, so one. With
        // 0xA9 after it, (0x03 << 6) | 0x29 gives 0xE9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
        bool ok = extra >= 0 && i + std::size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Just one byte is skipped, so decoding picks up at the next good lead byte; a text
            // cut off after 0xE2 0x82 ends in two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

}  // namespace

// Installed fonts play no part: a family name that is no font file gives the bundled font, so the
// result depends on the content alone.
std::string locateBundledFont(const std::string& family, const TextureCache& files) {
    return contentFont(namesAFontFile(family) ? family : std::string(kBundledFont), files);
}

std::string locateFont(const std::string& family, const TextureCache& files) {
    // A font file is looked for in the content alone, with no substitute; family names try
    // fontconfig, then the known paths and last the bundled font.
    if (namesAFontFile(family)) return contentFont(family, files);
    std::string path = fontconfigMatch(family);
    if (!path.empty() && fileExists(path)) return path;
    for (const char* known : kKnownSans)
        if (fileExists(known)) return known;
    return contentFont(kBundledFont, files);
}

// Entries own the textures and faces the loaded fonts. Nothing removes either before the end, so
// pointers to them stay good.
struct FreeTypeText::Impl {
    struct Face {
        FT_Face face = nullptr;           // null: this font could not be had
        std::vector<std::uint8_t> bytes;  // FreeType reads the face from here while it lives
    };
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::string text, font;
        float size = 0;
        // Frame of the last render or fillPixels; keepWithinBudget sorts by it.
        std::size_t lastUse = 0;
    };

    FontLocator locator;
    std::size_t budget;
    FT_Library library = nullptr;
    // Set after one failed start, so FreeType is not tried, nor the error logged, again.
    bool libraryFailed = false;
    std::unordered_map<std::string, Face> faces;     // by family
    std::unordered_map<std::string, Entry> entries;  // node-based: entries never move
    std::unordered_map<const Texture*, Entry*> byTexture;
    std::size_t rasterisations = 0;
    std::size_t bytes = 0;

    // Faces go before the library that made them, and both before the members are destroyed, as
    // the faces still read from their bytes.
    ~Impl() {
        for (auto& [name, f] : faces)
            if (f.face) FT_Done_Face(f.face);
        if (library) FT_Done_FreeType(library);
    }

    FT_Face faceFor(const std::string& family, const TextContext& context) {
        if (auto it = faces.find(family); it != faces.end()) return it->second.face;
        // The slot is made before anything can fail: a font that cannot be had stays in the map as
        // null, so its error is logged once and the search is not repeated.
        Face& slot = faces[family];
        if (!library && !libraryFailed) {
            if (FT_Init_FreeType(&library) != 0) {
                libraryFailed = true;
                library = nullptr;
                log(context.engine, "error: FreeType cannot start; labels stay empty");
            }
        }
        if (!library) return nullptr;
        const std::string path =
            locator ? locator(family, context.engine.textures()) : std::string();
        if (path.empty()) {
            log(context.engine,
                "error: no font found for \"%s\" (install fonts-liberation2); its labels stay "
                "empty",
                family.c_str());
            return nullptr;
        }
        if (std::string why; !readContentFile(path, ContentKind::Font, slot.bytes, why)) {
            log(context.engine,
                "error: font \"%s\" (%s) cannot be read (%s); its labels stay empty",
                family.c_str(), path.c_str(), why.c_str());
            return nullptr;
        }
        FT_Face face = nullptr;
        if (const FT_Error e = FT_New_Memory_Face(library, slot.bytes.data(),
                                                  FT_Long(slot.bytes.size()), 0, &face);
            e != 0) {
            log(context.engine,
                "error: font \"%s\" (%s) cannot be loaded (FreeType error %d); its labels stay "
                "empty",
                family.c_str(), path.c_str(), int(e));
            return nullptr;
        }
        // Bitmap-only fonts have fixed sizes and no outlines, which the drawing here relies on.
        if (!FT_IS_SCALABLE(face)) {
            log(context.engine, "error: font \"%s\" (%s) is not scalable; its labels stay empty",
                family.c_str(), path.c_str());
            FT_Done_Face(face);
            return nullptr;
        }
        slot.face = face;
        return face;
    }

    // Pen positions of the glyphs (26.6) and the size of the line, from the
    // unhinted outlines so that widths come out exact. False: nothing to draw.
    struct Layout {
        FT_Face face = nullptr;
        std::vector<char32_t> text;
        std::vector<long> penX;
        int width = 0, height = 0, baseline = 0;
    };
    // Shared by measuring and drawing, so both see the same outlines and advances.
    static constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

    // Also selects the size on the face, which all sizes of a family share; glyphs loaded after
    // this call have the size of e.
    bool layout(const Entry& e, const TextContext& context, Layout& out) {
        // Negated so that NaN is refused too.
        if (!(e.size > 0 && e.size <= 1024)) {
            log(context.engine,
                "error: label size %g is out of range (0 to 1024); the label stays empty",
                double(e.size));
            return false;
        }
        out.face = faceFor(e.font, context);
        if (!out.face) return false;
        FT_Face face = out.face;
        // 72 dpi: one point of font size is one pixel.
        if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(e.size * 64)), 72, 72) != 0)
            return false;
        const long ascender = face->size->metrics.ascender;    // 26.6
        const long descender = face->size->metrics.descender;  // negative, 26.6
        // 26.6 counts 64ths of a pixel, and adding 63 before dividing rounds up: 1000 (15.6
        // pixels) becomes 16. The descender is negative, so subtracting it adds its depth.
        out.height = int((ascender - descender + 63) / 64);
        out.baseline = int((ascender + 63) / 64);
        out.text = decodeUtf8(e.text);
        out.penX.resize(out.text.size());
        long pen = 0;
        FT_UInt previous = 0;
        const bool kerning = FT_HAS_KERNING(face);
        for (std::size_t i = 0; i < out.text.size(); ++i) {
            const FT_UInt glyph = FT_Get_Char_Index(face, out.text[i]);
            // Glyph 0 stands for a character the font lacks: it is drawn and advances the pen, but
            // takes no kerning.
            if (kerning && previous && glyph) {
                FT_Vector k{};
                if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNFITTED, &k) == 0) pen += k.x;
            }
            out.penX[i] = pen;
            if (FT_Load_Glyph(face, glyph, kLoadFlags) == 0) pen += face->glyph->advance.x;
            previous = glyph;
        }
        out.width = int((pen + 63) / 64);
        return true;
    }

    // The texture's size only: enough for layout and hit boxes, and cheap.
    void measure(Entry& e, const TextContext& context) {
        Texture& tex = *e.texture;
        Layout l;
        if (!layout(e, context, l)) return;
        if (l.width > kWidest) {
            log(context.engine, "error: label text \"%.40s...\" is wider than %d pixels; it is cut",
                e.text.c_str(), kWidest);
            l.width = kWidest;
        }
        tex.width = std::max(0, l.width);
        tex.height = l.height;
        tex.valid = tex.width > 0 && tex.height > 0;  // an empty text keeps its line height
    }

    // White pixels whose alpha is the glyph coverage, at the measured size.
    void rasterise(Entry& e, const TextContext& context) {
        Texture& tex = *e.texture;
        Layout l;
        // layout runs again because the pen positions are not kept and another text may have
        // changed the face's size since.
        if (!tex.valid || !tex.rgba.empty() || !layout(e, context, l)) return;
        ++rasterisations;
        // The measured size, not the one in l, which is uncut for a text wider than kWidest; the
        // loops below clip to it.
        const int width = tex.width, height = tex.height;
        std::vector<std::uint8_t> coverage(std::size_t(width) * std::size_t(height), 0);
        FT_Face face = l.face;
        for (std::size_t i = 0; i < l.text.size(); ++i) {
            const FT_UInt glyph = FT_Get_Char_Index(face, l.text[i]);
            if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0) continue;
            FT_GlyphSlot slot = face->glyph;
            // Splits the pen into whole pixels and a fraction: 100 gives 64 and 36, so the outline
            // moves by 36/64 of a pixel and the bitmap lands one pixel along.
            const long whole = l.penX[i] & ~63L;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Translate(&slot->outline, l.penX[i] - whole, 0);  // keep the fraction
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
            const FT_Bitmap& bm = slot->bitmap;
            const int left = int(whole / 64) + slot->bitmap_left;
            // bitmap_top counts up from the baseline while rows count down: baseline 15 and
            // bitmap_top 11 start at row 4.
            const int top = l.baseline - slot->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                const int y = top + int(row);
                // Glyphs can reach outside the measured box, as an overhanging letter does; those
                // pixels are cut.
                if (y < 0 || y >= height) continue;
                const unsigned char* src = bm.buffer + long(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    const int x = left + int(col);
                    if (x < 0 || x >= width) continue;
                    std::uint8_t& dst =
                        coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    // Where neighbours overlap the stronger coverage wins; a plain write would let
                    // one glyph's empty edge wipe out the other.
                    dst = std::max(dst, src[col]);
                }
            }
        }
        tex.rgba.resize(coverage.size() * 4);
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            tex.rgba[i * 4 + 0] = 255;
            tex.rgba[i * 4 + 1] = 255;
            tex.rgba[i * 4 + 2] = 255;
            tex.rgba[i * 4 + 3] = coverage[i];
        }
        bytes += tex.rgba.size();
    }

    // The bytes of text pixels held now: a renderer lets a text's pixels go
    // once they are on its page (releasePixels), so the running count is
    // only an upper bound; it is made exact before pixels are dropped.
    std::size_t heldBytes() const {
        std::size_t held = 0;
        for (const auto& [key, e] : entries) held += e.texture->rgba.size();
        return held;
    }

    // Drops the pixels of the texts asked for longest ago, never those of this frame.
    void keepWithinBudget(std::size_t now) {
        if (bytes <= budget) return;
        bytes = heldBytes();
        if (bytes <= budget) return;
        std::vector<Entry*> old;
        for (auto& [key, e] : entries)
            if (e.lastUse < now && !e.texture->rgba.empty()) old.push_back(&e);
        std::sort(old.begin(), old.end(),
                  [](Entry* a, Entry* b) { return a->lastUse < b->lastUse; });
        // Goes a quarter below the budget, so that the next text does not set off another round: a
        // budget of 4000 is trimmed to 3000.
        const std::size_t target = budget - budget / 4;
        // If the texts of this frame exceed the budget by themselves, the total stays above it.
        for (Entry* e : old) {
            if (bytes <= target) break;
            bytes -= e->texture->rgba.size();
            // The Texture object and its size stay, so pointers to it hold and fillPixels can draw
            // it again.
            std::vector<std::uint8_t>().swap(e->texture->rgba);
        }
    }
};

FreeTypeText::FreeTypeText(FontLocator locator, std::size_t pixelBudgetBytes)
    : impl_(std::make_unique<Impl>()) {
    impl_->locator = std::move(locator);
    impl_->budget = pixelBudgetBytes;
}

FreeTypeText::~FreeTypeText() = default;

Texture* FreeTypeText::render(const std::string& text, const std::string& font, float size,
                              const TextContext& context) {
    // The zero bytes keep the parts apart, so digits at the edge of a font name or text cannot run
    // into the size. std::to_string writes six decimals, so sizes that agree that far share an
    // entry.
    std::string key = font;
    key += '\0';
    key += std::to_string(size);
    key += '\0';
    key += text;
    auto [it, fresh] = impl_->entries.try_emplace(std::move(key));
    Impl::Entry& e = it->second;
    e.lastUse = context.frame;
    // Measured once, here; a text whose font failed is kept as well and not tried again.
    if (fresh) {
        e.texture = std::make_unique<Texture>();
        e.texture->source = PixelSource::Text;
        e.texture->name = "text " + font + " " + format("%g", double(size)) + " \"" + text + "\"";
        e.text = text;
        e.font = font;
        e.size = size;
        impl_->byTexture[e.texture.get()] = &e;
        impl_->measure(e, context);
    }
    return e.texture.get();
}

void FreeTypeText::fillPixels(Texture& tex, const TextContext& context) {
    auto it = impl_->byTexture.find(&tex);
    if (it == impl_->byTexture.end()) return;
    Impl::Entry& e = *it->second;
    // Marked even when the pixels are already there, which spares them from trimming in this
    // frame.
    e.lastUse = context.frame;
    if (!tex.valid || !tex.rgba.empty()) return;
    impl_->rasterise(e, context);
    // e.lastUse is this frame, so the text just drawn is not among those dropped.
    impl_->keepWithinBudget(e.lastUse);
}

std::size_t FreeTypeText::rasterisations() const { return impl_->rasterisations; }
std::size_t FreeTypeText::textures() const { return impl_->entries.size(); }
// Recounted, as the running count may be too high.
std::size_t FreeTypeText::pixelBytes() const { return impl_->heldBytes(); }

}  // namespace engine
