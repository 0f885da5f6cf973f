// png_decode_bench: decodes every picture of one or more content packs with
// each decoder we could use and prints the total time a pack (median of
// interleaved runs, A B C A B C ...) and its ratio to stb_image, the decoder
// the engine uses today. Every decoder must give the same RGBA bytes as stb
// (straight alpha); a difference is printed and fails the run. It also
// measures what reading only a picture's size (the IHDR chunk) costs.
//
//   png_decode_bench [--runs N] PACK_DIR...
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "PngDecoder.h"

namespace {

// Reads a pack's PNG files into memory first, so that disk access stays out of the timings. Four
// wrappers with one signature turn a File into packed RGBA bytes, and three more fetch only the
// width and height. For each pack, main checks the decoders' pixels against withStb, then times
// whole passes over the pack and prints medians. The stb entry must stay first in the decoder
// table, because its median is the base of the ratios.
struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

using Pixels = std::vector<std::uint8_t>;
using Decoder = std::function<bool(const File&, Pixels&, int&, int&)>;

// The 4 makes stb convert to RGBA whatever the file holds, so n, the file's own channel count,
// goes unused. stb hands back its own allocation; the copy into out is part of the time measured
// for it.
bool withStb(const File& f, Pixels& out, int& w, int& h) {
    int n = 0;
    stbi_uc* px = stbi_load_from_memory(f.bytes.data(), int(f.bytes.size()), &w, &h, &n, 4);
    if (!px) return false;
    out.assign(px, px + std::size_t(w) * h * 4);
    stbi_image_free(px);
    return true;
}

// The header is read first because the output buffer must have its full size before the decode.
// The context only borrows f.bytes, so those must stay alive until spng_ctx_free.
bool withSpng(const File& f, Pixels& out, int& w, int& h) {
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx) return false;
    spng_set_png_buffer(ctx, f.bytes.data(), f.bytes.size());
    spng_ihdr ihdr;
    std::size_t size = 0;
    bool ok =
        spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        out.resize(size);
        // SPNG_DECODE_TRNS puts a tRNS chunk's transparency into the alpha channel; without it
        // such pictures would come out opaque and differ from stb.
        ok = spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
        w = int(ihdr.width), h = int(ihdr.height);
    }
    spng_ctx_free(ctx);
    return ok;
}

bool withLibpng(const File& f, Pixels& out, int& w, int& h) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, f.bytes.data(), f.bytes.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE works from the width, height and format, so both steps above must come first:
    // 100 x 50 in RGBA takes 20000 bytes. The row stride of 0 below means tightly packed rows.
    out.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
    w = int(image.width), h = int(image.height);
    png_image_free(&image);
    return ok;
}

bool withEngineDecoder(const File& f, Pixels& out, int& w, int& h) {
    std::string error;
    return engine::decodePng(f.bytes.data(), f.bytes.size(), out, w, h, error);
}

// --- size only ---------------------------------------------------------------

bool sizeWithStb(const File& f, int& w, int& h) {
    int n = 0;
    return stbi_info_from_memory(f.bytes.data(), int(f.bytes.size()), &w, &h, &n) != 0;
}

bool sizeWithSpng(const File& f, int& w, int& h) {
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx) return false;
    spng_set_png_buffer(ctx, f.bytes.data(), f.bytes.size());
    spng_ihdr ihdr;
    const bool ok = spng_get_ihdr(ctx, &ihdr) == 0;
    w = int(ihdr.width), h = int(ihdr.height);
    spng_ctx_free(ctx);
    return ok;
}

bool sizeWithEngine(const File& f, int& w, int& h) {
    std::string error;
    return engine::readPngSize(f.bytes.data(), f.bytes.size(), w, h, error);
}

// Takes only files directly in dir whose extension is in lower case. A folder that cannot be
// opened gives an empty list, which main reports as having no PNG. Directory order is unspecified,
// so sorting by name keeps the order of work the same from run to run.
std::vector<File> readPack(const std::string& dir) {
    std::vector<File> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".png") continue;
        std::ifstream in(e.path(), std::ios::binary);
        files.push_back({e.path().filename().string(), {std::istreambuf_iterator<char>(in), {}}});
    }
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.name < b.name; });
    return files;
}

