// The application delegate: shows the main menu at launch, pauses and resumes
// the director and the music with the host.
#pragma once

#include "engine/Application.h"

namespace hiddenten {

class GameApplication : public engine::Application {
public:
    bool launchFinished() override;
    void enteredBackground() override;
    void willEnterForeground() override;
};

// The native initialisation: only the first call counts.
void nativeInit(int width, int height);

// Forgets the application and every scene, as a new process would (tests only).
void resetGameForTests();

}  // namespace hiddenten
