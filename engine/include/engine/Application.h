// The application delegate: the game derives from it; its constructor makes
// it the shared application. The GL view holds the frame size of the surface.
#pragma once

#include "engine/Geometry.h"

namespace engine {

class GLView {
public:
    static GLView& shared();
    void setFrameSize(float width, float height) { frame_ = {width, height}; }
    Size frameSize() const { return frame_; }

private:
    Size frame_{1024, 768};
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* shared();

    virtual bool launchFinished() = 0;
    virtual void enteredBackground() = 0;
    virtual void willEnterForeground() = 0;

    // Runs the application: calls launchFinished.
    int run();
};

}  // namespace engine
