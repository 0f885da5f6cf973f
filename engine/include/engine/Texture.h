// Pictures, shared through the texture cache. A file that cannot be loaded
// gives an empty placeholder (0 x 0) and one error line. The cache (one per
// engine, Engine.h) owns every texture for the engine's life, so a sprite's
// texture pointer never dangles: there is no way to empty it.
//
// Pictures are held once. Loading a file reads only its PNG header (its size
// is all that layout, hit boxes and the headless script mode need); the
// pixels are decoded when a renderer first places the picture on an atlas
// page and are let go once uploaded. A page recycled, or a GL context lost,
// places the picture again, and the file is decoded again (but for a picture
// held across scenes, which stays while the next scene draws it too). A picture whose
// header is sound but whose pixel data is damaged is thus reported when it
// is first drawn, and is never drawn after. Texts work the same way through
// their text service; pixels made in memory (addPixels) are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Engine;

// Where a texture's pixels come from when they are needed again.
enum class PixelSource : std::uint8_t {
    Kept,  // made in memory: the pixels stay
    File,  // a picture file: decoded again from `path`
    Text,  // a text: rasterised again by the text service
};

struct Texture {
    std::string name;
    std::string path;  // PixelSource::File: the file the pixels are decoded from
    PixelSource source = PixelSource::Kept;
    int width = 0;
    int height = 0;
    // width * height * 4, straight alpha; empty when not needed (see above).
    std::vector<std::uint8_t> rgba;
    bool valid = false;
    // Every alpha is 255 (known when the pixels are made): drawn without blending
    // and hides what lies under it. Texts and particles never are.
    bool opaque = false;
    // Drawn alike by every screen of a kind (a level's frame and buttons): the
    // atlas keeps it where it placed it when a scene leaves, rather than
    // decoding it again for the next one.
    bool heldAcrossScenes = false;

    Size size() const { return {float(width), float(height)}; }
    // Held and placed by an atlas: a coming scene need not prepare its pixels
    // (if the atlas has gone since, the renderer decodes it itself).
    bool heldOnAPage() const { return heldAcrossScenes && placed_.uploaded; }

private:
    // Where a renderer's atlas placed the picture, filled on first draw: the
    // atlas's alone (TextureAtlas.h); new pixels (addPixels) forget it.
    friend class TextureAtlas;
    friend class TextureCache;
    struct Placed {
        std::uint32_t page = 0;
        Rect uv;
        bool uploaded = false;
    } placed_;
};

// What a cache's pictures hold, for the bench and tests: decoded bytes alive
// now (in the cache's textures and the pixels made for their upload), the most
// ever alive at once, decodes done.
struct PictureCounters {
    std::size_t decodedBytes = 0;
    std::size_t peakDecodedBytes = 0;
    std::size_t decodes = 0;
    std::size_t headerReads = 0;
    double decodeSeconds = 0;  // reading and decoding files for their pixels
};

class TextureCache {
public:
    // The folder that image, sound and particle files are read from. Once a
    // picture is loaded the folder stays: a change is refused with one error
    // line (the textures already handed out came from the old one).
    bool setAssetRoot(std::string dir);
    const std::string& assetRoot() const { return root_; }
    std::string pathOf(const std::string& file) const;

    // Loads once per run (the header only, see above); a failed load is
    // remembered as a placeholder too.
    Texture* addImage(const std::string& file);
    // Registers an image made in memory (labels, tests).
    Texture* addPixels(const std::string& key, int width, int height,
                       std::vector<std::uint8_t> rgba);

    PictureCounters pictureCounters() const { return counters_; }

    // The engines this cache serves, each from its making to its end (a cache
    // may be shared by a fuzzer's or a soak's many games): its error lines go
    // to the one made last, to standard error while it serves none.
    void serve(Engine& engine) { served_.push_back(&engine); }
    void stopServing(Engine& engine);

private:
    friend class PicturePath;  // the renderer's side of the pictures (engine/internal)
    void report(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::vector<Engine*> served_;
    PictureCounters counters_;
    std::string root_ = "assets";
    bool imagesLoaded_ = false;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
};

// True when every pixel of width * height straight-alpha RGBA has alpha 255.
bool everyAlphaFull(const std::vector<std::uint8_t>& rgba);

// Reads a PNG's size from its first bytes (signature and IHDR), with the checks
// made before any decoding: false with why in error when it is not a PNG, or
// too large. `fileSize` is the whole file's, `bytes` may be its start only.
bool readImageHeader(const std::uint8_t* bytes, std::size_t available, std::size_t fileSize,
                     int& width, int& height, std::string& error);

// Decodes a PNG into straight-alpha RGBA; on failure says why in error.
bool decodeImage(const std::uint8_t* bytes, std::size_t size, Texture& out, std::string& error);

}  // namespace engine
