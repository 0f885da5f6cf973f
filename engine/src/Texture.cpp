/*
 * Gives textures their sizes and pixels. The cache reads just a picture's header when it is added,
 * so its size is known before any decoding; the pixels come later through filePixels, which takes
 * a prepared file or decodes one on the spot and checks it against that size. Text textures are
 * filled on request by the text service instead. The byte counters rise when prepared pixels are
 * accepted and fall in releaseAtlasPixels, so the two have to pair up.
 */
#include "engine/Texture.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "PngChunks.h"
#include "engine/ContentFile.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/PictureDecoding.h"
#include "engine/PicturePath.h"
#include "engine/PicturePreparer.h"

namespace engine {
namespace {
// Signature (8) and the IHDR chunk (length, type, 13 bytes of data, CRC).
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;

// removed is capped at the current count: the counter is unsigned and would otherwise wrap round
// to a huge number. The peak is taken after both changes.
void countPixels(PictureCounters& counters, std::size_t added, std::size_t removed) {
    counters.decodedBytes += added;
    counters.decodedBytes -= std::min(removed, counters.decodedBytes);
    counters.peakDecodedBytes = std::max(counters.peakDecodedBytes, counters.decodedBytes);
}

using png::bigEndian32;
using png::kSignature;
}  // namespace

bool everyAlphaFull(const std::vector<std::uint8_t>& rgba) {
    if (rgba.empty()) return false;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// Works on the first bytes of the file: available counts those at hand, fileSize the whole file.
// width and height are written only once every check has passed; on failure error says why.
bool readImageHeader(const std::uint8_t* bytes, std::size_t available, std::size_t fileSize,
                     int& width, int& height, std::string& error) {
    if (!pictureFileSizeFits(fileSize, error)) return false;
    if (available < 8 || !std::equal(kSignature, kSignature + 8, bytes)) {
        error = kNotAPngPicture;
        return false;
    }
    if (available < kHeaderBytes || bigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        error = "the file is cut short or damaged";
        return false;
    }
    const std::uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    // Compared while still unsigned: a side of 2147483648 or more would not fit the int it is cast
    // to below.
    if (w > std::uint32_t(kMaxImageSide) || h > std::uint32_t(kMaxImageSide)) {
        error = pictureTooLarge(w, h);
        return false;
    }
    if (w == 0 || h == 0) {
        error = "the picture has no pixels";
        return false;
    }
    const int depth = bytes[24], colour = bytes[25];
    // Grey takes depths 1 to 16, palette up to 8, and the colour and alpha formats just 8 and 16.
    // Bytes 26 to 28 are compression, filter and interlace; interlace may be 0 or 1.
    const bool formatOk = (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
                          (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
                          ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
    if (!formatOk || bytes[26] != 0 || bytes[27] != 0 || bytes[28] > 1) {
        error = "the picture's header is not valid PNG";
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

bool decodeImage(const std::uint8_t* bytes, std::size_t size, Texture& out, std::string& error) {
    int w = 0, h = 0;
    if (!decodePicture(bytes, size, out.rgba, w, h, error)) return false;
    out.width = w;
    out.height = h;
    out.opaque = everyAlphaFull(out.rgba);
    out.valid = true;
    return true;
}

// True means tex.rgba holds pixels on return. Text is the one source that can be filled here; a
// file's pixels come through PicturePath.
bool fillPixels(Texture& tex, TextService* text, const TextContext& context) {
    if (!tex.rgba.empty()) return true;
    if (!tex.valid || tex.source != PixelSource::Text) return false;
    if (text) text->fillPixels(tex, context);
    return !tex.rgba.empty();
}

void releasePixels(Texture& tex) {
    // Kept pixels stay, because fillPixels could not make them again.
    if (tex.source == PixelSource::Kept || tex.rgba.empty()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(tex.rgba);
}

// On success pixels takes over the file's buffer. A failure is logged, empties file.pixels and
// clears tex.valid; its decoding time is counted all the same.
bool PicturePath::acceptPrepared(Engine& engine, Texture& tex, PreparedFile& file,
                                 AtlasPixels& pixels) {
    PictureCounters& counters = engine.textures().counters_;
    counters.decodeSeconds += file.seconds;
    if (file.readFailed) {
        log(engine, "error: image \"%s\" cannot be read (%s: %s)", tex.name.c_str(),
            tex.path.c_str(), file.why.c_str());
    } else if (file.pixels.padded.empty()) {
        log(engine, "error: image \"%s\" cannot be decoded (%s)", tex.name.c_str(),
            file.why.c_str());
    } else if (file.pixels.width != tex.width || file.pixels.height != tex.height) {
        // The size was given out when the header was read, so pixels of another size are refused:
        // 64x64 then and 128x64 now is an error.
        log(engine,
            "error: image \"%s\" changed from %dx%d to %dx%d while the game ran; it is not drawn",
            tex.name.c_str(), tex.width, tex.height, file.pixels.width, file.pixels.height);
    } else {
        ++counters.decodes;
        pixels = std::move(file.pixels);
        tex.opaque = pixels.opaque;
        countPixels(counters, pixels.padded.size(), 0);
        return true;
    }
    // Reported once: the texture is never drawn again.
    file.pixels = {};
    tex.valid = false;
    return false;
}

bool PicturePath::filePixels(Engine& engine, Texture& tex, AtlasPixels& pixels) {
    PreparedFile file;
    if (!engine.picturePreparer().take(tex, file)) file = prepareFile(tex.path);
    return acceptPrepared(engine, tex, file, pixels);
}

void PicturePath::releaseAtlasPixels(Engine& engine, AtlasPixels& pixels) {
    // Counted before the move, which takes the buffer and its size away.
    countPixels(engine.textures().counters_, 0, pixels.padded.size());
    engine.picturePreparer().letGo(std::move(pixels.padded));
    pixels = {};
}

void TextureCache::stopServing(Engine& engine) { std::erase(served_, &engine); }

void TextureCache::report(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlog(served_.empty() ? nullptr : served_.back(), fmt, args);
    va_end(args);
}

bool TextureCache::setAssetRoot(std::string dir) {
    if (dir == root_) return true;
    // After the first addImage, even one that failed, another root is refused, since cached
    // textures hold paths built from the old one.
    if (imagesLoaded_) {
        report(
            "error: the content folder cannot change to \"%s\" once pictures are loaded: keeping "
            "\"%s\"",
            dir.c_str(), root_.c_str());
        return false;
    }
    root_ = std::move(dir);
    return true;
}

std::string TextureCache::pathOf(const std::string& file) const {
    if (root_.empty()) return file;
    return root_ + "/" + file;
}

Texture* TextureCache::addImage(const std::string& file) {
    // A picture that failed is found here too, so it is not opened or reported again.
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    imagesLoaded_ = true;
    auto tex = std::make_unique<Texture>();
    tex->name = file;
    tex->path = pathOf(file);
    tex->source = PixelSource::File;
    ++counters_.headerReads;
    // Only the header: through the checked open, so a FIFO or an endless file is refused first.
    std::size_t size = 0;
    std::string why;
    const int fd = openContentFile(tex->path, ContentKind::Picture, size, why);
    if (fd < 0) {
        report("error: image \"%s\" cannot be read (%s: %s)", file.c_str(), tex->path.c_str(),
               why.c_str());
    } else {
        std::uint8_t header[kHeaderBytes];
        std::size_t got = 0;
        // read may return fewer bytes than asked, so it is repeated until the header is full, the
        // file ends or an error comes; an interrupted call is tried again.
        while (got < sizeof header && got < size) {
            const ssize_t n = ::read(fd, header + got, sizeof header - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        ::close(fd);
        int w = 0, h = 0;
        if (!readImageHeader(header, got, size, w, h, why)) {
            report("error: image \"%s\" cannot be decoded (%s)", file.c_str(), why.c_str());
        } else {
            tex->width = w;
            tex->height = h;
            tex->valid = true;
        }
    }
    Texture* raw = tex.get();
    textures_.emplace(file, std::move(tex));
    return raw;
}

Texture* TextureCache::addPixels(const std::string& key, int width, int height,
                                 std::vector<std::uint8_t> rgba) {
    auto& slot = textures_[key];
    // A known key keeps its Texture object, so pointers handed out earlier show the new pixels.
    if (!slot) slot = std::make_unique<Texture>();
    slot->name = key;
    slot->width = width;
    slot->height = height;
    slot->rgba = std::move(rgba);
    slot->valid = width > 0 && height > 0;
    slot->opaque = slot->valid && everyAlphaFull(slot->rgba);
    // The old placement belonged to the replaced pixels.
    slot->placed_ = {};
    return slot.get();
}

}  // namespace engine
