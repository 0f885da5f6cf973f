// How much a level-like screen costs to draw: 30 sprites, 3 labels and 400
// live particles in a 1024 x 768 window on the offscreen GL ES 2 context.
// Prints draw calls per frame, the engine's CPU time per frame (director
// update + batching, GL not included), the GPU side (submit + fill, which on
// llvmpipe is the CPU rasterising), and the ratio of the engine's frame to a
// raw GL ES loop that sends the same quads in one call. The engine loop, the
// raw loop and the engine drawing as before the fill savings run in turn, a
// block of frames each, round after round, so that a change of load on a
// shared machine moves all three alike; the ratios are per round, printed as
// median, quartiles and extremes. Also prints the pixels filled per frame,
// blended and opaque, before and after the savings.
//   render_bench [--frames N] [--pairs ROUNDS]
#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "EglOffscreen.h"
#include "FreeTypeText.h"
#include "GlesRenderer.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;

// The double-based duration keeps fractions of a microsecond, which a cast to whole microseconds
// would cut off.
double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Takes its own copy because it sorts, so the callers' samples keep their order. With an even
// count it picks the upper of the two middle values: {1, 2, 3, 4} gives v[2] = 3. An empty list
// gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Fills a w x h picture with one colour and registers it under the given name. The colour is
// packed as 0xRRGGBBAA, and each cast to a byte drops the higher bits: 0x33221180 becomes the
// bytes 33, 22, 11, 80, so its alpha is about one half.
engine::Texture* solid(const std::string& name, int w, int h, std::uint32_t rgba) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = std::uint8_t(rgba >> 24);
        px[i + 1] = std::uint8_t(rgba >> 16);
        px[i + 2] = std::uint8_t(rgba >> 8);
        px[i + 3] = std::uint8_t(rgba);
    }
    return engine::textures().addPixels(name, w, h, std::move(px));
}

// Makes a new texture for each sprite, so the names passed in build() are all different and the
// renderer has many pictures to batch, as a real screen would.
engine::Sprite* sprite(engine::Layer& layer, const std::string& name, int w, int h, std::uint32_t rgba,
                       engine::Vec2 at) {
    auto* s = layer.addChild(engine::Sprite::createWithTexture(solid(name, w, h, rgba)));
    s->setPosition(at);
    return s;
}

// The level screen's shape: picture, frame, buttons, thumbnails, hidden objects, labels, effects.
struct LevelLike {
    engine::Label* clock = nullptr;
};

