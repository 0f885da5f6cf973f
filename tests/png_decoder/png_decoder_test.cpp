// The engine's PNG decoder gives the RGBA bytes stb_image gives (the decoder
// it replaced, still the browser build's) for every colour type, depth,
// filter and interlacing, and refuses damaged files with a reason, without
// allocating for what a chunk merely claims.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "LibpngReference.h"
#include "PngDecoder.h"

namespace {

using png_reference::Bytes;
using png_reference::encode;
using png_reference::Picture;

// Asking for 4 channels makes stb expand whatever the file holds to RGBA, so the file's own
// channel count in n goes unused. A file stb refuses gives an empty result, which the caller must
// check before comparing.
Bytes stbRgba(const Bytes& file, int& w, int& h) {
    int n = 0;
    stbi_uc* px = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
    if (!px) return {};
    // The pixels are copied out because stb's buffer has to go back through stbi_image_free.
    // Widening w first keeps the product in size_t: 61 x 37 gives 9028 bytes.
    Bytes out(px, px + std::size_t(w) * h * 4);
    stbi_image_free(px);
    return out;
}

Bytes readFixture(const std::string& name) {
    // Binary mode keeps line-end bytes untranslated; a file that cannot be opened reads as empty.
    std::ifstream in(std::string(HIDDENTEN_SOURCE_DIR) + "/fuzz/corpus/image/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngDecoder, GivesStbsPixelsForEveryFormat) {
    const struct {
        const char* what;
        // The values run width, height, colour type, bit depth and filter, then a flag set for the
        // interlaced row and one set for the rows with tRNS or a colour key. The low-depth widths
        // end a row inside a byte: 13 pixels at 1 bit take 2 bytes with 3 bits left over.
        Picture picture;
    } cases[] = {
        {"palette, 8-bit, tRNS (the pack's cut-outs)",
         {61, 37, PNG_COLOR_TYPE_PALETTE, 8, PNG_FILTER_NONE, false, true}},
        {"palette, 4-bit", {33, 20, PNG_COLOR_TYPE_PALETTE, 4, PNG_FILTER_NONE, false, false}},
        {"palette, 2-bit, tRNS", {17, 9, PNG_COLOR_TYPE_PALETTE, 2, PNG_FILTER_SUB, false, true}},
        {"palette, 1-bit", {13, 5, PNG_COLOR_TYPE_PALETTE, 1, PNG_FILTER_NONE, false, false}},
        {"RGB, Paeth (the pack's level pictures)",
         {50, 31, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH, false, false}},
        {"RGB, Up", {50, 31, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_UP, false, false}},
        {"RGB, colour key", {20, 20, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE, false, true}},
        {"RGBA, Average", {40, 25, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG, false, false}},
        {"RGBA, every filter", {64, 48, PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, false, false}},
        {"RGBA, 1 x 1", {1, 1, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH, false, false}},
        {"grey, colour key", {30, 12, PNG_COLOR_TYPE_GRAY, 8, PNG_FILTER_SUB, false, true}},
        {"grey + alpha", {30, 12, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_FILTER_PAETH, false, false}},
        {"RGBA, interlaced", {37, 29, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE, true, false}},
        {"RGB, 16-bit", {19, 11, PNG_COLOR_TYPE_RGB, 16, PNG_FILTER_SUB, false, false}},
    };
    for (const auto& [what, p] : cases) {
        SCOPED_TRACE(what);
        const Bytes file = encode(p);
        ASSERT_FALSE(file.empty());
        int sw = 0, sh = 0, w = 0, h = 0;
        const Bytes want = stbRgba(file, sw, sh);
        // Stops here when stb gives no pixels, since there would be nothing to compare against.
        ASSERT_FALSE(want.empty());
        Bytes got;
        std::string error;
        ASSERT_TRUE(engine::decodePng(file.data(), file.size(), got, w, h, error)) << error;
        EXPECT_EQ(w, p.width);
        EXPECT_EQ(h, p.height);
        EXPECT_TRUE(got == want);
        ASSERT_TRUE(engine::readPngSize(file.data(), file.size(), w, h, error)) << error;
        EXPECT_EQ(w, p.width);
        EXPECT_EQ(h, p.height);
    }
}

TEST(PngDecoder, RefusesDamagedFilesWithAReason) {
    const Bytes good = encode({40, 30, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH});
    Bytes cut(good.begin(), good.begin() + long(good.size() / 2));
    Bytes damagedData = good;
    // The signature takes 8 bytes and IHDR 25, so the data of an IDAT right after them begins at
    // offset 41, ahead of the 30 bytes changed here.
    for (std::size_t i = 60; i < 90 && i < damagedData.size(); ++i)
        damagedData[i] ^= 0x5a;  // inside IDAT
    png_reference::Chunks wide =
        png_reference::Chunks::of(encode({40, 30, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE}));
    // IHDR opens with the width as a big-endian 32-bit number. Its first two bytes are already
    // zero for a width of 40, so setting the next two gives 0x1001, one past 4096.
    wide.list.front().data[2] = 0x10, wide.list.front().data[3] = 0x01;  // IHDR width 4097
    const Bytes tooWide = wide.file();
    const struct {
        const char* what;
        Bytes file;
        const char* reason;  // a part of the message; empty: any message
    } cases[] = {
        {"empty", {}, "empty"},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, "not a PNG"},
        {"cut in half", cut, "cut short"},
        {"a chunk claiming more than the file", readFixture("oversized-chunk.png"), "cut short"},
        {"cut short (corpus)", readFixture("truncated.png"), ""},
        {"damaged picture data", damagedData, ""},
        {"wider than 4096", tooWide, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes rgba;
        int w = -1, h = -1;
        std::string error;
        EXPECT_FALSE(engine::decodePng(c.file.data(), c.file.size(), rgba, w, h, error));
        EXPECT_FALSE(error.empty());
        // An empty reason is found at position 0, so those rows rest on the check above for a
        // non-empty message.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused file must leave no partly decoded pixels behind.
        EXPECT_TRUE(rgba.empty());
    }
}

}  // namespace
