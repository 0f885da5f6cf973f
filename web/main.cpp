// The browser build's entry. In a page with a #canvas it plays the game there
// (engine/platform/web); under node (no document) it is the script mode: the
// script on standard input, the trace on standard output, as
// `hiddenten --headless --script - [--timestamps]` (run it in the site
// folder, where hiddenten.data is):
//   node --no-experimental-fetch hiddenten.js [--timestamps] < script
// Either way the trace goes to the console, one line each.
//
// The test build of the page (web/test-hook.js) hands over script lines from
// its address (?script=LINES, separated by ';') as Module.testScript: they
// play first, in script time; the line "screenshot canvas" draws that moment
// on the canvas and keeps it there, as the native script mode's screenshot
// writes it to a file, so the two can be compared. The shipped page sets no
// such lines.
//
// When the game ends (Back in the main menu) the page offers to play again:
// hiddenten_web_play_again starts a new game with a new engine, as a new start
// of the program would. Without WebGL the game is not started at all.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "FreeTypeText.h"
#include "ScriptRunner.h"
#include "WebPlatform.h"
#include "app/GameApplication.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace {

// clang-format off
EM_JS(int, pageHasCanvas, (), {
    return typeof document !== 'undefined' && document.querySelector('#canvas') !== null;
});

// The test page's script lines ("" in the shipped page), in a malloc'd string.
EM_JS(char*, pageScript, (), {
    var script = typeof Module['testScript'] === 'string' ? Module['testScript'] : "";
    return allocateUTF8(script.split(';').join('\n'));
});

// No game without WebGL: the page says why instead of playing unseen.
EM_JS(void, pageHasNoWebGL, (), {
    console.info('web: no WebGL');
    if (Module['onNoWebGL']) Module['onNoWebGL']();
});
// clang-format on

// Emscripten's stdout is written to the console line by line.
void printLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void startGame(int width, int height) { hiddenten::nativeInit(width, height); }

// The game in the page. Emscripten's main returns while the animation frames
// go on, so this lives in a static; declared in the order of their lives: the
// text outlives the labels, the platform's services are unset before the engine goes.
struct PageGame {
    engine::FreeTypeText text;
    engine::Engine engine;
    engine::WebPlatform platform{engine, text};
    engine::ScriptRunner runner{engine, printLine, hooks(), false};

    engine::ScriptHooks hooks() {
        engine::ScriptHooks h;
        h.start = startGame;
        h.screenshot = [this](const std::string& where) {
            if (where != "canvas") {
                engine::log(
                    engine,
                    "error: the browser draws screenshots on the canvas only (screenshot canvas)");
                return false;
            }
            return platform.drawStill();
        };
        return h;
    }
};
std::unique_ptr<PageGame> gPage;

// A game on the page's canvas; the test page's script lines first when asked.
void startInPage(bool withTestScript) {
    gPage.reset();  // an ended game's engine goes before the new one is made
    gPage = std::make_unique<PageGame>();
    PageGame& game = *gPage;
    if (!game.platform.openCanvas()) {
        gPage.reset();
        pageHasNoWebGL();
        return;
    }
    // The script mode's lines start the game, on the canvas's size, through the
    // same engine; the test's lines follow, then the page's own events.
    game.runner.runLine("size " + std::to_string(game.platform.width()) + " " +
                        std::to_string(game.platform.height()));
    game.runner.runLine("wait 0");
    if (withTestScript) {
        const std::unique_ptr<char, decltype(&std::free)> script(pageScript(), &std::free);
        std::istringstream lines(script ? script.get() : "");
        for (std::string line; std::getline(lines, line);) game.runner.runLine(line);
    }
    game.platform.run();
}

int runScriptUnderNode(int argc, char** argv) {
    bool timestamps = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--timestamps") != 0) {
            std::fprintf(
                stderr,
                "hiddenten: unknown option %s (usage: hiddenten.js [--timestamps] < script)\n",
                argv[i]);
            return 2;
        }
        timestamps = true;
    }
    engine::FreeTypeText text;
    engine::Engine engine;
    engine.textures().setAssetRoot("/assets");
    engine.setTextService(&text);
    engine::ScriptHooks hooks;
    hooks.start = startGame;
    engine::ScriptRunner runner(engine, printLine, hooks, timestamps);
    const int code = runner.run(std::cin);
    engine.setTextService(nullptr);
    if (std::fflush(stdout) != 0) return 1;
    return code;
}

}  // namespace

// The page's "Play again" after the game has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void hiddenten_web_play_again() {
    if (gPage && !gPage->engine.director().hasEnded()) return;  // one game at a time
    startInPage(false);
}

int main(int argc, char** argv) {
    if (!pageHasCanvas()) return runScriptUnderNode(argc, argv);
    startInPage(true);
    return 0;
}
