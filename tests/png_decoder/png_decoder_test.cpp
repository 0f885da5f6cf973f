// The staged PNG decoder gives the RGBA bytes stb_image gives (the engine's
// decoder today) for every colour type, depth, filter and interlacing, and
// refuses damaged files with a reason, without allocating for what a chunk
// merely claims.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "PngDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Picture {
    const char* what;
    int width, height;
    int colourType;  // PNG_COLOR_TYPE_*
    int depth;
    int filter;  // PNG_FILTER_* for every row
    bool interlaced;
    bool transparency;  // tRNS (palette alpha or colour key)
};

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A picture with a pattern that uses every filter's arithmetic (gradients, noise, edges).
Bytes encode(const Picture& p) {
    const int channels = p.colourType == PNG_COLOR_TYPE_RGB          ? 3
                         : p.colourType == PNG_COLOR_TYPE_RGBA       ? 4
                         : p.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    const int sampleBytes = p.depth == 16 ? 2 : 1;
    const std::size_t rowBytes = std::size_t(p.width) * channels * sampleBytes;
    Bytes pixels(rowBytes * p.height);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t x = i % rowBytes, y = i / rowBytes;
        pixels[i] = std::uint8_t(x * 7 + y * 3 + ((seed >> 24) & 15));
    }
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, p.filter);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), p.depth, p.colourType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_color palette[256];
    png_byte alpha[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i * 7)};
        alpha[i] = png_byte(i * 3);
    }
    if (p.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 1 << p.depth);
        if (p.transparency) png_set_tRNS(png, info, alpha, (1 << p.depth) / 2 + 1, nullptr);
    } else if (p.transparency) {
        png_color_16 key{};
        key.red = key.green = key.blue = key.gray =
            pixels[0];  // the first pixel's value is the key
        if (p.colourType == PNG_COLOR_TYPE_RGB) key.green = pixels[1], key.blue = pixels[2];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows(std::size_t(p.height));
    // Packed rows: the pattern's bytes are already packed samples.
    const std::size_t packedRow = (std::size_t(p.width) * channels * p.depth + 7) / 8;
    for (int y = 0; y < p.height; ++y)
        rows[y] = pixels.data() + y * (p.depth < 8 ? packedRow : rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes stbRgba(const Bytes& file, int& w, int& h) {
    int n = 0;
    stbi_uc* px = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
    if (!px) return {};
    Bytes out(px, px + std::size_t(w) * h * 4);
    stbi_image_free(px);
    return out;
}

Bytes readFixture(const std::string& name) {
    std::ifstream in(std::string(HIDDENTEN_SOURCE_DIR) + "/fuzz/corpus/image/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngDecoder, GivesStbsPixelsForEveryFormat) {
    const Picture cases[] = {
        {"palette, 8-bit, tRNS (the pack's cut-outs)", 61, 37, PNG_COLOR_TYPE_PALETTE, 8,
         PNG_FILTER_NONE, false, true},
        {"palette, 4-bit", 33, 20, PNG_COLOR_TYPE_PALETTE, 4, PNG_FILTER_NONE, false, false},
        {"palette, 2-bit, tRNS", 17, 9, PNG_COLOR_TYPE_PALETTE, 2, PNG_FILTER_SUB, false, true},
        {"palette, 1-bit", 13, 5, PNG_COLOR_TYPE_PALETTE, 1, PNG_FILTER_NONE, false, false},
        {"RGB, Paeth (the pack's level pictures)", 50, 31, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH,
         false, false},
        {"RGB, Up", 50, 31, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_UP, false, false},
        {"RGB, colour key", 20, 20, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE, false, true},
        {"RGBA, Average", 40, 25, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG, false, false},
        {"RGBA, every filter", 64, 48, PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, false, false},
        {"RGBA, 1 x 1", 1, 1, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH, false, false},
        {"grey, colour key", 30, 12, PNG_COLOR_TYPE_GRAY, 8, PNG_FILTER_SUB, false, true},
        {"grey + alpha", 30, 12, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_FILTER_PAETH, false, false},
        {"RGBA, interlaced (libspng's path)", 37, 29, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE, true,
         false},
        {"RGB, 16-bit (libspng's path)", 19, 11, PNG_COLOR_TYPE_RGB, 16, PNG_FILTER_SUB, false,
         false},
    };
    for (const Picture& p : cases) {
        SCOPED_TRACE(p.what);
        const Bytes file = encode(p);
        ASSERT_FALSE(file.empty());
        int sw = 0, sh = 0, w = 0, h = 0;
        const Bytes want = stbRgba(file, sw, sh);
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
    const Bytes good = encode({"", 40, 30, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH, false, false});
    Bytes cut(good.begin(), good.begin() + long(good.size() / 2));
    Bytes damagedData = good;
    for (std::size_t i = 60; i < 90 && i < damagedData.size(); ++i)
        damagedData[i] ^= 0x5a;  // inside IDAT
    Bytes tooWide = encode({"", 40, 30, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE, false, false});
    tooWide[16] = 0, tooWide[17] = 0, tooWide[18] = 0x10, tooWide[19] = 0x01;  // IHDR width 4097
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
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(rgba.empty());
    }
}

}  // namespace
