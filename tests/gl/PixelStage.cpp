/*
 * Puts a scene with one layer on the current engine's director, draws that engine's frame
 * offscreen and hands it back as RGBA bytes that tests probe by point, by brightness or against
 * another frame. A stage sets the frame size and runs its scene in the constructor; its destructor
 * puts an empty scene in its place and the size back to 1024 x 768. Stages share the one engine,
 * so they are used one after another. Captures and PNG files end in the same Frame type, so the
 * same probes work on both.
 */
#include "PixelStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "OffscreenGL.h"
#include "engine/ContentFile.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"

// Screenshots are read back with stb_image, apart from the engine's decoder
// (a check that does not share the code it checks), and at any size.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace testing_support {

std::string toString(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool near(const Rgb& a, const Rgb& b, int slack) {
    return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack && std::abs(a.b - b.b) <= slack;
}

Rgb Frame::at(int x, int y) const {
    // A point outside the frame gives -1 in each channel, a value no stored byte can equal.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    // Rows are stored top first while y points up: in a frame 150 high, y = 0 reads row 149 and y
    // = 149 reads row 0.
    const std::size_t i = (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

int Frame::brightest() const {
    int most = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        most = std::max({most, int(rgba[i]), int(rgba[i + 1]), int(rgba[i + 2])});
    return most;
}

Frame readPng(const std::string& path) {
    Frame f;
    std::vector<std::uint8_t> bytes;
    // A file that cannot be read, or is empty, gives a frame of 0 x 0 with no bytes.
    if (std::string why; !engine::readContentFile(path, engine::ContentKind::Picture, bytes, why) || bytes.empty())
        return f;
    int channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which the
    // RGBA layout of Frame relies on.
    stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &f.width, &f.height, &channels, 4);
    if (!px) return f;
    f.rgba.assign(px, px + std::size_t(f.width) * std::size_t(f.height) * 4);
    stbi_image_free(px);
    return f;
}

PixelStage::PixelStage(int width, int height) {
    engine::Director& d = engine::director();
    engine::currentEngine().setFrameSize({float(width), float(height)});
    auto scene = engine::Scene::create();
    auto layer = std::make_unique<engine::Layer>();
    layer_ = scene->addChild(std::move(layer));
    d.runWithScene(std::move(scene));
    d.frame(0);  // a scene that replaces an earlier stage's takes over at a frame
}

PixelStage::~PixelStage() {
    // The stage's scene goes with the stage.
    engine::director().replaceScene(engine::Scene::create());
    engine::director().frame(0);
    engine::currentEngine().setFrameSize({1024, 768});
}

engine::Texture* PixelStage::solid(const std::string& name, int w, int h, std::uint32_t rgba) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // The highest byte comes first: 0xff0000ff becomes 255, 0, 0, 255, opaque red.
        px[i] = std::uint8_t(rgba >> 24);
        px[i + 1] = std::uint8_t(rgba >> 16);
        px[i + 2] = std::uint8_t(rgba >> 8);
        px[i + 3] = std::uint8_t(rgba);
    }
    return engine::textures().addPixels(name, w, h, std::move(px));
}

Frame PixelStage::capture() const { return captureFrame(); }

Frame captureFrame() {
    Frame f;
    const bool ok = engine::offscreenCapture(engine::currentEngine(), f.rgba, f.width, f.height);
    EXPECT_TRUE(ok) << "no offscreen GL on this machine";
    return f;
}

std::size_t differingPixels(const Frame& a, const Frame& b) {
    // Frames with unequal byte counts give the largest size_t, so a test that allows a few
    // differing pixels still fails.
    if (a.rgba.size() != b.rgba.size()) return std::size_t(-1);
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        n += !std::equal(a.rgba.begin() + long(i), a.rgba.begin() + long(i) + 4, b.rgba.begin() + long(i));
    return n;
}

}  // namespace testing_support
