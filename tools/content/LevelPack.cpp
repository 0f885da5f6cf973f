/*
 * Paints one level and saves what comes out in one of two sets: the files the game loads, or exact
 * full-colour layers with a table of figures. Both entry points call paintLevel first and return
 * false when it fails, before writing anything. For each object they save the sprite cut from the
 * scene and redraw the same request, small and upright, for the strip. thumbnailArt makes that
 * relit cut-out, and the pack alone then sets it on a framed tile through thumbnail. A failed PNG
 * turns the result false but does not stop the ones after it.
 */
#include "LevelPack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "LevelArt.h"
#include "ObjectRender.h"
#include "PaintedLevel.h"
#include "levels/LevelCatalogue.h"
#include "levels/LevelLayout.h"

namespace content {

namespace {

// The thing as the strip shows it: upright, faded as in the room, and under
// the room's light (each channel scaled as the light scaled the thing's own).
Surface thumbnailArt(const CutOutRequest& object, Rgb light) {
    CutOutRequest r = object;
    r.angle = 0;
    // 60 - 14 leaves the art at most 46 pixels, so once centred it keeps at least 7 pixels free on
    // each side of the tile.
    r.size = kThumbTile - 14;
    r.shadow = 0.25;
    Surface art = renderCutOut(r);
    // Cairo may hold drawing back, so the surface is flushed before its bytes are read and changed
    // directly.
    cairo_surface_flush(art.get());
    auto* data = cairo_image_surface_get_data(art.get());
    const int w = cairo_image_surface_get_width(art.get()),
              h = cairo_image_surface_get_height(art.get()),
              stride = cairo_image_surface_get_stride(art.get());
    const double gain[3] = {light.r, light.g, light.b};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto& px = reinterpret_cast<std::uint32_t*>(data + y * stride)[x];
            const std::uint32_t a = px >> 24;
            std::uint32_t out = a << 24;
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const double v = double(px >> shift & 0xff) * gain[c];
                // Cairo's pixels are premultiplied, so no channel may exceed alpha: with alpha
                // 128, a channel of 100 under a gain of 1.5 comes to 150 and is held at 128.
                out |= std::uint32_t(std::clamp(std::lround(v), 0L, long(a))) << shift;
            }
            px = out;
        }
    cairo_surface_mark_dirty(art.get());
    return art;
}

Surface thumbnail(const Surface& art, const Palette& p) {
    Surface tile = newSurface(kThumbTile, kThumbTile);
    Context c = newContext(tile);
    cairo_t* cr = c.get();
    roundedRect(cr, 1.5, 1.5, kThumbTile - 3, kThumbTile - 3, 9);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(kThumbTile / 2.0, kThumbTile / 2.5, 4, kThumbTile / 2.0,
                                    kThumbTile / 2.0, kThumbTile * 0.7);
    const Rgb paper = mix(rgb(0xf6ecd2), p.light, 0.25), edge = shade(paper, -0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, paper.r, paper.g, paper.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    // The path is kept so that the gilt stroke below follows the same rounded edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, rgb(0xb08a3a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const int w = cairo_image_surface_get_width(art.get()),
              h = cairo_image_surface_get_height(art.get());
    // Art 46 pixels wide starts at 7; art 45 wide starts at 7.5, between two pixels, and is
    // resampled there.
    cairo_set_source_surface(cr, art.get(), (kThumbTile - w) / 2.0, (kThumbTile - h) / 2.0);
    cairo_paint(cr);
    return tile;
}

}  // namespace

bool writeLevel(const LevelSource& source, const std::string& dir) {
    const int level = source.level;
    PaintedLevel painted;
    if (!paintLevel(source, painted)) return false;
    bool ok = savePng(painted.picture.get(), dir + "/" + hiddenten::levelPictureFile(level),
                      Finish::Grained);
    // Objects count from 1 in the file names and from 0 in the array.
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
        const PaintedObject& o = painted.objects[std::size_t(k - 1)];
        ok &= savePng(o.sprite.get(), dir + "/" + hiddenten::hiddenObjectFile(level, k),
                      Finish::Grained);
        Surface thumb = thumbnail(thumbnailArt(o.request, o.light), source.art->palette);
        ok &= savePng(thumb.get(), dir + "/" + hiddenten::thumbFile(level, k));
    }
    return ok;
}

namespace {

// A per-pixel coverage as an opaque grey picture.
bool writeCoverage(const std::vector<std::uint8_t>& mask, const std::string& path) {
    Surface s = newSurface(kPictureWidth, kPictureHeight);
    auto* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            // The mask is packed row after row, so it must hold 1000 * 600 entries, while the
            // surface steps by its own stride in bytes.
            const std::uint32_t v = mask[std::size_t(y) * kPictureWidth + x];
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                0xff000000u | v << 16 | v << 8 | v;
        }
    cairo_surface_mark_dirty(s.get());
    return writePng(s.get(), path, PngMode::FullColour);
}

}  // namespace

bool writeLevelLayers(const LevelSource& source, const std::string& dir) {
    const int level = source.level;
    PaintedLevel painted;
    if (!paintLevel(source, painted)) return false;
    const std::string n = std::to_string(level);
    bool ok = writePng(painted.picture.get(), dir + "/" + hiddenten::levelPictureFile(level),
                       PngMode::FullColour);
    ok &= writePng(painted.full.get(), dir + "/level_" + n + "_full.png", PngMode::FullColour);
    ok &= writeCoverage(painted.clutterCoverage, dir + "/level_" + n + "_clutter.png");
    ok &= writeCoverage(painted.hiddenCoverage, dir + "/level_" + n + "_hidden.png");
    std::FILE* f = std::fopen((dir + "/level_" + n + "_figures.tsv").c_str(), "w");
    if (!f) return false;
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
        const PaintedObject& o = painted.objects[std::size_t(k - 1)];
        ok &= writePng(o.sprite.get(), dir + "/" + hiddenten::hiddenObjectFile(level, k),
                       PngMode::FullColour);
        ok &= writePng(thumbnailArt(o.request, o.light).get(),
                       dir + "/level_" + n + "_thumb_art_" + std::to_string(k) + ".png",
                       PngMode::FullColour);
        std::fprintf(f, "object\t%d\t%s\t%d\t%d\t%.3f\t%s\n", k,
                     std::string(o.request.kind->name).c_str(), o.box.w, o.box.h, o.covered,
                     std::string(o.place).c_str());
    }
    for (const ClutterPiece& c : painted.clutter)
        std::fprintf(f, "clutter\t%d\t%d\t%d\t%d\t%s\t%s\n", c.box.x, c.box.y, c.box.w, c.box.h,
                     std::string(c.kind).c_str(), std::string(c.place).c_str());
    // Buffered text may fail to reach the disk only at the close, so the result of fclose counts
    // as well.
    ok &= std::fclose(f) == 0;
    return ok;
}

}  // namespace content
