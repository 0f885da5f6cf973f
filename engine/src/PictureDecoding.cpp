#include "engine/PictureDecoding.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "PngChunks.h"
#include "PngDecoder.h"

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
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) {
        error = kNotAPngPicture;
        return false;
    }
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
    return checkedForDecoding(bytes, size, error) && decodePng(bytes, size, rgba, w, h, error);
}

bool decodePicture(const std::uint8_t* bytes, std::size_t size, PageBuffer& rgba, int& w, int& h,
                   std::string& error) {
    return checkedForDecoding(bytes, size, error) && decodePng(bytes, size, rgba, w, h, error);
}

}  // namespace engine
