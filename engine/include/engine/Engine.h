// The engine object: everything one running game needs, owned in one place.
// It owns the director (with its scheduler and action manager), the texture
// cache, the frame size, the game's application object and the services: the
// audio back end (silent unless a platform installs one), the host channel,
// the text service and the one event sink. A platform's entry creates it
// (desktop/main.cpp, the Android JNI entries, the benches, the soak, the
// fuzzers); a test creates a fresh one. Nothing is reset field by field: a new
// game is a new Engine. What the engine owns, and what a platform makes for
// it (its renderer, an offscreen context), is handed the engine it serves and
// never looks for another.
//
// Everything below the game reaches what it uses through the engine it
// belongs to: a node through its director (Node::director), a service through
// the engine it was given. The game's own code (its scene and sprite
// factories, its handlers) reads the current engine instead, the engine made
// last and still alive, through CurrentEngine.h alone; nothing in the engine
// reads it. Engines nest: destroying one makes the one before it current again
// (a test can start a fresh game inside a test that already has an engine).
//
// Threads: the game runs on one thread at a time, the game's thread, and
// nothing in the engine is guarded against a second. The picture preparer's
// own thread sees file paths only (PicturePreparer.h). The current engine is
// the game's thread's alone. Debug builds stop with a clear message
// when an entry point (input, startApplication) is called on another thread;
// a platform that hands the game to a new thread (Android's new rendering
// thread for a recreated activity) says so with setGameThread first.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Events.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Presentation.h"
#include "engine/TouchTracker.h"

