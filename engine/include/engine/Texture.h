// Pictures, shared through the texture cache. A file that cannot be loaded
// gives an empty placeholder (0 x 0) and one error line. The cache (one per
// engine, Engine.h) owns every texture for the engine's life, so a sprite's
// texture pointer never dangles: there is no way to empty it.
//
// Pictures are held once. Loading a file reads only its PNG header (its size
// is all that layout, hit boxes and the headless script mode need); the
// pixels are decoded when a renderer first places the picture on an atlas
// page and are let go once uploaded. A page recycled, or a GL context lost,
// places the picture again, and the file is decoded again. A picture whose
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

#include "engine/AtlasPixels.h"
#include "engine/Geometry.h"

namespace engine {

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
    // Renderer-owned data (atlas page and place), filled on first draw.
    std::uint32_t page = 0;
    Rect uv;
    bool uploaded = false;

    Size size() const { return {float(width), float(height)}; }
};

// Gives a texture its pixels when it has none and can have them again (a
// file's are decoded, a text's rasterised by the current text service); false
// when there are none. A file that no longer decodes is reported once and the
// texture is marked invalid.
bool fillPixels(Texture& tex);
// Lets a texture's pixels go when they can be made again; kept pixels stay.
void releasePixels(Texture& tex);

// A picture file made ready for an atlas page: read, decoded, premultiplied
// and padded. prepareFile touches no texture, log or counter, so it runs on
// any thread (the picture preparer's, PicturePreparer.h); acceptPrepared hands
// the result to its texture on the game's thread.
struct PreparedFile {
    AtlasPixels pixels;  // empty when the file failed
    bool readFailed = false;  // else a failure is the decoder's
    std::string why;
    double seconds = 0;  // reading and decoding
};
PreparedFile prepareFile(const std::string& path);
// As a decode in place tells it: the file's error line (or that it changed size
// while the game ran) and the invalid mark, or the counters and the texture's
// opaque mark; false when there is nothing to draw.
bool acceptPrepared(Texture& tex, PreparedFile& file, AtlasPixels& pixels);
// A file picture's pixels for its upload, on the game's thread: taken from the
// current engine's picture preparer when it made them ahead, else made here.
bool filePixels(Texture& tex, AtlasPixels& pixels);
// Pixels an atlas took from filePixels are on their page: they go (their
// pages are unmapped on the picture preparer's thread when it runs).
void releaseAtlasPixels(AtlasPixels& pixels);

// What pictures hold, for the bench and tests: decoded bytes alive now (in
// every texture of every cache), the most ever alive at once, decodes done.
struct PictureCounters {
    std::size_t decodedBytes = 0;
    std::size_t peakDecodedBytes = 0;
    std::size_t decodes = 0;
    std::size_t headerReads = 0;
    double decodeSeconds = 0;  // reading and decoding files for their pixels
};
PictureCounters pictureCounters();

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

private:
    std::string root_ = "assets";
    bool imagesLoaded_ = false;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
};

// The current engine's texture cache (Engine.h).
TextureCache& textures();

// True when every pixel of width * height straight-alpha RGBA has alpha 255.
bool everyAlphaFull(const std::vector<std::uint8_t>& rgba);

// Reads a PNG's size from its first bytes (signature and IHDR), with the checks
// made before any decoding: false with why in error when it is not a PNG, or
// too large. `fileSize` is the whole file's, `bytes` may be its start only.
bool readImageHeader(const std::uint8_t* bytes, std::size_t available, std::size_t fileSize, int& width,
                     int& height, std::string& error);

// Decodes a PNG into straight-alpha RGBA; on failure says why in error.
bool decodeImage(const std::uint8_t* bytes, std::size_t size, Texture& out, std::string& error);

}  // namespace engine
