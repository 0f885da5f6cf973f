/*
 * Draws a scene with OpenGL ES 2 in two steps: buildFrame fills the batch from the node tree, and
 * submitFrame uploads the queued vertices and issues the draw calls. Both work on the state in
 * Impl. Submission can also happen while the tree is still being walked, because the atlas calls
 * back before it recycles a page; a frame may thus go out in several parts. The begun flag makes
 * the first part set up the GL state and clear, and the later parts draw on top. The statistics
 * add up over the parts.
 */
#include "GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FrameBuilder.h"
#include "SpriteBatch.h"
#include "TextureAtlas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PicturePreparer.h"
#include "engine/Presentation.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// GLSL ES 1.00 only: the context may be newer, the phones are not.
const char* const kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

// Atlas coordinates need more than mediump's 10 bits on a 2048 page.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr std::size_t kQuadsPerCall = 16384;

// Returns 0 on failure, after logging the driver's message; the constructor then leaves the
// program at 0 and nothing is drawn.
GLuint compile(Engine& engine, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log(engine, "error: the sprite shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Members are built in the order they are declared: engine has to stay ahead of atlas, whose
// initialiser uses it. The builder holds references to the atlas and the batch beside it.
struct GlesRenderer::Impl {
    Engine& engine;
    TextureAtlas atlas{engine};
    SpriteBatch batch;
    FrameBuilder builder{atlas, batch};
    // Vertices of the latest submit, kept after drawing so that submittedVertices can hand them
    // out.
    std::vector<Vertex> staging;
    GLuint program = 0, vbo = 0, ibo = 0;
    GLint projLoc = -1, texLoc = -1;
    GLint posAttr = -1, uvAttr = -1, colorAttr = -1;
    int viewportW = 0, viewportH = 0;
    int viewportX = 0, viewportY = 0;
    // Whether this frame's GL state has been set and its clear decided; buildFrame resets it.
    bool begun = false;
    // Mirrors GL_BLEND as last set here, so setBlending can skip calls that change nothing.
    bool blending = true;
    bool savingFill = true;
    RenderStats stats;
    std::uint64_t shownScene = 0;  // serial of the scene last drawn (0: none yet)

    explicit Impl(Engine& e) : engine(e) {
        const GLuint vs = compile(engine, GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = compile(engine, GL_FRAGMENT_SHADER, kFragmentShader);
        if (vs && fs) {
            program = glCreateProgram();
            glAttachShader(program, vs);
            glAttachShader(program, fs);
            glLinkProgram(program);
            GLint linked = 0;
            glGetProgramiv(program, GL_LINK_STATUS, &linked);
            if (!linked) {
                log(engine, "error: the sprite shader does not link");
                glDeleteProgram(program);
                program = 0;
            }
        }
        // The shaders can go whether or not linking worked: GL keeps an attached shader until its
        // program is deleted.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        if (program) {
            projLoc = glGetUniformLocation(program, "u_proj");
            texLoc = glGetUniformLocation(program, "u_tex");
            posAttr = glGetAttribLocation(program, "a_pos");
            uvAttr = glGetAttribLocation(program, "a_uv");
            colorAttr = glGetAttribLocation(program, "a_color");
        }
        std::vector<GLushort> indices(kQuadsPerCall * 6);
        for (std::size_t q = 0; q < kQuadsPerCall; ++q) {
            // The last quad starts at vertex 16383 * 4 = 65532 and ends at 65535, the highest
            // value a GLushort holds; one more quad would wrap round to vertex 0.
            const auto v = GLushort(q * 4);
            // Two triangles sharing the diagonal from the first corner to the third, so corners
            // must come in order around the quad. Quad 1 gives 4, 5, 6 and 4, 6, 7.
            const GLushort quad[6] = {v, GLushort(v + 1), GLushort(v + 2),
                                      v, GLushort(v + 2), GLushort(v + 3)};
            std::copy(quad, quad + 6, indices.begin() + long(q * 6));
        }
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vbo);
        // Queued quads name their page by texture, so they have to be drawn before the page is
        // given other contents.
        atlas.setBeforeRecycle([this] { submit(); });
    }

    ~Impl() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        if (program) glDeleteProgram(program);
    }

    // Where the frame goes in the target, in GL pixels (origin bottom left):
    // the engine's presentation scaled to the target's pixels. Without a known
    // surface the frame fills the target.
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
        bool bars = false;
    };
    Place place() const {
        const Presentation p = engine.presentation();
        const int tw = viewportW > 0 ? viewportW : p.surfaceWidth;
        const int th = viewportH > 0 ? viewportH : p.surfaceHeight;
        const double sx = double(tw) / p.surfaceWidth, sy = double(th) / p.surfaceHeight;
        Place out;
        out.x = int(std::lround(p.left * sx));
        // Both edges are rounded and the width is their difference, so the frame ends on the pixel
        // its right edge rounds to. At half scale, left 25 and width 151 give edges 13 and 88,
        // hence 75; rounding the width alone would give 76 and end one pixel too far.
        out.width = std::max(1, int(std::lround((p.left + p.width) * sx)) - out.x);
        const int top = int(std::lround(p.top * sy));
        out.height = std::max(1, int(std::lround((p.top + p.height) * sy)) - top);
        // The presentation counts from the top and GL from the bottom: in a target 1000 high, a
        // frame with top 100 and height 700 starts at y 200.
        out.y = th - top - out.height;
        out.bars = p.hasBars();
        return out;
    }

    // Pixel size of the frame and pixels per unit of the engine's frame size: 1080 pixels across a
    // width of 360 give a scale of 3. A frame size below 1 counts as 1, so nothing is divided by
    // zero.
    PixelGrid grid() const {
        const Size win = engine.frameSize();
        const Place at = place();
        PixelGrid g;
        g.width = at.width;
        g.height = at.height;
        g.scaleX = float(g.width) / std::max(win.width, 1.0f);
        g.scaleY = float(g.height) / std::max(win.height, 1.0f);
        return g;
    }

    // needClear: false when the first batch has an opaque quad over the whole
    // frame and no bar lies beside it.
    void beginFrame(const PixelGrid& px, bool needClear) {
        const Size win = engine.frameSize();
        const Place at = place();
        // No quad can stand in for the clear beside the frame, where the viewport cuts everything
        // off.
        needClear = needClear || at.bars;
        // The viewport covers the frame without its bars. It does not limit glClear, which the
        // scissor test would.
        glViewport(viewportX + at.x, viewportY + at.y, px.width, px.height);
        glDisable(GL_SCISSOR_TEST);  // the clear takes the bars too
        if (needClear) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        stats.cleared = needClear;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The result is source + target * (1 - alpha), which is right for colours already
        // multiplied by alpha. A particle with alpha 0 leaves the target whole and adds its light.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        // Maps 0 to the window size onto -1 to 1: at a width of 480, x 240 gives 240 * 2 / 480 - 1
        // = 0, the centre.
        glUniform4f(projLoc, 2 / std::max(win.width, 1.0f), 2 / std::max(win.height, 1.0f), -1, -1);
        glUniform1i(texLoc, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(GLuint(posAttr));
        glEnableVertexAttribArray(GLuint(uvAttr));
        glEnableVertexAttribArray(GLuint(colorAttr));
        blending = true;
        begun = true;
    }

    void setBlending(bool on) {
        if (on == blending) return;
        if (on)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blending = on;
    }

    // Moves the start of the vertex data instead of the indices, because glDrawElements in ES 2
    // takes no base vertex and the shared index buffer begins at 0 for each call. The vertex
    // buffer must be bound, as the pointer is a byte offset into it.
    void pointAttributesAt(std::size_t firstVertex) {
        const auto* base = reinterpret_cast<const char*>(firstVertex * sizeof(Vertex));
        glVertexAttribPointer(GLuint(posAttr), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              base + offsetof(Vertex, x));
        glVertexAttribPointer(GLuint(uvAttr), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              base + offsetof(Vertex, u));
        // GL_TRUE scales the bytes to 0 to 1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(GLuint(colorAttr), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              base + offsetof(Vertex, r));
    }

    // Sends what is queued; may run in the middle of a frame when the atlas recycles a page.
    void submit() {
        // Without a program the queue is still emptied, or it would be drawn or grow with later
        // calls.
        if (!program) {
            batch.clear();
            return;
        }
        const PixelGrid px = grid();
        // Culling comes before the vertices are gathered, so dropped quads are neither uploaded
        // nor counted as filled. It sees just the quads queued now; parts of the frame already
        // sent stay drawn.
        if (savingFill) stats.hiddenQuads += batch.cullHidden(px);
        // The clear is decided once, on the first part of the frame. A covering quad that arrives
        // in a later part does not save it.
        if (!begun) beginFrame(px, !savingFill || !batch.coversDrawable(px));
        // All groups go into one buffer in drawing order, and first tracks where each group starts
        // in it.
        staging.clear();
        for (std::size_t g = 0; g < batch.groupCount(); ++g) {
            const auto& v = batch.groups()[g].vertices;
            staging.insert(staging.end(), v.begin(), v.end());
        }
        if (!staging.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging.size() * sizeof(Vertex)),
                         staging.data(), GL_STREAM_DRAW);
        }
        std::size_t first = 0;
        for (std::size_t g = 0; g < batch.groupCount(); ++g) {
            const QuadGroup& group = batch.groups()[g];
            const bool opaque = savingFill && group.opaque;
            setBlending(!opaque);
            double& filled = opaque ? stats.opaquePixels : stats.blendedPixels;
            for (std::size_t q = 0; q < group.quads(); ++q)
                filled += coveredPixels(&group.vertices[q * 4], px);
            glBindTexture(GL_TEXTURE_2D, group.texture);
            // A group of 20000 quads takes two calls, of 16384 and 3616 quads; the second starts
            // 65536 vertices further on, out of reach of a 16-bit index without moving the
            // attributes.
            for (std::size_t done = 0; done < group.quads(); done += kQuadsPerCall) {
                const std::size_t n = std::min(kQuadsPerCall, group.quads() - done);
                pointAttributesAt(first + done * 4);
                glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
                ++stats.drawCalls;
            }
            first += group.vertices.size();
        }
        setBlending(true);  // leave the context as other GL users expect it
        stats.quads += batch.quadCount();
        batch.clear();
    }
};

