// Turns the node tree into quads: z-order then insertion order, children
// below z 0 before their parent; position, scale, skew, colour and opacity.
// Opacity multiplies down the tree. A hidden node, a node at scale 0 or a
// fully transparent one is skipped with everything below it. Sprites, labels,
// menu items and particle systems have pictures; other nodes only hold
// children.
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

    void addTree(Node& root);
    // A sheet over the whole window; black at the given opacity for a fade.
    void addSheet(Size window, float alpha);

private:
    void visit(Node& node, const Affine& parentWorld, float parentOpacity);
    void addPicture(Node& node, const Affine& world, float opacity);
    void addParticles(const ParticleSystem& system, const Affine& world, float opacity);
    void addRect(const AtlasPlace& place, const Affine& world, Size size, Color3B color, float opacity);

    TextureAtlas& atlas_;
    SpriteBatch& batch_;
};

}  // namespace engine
