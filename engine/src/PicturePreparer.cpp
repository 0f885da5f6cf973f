/*
 * Prepares the file pictures of a coming scene on one background thread, so that the renderer can
 * take them ready made. sceneComing turns the tree into jobs and a queue, work makes them from the
 * front while the budget has room, take hands each result over, and sceneDrawn drops what nobody
 * took. The jobs, the queue, the spent pages and the counts are shared under mutex_. Both the
 * thread and a caller in take sleep on changed_, so every change wakes all of them. Big buffers
 * are freed outside the lock to keep the other side from waiting on it.
 */
#include "engine/PicturePreparer.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/DrawnTree.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// The browser build has no threads: its renderer makes every picture as it places it.
#if defined(__EMSCRIPTEN__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// The size comes from the Texture, not from the decoded file. The job keeps this number, so
// exactly what was added to waitingBytes is later taken off. With a border of 1, a 100x50 picture
// would count 102 * 52 * 4 = 21216 bytes.
std::size_t paddedBytes(const Texture& tex) {
    return std::size_t(tex.width + 2 * kAtlasBorder) * std::size_t(tex.height + 2 * kAtlasBorder) *
           4;
}

// The file pictures a frame of this tree would place, in the order it places
// them: the frame builder's own walk (DrawnTree.h).
void collect(const Node& root, std::vector<const Texture*>& out) {
    struct Nothing {};
    auto enter = [](const Node&, const Nothing&, Nothing&) { return true; };
    // A texture drawn by several nodes is listed once for each; sceneComing sorts the repeats out.
    auto draw = [&out](const Node& node, float, const Nothing&) {
        if (const Texture* tex = filePictureOf(node); tex && !tex->heldOnAPage())
            out.push_back(tex);
    };
    walkDrawnTree(root, 1.0f, Nothing{}, enter, draw);
}

}  // namespace

// Gives null unless the node shows a valid texture that came from a file and has a size. The casts
// rely on picture() naming the node's real class.
Texture* filePictureOf(const Node& node) {
    Texture* tex = nullptr;
    switch (node.picture()) {
        case Picture::Sprite:
            tex = static_cast<const Sprite&>(node).texture();
            break;
        case Picture::MenuItem:
            tex = static_cast<const MenuItemImage&>(node).currentTexture();
            break;
        case Picture::Particles:
            if (!static_cast<const ParticleSystem&>(node).particles().empty())
                tex = static_cast<const ParticleSystem&>(node).texture();
            break;
        case Picture::None:
        case Picture::Label:  // texts are the text service's
            break;
    }
    const bool file =
        tex && tex->source == PixelSource::File && tex->valid && tex->width > 0 && tex->height > 0;
    return file ? tex : nullptr;
}

PicturePreparer::~PicturePreparer() {
    std::deque<PreparedFile> freed;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the thread cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
        for (const auto& [key, job] : jobs_) dropLocked(*job, freed);
        jobs_.clear();
        queue_.clear();
    }
    changed_.notify_all();
    // A picture being made is finished first; the join waits for it.
    if (thread_.joinable()) thread_.join();
}

void PicturePreparer::setBudget(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        budget_ = bytes;
    }
    // A larger budget may let in the job the thread is holding back.
    changed_.notify_all();
}

std::size_t PicturePreparer::budget() const {
    std::lock_guard lock(mutex_);
    return budget_;
}

PicturePreparer::Stats PicturePreparer::stats() const {
    std::lock_guard lock(mutex_);
    Stats now = stats_;
    now.queued = queue_.size();
    return now;
}

// Needs mutex_ held, and leaves taking the job out of jobs_ and queue_ to the caller. Callers
// declare freed before they lock, so the pages moved into it are released after the unlock.
void PicturePreparer::dropLocked(Job& job, std::deque<PreparedFile>& freed) {
    ++stats_.dropped;
    switch (job.state) {
        case Job::State::Queued:
            break;
        // Its bytes stay counted in waitingBytes until the thread takes them off itself.
        case Job::State::Running:
            // The thread sees the mark when it is done, and lets its work go.
            job.dropped = true;
            break;
        case Job::State::Ready:
            freed.push_back(std::move(job.made));
            stats_.waitingBytes -= job.bytes;
            break;
    }
}

// Called with mutex_ held, so a new thread, which locks first, sees nothing until sceneComing has
// finished the queue. A failed start is remembered and not tried again.
bool PicturePreparer::startThread() {
    if (thread_.joinable()) return true;
    if (threadFailed_) return false;
    try {
        thread_ = std::thread([this] { work(); });
        return true;
    } catch (const std::system_error&) {
        threadFailed_ = true;  // the renderer makes every picture itself, as without a preparer
        return false;
    }
}

