/*
 * Keeps the game's scenes on stage: swaps them, fades between them, steps time and routes input.
 * Replacing a scene only parks the new one in pending_; the next frame() brings it in before
 * anything else runs, so code inside a scene can ask for its successor and still return normally.
 * During a fade outgoing_ holds the old scene while running_ already holds the new one. frame()
 * then steps scheduler, actions, particles and fade, in that order, and draws if something
 * changed. Touches are offered to menus first, and what no menu claims goes to the layers.
 */
#include "engine/Director.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/PicturePreparer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

namespace {

EngineEvent transition(bool fade, float seconds) {
    EngineEvent e;
    e.kind = EngineEvent::Kind::Transition;
    e.fade = fade;
    e.seconds = seconds;
    return e;
}

}  // namespace

Size Director::winSize() const { return engine_.frameSize(); }

// Flips y, since views count down from the top and the game counts up from the bottom: in a frame
// 320 high, y 20 becomes 300.
Vec2 Director::convertToGL(Vec2 view) const { return {view.x, winSize().height - view.y}; }

// The first scene is entered at once, without waiting for a frame. With a scene already running
// this behaves as replaceScene().
void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    engine_.emit(transition(false, 0));
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    engine_.picturePreparer().sceneComing(*running_);
    running_->onEnter();
}

// Takes effect at the next frame(). A second call before then destroys the parked scene, which has
// had neither onEnter() nor onExit().
void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    engine_.emit(transition(false, 0));
    pending_ = std::move(scene);
    pendingFade_ = 0;
    hasPending_ = true;
    engine_.picturePreparer().sceneComing(*pending_);
}

void Director::replaceSceneWithFade(float seconds, std::unique_ptr<Scene> scene) {
    if (!scene) return;
    engine_.emit(transition(true, seconds));
    pending_ = std::move(scene);
    pendingFade_ = seconds;
    hasPending_ = true;
    engine_.picturePreparer().sceneComing(*pending_);
}

// Ends a fade, whether it ran its length or is cut short. The old scene gets its onExit() here, at
// the end of the fade, so it hears of it after the new scene's onEnter().
void Director::finishTransition() {
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_.reset();
    }
    fadeLength_ = 0;
    fadeElapsed_ = 0;
}

void Director::applyPendingScene() {
    if (!hasPending_) return;
    hasPending_ = false;
    engine_.markFrameChanged();
    engine_.touchTracker().dropClaims();
    // A transition still running is cut short: its outgoing scene goes now.
    finishTransition();
    // Moved out before the new scene is entered: an onEnter() that calls replaceScene() fills
    // pending_ afresh, and that scene waits for the next frame.
    std::unique_ptr<Scene> incoming = std::move(pending_);
    if (pendingFade_ > 0 && running_) {
        outgoing_ = std::move(running_);
        fadeLength_ = pendingFade_;
        fadeElapsed_ = 0;
    } else if (running_) {
        running_->onExit();
        running_.reset();
    }
    running_ = std::move(incoming);
    running_->onEnter();
}

// How dark the picture is, from 0 to 1. A fade of 2 s gives 0.5 at 0.5 s, 1 at 1 s and 0.5 again
// at 1.5 s. Without a fade it returns early, which also avoids dividing by zero.
float Director::blackout() const {
    if (fadeLength_ <= 0) return 0;
    const float half = fadeLength_ * 0.5f;
    const float t = fadeElapsed_;
    return t < half ? t / half : std::max(0.0f, (fadeLength_ - t) / half);
}

