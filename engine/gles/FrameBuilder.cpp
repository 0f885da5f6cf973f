/*
 * Walks a node tree and queues a textured quad, or several, for each picture it meets; no GL call
 * is made here. A node's picture is first given a place in the atlas, then its corners are taken
 * through the node's world transform and its colour is premultiplied, and the vertices go to the
 * batch. A place without a texture means the picture is skipped. Quads are queued back to front,
 * so the sheet has to be added after the tree it covers. Asking the atlas for a place can make it
 * recycle a page, which may submit and empty the batch midway.
 */
#include "FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/DrawnTree.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// Clamps before scaling, so a colour pushed past 1 stays at 255 instead of wrapping round in the
// byte; 0.5 gives 127.5, rounded to 128.
std::uint8_t unit(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Vertex corner(const Affine& t, float x, float y, float u, float v, const std::uint8_t (&rgba)[4]) {
    const Vec2 p = t.apply({x, y});
    return {p.x, p.y, u, v, rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Straight colour and opacity to the premultiplied bytes the blending expects.
void premultiply(float r, float g, float b, float a, std::uint8_t (&out)[4]) {
    // White at opacity 0.5 comes out as 128, 128, 128, 128: no colour byte exceeds alpha, as the
    // blend function in the renderer needs.
    out[0] = unit(r * a);
    out[1] = unit(g * a);
    out[2] = unit(b * a);
    out[3] = unit(a);
}

}  // namespace

void FrameBuilder::addTree(Node& root) {
    auto enter = [](Node& node, const Affine& parentWorld, Affine& world) {
        // The parent's transform stands on the left, so a point goes through the node's own
        // transform first and then up the tree.
        world = parentWorld * node.nodeToParentTransform();
        return true;
    };
    auto draw = [this](Node& node, float opacity, const Affine& world) {
        addPicture(node, world, opacity);
    };
    walkDrawnTree(root, 1.0f, Affine{}, enter, draw);
}

// The casts are unchecked: picture() must name the class the node really has. Labels and particles
// return from their own case, because a label is placed with the other flag and is never opaque,
// and particles make many quads; the rest share the two lines at the end.
void FrameBuilder::addPicture(Node& node, const Affine& world, float opacity) {
    Texture* tex = nullptr;
    switch (node.picture()) {
        case Picture::None:
            return;
        case Picture::Sprite:
            tex = static_cast<Sprite&>(node).texture();
            break;
        case Picture::MenuItem:
            tex = static_cast<MenuItemImage&>(node).currentTexture();
            break;
        case Picture::Label: {
            tex = static_cast<Label&>(node).texture();
            if (!tex) return;
            // Texts are measured when set and rasterised when placed (again after a recycle).
            const AtlasPlace place = atlas_.place(*tex, true);
            if (place.texture) addRect(place, world, tex->size(), node.color(), opacity, false);
            return;
        }
        case Picture::Particles:
            addParticles(static_cast<ParticleSystem&>(node), world, opacity);
            return;
    }
    if (!tex) return;
    const AtlasPlace place = atlas_.place(*tex, false);
    if (place.texture) addRect(place, world, tex->size(), node.color(), opacity, tex->opaque);
}

// Decides between one quad for the whole picture and up to four strips around its transparent box.
// The batch may draw opaque quads without blending and hide what is under them, so the flag must
// not be set for a quad that lets anything through.
void FrameBuilder::addRect(const AtlasPlace& place, const Affine& world, Size size, Color3B color,
                           float opacity, bool opaquePicture) {
    std::uint8_t rgba[4];
    premultiply(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, opacity, rgba);
    // A tint only darkens the colour; what lets the picture below through is alpha alone.
    const bool opaque = markingOpaque_ && opaquePicture && rgba[3] == 255;
    const PixelBox& hole = place.clear;
    const auto whole = [](float v) { return std::floor(v) == v; };
    // The comparisons are exact on purpose: a near miss merely draws the whole quad. With a pixel
    // scale of 2, a node scaled 0.5 at tx 10.5 passes, since 0.5 * 2 is 1 and 10.5 * 2 is 21;
    // rotated, skewed or mirrored nodes fail.
    const bool oneToOne = world.b == 0 && world.c == 0 && world.a * pixelScaleX_ == 1 &&
                          world.d * pixelScaleY_ == 1 && whole(world.tx * pixelScaleX_) &&
                          whole(world.ty * pixelScaleY_);
    // An opaque picture stays in one piece, so that the batch can use it whole as a cover for what
    // lies below.
    if (!markingOpaque_ || opaque || hole.empty() || !oneToOne || size.width <= 0 || size.height <= 0) {
        addPart(place, world, size, rgba, opaque, 0, 0, size.width, size.height);
        return;
    }
    // Leave out the picture's transparent box: blending nothing changes nothing. In
    // picture points with y up, the box spans [hx0, hx1] x [hy0, hy1].
    const float hx0 = float(hole.x0), hx1 = float(hole.x1);
    // The box's rows count from the top, so its lower edge y1 gives the smaller y here: in a
    // picture 100 high, rows 20 to 70 become y 30 to 80.
    const float hy0 = size.height - float(hole.y1), hy1 = size.height - float(hole.y0);
    // The strips below and above take the full width, those beside the box only its height. They
    // must not overlap, or a half-transparent texel would be blended twice.
    addPart(place, world, size, rgba, false, 0, 0, size.width, hy0);             // below
    addPart(place, world, size, rgba, false, 0, hy1, size.width, size.height);  // above
    addPart(place, world, size, rgba, false, 0, hy0, hx0, hy1);                 // left
    addPart(place, world, size, rgba, false, hx1, hy0, size.width, hy1);        // right
}

// The part [x0, x1] x [y0, y1] (picture points, y up) of a picture of the given size.
void FrameBuilder::addPart(const AtlasPlace& place, const Affine& world, Size size, const std::uint8_t (&rgba)[4],
                           bool opaque, float x0, float y0, float x1, float y1) {
    // A box touching the picture's edge leaves a strip of no width or height; it is dropped here,
    // so the caller need not check.
    if (x1 <= x0 || y1 <= y0) return;
    const float u0 = place.uv.minX(), du = place.uv.maxX() - u0;
    const float vBottom = place.uv.maxY(), dv = place.uv.minY() - vBottom;  // picture rows run downwards
    // At the far edge the atlas coordinate is taken as it is, because u0 + du could round to a
    // neighbouring value and the strip would then differ from the whole quad.
    auto u = [&](float x) { return x == size.width ? place.uv.maxX() : u0 + du * (x / size.width); };
    auto v = [&](float y) { return y == size.height ? place.uv.minY() : vBottom + dv * (y / size.height); };
    const Vertex quad[4] = {
        corner(world, x0, y0, u(x0), v(y0), rgba),
        corner(world, x1, y0, u(x1), v(y0), rgba),
        corner(world, x1, y1, u(x1), v(y1), rgba),
        corner(world, x0, y1, u(x0), v(y1), rgba),
    };
    batch_.add(place.texture, quad, opaque);
}

void FrameBuilder::addParticles(const ParticleSystem& system, const Affine& world, float opacity) {
    const std::vector<Particle>& particles = system.particles();
    if (particles.empty()) return;
    AtlasPlace place = system.texture() ? atlas_.place(*system.texture(), false) : AtlasPlace{};
    // A system without a texture, or one whose texture finds no place, is drawn with the atlas's
    // dot instead.
    if (!place.texture) place = atlas_.dot();
    if (!place.texture) return;
    const bool additive = system.additive();
    const float u0 = place.uv.minX(), u1 = place.uv.maxX();
    const float vTop = place.uv.minY(), vBottom = place.uv.maxY();
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
    for (const Particle& p : particles) {
        const float t = p.age();
        // Size and colour run in a straight line from start to end value: from 10 to 30 at t 0.25
        // gives 15.
        const float size = p.startSize + (p.endSize - p.startSize) * t;
        const float a = (p.a0 + (p.a1 - p.a0) * t) * opacity;
        if (size <= 0 || a <= 0) continue;
        std::uint8_t rgba[4];
        premultiply(p.r0 + (p.r1 - p.r0) * t, p.g0 + (p.g1 - p.g0) * t, p.b0 + (p.b1 - p.b0) * t, a,
                    rgba);
        // Zero alpha with premultiplied colour adds the light instead of covering.
        if (additive) rgba[3] = 0;
        const float h = size * 0.5f;
        // (cx, cy) runs from the centre to the middle of the right side, (sx, sy) to the middle of
        // the top; the four corners are their sums and differences. The angle is negated, so a
        // positive rotation turns clockwise with y up: at 90 the top half-axis becomes (h, 0).
        float cx = h, cy = 0, sx = 0, sy = h;  // the half-axes of the square
        if (p.rotation != 0) {
            const float c = std::cos(-p.rotation * kDegToRad), s = std::sin(-p.rotation * kDegToRad);
            cx = c * h;
            cy = s * h;
            sx = -s * h;
            sy = c * h;
        }
        const float x = p.pos.x, y = p.pos.y;
        const Vertex quad[4] = {
            corner(world, x - cx - sx, y - cy - sy, u0, vBottom, rgba),
            corner(world, x + cx - sx, y + cy - sy, u1, vBottom, rgba),
            corner(world, x + cx + sx, y + cy + sy, u1, vTop, rgba),
            corner(world, x - cx + sx, y - cy + sy, u0, vTop, rgba),
        };
        batch_.add(place.texture, quad);
    }
}

void FrameBuilder::addSheet(Size window, float alpha) {
    if (alpha <= 0) return;
    const AtlasPlace white = atlas_.white();
    if (!white.texture) return;
    // The white patch is opaque: a sheet at full black hides the whole scene.
    addRect(white, Affine{}, window, Color3B{0, 0, 0}, std::min(alpha, 1.0f), true);
}

}  // namespace engine