// Adds 2 + 4 + 10 + 10 + 4 = 30 sprites, 3 labels and 2 effects. main() prints the sprite and
// label counts as fixed text, so a change here needs the same change there. The folder passed as
// assets must already exist and be the engine's asset root, because the effect files are written
// into it and then loaded by bare name.
LevelLike build(engine::Layer& layer, const std::string& assets) {
    LevelLike out;
    sprite(layer, "picture", 1000, 560, 0x557799ff, {512, 430});
    sprite(layer, "frame", 1024, 768, 0x33221180, {512, 384});
    const char* buttons[] = {"hint", "home", "pause", "sound"};
    for (int i = 0; i < 4; ++i) sprite(layer, buttons[i], 60, 50, 0xddcc22ff, {float(60 + i * 300), 730});
    // Each step of 0x0800 adds 8 to the blue byte alone: from 0x44 for the first to 0x8c for the
    // tenth, with no carry into green and alpha left at 0xff.
    for (int i = 0; i < 10; ++i)
        sprite(layer, "thumb" + std::to_string(i), 60, 50, 0x22aa44ffu + std::uint32_t(i) * 0x0800, {float(80 + i * 90), 60});
    for (int i = 0; i < 10; ++i)
        sprite(layer, "object" + std::to_string(i), 40, 40, 0xaa3322ffu + std::uint32_t(i) * 0x0010, {float(100 + i * 80), float(250 + (i % 3) * 120)});
    for (int i = 0; i < 4; ++i) sprite(layer, "deco" + std::to_string(i), 80, 30, 0x8888ccff, {float(200 + i * 200), 140});
    auto label = [&](const char* text, engine::Vec2 at) {
        auto* l = layer.addChild(engine::Label::create(text, "Arial", 35));
        l->setPosition(at);
        return l;
    };
    label("0", {610, 120});
    label("*", {696, 117});
    // Only this label is handed back, because its text changes during the measurement and the
    // other two stay as they are.
    out.clock = label("00:00", {417, 118});
    // Two effects of 200 particles each, kept full: one additive glow, one ordinary burst.
    const char* effects[][2] = {{"glow.plist", "<key>blendAdditive</key><true/>"}, {"burst.plist", ""}};
    for (int i = 0; i < 2; ++i) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before create() below reads it. By its numbers an effect asks for 1000 x 1.5
        // = 1500 live particles, far over the cap of 200, which is what keeps it full.
        std::ofstream(assets + "/" + effects[i][0])
            << "<plist><dict><key>maxParticles</key><integer>200</integer><key>particleLifespan</"
               "key><real>1.5</real>"
               "<key>emissionRate</key><real>1000</real><key>speed</key><real>60</"
               "real><key>angleVariance</key>"
               "<real>180</real><key>startParticleSize</key><real>24</"
               "real><key>finishParticleSize</key><real>4</real>"
            << effects[i][1] << "</dict></plist>";
        layer.addChild(engine::ParticleSystem::create(effects[i][0]), 2)->setPosition({float(300 + i * 400), 420});
    }
    return out;
}