// Makes the jobs match the new tree. With jobs A, B, C and a tree that draws C, D, A and B are
// dropped, C keeps whatever state it has reached and D is added.
void PicturePreparer::sceneComing(const Scene& scene) {
    if (!kThreads || !wanted_ || !allowed_) return;
    std::vector<const Texture*> pictures;
    collect(scene, pictures);
    std::deque<PreparedFile> freed;  // let go after the lock
    {
        std::lock_guard lock(mutex_);
        const std::unordered_set<const Texture*> wantedNow(pictures.begin(), pictures.end());
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if (wantedNow.count(it->first)) {
                ++it;
                continue;
            }
            dropLocked(*it->second, freed);
            it = jobs_.erase(it);
        }
        // Built anew so that jobs kept from before follow the new tree's drawing order.
        queue_.clear();
        for (const Texture* tex : pictures) {
            // A new entry holds a null pointer until the lines below fill it, all under the same
            // lock.
            auto [it, added] = jobs_.try_emplace(tex);
            if (added) {
                it->second = std::make_shared<Job>();
                it->second->key = tex;
                it->second->path = tex->path;
                it->second->bytes = paddedBytes(*tex);
                ++stats_.asked;
            }
            // Running and ready jobs are not queued again, and a picture drawn twice is queued
            // once: A, B, A gives A, B.
            if (it->second->state == Job::State::Queued &&
                std::find(queue_.begin(), queue_.end(), it->second) == queue_.end())
                queue_.push_back(it->second);
        }
        requestedScene_ = scene.serial();
        // With no thread the jobs would stay queued for good; without them take returns false and
        // the caller makes the picture.
        if (!queue_.empty() && !startThread()) {
            for (const auto& [key, job] : jobs_) dropLocked(*job, freed);
            jobs_.clear();
            queue_.clear();
        }
    }
    changed_.notify_all();
}

// False means the caller makes the picture itself. True means the work was done, which includes a
// file that failed: out then carries the reason instead of pixels.
bool PicturePreparer::take(const Texture& tex, PreparedFile& out) {
    std::unique_lock lock(mutex_);
    const auto it = jobs_.find(&tex);
    if (it == jobs_.end()) return false;
    // A pointer of our own keeps the job alive while the wait below has the lock released.
    const JobPtr job = it->second;
    if (job->state == Job::State::Queued) {
        // Not begun: made by the caller now, while the thread goes on with the next.
        queue_.erase(std::find(queue_.begin(), queue_.end(), job));
        jobs_.erase(it);
        ++stats_.takenOff;
        return false;
    }
    if (job->state == Job::State::Running) {
        ++stats_.waitedFor;
        const auto start = std::chrono::steady_clock::now();
        changed_.wait(lock, [&] { return job->state != Job::State::Running; });
        stats_.waitSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    out = std::move(job->made);
    stats_.waitingBytes -= job->bytes;
    ++stats_.taken;
    // Erased by key, because the map may have changed during the wait and the iterator may no
    // longer hold.
    jobs_.erase(&tex);
    lock.unlock();
    changed_.notify_all();  // room in the budget
    return true;
}

// Acts once, and only for the scene last asked for; 0 stands for no request.
void PicturePreparer::sceneDrawn(std::uint64_t sceneSerial) {
    if (requestedScene_ == 0 || sceneSerial != requestedScene_) return;
    requestedScene_ = 0;
    std::deque<PreparedFile> freed;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, job] : jobs_) dropLocked(*job, freed);
        jobs_.clear();
        queue_.clear();
    }
    changed_.notify_all();
}

void PicturePreparer::letGo(PageBuffer pixels) {
    if (pixels.empty()) return;
    {
        std::lock_guard lock(mutex_);
        // Handed to the thread so that freeing the pages costs the caller nothing.
        if (thread_.joinable() && !stopping_) spent_.push_back(std::move(pixels));
    }
    changed_.notify_all();
    // Not handed over (no thread): the pages go here, outside the lock.
}

void PicturePreparer::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // An empty waitingBytes lets one picture through whatever its size, or one larger than the
        // budget would never be made. With a budget of 100 and 60 waiting, a job of 50 is held
        // back (110) until the 60 is taken.
        changed_.wait(lock, [&] {
            return stopping_ || !spent_.empty() ||
                   (!queue_.empty() && (stats_.waitingBytes == 0 ||
                                        stats_.waitingBytes + queue_.front()->bytes <= budget_));
        });
        if (stopping_) return;
        // Spent pages go before the next picture is begun, so memory is given back before more is
        // asked for.
        if (!spent_.empty()) {
            std::deque<PageBuffer> spent;
            spent.swap(spent_);
            lock.unlock();
            spent.clear();
            lock.lock();
            continue;
        }
        const JobPtr job = queue_.front();
        queue_.pop_front();
        job->state = Job::State::Running;
        // Counted before the work starts, so the budget covers the picture in the making too.
        stats_.waitingBytes += job->bytes;
        stats_.peakWaitingBytes = std::max(stats_.peakWaitingBytes, stats_.waitingBytes);
        lock.unlock();
        PreparedFile made = prepareFile(job->path);
        lock.lock();
        // Set under the lock before the notify below, since take waits for the state to leave
        // Running.
        job->state = Job::State::Ready;
        if (job->dropped) {
            stats_.waitingBytes -= job->bytes;
            lock.unlock();
            made = {};  // its pages go outside the lock
            lock.lock();
        } else {
            job->made = std::move(made);
        }
        changed_.notify_all();
    }
}

}  // namespace engine
