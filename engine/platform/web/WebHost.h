// Host commands in the browser: each one is handed to the page as a DOM
// CustomEvent "hiddenten-host" on the window, its detail the command's text.
// (The engine has already written it to the trace as a "host" line.) What it
// does is the page's choice: the shipped page opens its "more" link and
// ignores the advertising commands (web/index.html).
#pragma once

#include "engine/HostChannel.h"

namespace engine {

class WebHost final : public HostChannel {
public:
    void openURL(std::string_view command) override;
};

}  // namespace engine