// The same quads, sent the plainest way: one buffer upload and one draw call.
class RawLoop {
public:
    // Needs the GL context to be current already, since it compiles the shaders and creates the
    // buffers and the texture at once.
    RawLoop() {
        // Positions come in window pixels and are mapped to clip space here: x = 512 gives 512 * 2
        // / 1024 - 1 = 0, the middle. The size is written into the shader, so it has to match the
        // viewport in frame().
        const char* vs =
            "attribute vec2 p; attribute vec2 t; attribute vec4 c; varying vec2 vt; varying vec4 "
            "vc;"
            "void main(){ vt=t; vc=c; gl_Position=vec4(p*vec2(2.0/1024.0,2.0/768.0)-1.0,0.0,1.0); "
            "}";
        const char* fs =
            "precision mediump float; uniform sampler2D s; varying vec2 vt; varying vec4 vc;"
            "void main(){ gl_FragColor=texture2D(s,vt)*vc; }";
        program_ = glCreateProgram();
        for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint sh = glCreateShader(kind);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            glAttachShader(program_, sh);
        }
        // Attribute locations take effect at link time, so these calls must come before
        // glLinkProgram. The numbers 0, 1 and 2 are the ones frame() uses for its vertex pointers.
        glBindAttribLocation(program_, 0, "p");
        glBindAttribLocation(program_, 1, "t");
        glBindAttribLocation(program_, 2, "c");
        glLinkProgram(program_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // White texels leave the vertex colour unchanged when multiplied, yet each pixel still
        // pays for a texture lookup.
        std::vector<std::uint8_t> white(256 * 256 * 4, 255);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        // The default minifying filter wants mipmaps, and this texture has only level 0. Without
        // this line it would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Keeps a copy of the vertices for frame() to upload, and builds the indices once. Vertices
    // come in fours, one group a quad, and each quad becomes two triangles: quad 1 gives 4, 5, 6
    // and 4, 6, 7. Indices are 16 bits wide, so the limit is 65536 / 4 = 16384 quads.
    void setQuads(const std::vector<engine::Vertex>& v) {
        vertices_ = v;
        std::vector<GLushort> idx;
        for (std::size_t q = 0; q < v.size() / 4; ++q)
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(GLushort(q * 4 + std::size_t(k)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        indices_ = GLsizei(idx.size());
    }
    // Sets all the state it draws with on every call, because the engine's renderer uses the same
    // context in between and may leave other buffers, programs or blending bound.
    void frame() {
        glViewport(0, 0, 1024, 768);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // This blend function expects colours already multiplied by their alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertices never change, but they are uploaded again each frame so that the raw loop
        // also pays for sending its quads.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(engine::Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        // With a buffer bound, the last argument is a byte offset into it: position at 0, texture
        // coordinates at 8, colour bytes at 16, scaled to 0..1 by GL_TRUE. These offsets must
        // follow any change to the layout of engine::Vertex.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex), reinterpret_cast<void*>(16));
        glDrawElements(GL_TRIANGLES, indices_, GL_UNSIGNED_SHORT, nullptr);
    }

private:
    GLuint program_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0;
    GLsizei indices_ = 0;
    std::vector<engine::Vertex> vertices_;
};

// The spread of per-pair ratios: median, quartiles, extremes.
struct Spread {
    double median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
};

// Picks the nearest sorted sample with no interpolation. For 60 values the quartiles and median
// are v[15], v[30] and v[44]: 0.25 * 59 + 0.5 = 15.25 is cut to 15. The middle index agrees with
// the one median() takes. An empty list gives all zeros.
Spread spreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double f) { return v[std::size_t(f * double(v.size() - 1) + 0.5)]; };
    s = {at(0.5), at(0.25), at(0.75), v.front(), v.back()};
    return s;
}

void printRatio(const char* what, const Spread& s) {
    std::printf("  %-40s %5.2f  (quartiles %.2f-%.2f, min-max %.2f-%.2f)\n", what, s.median, s.q1, s.q3, s.min,
                s.max);
}

// Times of one frame in microseconds. The first four follow one another without a gap, so frame is
// their sum. engineFrame() fills them by position, so the order of the fields matters.
struct EngineSample {
    double update = 0, batching = 0, submit = 0, fill = 0, frame = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int pairs = 60;
    for (int i = 1; i < argc; ++i) {
        // Text that is not a number reads as 0 and is raised to 1. A flag without a value after it
        // is ignored, as are unknown arguments.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--pairs") && i + 1 < argc) pairs = std::max(1, std::atoi(argv[++i]));
    }
    // Each round runs `block` frames of every loop in turn.
    pairs = std::min(pairs, frames);
    // The defaults give 600 / 60 = 10 frames a block. The division drops a remainder, so 605
    // frames also run as 60 rounds of 10. Because pairs was capped at frames, the result is at
    // least 1.
    const int block = std::max(1, frames / pairs);

