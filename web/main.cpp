// The browser build's entry. In a page with a #canvas it plays the game there
// (engine/platform/web); under node (no document) it is the script mode: the
// script on standard input, the trace on standard output, as
// `hiddenten --headless --script - [--timestamps]` (run it in the site
// folder, where hiddenten.data is):
//   node --no-experimental-fetch hiddenten.js [--timestamps] < script
// Either way the trace goes to the console, one line each.
//
// In the page the game starts on the canvas's surface through the shape rule,
// as on every host (the script mode's `surface W H` line): a 2560x1080 canvas
// gives a 1920x1080 frame between bars.
//
// The test build of the page (web/test-hook.js) hands over script lines from
// its address (?script=LINES, separated by ';') as Module.testScript: they
// play first, in script time; the line "screenshot canvas" draws that moment
// on the canvas and keeps it there, as the native script mode's screenshot
// writes it to a file, so the two can be compared. A script whose first line
// is `size W H` (or `surface W H`) starts the game on that frame, as the
// script mode does, and the canvas is then the surface it is drawn on. The
// shipped page sets no such lines.
//
// When the game ends (Back in the main menu) the page offers to play again:
// hiddenten_web_play_again starts a new game with a new engine, as a new start
// of the program would. Without WebGL the game is not started at all.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
EM_JS(char*, pageScriptText, (), {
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

// The test page's script lines, one a string (none in the shipped page).
std::vector<std::string> pageScript() {
    const std::unique_ptr<char, decltype(&std::free)> text(pageScriptText(), &std::free);
    std::vector<std::string> lines;
    std::istringstream in(text ? text.get() : "");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first word of a script line, its comment and blanks aside.
std::string firstWord(const std::string& line) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    words >> word;
    return word;
}

// What the page plays into the engine at the start, on a surface of this
// size: the surface (through the shape rule), unless the test's script opens
// with a frame of its own; then the test's lines.
std::vector<std::string> firstLines(int width, int height, std::vector<std::string> script) {
    const std::string surface = "surface " + std::to_string(width) + " " + std::to_string(height);
    auto first = script.begin();
    while (first != script.end() && firstWord(*first).empty()) ++first;
    const bool ownFrame =
        first != script.end() && (firstWord(*first) == "size" || firstWord(*first) == "surface");
    std::vector<std::string> lines;
    if (ownFrame) {
        lines.assign(script.begin(), std::next(first));
        script.erase(script.begin(), std::next(first));
    } else {
        lines.push_back(surface);
    }
    lines.push_back("wait 0");  // the game starts
    // The script's frame is drawn on the canvas as it is, with bars where the shapes differ.
    if (ownFrame) lines.push_back(surface);
    lines.insert(lines.end(), script.begin(), script.end());
    return lines;
}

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
                    this->engine,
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
    // The script mode's lines start the game through the same engine; the
    // page's own events follow.
    std::vector<std::string> script = withTestScript ? pageScript() : std::vector<std::string>{};
    game.platform.run([&game, script = std::move(script)](int width, int height) {
        for (const std::string& line : firstLines(width, height, script)) game.runner.runLine(line);
    });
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
