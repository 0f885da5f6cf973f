// The content tool's PNG writer, read back by an independent decoder (stb):
// every colour type and bit depth the pack uses, odd widths that leave a
// partial byte or pixel at a row's end, and every filter.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "NearLossless.h"
#include "PngEncoder.h"
#include "support/ScratchFolder.h"

namespace {

using content::png::ColourType;
using content::png::Filter;
using content::png::Header;

// After a failed decode rgba stays empty, which cannot equal the pixels a test wants.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// A folder of each test's own, beside the suite's scratch folder (which the
// tool's determinism test empties), gone at the test's end.
using Scratch = testing_support::ScratchFolder;
// Returned by value straight into the caller's variable, so the folder lives as long as that
// variable does.
Scratch scratchFolder() {
    return Scratch(std::filesystem::path(CONTENT_TEST_SCRATCH).parent_path(), "png-writer");
}

// Asking stb for 4 channels expands palettes and fills in alpha 255 where the file has none, so
// every colour type compares as RGBA. The file's own channel count lands in n and is not needed.
Decoded readBack(const std::string& path) {
    Decoded d;
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &d.width, &d.height, &n, 4);
    if (px) d.rgba.assign(px, px + std::size_t(d.width) * std::size_t(d.height) * 4);
    stbi_image_free(px);
    return d;
}

// Noise over a gradient, with runs of flat colour: rows that suit every filter.
std::vector<std::uint8_t> picture(int w, int h, int channels, int levels, unsigned seed) {
    // The fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * std::size_t(channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k) {
                // Bands of three rows take turns: rows 0 to 2 carry no noise, rows 3 to 5 carry -4
                // to 4, and so on.
                const int flat = (y / 3) % 2 == 0 ? 0 : int(rng() % 9) - 4;
                // The sum is never negative, which % would keep negative: noise starts at row 3,
                // where y * 3 is already 9, so the least is 5. The result is thus within 0 to
                // levels - 1, a valid palette index.
                const int v = (x * 7 + y * 3 + k * 50 + flat) % levels;
                px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(channels) +
                   std::size_t(k)] = std::uint8_t(v);
            }
    return px;
}

// The narrow palette widths leave a row's last byte partly filled: 13 pixels of 1 bit take 2 bytes
// with 3 bits over, 7 of 2 bits leave 2 over, and 5 of 4 bits leave 4 over.
struct Case {
    const char* name;
    ColourType type;
    int depth;
    int width;
};

TEST(ContentPngWriter, EveryFormTheToolWritesReadsBackExactly) {
    const Scratch scratch = scratchFolder();
    const Case cases[] = {
        {"rgb", ColourType::Rgb, 8, 37},           {"rgba", ColourType::Rgba, 8, 33},
        {"palette-1", ColourType::Palette, 1, 13}, {"palette-2", ColourType::Palette, 2, 7},
        {"palette-4", ColourType::Palette, 4, 5},  {"palette-8", ColourType::Palette, 8, 1},
    };
    const int height = 11;
    for (const Case& c : cases) {
        // A palette picture has one channel here, an index per byte, until it is packed.
        const int channels = c.type == ColourType::Rgba ? 4 : c.type == ColourType::Rgb ? 3 : 1;
        // As many levels as the depth can index, 2 for 1 bit and 16 for 4 bits, so no pixel points
        // past the palette built below.
        const int levels = c.type == ColourType::Palette ? 1 << c.depth : 256;
        const std::vector<std::uint8_t> px = picture(c.width, height, channels, levels, 7);
        const Header header{c.width, height, c.type, c.depth};
        content::png::Image image{header, {}, {}, {}};
        std::vector<std::uint8_t> want(std::size_t(c.width) * height * 4);
        if (c.type == ColourType::Palette) {
            // The blue value wraps in its byte, so entry 100 gets 300 - 256 = 44, while alpha
            // stops at 255 from entry 26 on. The wanted pixels repeat both rules.
            for (int i = 0; i < levels; ++i)  // entry i: (i, 255 - i, 3 i), its alpha 10 i
                image.palette.insert(image.palette.end(),
                                     {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(3 * i)});
            for (int i = 0; i < levels; ++i)
                image.transparency.push_back(std::uint8_t(std::min(255, 10 * i)));
            for (std::size_t i = 0; i < px.size(); ++i) {
                const int e = px[i];
                want[i * 4] = std::uint8_t(e), want[i * 4 + 1] = std::uint8_t(255 - e),
                         want[i * 4 + 2] = std::uint8_t(3 * e);
                want[i * 4 + 3] = std::uint8_t(std::min(255, 10 * e));
            }
        } else {
            for (std::size_t p = 0; p < std::size_t(c.width) * height; ++p)
                for (int k = 0; k < 4; ++k)
                    want[p * 4 + std::size_t(k)] =
                        k < channels ? px[p * std::size_t(channels) + std::size_t(k)] : 255;
        }
        // Only indices need packing to the header's depth; RGB and RGBA samples already fill a
        // byte each.
        const std::vector<std::uint8_t> packed =
            c.type == ColourType::Palette ? content::png::packedIndices(px.data(), header) : px;
        // Round 5 passes Filter(0), since 5 % 5 is 0, with the flag for the best filter set. Each
        // round writes over the same file, so it must be read back before the next.
        for (int f = 0; f <= 5; ++f) {  // the five filters, then each row's best
            SCOPED_TRACE(std::string(c.name) + " filter " + std::to_string(f));
            image.scanlines =
                content::png::filteredRows(packed.data(), header, Filter(f % 5), f == 5);
            const std::string path = scratch.file(std::string(c.name) + ".png");
            ASSERT_TRUE(content::png::writeFile(path, image));
            const Decoded d = readBack(path);
            ASSERT_EQ(d.width, c.width);
            ASSERT_EQ(d.height, height);
            EXPECT_EQ(d.rgba, want);
        }
    }
}

