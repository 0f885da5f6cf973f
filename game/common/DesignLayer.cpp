/*
 * Measures the window once for a screen's layout and then follows the latest touch in GL
 * coordinates. setUpScreen has to run before grid() is used, since the factors start at 0.
 */
#include "common/DesignLayer.h"

#include "common/TouchPoint.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace hiddenten {

void DesignLayer::setUpScreen() {
    setKeypadEnabled(true);
    setTouchEnabled(true);
    winSize = engine::director().winSize();
    engine::log("Width=%f", double(winSize.width));
    engine::log("Height=%f", double(winSize.height));
    // 1/1024 written out, and the height divided: the factors as the game has always computed them.
    scaleX = winSize.width * 0.0009765625f;
    scaleY = winSize.height / 768;
}

void DesignLayer::touchesMoved(const std::vector<engine::Touch>& touches) {
    // An empty set leaves the previous point in place, as firstTouchInGL reads front() without a
    // check.
    if (touches.empty()) return;
    touchPoint = firstTouchInGL(touches);
}

void DesignLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    touchPoint = firstTouchInGL(touches);
    engine::log("x==>%f,y==>%f", double(touchPoint.x), double(touchPoint.y));
}

}  // namespace hiddenten
