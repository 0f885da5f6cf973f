// png_encode_bench: what writing one screenshot costs with each encoder we
// could use, on a real frame (a PNG the game wrote with `screenshot`): the
// milliseconds a frame (median of the runs), the file size, and the ratio to
// stb_image_write at its default level (what screenshots used before).
//
//   png_encode_bench FRAME.png [--runs N]
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <stb/stb_image.h>
// The writer is compiled here (static): its in-memory encoder is only
// declared by the implementation.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

std::size_t stbBytes(const Frame& f, int level) {
    stbi_write_png_compression_level = level;
    int len = 0;
    unsigned char* out = stbi_write_png_to_mem(f.rgb.data(), f.w * 3, f.w, f.h, 3, &len);
    std::free(out);
    return std::size_t(len);
}

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// As the offscreen screenshot writes (OffscreenGL.cpp), into memory.
std::size_t libpngBytes(const Frame& f, int level, int filter, int strategy = Z_DEFAULT_STRATEGY) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_compression_level(png, level);
    png_set_compression_strategy(png, strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_set_IHDR(png, info, png_uint_32(f.w), png_uint_32(f.h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < f.h; ++y) png_write_row(png, f.rgb.data() + std::size_t(y) * f.w * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    if (argc == 4 && std::string(argv[2]) == "--runs")
        runs = std::max(1, std::atoi(argv[3]));
    else if (argc != 2) {
        std::fprintf(stderr, "usage: %s FRAME.png [--runs N]\n", argv[0]);
        return 2;
    }
    Frame f;
    int n = 0;
    unsigned char* px = stbi_load(argv[1], &f.w, &f.h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "png_encode_bench: cannot read %s: %s\n", argv[1],
                     stbi_failure_reason());
        return 1;
    }
    f.rgb.assign(px, px + std::size_t(f.w) * f.h * 3);
    stbi_image_free(px);

    struct Way {
        const char* name;
        std::function<std::size_t()> encode;
    };
    const std::vector<Way> ways = {
        {"stb_image_write, level 8 (before)", [&] { return stbBytes(f, 8); }},
        {"stb_image_write, level 1", [&] { return stbBytes(f, 1); }},
        {"libpng, zlib level 6, adaptive filters",
         [&] { return libpngBytes(f, 6, PNG_ALL_FILTERS); }},
        {"libpng, zlib level 1, Sub filter", [&] { return libpngBytes(f, 1, PNG_FILTER_SUB); }},
        {"libpng, zlib level 1, Up filter", [&] { return libpngBytes(f, 1, PNG_FILTER_UP); }},
        {"libpng, zlib level 1, Paeth filter", [&] { return libpngBytes(f, 1, PNG_FILTER_PAETH); }},
        {"libpng, zlib level 1, no filter", [&] { return libpngBytes(f, 1, PNG_FILTER_NONE); }},
        {"libpng, zlib RLE, Up filter", [&] { return libpngBytes(f, 1, PNG_FILTER_UP, Z_RLE); }},
        {"libpng, zlib RLE, Sub filter", [&] { return libpngBytes(f, 1, PNG_FILTER_SUB, Z_RLE); }},
    };
    // Interleaved runs (A B C ... A B C ...), so a change of machine load moves every way alike.
    std::vector<std::vector<double>> ms(ways.size());
    std::vector<std::size_t> bytes(ways.size());
    for (int r = 0; r < runs; ++r)
        for (std::size_t i = 0; i < ways.size(); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            bytes[i] = ways[i].encode();
            ms[i].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
    std::printf("%dx%d frame, median of %d interleaved runs\n", f.w, f.h, runs);
    double base = 0;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        std::sort(ms[i].begin(), ms[i].end());
        const double median = ms[i][ms[i].size() / 2];
        if (i == 0) base = median;
        std::printf("  %-40s %8.2f ms  %5.3fx  %8zu bytes\n", ways[i].name, median, median / base,
                    bytes[i]);
    }
    return 0;
}
