// A bare stage for pixel tests: the test's engine, whose director shows one scene with one
// layer in a window of a given size, solid-colour pictures made in memory,
// and the frame read back through the offscreen renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace testing_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::string toString(const Rgb& c);
// Channels within `slack` of each other.
bool near(const Rgb& a, const Rgb& b, int slack = 2);

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    // The pixel at window point (x, y), y pointing up as in the layer.
    Rgb at(int x, int y) const;
    // The brightest channel anywhere in the frame.
    int brightest() const;
};

// Reads a PNG written by a screenshot.
Frame readPng(const std::string& path);

// Draws the current engine's frame offscreen and reads it; fails the test without GL.
Frame captureFrame();
// How many pixels differ between two frames (all of them when their sizes do).
std::size_t differingPixels(const Frame& a, const Frame& b);

class PixelStage {
public:
    PixelStage(int width = 200, int height = 150);
    ~PixelStage();

    engine::Layer& layer() { return *layer_; }
    // A w x h picture of one colour (0xRRGGBBAA), registered in the texture cache.
    static engine::Texture* solid(const std::string& name, int w, int h, std::uint32_t rgba);
    // Draws the director's current frame offscreen; fails the test without GL.
    Frame capture() const;

private:
    engine::Layer* layer_ = nullptr;
};

}  // namespace testing_support
