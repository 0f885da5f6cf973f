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
// counts. A fresh game in a process that played one already (the browser's
// "Play again", Android's next activity) is a new engine and this in it: the
// start sets the process-wide MUSIC back to 1, so every start begins with
// sound on, whatever the last game left.
void nativeInit(int width, int height);

}  // namespace hiddenten
