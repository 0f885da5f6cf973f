#include "LevelPack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "LevelArt.h"
#include "ObjectRender.h"
#include "levels/LevelCatalogue.h"
#include "levels/LevelLayout.h"

namespace content {

using hiddenten::levelRecord;
namespace layout = hiddenten::levellayout;

double objectSizeLimit(int level, int k) {
    const auto& objects = levelRecord(level).objects;
    const hiddenten::DesignPoint p = objects[std::size_t(k - 1)];
    // Strictly inside the play area, with a pixel to spare for rounding.
    double limit = 2 * std::min({p.x - layout::kPlayLeft, layout::kPlayRight - p.x,
                                 p.y - layout::kPlayBottom, layout::kPlayTop - p.y}) - 2;
    for (std::size_t j = 0; j < objects.size(); ++j) {
        if (int(j) == k - 1) continue;
        // Two boxes no larger than their centres' Chebyshev distance cannot overlap.
        const double d = std::max(std::abs(objects[j].x - p.x), std::abs(objects[j].y - p.y));
        limit = std::min(limit, d - 2);
    }
    return std::clamp(limit, 41.0, 90.0);  // the cut-out's larger side lands on limit - 1 at worst
}

bool writeLevelPicture(int level, const std::string& dir) {
    const LevelArt& art = levelArt(level);
    Rng rng = Rng::forName("picture " + std::to_string(level));
    Surface s = newSurface(kPictureWidth, kPictureHeight);
    {
        Context c = newContext(s);
        SceneContext scene{c.get(), rng, art.palette, {art.things.begin(), art.things.end()}};
        art.paint(scene);
    }
    addGrain(s.get(), rng, 0.022);
    return savePng(s.get(), dir + "/" + hiddenten::levelPictureFile(level), Finish::Grained);
}

namespace {

Surface thumbnail(const CutOutRequest& object, const Palette& p) {
    Surface tile = newSurface(kThumbTile, kThumbTile);
    Context c = newContext(tile);
    cairo_t* cr = c.get();
    roundedRect(cr, 1.5, 1.5, kThumbTile - 3, kThumbTile - 3, 9);
    cairo_pattern_t* g = cairo_pattern_create_radial(kThumbTile / 2.0, kThumbTile / 2.5, 4,
                                                     kThumbTile / 2.0, kThumbTile / 2.0, kThumbTile * 0.7);
    const Rgb paper = mix(rgb(0xf6ecd2), p.light, 0.25), edge = shade(paper, -0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, paper.r, paper.g, paper.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, rgb(0xb08a3a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    CutOutRequest r = object;
    r.size = kThumbTile - 14;
    r.dim = 0;
    r.shadow = 0.25;
    Surface art = renderCutOut(r);
    const int w = cairo_image_surface_get_width(art.get()), h = cairo_image_surface_get_height(art.get());
    cairo_set_source_surface(cr, art.get(), (kThumbTile - w) / 2.0, (kThumbTile - h) / 2.0);
    cairo_paint(cr);
    return tile;
}

}  // namespace

namespace {

struct Placed {
    CutOutRequest request;
    Surface cut;
    double x, y;  // design point of the centre
};

double halfWidth(const Placed& p) { return cairo_image_surface_get_width(p.cut.get()) / 2.0; }
double halfHeight(const Placed& p) { return cairo_image_surface_get_height(p.cut.get()) / 2.0; }

bool overlap(const Placed& a, const Placed& b) {
    return std::abs(a.x - b.x) <= halfWidth(a) + halfWidth(b) && std::abs(a.y - b.y) <= halfHeight(a) + halfHeight(b);
}

// Square size limits keep most neighbours apart; where two centres are
// closer than that allows, the real (often long and thin) boxes decide:
// the larger of an overlapping pair shrinks until they part or both are
// at the smallest size.
void separate(std::vector<Placed>& objects) {
    for (int round = 0; round < 40; ++round) {
        bool moved = false;
        for (std::size_t a = 0; a < objects.size(); ++a)
            for (std::size_t b = a + 1; b < objects.size(); ++b) {
                if (!overlap(objects[a], objects[b])) continue;
                Placed& big = objects[a].request.size >= objects[b].request.size ? objects[a] : objects[b];
                if (big.request.size <= 41) continue;
                big.request.size = std::max(41.0, big.request.size - 3);
                big.cut = renderCutOut(big.request);
                moved = true;
            }
        if (!moved) return;
    }
}

}  // namespace

bool writeLevelObjects(int level, const std::string& dir) {
    const LevelArt& art = levelArt(level);
    Rng rng = Rng::forName("objects " + std::to_string(level));
    std::vector<Placed> objects;
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
        CutOutRequest r;
        r.kind = findObject(art.things[std::size_t(k - 1)]);
        if (!r.kind) {
            std::fprintf(stderr, "content: level %d names an unknown thing\n", level);
            return false;
        }
        r.ink = art.palette.ink(k);
        r.size = std::min(objectSizeLimit(level, k), rng.range(52, 76));
        r.angle = rng.range(-0.35, 0.35);
        r.shadow = 0.4;
        r.dim = 0.2;
        r.dimTowards = mix(art.palette.shadow, art.palette.bottom, 0.5);
        const hiddenten::DesignPoint at = levelRecord(level).objects[std::size_t(k - 1)];
        objects.push_back({r, renderCutOut(r), at.x, at.y});
    }
    separate(objects);
    bool ok = true;
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
        Placed& p = objects[std::size_t(k - 1)];
        ok &= savePng(p.cut.get(), dir + "/" + hiddenten::hiddenObjectFile(level, k));
        CutOutRequest upright = p.request;
        upright.angle = 0;
        Surface thumb = thumbnail(upright, art.palette);
        ok &= savePng(thumb.get(), dir + "/" + hiddenten::thumbFile(level, k));
    }
    return ok;
}

}  // namespace content
