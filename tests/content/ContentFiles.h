// What the content pack tests share: the pack's folder, its pictures decoded
// once per run, a file's bytes, and every file name the code knows.
#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace content_test {

std::string pathOf(const std::string& file);

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool ok = false;
    unsigned char alpha(int x, int y) const { return rgba[std::size_t((y * width + x) * 4 + 3)]; }
    const unsigned char* at(int x, int y) const { return &rgba[std::size_t((y * width + x) * 4)]; }
};

// Decoded once per file for the whole run.
const Image& image(const std::string& file);

// A picture anywhere, decoded to RGBA (ok is false when it cannot be).
Image decode(const std::string& path);

std::vector<unsigned char> bytesOf(const std::string& file);

// Every picture, sound, track and particle file the code names.
std::vector<std::string> everyFileName();

}  // namespace content_test
