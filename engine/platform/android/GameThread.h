// The game runs on one thread, the host's rendering thread, and nothing in it
// is guarded against a second one. The native entries check the thread they
// are called on against the one that started the game and refuse any other
// with one error line, so that a host calling from the wrong thread gets told
// instead of a corrupted game.
//
// A new GL surface (nativeSurfaceCreated) hands the game to the thread that
// made it: Android may give a new view a new rendering thread, and only the
// rendering thread ever makes surfaces. The entries hand the engine's own
// debug check (Engine::setGameThread) over at the same time.
#pragma once

#include <atomic>
#include <thread>

namespace engine::android {

class GameThread {
public:
    // The calling thread becomes the game's thread.
    void adopt() { id_.store(std::this_thread::get_id()); }
    // True on the game's thread, or while no thread has started the game;
    // otherwise one error line naming the entry.
    bool check(const char* entry) const;

private:
    std::atomic<std::thread::id> id_{};
};

GameThread& gameThread();

}  // namespace engine::android
