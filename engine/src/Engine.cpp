#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleDefinition.h"
#include "engine/PicturePreparer.h"
#include "engine/Texture.h"

namespace engine {

EventSink logLinesTo(std::function<void(std::string_view)> out) {
    return [out = std::move(out)](const EngineEvent& e) {
        if (e.kind == EngineEvent::Kind::Log) out(e.text);
    };
}

Engine::Engine(std::shared_ptr<TextureCache> textures)
    : previous_(newest_),
      audioBackend_(&silent_),
      textures_(textures ? std::move(textures) : std::make_shared<TextureCache>()),
      director_(std::make_unique<Director>(*this)),
      preparer_(std::make_unique<PicturePreparer>()) {
    newest_ = this;
    textures_->serve(*this);
}

Engine::~Engine() {
    // What platforms keep for this engine (a renderer) goes first, while all it serves is there.
    attachments_.clear();
    // The scenes go first, while the director's scheduler, the textures and
    // the services they reach are all still there; then the application.
    director_->dropScenes();
    application_.reset();
    director_.reset();
    textures_->stopServing(*this);
    textures_.reset();
    // The picture preparer goes last, after this body: it joins its thread, which
    // sees only file paths, never a texture or a scene.
    // Engines nest: the one made last goes first.
    assert(newest_ == this);
    newest_ = previous_;
}

void Engine::checkGameThread([[maybe_unused]] const char* entry) {
#ifndef NDEBUG
    // No thread yet: this one takes the game.
    std::thread::id owner{};
    if (!gameThread_.compare_exchange_strong(owner, std::this_thread::get_id()) &&
        owner != std::this_thread::get_id()) {
        // A platform's programming error: nothing in the game is guarded against a second thread.
        std::fprintf(
            stderr,
            "hiddenten: Engine::%s called off the game's thread (a platform hands the game "
            "to a new thread with setGameThread first)\n",
            entry);
        std::abort();
    }
#endif
}

EngineAttachment* Engine::attachment(const void* key) const {
    for (const auto& [k, kept] : attachments_)
        if (k == key) return kept.get();
    return nullptr;
}

EngineAttachment& Engine::attach(const void* key, std::unique_ptr<EngineAttachment> attachment) {
    for (auto& [k, kept] : attachments_)
        if (k == key) {
            kept = std::move(attachment);
            return *kept;
        }
    attachments_.emplace_back(key, std::move(attachment));
    return *attachments_.back().second;
}

void Engine::setFaultPlan(std::unique_ptr<FaultPlan> plan) { faults_ = std::move(plan); }

bool Engine::startApplication(std::unique_ptr<Application> application) {
    checkGameThread("startApplication");
    application_ = std::move(application);
    return application_ && application_->run() == 0;
}

void Engine::setAudioBackend(AudioEngine* backend) { audioBackend_ = backend ? backend : &silent_; }

void Engine::emit(const EngineEvent& event) {
    if (sink_) {
        sink_(event);
    } else if (event.kind == EngineEvent::Kind::Log) {
        std::fprintf(stderr, "%s\n", event.text.c_str());
    }
}

bool Engine::gameRunning() const { return application_ && !director_->hasEnded(); }

void Engine::frame(double dt) {
    if (!std::isfinite(dt) || dt < 0) {
        log(*this, "error: a frame of %g s: taken as no time", dt);
        dt = 0;
    }
    // Time the host waited because the game said nothing was due is play, not a stall.
    double longest = kLongestFrame + promisedIdle_;
    promisedIdle_ = 0;
    if (backFromAway_) {
        // However long the host took to come back, the game goes on from where it stopped.
        backFromAway_ = false;
        const double interval = director_->animationInterval();
        longest = std::min(longest, interval > 0 ? interval : kOrdinaryFrame);
    }
    director_->frame(dt < longest ? dt : longest);
}

double Engine::nextFrameDue() {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double due = kNever;
    if (gameRunning()) due = frameChanged_ ? 0 : director_->nextChangeDue();
    promisedIdle_ = due;
    return due;
}

std::vector<Touch> Engine::touchesInFrame(const std::vector<InputTouch>& touches) const {
    const Presentation place = presentation();
    std::vector<Touch> out;
    out.reserve(touches.size());
    for (const InputTouch& t : touches)
        if (!t.onBar) out.push_back({int(t.id), place.toFrame(t.location)});
    return out;
}

void Engine::touches(const InputEvent& e) {
    if (!gameRunning() || e.touches.empty()) {
        observe(e);  // nothing reaches the game; the observer says so
        return;
    }
    TouchTracker::Result tracked = touchTracker_.track(e, presentation());
    if (!tracked.error.empty()) log(*this, "%s", tracked.error.c_str());
    for (const InputEvent& out : tracked.events) {
        observe(out);
        // A handler may end the director on the way.
        if (gameRunning()) deliverTouches(out);
        touchTracker_.settle();
    }
}

void Engine::deliverTouches(const InputEvent& e) {
    // Touches come in the surface's view coordinates and go to the game in the frame's.
    const std::vector<Touch> touches = touchesInFrame(e.touches);
    if (touches.empty()) return;
    Director& d = *director_;
    switch (e.kind) {
        case InputEvent::Kind::TouchesBegan:
            d.touchesBegan(touches);
            break;
        case InputEvent::Kind::TouchesMoved:
            d.touchesMoved(touches);
            break;
        case InputEvent::Kind::TouchesEnded:
            d.touchesEnded(touches);
            break;
        case InputEvent::Kind::TouchesCancelled:
            d.touchesCancelled(touches);
            break;
        default:
            break;
    }
}

void Engine::input(const InputEvent& e) {
    checkGameThread("input");
    using Kind = InputEvent::Kind;
    // Input ends a promised wait: what it starts must not be skipped by the
    // whole wait in one frame (a host catches the wait up before the input).
    if (e.kind != Kind::Frame && e.kind != Kind::SurfaceSize) promisedIdle_ = 0;
    switch (e.kind) {
        case Kind::TouchesBegan:
        case Kind::TouchesMoved:
        case Kind::TouchesEnded:
        case Kind::TouchesCancelled:
            touches(e);
            return;
        case Kind::Background:
            if (gameRunning() && !background_) {
                // The releases of what is held would come to a game that no longer listens.
                if (std::optional<InputEvent> cancel = touchTracker_.cancelAll()) {
                    observe(*cancel);
                    deliverTouches(*cancel);
                    touchTracker_.settle();
                }
            }
            break;
        default:
            break;
    }
    observe(e);
    if (e.kind == Kind::SurfaceSize) {
        // Only the first usable surface starts the game, on the frame it
        // gives; a later one (a new GL context, a rotation, a resized window)
        // only moves where that frame is drawn, and an unusable later one
        // changes nothing.
        if (application_) {
            if (!isUsableSurface(e.width, e.height)) return;
            surfaceWidth_ = e.width;
            surfaceHeight_ = e.height;
            markFrameChanged();
            return;
        }
        if (!isUsableSurface(e.width, e.height)) {
            // The host reports the surface again when it has a real size.
            log(*this, "error: a surface of %dx%d cannot show the game: waiting for another",
                e.width, e.height);
            return;
        }
        surfaceWidth_ = e.width;
        surfaceHeight_ = e.height;
        markFrameChanged();
        if (start_) {
            const Size frame = e.asFrame ? Size{float(e.width), float(e.height)}
                                         : frameForSurface(e.width, e.height);
            start_(int(frame.width), int(frame.height));
        }
        return;
    }
    if (!gameRunning()) return;
    Director& d = *director_;
    switch (e.kind) {
        case Kind::Frame:
            frame(e.dt);
            break;
        case Kind::Back:
            d.backKey();
            break;
        case Kind::Background:
            if (background_) return;
            background_ = true;
            application_->enteredBackground();
            break;
        case Kind::Foreground:
            // Hosts resume at every start too: only a foreground after a background counts.
            if (!background_) return;
            background_ = false;
            backFromAway_ = true;
            application_->willEnterForeground();
            break;
        default:
            break;
    }
}

bool Engine::AudioFront::call(AudioCall what, const std::string& file, bool loop) {
    if (engine_.director().hasEnded()) return false;
    EngineEvent e;
    e.kind = EngineEvent::Kind::Audio;
    e.audio = what;
    e.text = file;
    e.loop = loop;
    engine_.emit(e);
    return true;
}

void Engine::AudioFront::playEffect(const std::string& file, bool loop) {
    if (call(AudioCall::Effect, file, loop)) engine_.audioBackend().playEffect(file, loop);
}
void Engine::AudioFront::playBackgroundMusic(const std::string& file, bool loop) {
    if (call(AudioCall::Music, file, loop)) engine_.audioBackend().playBackgroundMusic(file, loop);
}
void Engine::AudioFront::stopBackgroundMusic() {
    if (call(AudioCall::StopMusic)) engine_.audioBackend().stopBackgroundMusic();
}
void Engine::AudioFront::pauseBackgroundMusic() {
    if (call(AudioCall::PauseMusic)) engine_.audioBackend().pauseBackgroundMusic();
}
void Engine::AudioFront::resumeBackgroundMusic() {
    if (call(AudioCall::ResumeMusic)) engine_.audioBackend().resumeBackgroundMusic();
}
void Engine::AudioFront::stopAllEffects() {
    if (call(AudioCall::StopEffects)) engine_.audioBackend().stopAllEffects();
}
void Engine::AudioFront::resumeAllEffects() {
    if (call(AudioCall::ResumeEffects)) engine_.audioBackend().resumeAllEffects();
}
void Engine::AudioFront::endAll() {
    // The director calls this as it ends, just before it counts as ended.
    if (call(AudioCall::End)) engine_.audioBackend().endAll();
}

}  // namespace engine
