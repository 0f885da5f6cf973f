// Turns the node tree into quads: z-order then insertion order, children
// below z 0 before their parent; position, scale, skew, colour and opacity.
// Opacity multiplies down the tree. A hidden node, a node at scale 0 or a
// fully transparent one is skipped with everything below it. Sprites, labels,
// menu items and particle systems have pictures; other nodes only hold
// children. A picture decoded opaque and drawn at full opacity is marked
// opaque for the batch; texts and particles never are.
#pragma once

#include "SpriteBatch.h"
#include "TextureAtlas.h"
#include "engine/Geometry.h"

namespace engine {

class Node;
class ParticleSystem;

class FrameBuilder {
public:
    FrameBuilder(TextureAtlas& atlas, SpriteBatch& batch) : atlas_(atlas), batch_(batch) {}

    // Off: every quad is given to the batch as blended, as before opaque pictures were told apart.
    void setMarkingOpaque(bool on) { markingOpaque_ = on; }

    // Drawable pixels per window point; a picture's transparent box is left out
    // only where its texels land one to one on pixels (elsewhere the strips
    // around the box could filter a texel a rounding apart from the whole quad).
    void setPixelScale(float sx, float sy) {
        pixelScaleX_ = sx;
        pixelScaleY_ = sy;
    }

    void addTree(Node& root);
    // A sheet over the whole window; black at the given opacity for a fade.
    void addSheet(Size window, float alpha);

private:
    void addPicture(Node& node, const Affine& world, float opacity);
    void addParticles(const ParticleSystem& system, const Affine& world, float opacity);
    // opaquePicture: every texel has full alpha; the quad is opaque when its opacity is full too.
    void addRect(const AtlasPlace& place, const Affine& world, Size size, Color3B color, float opacity,
                 bool opaquePicture);
    void addPart(const AtlasPlace& place, const Affine& world, Size size, const std::uint8_t (&rgba)[4], bool opaque,
                 float x0, float y0, float x1, float y1);

    TextureAtlas& atlas_;
    SpriteBatch& batch_;
    bool markingOpaque_ = true;
    float pixelScaleX_ = 1, pixelScaleY_ = 1;
};

}  // namespace engine
