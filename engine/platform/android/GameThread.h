// The game runs on one thread at a time, the host's rendering thread, and
// nothing in it is guarded against a second one. Every native entry holds
// the game for its whole call (enter()), so two entries never overlap, and
// the game changes hands only between entries:
//   - a new GL surface (nativeSurfaceCreated) hands the game to the thread
//     that made it: Android may give a new view a new rendering thread, and
//     only the rendering thread ever makes surfaces;
//   - once the thread that had the game has ended (a recreated activity's old
//     GL thread), the first entry of another thread takes the game over, so
//     a resume that the new thread runs before its surface exists still
//     resumes the game;
//   - any other thread is refused (the entry layer writes one error line
//     naming the entry, through the game's engine), so that a host calling
//     from the wrong thread gets told instead of a corrupted game.
// Whether a thread has ended is asked of the Java VM (Thread.isAlive), which
// answers as Thread.join does.
// The entries hand the engine's own debug check (Engine::setGameThread) over
// with the game.
#pragma once

#include <jni.h>

#include <mutex>
#include <thread>

namespace engine::android {

class GameThread {
public:
    // Looks up java.lang.Thread; in JNI_OnLoad.
    void bind(JNIEnv* env);

    // Holds the game for one entry; `allowed` says whether the entry may go on.
    class Entry {
    public:
        bool allowed() const { return allowed_; }

    private:
        friend class GameThread;
        explicit Entry(std::recursive_mutex& m) : lock_(m) {}
        std::unique_lock<std::recursive_mutex> lock_;
        bool allowed_ = false;
    };
    // True for the game's thread, while no thread has the game, or once the
    // thread that had it has ended (this one takes it over); false for any
    // other thread, which the caller tells of.
    Entry enter(JNIEnv* env);
    // The calling thread takes the game (hold an Entry while calling this).
    // True when it took it from another thread that still runs.
    bool adopt(JNIEnv* env);
    // Holds the game between entries without asking for it (a test's look inside).
    std::unique_lock<std::recursive_mutex> hold() {
        return std::unique_lock<std::recursive_mutex>(gate_);
    }

private:
    bool ownerEnded(JNIEnv* env) const;

    // Recursive: an entry's call into Java (the host channel) may come back in on the same thread.
    std::recursive_mutex gate_;
    // Guarded by gate_.
    bool hasOwner_ = false;
    std::thread::id owner_;
    jobject ownerJava_ = nullptr;  // a global reference to the owner's java.lang.Thread
    jclass threadClass_ = nullptr;
    jmethodID currentThread_ = nullptr, isAlive_ = nullptr;
};

GameThread& gameThread();

}  // namespace engine::android
