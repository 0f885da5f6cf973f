/*
 * Draws an object at the scale that makes its finished cut-out fit a pixel size. The drawing is
 * measured once in its own units, then rendered, cropped and measured in pixels, and rendered
 * again at a corrected scale until the larger side fits. Repeating is needed because the shadow
 * and the minimum outline do not grow in proportion to the scale.
 */
#include "ObjectRender.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

struct InkExtents {
    double x0, y0, x1, y1;
};

// The recording surface has no bounds, so a painter may draw anywhere around the origin. The angle
// is applied first, which makes these the extents of the turned drawing. r.kind must be set.
InkExtents measure(const CutOutRequest& r) {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    cairo_rotate(cr, r.angle);
    r.kind->draw(cr, r.ink);
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    cairo_surface_destroy(rec);
    return {x, y, x + w, y + h};
}

// Faint shadow tails would widen the hit box with pixels no one sees.
void dropFaintPixels(cairo_surface_t* s, int minAlpha) {
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if (int(row[x] >> 24) < minAlpha) row[x] = 0;
    }
    cairo_surface_mark_dirty(s);
}

Surface renderAt(const CutOutRequest& r, const InkExtents& e, double inkSize) {
    // Extents of 100 by 60 and an inkSize of 56 give a scale of 0.56 and a surface of 72 by 50,
    // with the margin on all sides. The margin leaves room for the shadow and for an outline
    // thicker than the measured one.
    const double scale = inkSize / std::max(e.x1 - e.x0, e.y1 - e.y0);
    const int margin = 8;
    const int w = int(std::ceil((e.x1 - e.x0) * scale)) + 2 * margin;
    const int h = int(std::ceil((e.y1 - e.y0) * scale)) + 2 * margin;
    Surface art = newSurface(w, h);
    {
        Context c = newContext(art);
        cairo_t* cr = c.get();
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -(e.x0 + e.x1) / 2, -(e.y0 + e.y1) / 2);
        cairo_rotate(cr, r.angle);
        Ink ink = r.ink;
        ink.outline = std::max(ink.outline, 1.3 / scale);  // keep the rim visible when small
        r.kind->draw(cr, ink);
        if (r.dim > 0) {
            cairo_identity_matrix(cr);
            // ATOP tints what is already drawn and keeps its alpha, so the fade does not fill the
            // empty area around the object.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            setColor(cr, r.dimTowards, r.dim);
            cairo_paint(cr);
        }
    }
    Surface out = newSurface(w, h);
    {
        Context c = newContext(out);
        if (r.shadow > 0) paintSoftShadow(c.get(), art.get(), 1.5, 2.5, 4, r.shadow);
        cairo_set_source_surface(c.get(), art.get(), 0, 0);
        cairo_paint(c.get());
    }
    dropFaintPixels(out.get(), 10);
    PixelBox box;
    // A drawing with no visible pixel has no box to crop to and comes back at full size.
    if (!inkBox(out.get(), box)) return out;
    return cropTo(out.get(), box);
}

}  // namespace

Surface renderCutOut(const CutOutRequest& r) {
    const InkExtents e = measure(r);
    double ink = r.size - (r.shadow > 0 ? 4 : 1);
    Surface s = renderAt(r, e, ink);
    // Shadow and outline add a few pixels that depend on the scale: settle
    // the larger side on the size asked for, never above it.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const int big = std::max(cairo_image_surface_get_width(s.get()),
                                 cairo_image_surface_get_height(s.get()));
        if (big <= r.size && big >= r.size - 1.5) break;
        // Aims half a pixel below the target. For size 60 with a shadow the first ink is 56; if
        // that gives 62 pixels, the next ink is 56 + 60 - 0.5 - 62 = 53.5.
        ink += r.size - 0.5 - big;
        s = renderAt(r, e, ink);
    }
    // The corrections above may stop without settling, so this loop enforces the upper bound by
    // itself.
    while (std::max(cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get())) > r.size) {
        ink -= 1;
        s = renderAt(r, e, ink);
    }
    return s;
}

}  // namespace content