    std::string why;
    auto gl = engine::EglOffscreen::create(why);
    // The context has to be bound before the renderer and RawLoop below are made.
    if (!gl || !gl->bind(1024, 768)) {
        std::fprintf(stderr, "render_bench: no offscreen GL ES 2 (%s)\n", why.c_str());
        return 1;
    }
    // The process id keeps two runs at the same time from sharing, and at the end deleting, one
    // folder.
    const std::string assets = std::filesystem::temp_directory_path() / ("hiddenten-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(assets);
    engine::FreeTypeText text;  // outlives the engine's labels
    engine::Engine engine;
    // The asset root and the text service must both be set before build(), which loads effects and
    // creates labels.
    engine::textures().setAssetRoot(assets);
    engine::currentEngine().setTextService(&text);

    engine::Director& director = engine::director();
    engine::currentEngine().setFrameSize({1024, 768});
    auto scene = engine::Scene::create();
    auto* layer = scene->addChild(std::make_unique<engine::Layer>());
    const LevelLike level = build(*layer, assets);
    // The scene's ownership moves to the director, but layer and level.clock still point into it
    // and are used until the end, so this scene has to stay the running one.
    director.runWithScene(std::move(scene));

    engine::GlesRenderer renderer(engine);
    renderer.setViewport(1024, 768);
    // Warm up: fill the effects, pack and upload every picture.
    for (int i = 0; i < 120; ++i) {
        // 120 steps of 1/60 s make 2 s, longer than the particles' 1.5 s life, so the effects are
        // past their start when timing begins.
        director.frame(1.0 / 60);
        renderer.drawFrame(director.shownScene(), director.blackout());
    }
    // Waits for the warm-up's drawing, so that none of it is still queued later.
    glFinish();

    // The fill of one frame, drawn as before (everything blended) and as now.
    renderer.setSavingFill(false);
    // The director does not advance between this draw and the next, so both sets of figures
    // describe the same moment of the scene. Each is copied before another draw replaces it.
    renderer.drawFrame(director.shownScene(), director.blackout());
    const engine::RenderStats oldPath = renderer.lastFrame();
    renderer.setSavingFill(true);
    renderer.drawFrame(director.shownScene(), director.blackout());
    const engine::RenderStats newPath = renderer.lastFrame();

    RawLoop raw;
    // The raw loop gets the quads of the frame just drawn, with fill saving on, and repeats them
    // unchanged while the engine's scene moves on.
    raw.setQuads(renderer.submittedVertices());
    // Untimed frames, so that the cost of first use does not fall into round one.
    for (int i = 0; i < 30; ++i) {
        raw.frame();
        glFinish();
    }

    int second = 0, tick = 0;
    // Runs and times one engine frame, with the saving on for A and off for C. Both share the
    // scene, tick and second, so the animation simply continues from one block to the next. The
    // switch is set before t0 and is not timed.
    auto engineFrame = [&](bool saving) {
        EngineSample s;
        renderer.setSavingFill(saving);
        const auto t0 = Clock::now();
        // True at ticks 59, 119, 179 and so on, counted over the frames of A and C together. The
        // new text is set after t0, so its cost counts as update.
        if (++tick % 60 == 59) {  // the level clock ticks once a second
            ++second;
            char clock[8];
            // Second 125 prints as 02:05. Minutes wrap at 60, so the text stays at five characters
            // and fits the buffer.
            std::snprintf(clock, sizeof clock, "%02d:%02d", second / 60 % 60, second % 60);
            level.clock->setString(clock);
        }
        director.frame(1.0 / 60);
        const auto t1 = Clock::now();
        renderer.buildFrame(director.shownScene(), director.blackout());
        const auto t2 = Clock::now();
        renderer.submitFrame();
        const auto t3 = Clock::now();
        // Blocks until the drawing is done. It gives the fill time, and it also leaves no work
        // behind for the next loop to pay for.
        glFinish();
        const auto t4 = Clock::now();
        s = {micros(t1 - t0), micros(t2 - t1), micros(t3 - t2), micros(t4 - t3), micros(t4 - t0)};
        return s;
    };

    // Rounds of A (engine), B (raw loop), C (engine drawing as before), each `block`
    // frames: a change of machine load hits all three of a round alike.
    std::vector<double> update, batching, submit, fill, engineAll, rawSubmit, rawAll, oldAll;
    std::vector<double> engineOverRaw, oldOverRaw, engineOverOld;
    std::size_t drawCalls = 0, quads = 0, mostDrawCalls = 0, engineFrames = 0;
    for (int round = 0; round < pairs; ++round) {
        // These hold the current round only, for its ratios; the outer lists collect every round
        // for the overall medians.
        std::vector<double> a, b, c;
        for (int i = 0; i < block; ++i) {
            const EngineSample s = engineFrame(true);
            update.push_back(s.update);
            batching.push_back(s.batching);
            submit.push_back(s.submit);
            fill.push_back(s.fill);
            a.push_back(s.frame);
            // Read right after each A frame, since the next engine frame replaces these figures.
            // The C frames are left out of the counts.
            drawCalls += renderer.lastFrame().drawCalls;
            mostDrawCalls = std::max(mostDrawCalls, renderer.lastFrame().drawCalls);
            quads += renderer.lastFrame().quads;
            ++engineFrames;
        }
        for (int i = 0; i < block; ++i) {
            const auto t0 = Clock::now();
            raw.frame();
            const auto t1 = Clock::now();
            glFinish();
            rawSubmit.push_back(micros(t1 - t0));
            // Measured from t0, so it covers submit and fill together, like the engine's frame
            // time.
            b.push_back(micros(Clock::now() - t0));
        }
        for (int i = 0; i < block; ++i) c.push_back(engineFrame(false).frame);
        // Medians of neighbouring blocks are compared, so a load that slows both cancels out: 300
        // / 200 us and 600 / 400 us both give 1.5.
        engineOverRaw.push_back(median(a) / median(b));
        oldOverRaw.push_back(median(c) / median(b));
        engineOverOld.push_back(median(a) / median(c));
        engineAll.insert(engineAll.end(), a.begin(), a.end());
        rawAll.insert(rawAll.end(), b.begin(), b.end());
        oldAll.insert(oldAll.end(), c.begin(), c.end());
    }
    renderer.setSavingFill(true);
    std::size_t live = 0;
    // Counts the particles as they stand after the last round; the cast skips sprites and labels.
    for (const auto& child : layer->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) live += p->particles().size();

    // A sum of two medians, which can differ a little from the median of the summed times.
    const double cpu = median(update) + median(batching);
    const double cpuWithSubmit = cpu + median(submit);
    std::printf("render_bench: %s, 1024x768, %d rounds of %d frames of each loop (medians per frame)\n",
                gl->rendererName().c_str(), pairs, block);
    std::printf("  scene: 30 sprites, 3 labels, %zu live particles; %.0f quads\n", live,
                double(quads) / double(engineFrames));
    std::printf("  draw calls per frame:                 %6.2f (most %zu)\n", double(drawCalls) / double(engineFrames),
                mostDrawCalls);
    auto fillLine = [](const char* what, const engine::RenderStats& s) {
        std::printf(
            "  fill %-9s %8.0f px blended + %7.0f px opaque = %8.0f px; %zu quads hidden; %s; %zu "
            "calls\n",
            what, s.blendedPixels, s.opaquePixels, s.blendedPixels + s.opaquePixels, s.hiddenQuads,
            s.cleared ? "cleared" : "no clear", s.drawCalls);
    };
    fillLine("before:", oldPath);
    fillLine("now:", newPath);
    std::printf("  engine update (director):             %8.1f us\n", median(update));
    std::printf("  engine batching (tree to quads):      %8.1f us\n", median(batching));
    std::printf("  engine CPU (update + batching):       %8.1f us\n", cpu);
    std::printf("  engine GL submit (no fill):           %8.1f us\n", median(submit));
    std::printf("  fill (glFinish; llvmpipe rasterising): %7.1f us\n", median(fill));
    std::printf("  engine frame, all in:                 %8.1f us\n", median(engineAll));
    std::printf("  engine frame drawn as before:         %8.1f us\n", median(oldAll));
    std::printf("  raw loop submit, one call (no fill):  %8.1f us\n", median(rawSubmit));
    std::printf("  raw loop frame, all in:               %8.1f us\n", median(rawAll));
    std::printf("  per-round ratios (%d rounds):\n", pairs);
    printRatio("engine frame / raw frame:", spreadOf(engineOverRaw));
    printRatio("engine frame drawn as before / raw:", spreadOf(oldOverRaw));
    printRatio("engine frame / drawn as before:", spreadOf(engineOverOld));
    // This ratio and the next divide medians over the whole run, so unlike the per-round ones they
    // do not cancel a change of load.
    std::printf("  ratio engine CPU / raw frame:         %8.2f\n", cpu / median(rawAll));
    std::printf("  ratio engine CPU+submit / raw submit: %8.2f\n", cpuWithSubmit / median(rawSubmit));

    // The renderer is declared after the engine and so is destroyed before it; the director lets
    // go of it first.
    director.setRenderer(nullptr);
    std::filesystem::remove_all(assets);
    return 0;
}
