// Content that arrives after the start. The browser fetches the content in
// parts (the main menu's first, the rest in the background), so a scene's
// pictures may not be there yet when the player asks for it. The game names
// the part a coming scene needs when the player asks for it, before the
// scene's operation is scheduled; a platform that fetches parts holds the
// game's clock until that part is there, so the scene then starts exactly as
// it would have. Where all content is there from the start (the desktop,
// Android, the script mode) nobody listens and this does nothing.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The part a coming scene needs: "levelselect", or "level1" to "level15".
void needContentPart(std::string_view part);

// The platform's listener (one; an empty function stops listening).
void setContentPartListener(std::function<void(std::string_view part)> listener);

}  // namespace engine