// Must switch scenes at the same midpoint as blackout(), where the picture is fully black;
// otherwise the swap would be seen.
Scene* Director::shownScene() const {
    // The first half of a fade darkens the old scene, the second lightens the new one.
    if (outgoing_ && fadeElapsed_ < fadeLength_ * 0.5f) return outgoing_.get();
    return running_.get();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::end() {
    if (ended_) return;
    // The sound ends with the game, on every back end: a host that outlives
    // the director (Android keeps the process) would otherwise play on.
    engine_.audio().endAll();
    // Set only after endAll(): the audio front drops every call once the director counts as ended,
    // this one included.
    ended_ = true;
    EngineEvent e;
    e.kind = EngineEvent::Kind::Exit;
    engine_.emit(e);
}

// A pause stops the scheduler, actions, particles and fade, but a parked scene still comes in, the
// clock and frame count go on, and changes are still drawn.
void Director::frame(double dt) {
    if (ended_) return;
    applyPendingScene();
    if (dt < 0) dt = 0;
    time_ += dt;
    ++frames_;
    if (!paused_) {
        // What moves by itself changes the frame; nodes tell of their own changes.
        if (fadeLength_ > 0 || !particles_.empty()) engine_.markFrameChanged();
        scheduler_.update(dt);
        actions_.update(float(dt));
        // Systems that finish leave the list, so a spent effect costs nothing.
        std::size_t live = 0;
        // One allowance is shared by all systems in this frame: what is alive now is taken from
        // the budget, and the rest is handed to each update in turn. Slots emptied by
        // removeActiveParticles() are null and count nothing.
        for (const ParticleSystem* p : particles_)
            if (p) live += p->particles().size();
        ParticleRoom room;
        room.left = live < ParticleSystem::kLiveParticleBudget
                        ? ParticleSystem::kLiveParticleBudget - live
                        : 0;
        // Packs the list in place, keeping its order: with A finished, an empty slot and B still
        // alive, B moves to slot 0 and the list shrinks to one.
        std::size_t keep = 0;
        for (std::size_t i = 0; i < particles_.size(); ++i) {
            ParticleSystem* p = particles_[i];
            if (p && p->update(float(dt), room)) particles_[keep++] = p;
        }
        particles_.resize(keep);
        if (room.refused && !particleBudgetReported_) {
            particleBudgetReported_ = true;
            log(engine_,
                "error: more than %zu particles alive at once; new ones are not emitted until some "
                "die",
                ParticleSystem::kLiveParticleBudget);
        }
        if (fadeLength_ > 0) {
            fadeElapsed_ += float(dt);
            // The small tolerance absorbs float rounding in the summed steps, which could
            // otherwise leave the fade a hair short and cost one more frame.
            if (fadeElapsed_ >= fadeLength_ - 1e-6f) finishTransition();
        }
    }
    drawn_ = renderer_ && engine_.frameChanged();
    if (drawn_) draw(*renderer_);
    engine_.frameShown();
}

// Seconds until a frame is needed: 0 for the very next one, infinity when nothing is due. The
// parked scene is tested before the pause because frame() brings it in even while paused.
double Director::nextChangeDue() const {
    if (ended_) return std::numeric_limits<double>::infinity();
    if (hasPending_ || fadeLength_ > 0) return 0;
    if (paused_) return std::numeric_limits<double>::infinity();
    if (actions_.running() > 0 || !particles_.empty()) return 0;
    return scheduler_.nextDue();
}

void Director::markFrameChanged() { engine_.markFrameChanged(); }

// The frame is marked changed because a new renderer has drawn nothing yet, and frame() skips
// drawing when nothing changed.
void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    engine_.markFrameChanged();
}

void Director::draw(Renderer& renderer) {
    PicturePreparer& preparer = engine_.picturePreparer();
    preparer.setWanted(true);
    Scene* shown = shownScene();
    renderer.drawFrame(shown, blackout());
    // What was made for the shown scene and its first frame did not place goes.
    if (shown) preparer.sceneDrawn(shown->serial());
}

// A system listed twice would be updated twice in each frame, so a second add does nothing.
void Director::addActiveParticles(ParticleSystem* p) {
    if (std::find(particles_.begin(), particles_.end(), p) == particles_.end())
        particles_.push_back(p);
}

// Leaves a null in the slot instead of erasing it, so the indices frame() is walking stay valid if
// a system is removed meanwhile. The next unpaused frame() drops the slot.
void Director::removeActiveParticles(ParticleSystem* p) {
    std::replace(particles_.begin(), particles_.end(), p, static_cast<ParticleSystem*>(nullptr));
}

namespace {

// Touch receivers of a tree, front-most first: later children draw on top.
void collectReceivers(Node* node, std::vector<Layer*>& layers, std::vector<Menu*>& menus) {
    for (auto it = node->children().rbegin(); it != node->children().rend(); ++it) {
        Node* child = it->get();
        // Pictures are never receivers; a level piles up thousands of spent ones.
        if (child->picture() != Picture::None && child->children().empty()) continue;
        // Children are collected before their parent, in line with the front-most first order.
        collectReceivers(child, layers, menus);
        if (auto* menu = dynamic_cast<Menu*>(child)) menus.push_back(menu);
        if (auto* layer = dynamic_cast<Layer*>(child)) layers.push_back(layer);
    }
}

}  // namespace

