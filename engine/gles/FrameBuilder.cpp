#include "FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

std::uint8_t unit(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Vertex corner(const Affine& t, float x, float y, float u, float v, const std::uint8_t (&rgba)[4]) {
    const Vec2 p = t.apply({x, y});
    return {p.x, p.y, u, v, rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Straight colour and opacity to the premultiplied bytes the blending expects.
void premultiply(float r, float g, float b, float a, std::uint8_t (&out)[4]) {
    out[0] = unit(r * a);
    out[1] = unit(g * a);
    out[2] = unit(b * a);
    out[3] = unit(a);
}

}  // namespace

void FrameBuilder::addTree(Node& root) { visit(root, Affine{}, 1.0f); }

void FrameBuilder::visit(Node& node, const Affine& parentWorld, float parentOpacity) {
    if (!node.isVisible() || node.scaleX() == 0 || node.scaleY() == 0) return;
    const float opacity = parentOpacity * float(node.opacity()) * (1.0f / 255);
    if (opacity <= 0) return;
    // Spent effects pile up in a level by design: leave them before any arithmetic.
    if (node.picture() == Picture::Particles && node.children().empty() &&
        static_cast<ParticleSystem&>(node).particles().empty())
        return;
    const Affine world = parentWorld * node.nodeToParentTransform();
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) visit(*children[i], world, opacity);
    addPicture(node, world, opacity);
    for (; i < children.size(); ++i) visit(*children[i], world, opacity);
}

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
            AtlasPlace place = atlas_.place(*tex, true);
            if (!place.texture && tex->valid && tex->rgba.empty() && textService()) {
                // Texts are measured when set and rasterised when first drawn (or drawn again
                // after their pixels were let go).
                textService()->fillPixels(*tex);
                place = atlas_.place(*tex, true);
            }
            if (place.texture) addRect(place, world, tex->size(), node.color(), opacity);
            return;
        }
        case Picture::Particles:
            addParticles(static_cast<ParticleSystem&>(node), world, opacity);
            return;
    }
    if (!tex) return;
    const AtlasPlace place = atlas_.place(*tex, false);
    if (place.texture) addRect(place, world, tex->size(), node.color(), opacity);
}

void FrameBuilder::addRect(const AtlasPlace& place, const Affine& world, Size size, Color3B color,
                           float opacity) {
    std::uint8_t rgba[4];
    premultiply(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, opacity, rgba);
    const float u0 = place.uv.minX(), u1 = place.uv.maxX();
    const float vTop = place.uv.minY(), vBottom = place.uv.maxY();  // picture rows run downwards
    const Vertex quad[4] = {
        corner(world, 0, 0, u0, vBottom, rgba),
        corner(world, size.width, 0, u1, vBottom, rgba),
        corner(world, size.width, size.height, u1, vTop, rgba),
        corner(world, 0, size.height, u0, vTop, rgba),
    };
    batch_.add(place.texture, quad);
}

void FrameBuilder::addParticles(const ParticleSystem& system, const Affine& world, float opacity) {
    const std::vector<Particle>& particles = system.particles();
    if (particles.empty()) return;
    AtlasPlace place = system.texture() ? atlas_.place(*system.texture(), false) : AtlasPlace{};
    if (!place.texture) place = atlas_.dot();
    if (!place.texture) return;
    const bool additive = system.additive();
    const float u0 = place.uv.minX(), u1 = place.uv.maxX();
    const float vTop = place.uv.minY(), vBottom = place.uv.maxY();
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
    for (const Particle& p : particles) {
        const float t = p.age();
        const float size = p.startSize + (p.endSize - p.startSize) * t;
        const float a = (p.a0 + (p.a1 - p.a0) * t) * opacity;
        if (size <= 0 || a <= 0) continue;
        std::uint8_t rgba[4];
        premultiply(p.r0 + (p.r1 - p.r0) * t, p.g0 + (p.g1 - p.g0) * t, p.b0 + (p.b1 - p.b0) * t, a,
                    rgba);
        // Zero alpha with premultiplied colour adds the light instead of covering.
        if (additive) rgba[3] = 0;
        const float h = size * 0.5f;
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
    addRect(white, Affine{}, window, Color3B{0, 0, 0}, std::min(alpha, 1.0f));
}

}  // namespace engine
