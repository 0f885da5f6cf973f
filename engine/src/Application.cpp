/*
 * Turns the result of launchFinished into a status: 0 for success, 1 for failure.
 */
#include "engine/Application.h"

namespace engine {

int Application::run() { return launchFinished() ? 0 : 1; }

}  // namespace engine
