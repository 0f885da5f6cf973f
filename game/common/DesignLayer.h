// A layer laid out on the 1024 x 768 design grid: the screen set-up the main
// menu, the level select and the levels all make, the members it fills and
// the touch bookkeeping they share.
#pragma once

#include <vector>

#include "common/DesignGrid.h"
#include "engine/Layer.h"

namespace hiddenten {

class DesignLayer : public engine::Layer {
public:
    // The latest touch point is kept; the end of a touch writes it to the log.
    void touchesMoved(const std::vector<engine::Touch>& touches) override;
    void touchesEnded(const std::vector<engine::Touch>& touches) override;

    SceneGrid grid() const { return {winSize, scaleX, scaleY}; }

    // True while the screen itself has stopped the clock (a level's pause
    // popup): a return from the background leaves the director paused then.
    virtual bool holdsPause() const { return false; }

    engine::Vec2 touchPoint;  // the first touch of the latest event, in GL coordinates
    engine::Size winSize;
    float scaleX = 0;
    float scaleY = 0;

protected:
    // Back key and touches on, the window size read and logged ("Width=%f",
    // "Height=%f"), then the design factors worked out from it.
    void setUpScreen();
};

}  // namespace hiddenten
