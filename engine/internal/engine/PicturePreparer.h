// Makes a coming scene's pictures ready before it is first drawn. When a
// scene is handed to the director (at once or through a fade) and a renderer
// draws this engine's frames, the file pictures the scene will place (in
// drawing order) are read, decoded, premultiplied and padded for an atlas
// page on one thread of the preparer's own, so that by the time the scene is
// first drawn (a fade's middle) the renderer only uploads. The renderer takes
// a picture that is ready, waits for one being made, and decodes one itself
// when it was never asked for or not yet begun (TextureAtlas::place).
//
// The game stays single-threaded: the preparer's thread sees only a file path
// and the picture's expected size, never a Texture, the log or the counters.
// What it made (pixels, or why it failed) is handed over on the game's thread
// when the renderer places the picture, so the error line of a damaged file,
// its invalid mark and the counters come at the point and in the order they
// would without preparing. Memory: at most budget() bytes wait made at once
// (the thread waits for the renderer to take some), in pages that go back to
// the system (PageBuffer.h); what the scene's first drawn frame did not take,
// and everything asked for by a scene replaced before it was drawn, goes.
// Without a renderer (the headless script mode) nothing is ever decoded. The
// browser build has no threads: there the renderer decodes every picture as
// it places it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/PictureFile.h"
#include "engine/Texture.h"

namespace engine {

class Node;

// The file picture a frame places for this node, or null.
Texture* filePictureOf(const Node& node);

class Scene;

class PicturePreparer {
public:
    // A level's pictures, padded for the atlas, take up to about 6 MiB.
    static constexpr std::size_t kDefaultBudget = 8u << 20;

    PicturePreparer() = default;
    // Work queued is dropped, a picture being made is finished and dropped, the thread is joined.
    ~PicturePreparer();
    PicturePreparer(const PicturePreparer&) = delete;
    PicturePreparer& operator=(const PicturePreparer&) = delete;

    // A renderer draws this engine's frames (it says so as it draws): scenes
    // handed over from then on are prepared. Off by default.
    void setWanted(bool on) { wanted_ = on; }
    bool wanted() const { return wanted_; }
    // Off: nothing is ever prepared, whatever draws (tests and benches compare
    // against drawing without it). On by default.
    void setAllowed(bool on) { allowed_ = on; }
    // At most this many bytes wait made at once (one picture larger than that still goes alone).
    void setBudget(std::size_t bytes);
    std::size_t budget() const;

    // The director was handed this scene: its file pictures not on a page yet
    // are queued in drawing order; what earlier scenes asked for and this one
    // does not need goes.
    void sceneComing(const Scene& scene);
    // The renderer's side, on the game's thread: the picture made for tex, if
    // it was asked for (waiting while it is being made). False when it was never
    // asked for, or not yet begun (then taken off the queue): the caller makes it.
    bool take(const Texture& tex, PreparedFile& out);
    // A frame of this scene was drawn: what its first frame did not take goes.
    void sceneDrawn(std::uint64_t sceneSerial);
    // Pixels the renderer has uploaded: their pages go back to the system on
    // the preparer's thread, off the frame (unmapping a level's pictures takes
    // about as long as uploading them). Without the thread they go at once.
    void letGo(PageBuffer pixels);

    struct Stats {
        std::size_t asked = 0;      // pictures queued
        std::size_t taken = 0;      // handed over made
        std::size_t waitedFor = 0;  // of those, the renderer waited for the thread to finish
        std::size_t takenOff =
            0;  // not yet begun when the renderer needed them: made by the renderer
        std::size_t dropped = 0;  // made or queued for nothing (scene replaced, picture not drawn)
        std::size_t queued = 0;   // asked for and not yet begun, now
        std::size_t waitingBytes = 0;      // made (or being made) and not yet taken
        std::size_t peakWaitingBytes = 0;  // the most ever at once
        double waitSeconds = 0;            // the game's thread waited this long in all
    };
    Stats stats() const;

private:
    struct Job {
        const Texture* key = nullptr;  // compared, never read: the thread does not see textures
        std::string path;
        std::size_t bytes = 0;  // padded RGBA, from the header's size
        enum class State { Queued, Running, Ready } state = State::Queued;
        bool dropped = false;
        PreparedFile made;
    };
    using JobPtr = std::shared_ptr<Job>;
    void work();
    bool startThread();
    // Under the lock: every job goes; made pixels are moved to freed, to go after the lock.
    void dropLocked(Job& job, std::deque<PreparedFile>& freed);

    bool wanted_ = false;
    bool allowed_ = true;
    std::uint64_t requestedScene_ = 0;  // the game's thread only
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<JobPtr> queue_;
    std::deque<PageBuffer> spent_;  // let go by the renderer, for the thread to unmap
    std::unordered_map<const Texture*, JobPtr> jobs_;
    std::size_t budget_ = kDefaultBudget;
    bool stopping_ = false;
    bool threadFailed_ = false;
    Stats stats_;
    std::thread thread_;
};

}  // namespace engine
