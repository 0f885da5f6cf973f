// The application delegate: the game derives from it. The engine owns it
// (Engine::startApplication) and hands it background and foreground.
#pragma once

namespace engine {

class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool launchFinished() = 0;
    virtual void enteredBackground() = 0;
    virtual void willEnterForeground() = 0;

    // Runs the application: calls launchFinished.
    int run();
};

}  // namespace engine