namespace engine {

class Application;
class Director;
class HostChannel;
class PicturePreparer;
class TextService;
class TextureCache;
struct ParticleDefinition;

// Faults a test makes an engine show (engine/testing/Faults.h); the program has none.
class FaultPlan {
public:
    virtual ~FaultPlan() = default;
    // True: this layer's set-up (Layer::init) fails.
    virtual bool failLayerInit() = 0;
};

// What a platform keeps for one engine and no other (an offscreen GL context
// and its renderer): made by the platform on first use, found again by its
// key, and gone first when the engine goes, while all it serves is still there.
class EngineAttachment {
public:
    virtual ~EngineAttachment() = default;
};

class Engine {
public:
    // A texture cache handed in is shared with whoever else holds it (a
    // fuzzer's or soak's many fresh games decode each picture once); by
    // default the engine has its own. Either way it outlives every sprite.
    explicit Engine(std::shared_ptr<TextureCache> textures = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Director& director() const { return *director_; }
    TextureCache& textures() const { return *textures_; }
    // Makes a coming scene's pictures ready off the game's thread (PicturePreparer.h).
    PicturePreparer& picturePreparer() const { return *preparer_; }

    // The frame (window or surface) size, in points: what the director's winSize reports.
    Size frameSize() const { return frameSize_; }
    void setFrameSize(Size size) { frameSize_ = size; }
    // The frame on the host's surface as it is now: where drawing puts the
    // frame, and how touches come back from the surface to the frame.
    Presentation presentation() const {
        return Presentation::of(frameSize_, surfaceWidth_, surfaceHeight_);
    }
    // The grid the game lays itself out on, as the game registers it; the
    // script mode's design-tap converts through it. {0, 0} until registered.
    Size designSize() const { return designSize_; }
    void setDesignSize(Size size) { designSize_ = size; }

    // The game's application object: installed (and launched) by the game's start.
    Application* application() const { return application_.get(); }
    // Keeps the application for the engine's life and runs it; false when its launch failed.
    bool startApplication(std::unique_ptr<Application> application);
    // What starts the game on the first usable surface: the platform's entry sets it.
    void setGameStart(std::function<void(int width, int height)> start) {
        start_ = std::move(start);
    }

    // The input contract (Input.h): every back end hands its events here.
    void input(const InputEvent& event);
    // Sees every event handed to input(), before the policy (the desktop's
    // --record writes them as a script; the replay meets the same policy):
    // touches as the tracker numbered them (none when it dropped them all),
    // and the cancels it made on a background, just before that background.
    // Empty: none.
    void setInputObserver(std::function<void(const InputEvent&)> observer) {
        inputObserver_ = std::move(observer);
    }
    bool inBackground() const { return background_; }
    // Every touch held, and what the director's menus claimed of them (TouchTracker.h).
    TouchTracker& touchTracker() { return touchTracker_; }

    // Whether the coming frame can differ from the last one drawn: a node, a
    // label's text, a picture, an effect, a transition, the surface or the
    // renderer changed since. Back ends whose last picture stays on screen
    // skip drawing and presenting a frame that would be the same.
    void markFrameChanged() { frameChanged_ = true; }
    bool frameChanged() const { return frameChanged_; }
    // The director has drawn (or had nothing to draw with): what was changed is shown.
    void frameShown() { frameChanged_ = false; }
    // Seconds until the game needs its next frame: 0 while something moves or
    // has changed, the time to the next timer, or infinity until input comes.
    // A host that renders on demand waits that long; the frame it then sends
    // has that waiting played in full rather than cut as a stall. Input ends
    // the promise (a host sends the waited time in a frame before the input).
    double nextFrameDue();
    // Started and its director not ended: what the contract delivers to.
    bool gameRunning() const;

    // Services. Null restores the default (silent audio, no host, no text).
    // The engine does not own them: they must outlive it or be unset first.
    AudioEngine& audio() { return audioFront_; }
    void setAudioBackend(AudioEngine* backend);
    AudioEngine& audioBackend() { return *audioBackend_; }
    HostChannel* hostChannel() const { return host_; }
    void setHostChannel(HostChannel* channel) { host_ = channel; }
    TextService* textService() const { return text_; }
    void setTextService(TextService* service) { text_ = service; }

    // The one event sink. Without one, log lines (and host commands no
    // channel took) go to standard error.
    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    bool hasEventSink() const { return static_cast<bool>(sink_); }
    const EventSink& eventSink() const { return sink_; }
    void emit(const EngineEvent& event);

    // The game's thread (see "Threads" above): the constructing thread until a
    // platform names another. The default id means no thread yet: the first
    // entry's thread takes the game (a host that makes the engine on one
    // thread and plays on another).
    void setGameThread(std::thread::id id = std::this_thread::get_id()) { gameThread_.store(id); }

    // The attachment kept under key (the address of something of the
    // platform's own), or null; attach replaces one kept under the same key.
    EngineAttachment* attachment(const void* key) const;
    EngineAttachment& attach(const void* key, std::unique_ptr<EngineAttachment> attachment);

    // Tests only (engine/testing/Faults.h). Null: no faults.
    void setFaultPlan(std::unique_ptr<FaultPlan> plan);
    FaultPlan* faultPlan() const { return faults_.get(); }

    // Parsed particle files by path, failures included (so a broken file is reported once).
    std::map<std::string, std::shared_ptr<const ParticleDefinition>>& particleDefinitions() {
        return particleDefinitions_;
    }

private:
    // Emits each call as an event, then hands it to the back end.
    class AudioFront final : public AudioEngine {
    public:
        explicit AudioFront(Engine& engine) : engine_(engine) {}
        void playEffect(const std::string& file, bool loop) override;
        void playBackgroundMusic(const std::string& file, bool loop) override;
        void stopBackgroundMusic() override;
        void pauseBackgroundMusic() override;
        void resumeBackgroundMusic() override;
        void stopAllEffects() override;
        void resumeAllEffects() override;
        void endAll() override;

    private:
        // False once the director has ended: the sound ended with it.
        bool call(AudioCall what, const std::string& file = {}, bool loop = false);
        Engine& engine_;
    };

    void frame(double dt);
    void touches(const InputEvent& event);
    void deliverTouches(const InputEvent& event);
    void observe(const InputEvent& event) {
        if (inputObserver_) inputObserver_(event);
    }
    // Debug builds: stops the program when called off the game's thread.
    void checkGameThread(const char* entry);

    // The engine made last and still alive, and the one made before this one
    // (CurrentEngine.h reads the first, and nothing else does).
    static inline Engine* newest_ = nullptr;
    friend struct CurrentEngineSlot;
    Engine* previous_ = nullptr;
    std::atomic<std::thread::id> gameThread_{std::this_thread::get_id()};
    std::unique_ptr<FaultPlan> faults_;
    std::vector<std::pair<const void*, std::unique_ptr<EngineAttachment>>> attachments_;
    Size frameSize_{1024, 768};
    Size designSize_;
    SilentAudio silent_;
    AudioEngine* audioBackend_ = nullptr;
    AudioFront audioFront_{*this};
    HostChannel* host_ = nullptr;
    TextService* text_ = nullptr;
    EventSink sink_;
    std::function<void(int, int)> start_;
    std::function<void(const InputEvent&)> inputObserver_;
    bool background_ = false;
    bool backFromAway_ = false;  // the next frame is the first after a foreground
    TouchTracker touchTracker_;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;  // 0: no usable surface yet
    bool frameChanged_ = true;
    double promisedIdle_ = 0;  // what the last nextFrameDue let the host wait
    // The tracked touches in the frame's view coordinates, those begun on a bar left out.
    std::vector<Touch> touchesInFrame(const std::vector<InputTouch>& touches) const;
    std::map<std::string, std::shared_ptr<const ParticleDefinition>> particleDefinitions_;
    // Declared last so they go first: scenes leave while every service is still there.
    std::shared_ptr<TextureCache> textures_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Director> director_;
    // Its thread sees only file paths, never the textures or the scenes, so it
    // may go after them (~Engine); a scene handed over while the engine goes still finds it.
    std::unique_ptr<PicturePreparer> preparer_;
};

}  // namespace engine
