#include "WebContentParts.h"

#include <emscripten.h>

#include <string>

#include "engine/ContentParts.h"

extern "C" {
int hiddenten_parts_need(const char* part);  // library_web.js
}

namespace engine {
namespace {
bool gWaiting = false;
}  // namespace

WebContentParts::WebContentParts() {
    setContentPartListener([](std::string_view part) {
        if (hiddenten_parts_need(std::string(part).c_str()) != 0) gWaiting = true;
    });
}

WebContentParts::~WebContentParts() {
    setContentPartListener(nullptr);
    gWaiting = false;
}

bool WebContentParts::waiting() { return gWaiting; }

}  // namespace engine

// The page: every part the game waited for is there.
extern "C" EMSCRIPTEN_KEEPALIVE void hiddenten_web_parts_arrived() { engine::gWaiting = false; }