// Takes a copy, so the caller's samples keep their order. v must not be empty. With an even count
// it returns the upper of the two middle values: for 1, 2, 3, 4 it picks index 2, so 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        // A --runs with nothing after it is taken as a pack directory. Text that is not a number
        // gives 0 from atoi, which is raised to 1, so the medians have at least one sample.
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            dirs.push_back(argv[i]);
    }
    if (dirs.empty()) {
        std::fprintf(stderr, "usage: %s [--runs N] PACK_DIR...\n", argv[0]);
        return 2;
    }
    const std::vector<std::pair<const char*, Decoder>> decoders = {
        {"stb_image (today)", withStb},
        {"libspng", withSpng},
        {"libpng (simplified API)", withLibpng},
        {"engine::decodePng (libdeflate)", withEngineDecoder},
    };
    const std::vector<std::pair<const char*, std::function<bool(const File&, int&, int&)>>> sizers =
        {
            {"stbi_info", sizeWithStb},
            {"spng_get_ihdr", sizeWithSpng},
            {"engine::readPngSize", sizeWithEngine},
        };
    bool allSame = true;
    for (const std::string& dir : dirs) {
        const std::vector<File> files = readPack(dir);
        if (files.empty()) {
            std::fprintf(stderr, "png_decode_bench: no PNG in %s\n", dir.c_str());
            return 1;
        }
        std::size_t bytes = 0, pixels = 0;
        for (const File& f : files) bytes += f.bytes.size();
        // Every decoder against stb, once, before timing.
        for (const File& f : files) {
            Pixels want, got;
            int w = 0, h = 0, gw = 0, gh = 0;
            if (!withStb(f, want, w, h)) {
                std::fprintf(stderr, "png_decode_bench: stb cannot decode %s\n", f.name.c_str());
                return 1;
            }
            pixels += std::size_t(w) * h;
            // The result of decode is tested first, so pixels left in got by the decoder before
            // are not taken for this one's. A mismatch only clears allSame: the timings still run
            // and the exit status becomes 1.
            for (const auto& [name, decode] : decoders)
                if (!decode(f, got, gw, gh) || gw != w || gh != h || got != want) {
                    std::printf("  %s: %s gives other pixels than stb\n", f.name.c_str(), name);
                    allSame = false;
                }
        }
        std::vector<std::vector<double>> ms(decoders.size()), sizeMs(sizers.size());
        // One buffer serves the decoders in turn and keeps its capacity, so it need not be
        // allocated afresh for each picture.
        Pixels out;
        for (int r = 0; r < runs; ++r) {
            for (std::size_t d = 0; d < decoders.size(); ++d) {
                const auto t0 = std::chrono::steady_clock::now();
                int w, h;
                for (const File& f : files) decoders[d].second(f, out, w, h);
                ms[d].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
            for (std::size_t s = 0; s < sizers.size(); ++s) {
                const auto t0 = std::chrono::steady_clock::now();
                int w, h;
                for (const File& f : files) sizers[s].second(f, w, h);
                sizeMs[s].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
        }
        std::printf(
            "%s: %zu pictures, %.2f MB of PNG, %.1f Mpixels; median of %d interleaved runs\n",
            dir.c_str(), files.size(), double(bytes) / 1e6, double(pixels) / 1e6, runs);
        // ms[0] is stb's row by the order of the table. The size-only ratios use this base too:
        // 0.5 ms against a 200 ms decode prints 0.0025x.
        const double base = median(ms[0]);
        for (std::size_t d = 0; d < decoders.size(); ++d)
            std::printf("  decode all  %-30s %9.2f ms  %5.3fx stb\n", decoders[d].first,
                        median(ms[d]), median(ms[d]) / base);
        for (std::size_t s = 0; s < sizers.size(); ++s)
            std::printf("  size only   %-30s %9.3f ms  %5.4fx a full stb decode\n", sizers[s].first,
                        median(sizeMs[s]), median(sizeMs[s]) / base);
    }
    if (!allSame) std::printf("some decoders disagree with stb\n");
    return allSame ? 0 : 1;
}
