// The one walk of a tree as a frame draws it, shared by the frame builder
// (its quads) and the picture preparer (the pictures a coming scene will
// place, in the order it places them): z-order then insertion order, children
// below z 0 before their parent. A node the frame leaves out (drawnOpacity 0:
// hidden, scaled flat or wholly transparent) is skipped with everything below
// it, and so is a spent particle system with nothing below it (a level piles
// them up by design: they go before any arithmetic).
#pragma once

#include "engine/Node.h"
#include "engine/ParticleSystem.h"

namespace engine {

// enter(node, parentState, state) makes the node's own state from its
// parent's (the frame builder's world transform) and may leave the node out
// by returning false; draw(node, opacity, state) puts the node's own picture
// down, between its children below z 0 and the others.
template <class NodeT, class State, class Enter, class Draw>
void walkDrawnTree(NodeT& node, float parentOpacity, const State& parent, Enter& enter,
                   Draw& draw) {
    const float opacity = node.drawnOpacity(parentOpacity);
    if (opacity <= 0) return;
    if (node.picture() == Picture::Particles && node.children().empty() &&
        static_cast<const ParticleSystem&>(node).particles().empty())
        return;
    State here;
    if (!enter(node, parent, here)) return;
    const auto& children = node.children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) {
        NodeT& child = *children[i];
        walkDrawnTree(child, opacity, here, enter, draw);
    }
    draw(node, opacity, here);
    for (; i < children.size(); ++i) {
        NodeT& child = *children[i];
        walkDrawnTree(child, opacity, here, enter, draw);
    }
}

}  // namespace engine
