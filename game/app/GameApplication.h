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

// The native initialisation, in the current engine: registers the design
// grid and starts the game on a window of this size. Only the first call
// counts. A new game is a new engine; MUSIC is the game's process-wide flag
// and is not touched here (a process starts with 1; the tests' harness sets
// it back to 1 for each fresh game).
void nativeInit(int width, int height);

}  // namespace hiddenten
