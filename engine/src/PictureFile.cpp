/*
 * Reads one picture file, decodes it and pads its pixels for an atlas page; any failure comes back
 * as a reason in the result, with no pixels.
 */
#include "engine/PictureFile.h"

#include <chrono>
#include <cstdint>

#include "engine/ContentFile.h"
#include "engine/PictureDecoding.h"

namespace engine {

PreparedFile prepareFile(const std::string& path) {
    PreparedFile out;
    const auto start = std::chrono::steady_clock::now();
    PageBuffer bytes;
    if (!readContentFile(path, ContentKind::Picture, bytes, out.why)) {
        out.readFailed = true;
        return out;
    }
    int w = 0, h = 0;
    PageBuffer rgba;
    const bool decoded = decodePicture(bytes.data(), bytes.size(), rgba, w, h, out.why);
    // The file's bytes go before atlasPixels makes its copy, so they do not add to the peak.
    bytes = PageBuffer();
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!decoded) return out;
    out.pixels = atlasPixels(rgba.data(), w, h, true);
    if (out.pixels.padded.empty()) {
        out.pixels = {};
        out.why = "out of memory";
    }
    return out;
}

}  // namespace engine
