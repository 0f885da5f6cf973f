// Plays arbitrary script text into a running game: every line a player's tool
// could send, garbage included, must leave the game standing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "ScriptRunner.h"
#include "app/GameApplication.h"
#include "common/Sound.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input is a fresh game: a new engine, the sound back on. The
    // pictures are decoded once for every input (the fuzzer's time is better
    // spent on the script lines).
    static const std::shared_ptr<engine::TextureCache> pictures = [] {
        auto cache = std::make_shared<engine::TextureCache>();
        if (const char* dir = std::getenv("HIDDENTEN_FUZZ_ASSETS")) cache->setAssetRoot(dir);
        return cache;
    }();
    engine::Engine engine(pictures);
    hiddenten::MUSIC = 1;
    {
        engine::ScriptRunner runner(engine, [](std::string_view) {},
                                    {[](int w, int h) { hiddenten::nativeInit(w, h); }, {}});
        std::string_view text(reinterpret_cast<const char*>(data), size);
        int lines = 0;
        while (!text.empty() && ++lines < 200) {
            const std::size_t end = text.find('\n');
            std::string line(text.substr(0, end));
            // Long waits only burn time; the clock itself is tested elsewhere.
            if (line.starts_with("wait") && line.size() > 9) line.resize(9);
            runner.runLine(line);
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }
    return 0;
}
