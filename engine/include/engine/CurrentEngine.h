// The current engine: the engine made last and still alive (Engine.h). It is
// a convenience for the game's own code, its scene and sprite factories and
// its handlers, which would otherwise pass the engine into every factory and
// call; nothing in the engine, its renderer or its platforms reads it: they
// reach what they use through the engine they belong to or were given.
//
// This header is the one place the current engine is read. It defines the
// game's forms of the engine's factories and accessors, each the same as its
// twin that takes the engine: a node made here joins the current engine's
// director, a sprite's picture comes from its texture cache, a log line, a
// sound and a host command go to it. Code that does not include this header
// cannot make a node without naming its engine (the compiler says so).
//
// Calling any of these with no engine alive is a programming error: the
// program stops with a clear message rather than crash somewhere later.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/HostChannel.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

// Engine's one reader of the engine made last (its friend).
struct CurrentEngineSlot {
    static Engine* read() { return Engine::newest_; }
};

inline Engine* currentEngineOrNull() { return CurrentEngineSlot::read(); }

inline Engine& currentEngine() {
    Engine* engine = currentEngineOrNull();
    if (!engine) {
        std::fputs("hiddenten: no engine: a platform entry or a test must create one first\n",
                   stderr);
        std::abort();
    }
    return *engine;
}

// The current engine's parts and services.
inline Director& director() { return currentEngine().director(); }
inline TextureCache& textures() { return currentEngine().textures(); }
// Each call is an event, then goes to the back end.
inline AudioEngine& audio() { return currentEngine().audio(); }
inline void openURL(std::string_view command) { openURL(currentEngine(), command); }
// A debug line to the current engine; with none alive, to standard error.
__attribute__((format(printf, 1, 2))) inline void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(currentEngineOrNull(), format, args);
    va_end(args);
}

// The game's factories: what they make belongs to the current engine.
inline Node::Node() : Node(currentEngine()) {}

inline Scene::Scene() : Scene(currentEngine()) {}
inline std::unique_ptr<Scene> Scene::create() { return create(currentEngine()); }

inline std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    return create(currentEngine(), file);
}
inline std::unique_ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
    return createWithTexture(currentEngine(), texture);
}

inline std::unique_ptr<Label> Label::create(const std::string& text, const std::string& font,
                                            float size) {
    return create(currentEngine(), text, font, size);
}

inline std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normalImage,
                                                            const std::string& selectedImage,
                                                            std::function<void()> action) {
    return create(currentEngine(), normalImage, selectedImage, std::move(action));
}
inline std::unique_ptr<Menu> Menu::create(std::vector<std::unique_ptr<MenuItemImage>> items) {
    return create(currentEngine(), std::move(items));
}

inline std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return create(currentEngine(), file);
}

}  // namespace engine