GlesRenderer::GlesRenderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
GlesRenderer::~GlesRenderer() = default;

bool GlesRenderer::ok() const { return impl_->program != 0; }

void GlesRenderer::setViewportOrigin(int x, int y) {
    impl_->viewportX = x;
    impl_->viewportY = y;
}

// A width or height of 0 or less falls back to that of the engine's surface, in place().
void GlesRenderer::setViewport(int pixelWidth, int pixelHeight) {
    impl_->viewportW = pixelWidth;
    impl_->viewportH = pixelHeight;
}

// The builder and submit have to switch together: one stops marking opaque quads and cutting out
// boxes, the other stops culling, unblended drawing and leaving out the clear.
void GlesRenderer::setSavingFill(bool on) {
    impl_->savingFill = on;
    impl_->builder.setMarkingOpaque(on);
}

void GlesRenderer::buildFrame(Scene* scene, float blackout) {
    impl_->stats = {};
    // Reset before the tree is walked, since the walk itself may submit the first part of the
    // frame.
    impl_->begun = false;
    impl_->batch.clear();
    const PixelGrid px = impl_->grid();
    // The scale has to be known before the tree is added, because the builder tests each picture
    // against it.
    impl_->builder.setPixelScale(px.scaleX, px.scaleY);
    // A scene that left takes its pictures' places along: the pages hold what
    // the shown scene needs (the scene fading in is shown from the fade's middle).
    // What every screen of a kind draws alike stays for the next such screen.
    if (scene && scene->serial() != impl_->shownScene) {
        // The batch is empty here, so no queued quad still refers to a dropped page, and the new
        // scene's pictures are placed afterwards. The first scene ever shown has nothing to drop.
        if (impl_->shownScene) impl_->atlas.dropImagePages(TextureAtlas::drawsHeld(*scene));
        impl_->shownScene = scene->serial();
    }
    if (scene) impl_->builder.addTree(*scene);
    // Added last to lie over the scene. Without a scene the sheet is still queued, unless blackout
    // is 0 or less.
    impl_->builder.addSheet(impl_->engine.frameSize(), blackout);
}

void GlesRenderer::submitFrame() {
    impl_->submit();
    // The atlas figures are read after drawing, when the frame's pictures have been placed.
    impl_->stats.uploads = impl_->atlas.uploads();
    impl_->stats.pages = impl_->atlas.pageCount();
    impl_->stats.imagePageBytes = impl_->atlas.imagePageBytes();
    impl_->stats.textPageBytes = impl_->atlas.textPageBytes();
}

void GlesRenderer::drawFrame(Scene* scene, float blackout) {
    buildFrame(scene, blackout);
    submitFrame();
}

const RenderStats& GlesRenderer::lastFrame() const { return impl_->stats; }
// Refers to the live buffer, which the next submit overwrites; after a recycle during the frame it
// holds the last part alone.
const std::vector<Vertex>& GlesRenderer::submittedVertices() const { return impl_->staging; }

}  // namespace engine
