/*
 * Turns a whole PNG into RGBA in three steps: readLayout checks the chunks and gathers what they
 * hold, inflateRows unpacks the image data into filtered rows, and toRgba makes the pixels. The
 * first step to fail gives the reason, and the caller's picture and size are written only when all
 * have passed.
 */
#include "PngDecoder.h"

#include <utility>

#include "PngInflate.h"
#include "PngLayout.h"
#include "PngPixels.h"

namespace engine {
namespace {

// Output buffers: the engine's pages or a vector (tests, fuzzers, benches).
bool sized(PageBuffer& out, std::size_t bytes) {
    // An empty buffer is how a failed allocation shows.
    out = PageBuffer(bytes);
    return !out.empty();
}
bool sized(std::vector<std::uint8_t>& out, std::size_t bytes) {
    // A vector throws when memory runs out, so there is no failure to return.
    out.resize(bytes);
    return true;
}

// Every big buffer is a PageBuffer, so decoding on any thread pins no heap.
template <class Buffer>
bool decodeInto(const std::uint8_t* bytes, std::size_t size, Buffer& rgba, int& width, int& height,
                std::string& error) {
    png::Layout layout;
    if (!png::readLayout(bytes, size, layout, error)) return false;
    const std::vector<png::Pass> passes = png::passesOf(layout);
    PageBuffer rows;
    switch (png::inflateRows(layout, passes, rows)) {
        case png::Inflated::Done:
            break;
        case png::Inflated::Damaged:
            error = "the picture data is damaged";
            return false;
        case png::Inflated::CutShort:
            error = "the picture data is cut short";
            return false;
        case png::Inflated::OutOfMemory:
            error = "out of memory";
            return false;
    }
    // Judged after inflating, so data that also fails to inflate is reported for that instead.
    if (layout.idatChecksumWrong) {
        error = "the file is damaged (the IDAT chunk's checksum is wrong)";
        return false;
    }
    Buffer out;
    // Widened before multiplying; the largest picture, 4096x4096, takes 67108864 bytes.
    if (!sized(out, std::size_t(layout.width) * layout.height * 4)) {
        error = "out of memory";
        return false;
    }
    if (!png::toRgba(layout, passes, rows.data(), out.data())) {
        error = "the picture data is damaged";
        return false;
    }
    rgba = std::move(out);
    width = int(layout.width);
    height = int(layout.height);
    return true;
}

}  // namespace

bool decodePng(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& rgba,
               int& width, int& height, std::string& error) {
    return decodeInto(bytes, size, rgba, width, height, error);
}

bool decodePng(const std::uint8_t* bytes, std::size_t size, PageBuffer& rgba, int& width,
               int& height, std::string& error) {
    return decodeInto(bytes, size, rgba, width, height, error);
}

// A wrong IDAT checksum does not stop this one: readLayout only notes it, and decodeInto is what
// refuses it.
bool readPngSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                 std::string& error) {
    png::Layout layout;
    if (!png::readLayout(bytes, size, layout, error)) return false;
    width = int(layout.width);
    height = int(layout.height);
    return true;
}

}  // namespace engine
