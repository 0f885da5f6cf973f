// The 1024 x 768 design grid every scene lays itself out on, and the press
// animation of buttons.
#pragma once

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace hiddenten {

// (winWidth * 1/1024 * x, winHeight / 768 * y), in single precision and in that order.
inline engine::Vec2 designPoint(engine::Size winSize, float x, float y) {
    return {winSize.width * 0.0009765625f * x, winSize.height / 768 * y};
}

inline float avgScale(float scaleX, float scaleY) { return (scaleX + scaleY) * 0.5f; }

// A scene's window size and its design factors: scaleX = winWidth / 1024,
// scaleY = winHeight / 768.
struct SceneGrid {
    engine::Size winSize;
    float scaleX;
    float scaleY;
};

// Two scale-to steps of 0.2 s: up to 1.2 times avgScale, back to avgScale, on both axes.
void pressFeedback(engine::Node* node, float scaleX, float scaleY);

}  // namespace hiddenten