// A copy: a handler may add a popup's menu while the touch is routed.
Director::Receivers Director::receivers() {
    // The tree is walked again only when marked dirty or when another scene runs; otherwise the
    // cached lists serve.
    if (receiversDirty_ || receiversOf_ != running_.get()) {
        receivers_.layers.clear();
        receivers_.menus.clear();
        if (running_) collectReceivers(running_.get(), receivers_.layers, receivers_.menus);
        receiversOf_ = running_.get();
        receiversDirty_ = false;
    }
    return receivers_;
}

void Director::touchesBegan(const std::vector<Touch>& touches) {
    if (!running_ || inTransition() || hasPending_ || touches.empty()) return;
    const auto [layers, menus] = receivers();
    std::vector<Touch> rest;
    for (const Touch& t : touches) {
        // Stops at the first menu that takes the touch, so a menu further back never sees it.
        const bool claimed = std::any_of(menus.begin(), menus.end(), [&](Menu* m) {
            return m->touchBegan(t, convertToGL(t.location));
        });
        if (!claimed) rest.push_back(t);
    }
    if (rest.empty()) return;
    for (Layer* l : layers)
        if (l->isTouchEnabled()) l->touchesBegan(rest);
}

// A move follows the claim made when the touch began, not what lies under the finger now.
void Director::touchesMoved(const std::vector<Touch>& touches) {
    if (!running_ || inTransition() || hasPending_ || touches.empty()) return;
    std::vector<Touch> rest;
    for (const Touch& t : touches) {
        if (Menu* menu = engine_.touchTracker().claimant(t.id))
            menu->touchMoved(t, convertToGL(t.location));
        else
            rest.push_back(t);
    }
    if (rest.empty()) return;
    for (Layer* l : receivers().layers)
        if (l->isTouchEnabled()) l->touchesMoved(rest);
}

void Director::touchesEnded(const std::vector<Touch>& touches) { release(touches, false); }

void Director::touchesCancelled(const std::vector<Touch>& touches) { release(touches, true); }

// An ended touch fires the menu item it claimed; a cancelled one lets it go.
// Touches no menu claimed go to the layers, as ended or cancelled.
void Director::release(const std::vector<Touch>& touches, bool cancelled) {
    if (!running_ || touches.empty()) return;
    TouchTracker& tracker = engine_.touchTracker();
    // While scenes change, a release fires nothing: the claims are dropped and neither menus nor
    // layers hear of it.
    if (inTransition() || hasPending_) {
        tracker.dropClaims();
        return;
    }
    const std::vector<Layer*> layers = receivers().layers;
    std::vector<Touch> rest;
    for (const Touch& t : touches) {
        Menu* menu = tracker.claimant(t.id);
        if (!menu) {
            rest.push_back(t);
            continue;
        }
        if (cancelled)
            menu->touchCancelled(t);
        else
            menu->touchEnded(t, convertToGL(t.location));
    }
    if (rest.empty()) return;
    for (Layer* l : layers) {
        if (!l->isTouchEnabled()) continue;
        if (cancelled)
            l->touchesCancelled(rest);
        else
            l->touchesEnded(rest);
    }
}

// Only the front-most layer with its keypad enabled gets the key. A parked scene blocks it, a
// running fade does not.
void Director::backKey() {
    if (!running_ || hasPending_) return;
    for (Layer* l : receivers().layers)
        if (l->isKeypadEnabled()) {
            l->backKeyPressed();
            return;
        }
}

// Teardown without onExit() calls. The receivers are marked dirty because the cached pointers die
// with the scenes, and a later scene could even have the same address as the old one.
void Director::dropScenes() {
    pending_.reset();
    hasPending_ = false;
    engine_.touchTracker().dropClaims();
    outgoing_.reset();
    running_.reset();
    receiversDirty_ = true;
    fadeLength_ = 0;
    fadeElapsed_ = 0;
}

}  // namespace engine
