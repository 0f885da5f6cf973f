#include "engine/Application.h"

namespace engine {
namespace {
Application* gShared = nullptr;
}

GLView& GLView::shared() {
    static GLView view;
    return view;
}

Application::Application() { gShared = this; }

Application::~Application() {
    if (gShared == this) gShared = nullptr;
}

Application* Application::shared() { return gShared; }

int Application::run() { return launchFinished() ? 0 : 1; }

}  // namespace engine
