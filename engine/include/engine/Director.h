// The director: runs one scene at a time, replaces it at once or through a
// fade, steps timers, actions and particles, and routes input. A replace takes
// effect at the start of the next frame, so a handler may replace its own
// scene and return safely.
#pragma once

#include <memory>
#include <vector>

#include "engine/Actions.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

class Engine;
class ParticleSystem;
class Renderer;
class Scene;

class Director {
public:
    // Made by its engine (Engine.h), which it reports to.
    explicit Director(Engine& engine) : engine_(engine) {}
    ~Director() { dropScenes(); }
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Engine& engine() const { return engine_; }
    // The engine's frame size.
    Size winSize() const;
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }

    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene);
    void replaceSceneWithFade(float seconds, std::unique_ptr<Scene> scene);
    Scene* runningScene() const { return running_.get(); }
    bool inTransition() const { return fadeLength_ > 0; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void end();
    bool hasEnded() const { return ended_; }

    // View coordinates (origin top left) to GL coordinates (origin bottom left).
    Vec2 convertToGL(Vec2 view) const;

    // One frame: scene changes, then (unless paused) timers, actions, particles, then drawing.
    void frame(double dt);
    // Seconds of play until a frame could differ from the one before
    // without input: 0 while a scene change, a fade, an action or an effect
    // runs, else the next timer's time (infinity while paused or with none).
    double nextChangeDue() const;
    // Whether the last frame was drawn: a frame that could show nothing new is not.
    bool lastFrameDrawn() const { return drawn_; }
    // Something a frame shows changed (a node's setter, a label's text): the
    // engine's next frame is drawn (Engine::markFrameChanged).
    void markFrameChanged();
    // Draws the shown scene and the fade's sheet with this renderer (the
    // director's own each frame, an offscreen one for a screenshot), and tells
    // the engine's picture preparer: frames are drawn, so scenes handed over
    // from now on are prepared, and the shown scene's first frame is out.
    void draw(Renderer& renderer);
    double time() const { return time_; }
    std::size_t frames() const { return frames_; }

    // A touch that began on a menu item belongs to that menu until it ends:
    // the engine's touch tracker holds the claim (TouchTracker.h).
    void touchesBegan(const std::vector<Touch>& touches);
    void touchesMoved(const std::vector<Touch>& touches);
    void touchesEnded(const std::vector<Touch>& touches);
    // Touches the system took away (Android's cancel, a trip to the background):
    // a menu item lets go without firing, a layer gets its cancel.
    void touchesCancelled(const std::vector<Touch>& touches);
    void backKey();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    // A new renderer (a new context, a new surface) has nothing on screen yet.
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }
    // Opacity (0 to 1) of the black sheet of a running fade, and the scene under it.
    float blackout() const;
    Scene* shownScene() const;

    // A layer or menu entered or left the running scene: touch routing looks again.
    void touchReceiversChanged() { receiversDirty_ = true; }

    void addActiveParticles(ParticleSystem* p);
    void removeActiveParticles(ParticleSystem* p);
    std::size_t activeParticleSystems() const { return particles_.size(); }

private:
    void release(const std::vector<Touch>& touches, bool cancelled);
    friend class Engine;
    // Every scene goes (their nodes leave the scheduler and action manager on the way).
    void dropScenes();

    void applyPendingScene();
    void finishTransition();
    // The running scene's layers and menus, front-most first, kept between
    // touches: a level piles up labels and effects, and a tap must not walk them.
    struct Receivers {
        std::vector<Layer*> layers;
        std::vector<class Menu*> menus;
    };
    Receivers receivers();

    Engine& engine_;
    bool displayStats_ = true;
    double animationInterval_ = 1.0 / 60;
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    std::unique_ptr<Scene> pending_;
    float pendingFade_ = 0;
    bool hasPending_ = false;
    float fadeLength_ = 0;
    float fadeElapsed_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    double time_ = 0;
    std::size_t frames_ = 0;
    bool drawn_ = false;
    Scheduler scheduler_;
    ActionManager actions_;
    std::vector<ParticleSystem*> particles_;
    bool particleBudgetReported_ = false;  // the budget's log line comes once
    Renderer* renderer_ = nullptr;
    Receivers receivers_;
    const Scene* receiversOf_ = nullptr;  // the scene they were collected from
    bool receiversDirty_ = true;
};

}  // namespace engine
