#include "GameThread.h"


#include "engine/Log.h"

namespace engine::android {

bool GameThread::check(const char* entry) const {
    const std::thread::id owner = id_.load();
    if (owner == std::thread::id{} || owner == std::this_thread::get_id()) return true;
    log("error: %s was called from a thread other than the game's rendering thread: refused", entry);
    return false;
}

GameThread& gameThread() {
    static GameThread thread;
    return thread;
}

}  // namespace engine::android
