#include "engine/PictureDecoding.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "PngChunks.h"

#if HIDDENTEN_PNG_WITH_STB
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#else
#include "PngDecoder.h"
#endif

namespace engine {
namespace {

using png::bigEndian32;
using png::kSignature;

// A file that is not PNG at all is left for the decoder to name.
bool pngChunksFit(const std::uint8_t* bytes, std::size_t size) {
    return !png::hasSignature(bytes, size) || png::chunksFit(bytes, size);
}

// The size a PNG's header claims, read before any decoder sees the file; false when it is not a
// PNG.
bool pngHeaderSize(const std::uint8_t* bytes, std::size_t size, std::uint32_t& w,
                   std::uint32_t& h) {
    if (size < 24 || bytes[0] != 0x89 || !std::equal(bytes + 12, bytes + 16, "IHDR")) return false;
    w = bigEndian32(bytes + 16);
    h = bigEndian32(bytes + 20);
    return true;
}

// The checks made before any decoder sees the bytes.
bool checkedForDecoding(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    if (!pictureFileSizeFits(size, error)) return false;
    if (!pngChunksFit(bytes, size)) {
        error = "the file is cut short or damaged";
        return false;
    }
    if (std::uint32_t hw = 0, hh = 0;
        pngHeaderSize(bytes, size, hw, hh) &&
        (hw > std::uint32_t(kMaxImageSide) || hh > std::uint32_t(kMaxImageSide))) {
        error = pictureTooLarge(hw, hh);
        return false;
    }
#if !HIDDENTEN_PNG_WITH_STB
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) {
        error = "Image not of any known type, or corrupt";
        return false;
    }
#endif
    return true;
}

}  // namespace

bool pictureFileSizeFits(std::size_t fileSize, std::string& error) {
    if (fileSize == 0) {
        error = "the file is empty";
        return false;
    }
    if (fileSize > std::size_t(INT32_MAX)) {
        error = "the file is too large";
        return false;
    }
    return true;
}

std::string pictureTooLarge(std::uint32_t w, std::uint32_t h) {
    char why[96];
    std::snprintf(why, sizeof why, "the picture is too large: %ux%u, the largest is %dx%d", w, h,
                  kMaxImageSide, kMaxImageSide);
    return why;
}

bool decodePicture(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& rgba,
                   int& w, int& h, std::string& error) {
    if (!checkedForDecoding(bytes, size, error)) return false;
#if HIDDENTEN_PNG_WITH_STB
    int channels = 0;
    // Refuse absurd sizes before stb allocates for them.
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxImageSide || h > kMaxImageSide) {
        const char* why = stbi_failure_reason();
        error = w > kMaxImageSide || h > kMaxImageSide ? "the picture is too large"
                                                       : (why ? why : "not a picture");
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = why ? why : "cannot be decoded";
        return false;
    }
    rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
#else
    return decodePng(bytes, size, rgba, w, h, error);
#endif
}

#if !HIDDENTEN_PNG_WITH_STB
bool decodePicture(const std::uint8_t* bytes, std::size_t size, PageBuffer& rgba, int& w, int& h,
                   std::string& error) {
    return checkedForDecoding(bytes, size, error) && decodePng(bytes, size, rgba, w, h, error);
}
#endif

}  // namespace engine
