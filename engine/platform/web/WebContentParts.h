// The game's content parts in the page: web/page/page.js fetches the content
// in packs, the main menu's first and the rest after the first frame. When the
// game needs a part that has not arrived (engine/ContentParts.h), the page
// shows its progress and this holds the game's clock (no frames: its time,
// fades and scheduled operations stand still) until the page says it is there.
#pragma once

namespace engine {

class WebContentParts {
public:
    WebContentParts();   // listens to the game's needs
    ~WebContentParts();  // and stops
    WebContentParts(const WebContentParts&) = delete;
    WebContentParts& operator=(const WebContentParts&) = delete;

    // A part the game needs is still on its way: no frame may run.
    static bool waiting();
};

}  // namespace engine