TEST(ContentPngWriter, NearLosslessMovesNoChannelByMoreThanHalfTheStepAndKeepsAlpha) {
    const Scratch scratch = scratchFolder();
    // A grain over paint that runs into both ends of the range, a clear hole and soft edges.
    const int w = 64, h = 40;
    // One generator serves both passes, so the second gets a different grain, yet both are the
    // same on every run.
    std::mt19937 rng(11);
    for (const bool opaque : {true, false}) {
        std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &px[(std::size_t(y) * w + std::size_t(x)) * 4];
                // The left 8 columns sit at 2 and those past 56 at 253, so the grain of -5 to 5 is
                // cut off at 0 and at 255; between them the base climbs from 32 to 224.
                const int base = x < 8 ? 2 : x > 56 ? 253 : x * 4;
                for (int k = 0; k < 3; ++k)
                    p[k] = std::uint8_t(std::clamp(base + int(rng() % 11) - 5 + k * 3, 0, 255));
                // Columns 21 to 29 are the clear hole. Elsewhere alpha grows by row, from 40 at
                // the top to 250 at row 35, and is full from row 36.
                p[3] = opaque             ? 255
                       : x > 20 && x < 30 ? 0
                                          : std::uint8_t(std::min(255, 40 + y * 6));
                // Clear pixels start out black, because the check below wants their colour back
                // unchanged.
                if (p[3] == 0) p[0] = p[1] = p[2] = 0;
            }
        SCOPED_TRACE(opaque ? "opaque" : "with alpha");
        // The step is 9, and half of it in whole numbers is the 4 that the largest change is held
        // to below.
        const content::NearLossless written = content::nearLossless(px, w, h, opaque, 9);
        const std::string path = scratch.file("near-lossless.png");
        ASSERT_TRUE(content::png::writeFile(path, written.image));
        const Decoded d = readBack(path);
        // Fatal on a mismatch, so that the distances below are measured on pixels both sides agree
        // on.
        ASSERT_EQ(d.rgba, written.rgba) << "the tool's idea of the pixels is what a decoder gives";
        int worst = 0;
        for (std::size_t i = 0; i < px.size(); ++i) {
            // i - i % 4 + 3 is the alpha byte of the pixel that byte i belongs to: for i = 10 it
            // is 11.
            if (i % 4 == 3 || px[i - i % 4 + 3] == 0) {
                EXPECT_EQ(d.rgba[i], px[i]) << "alpha and clear pixels stay exact, at " << i;
                continue;
            }
            worst = std::max(worst, std::abs(int(d.rgba[i]) - int(px[i])));
        }
        EXPECT_LE(worst, 4);
        EXPECT_GT(worst, 0) << "the rounding did something";
    }
}

}  // namespace
