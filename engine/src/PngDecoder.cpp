#include "PngDecoder.h"

#include "PngChunks.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace engine {
namespace {

using png::bigEndian32;
using png::chunksFit;
using png::kSignature;

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// The checks shared by both calls; on success the context has read the header.
Context open(const std::uint8_t* bytes, std::size_t size, spng_ihdr& ihdr, std::string& error) {
    if (size == 0) {
        error = "the file is empty";
        return nullptr;
    }
    if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) {
        error = "not a PNG picture";
        return nullptr;
    }
    if (!chunksFit(bytes, size)) {
        error = "the file is cut short or damaged";
        return nullptr;
    }
    // Refuse absurd sizes from the header itself, before any decoder sizes a buffer.
    if (size >= 24 && std::equal(bytes + 12, bytes + 16, "IHDR") &&
        (bigEndian32(bytes + 16) > std::uint32_t(kMaxPngSide) ||
         bigEndian32(bytes + 20) > std::uint32_t(kMaxPngSide))) {
        error = "the picture is too large";
        return nullptr;
    }
    Context ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "out of memory";
        return nullptr;
    }
    // Chunks are bounded by the file already; the limits keep libspng's own
    // cache of ancillary chunks to the same bound.
    spng_set_chunk_limits(ctx.get(), size, size);
    spng_set_image_limits(ctx.get(), kMaxPngSide, kMaxPngSide);
    if (spng_set_png_buffer(ctx.get(), bytes, size) != 0) {
        error = "cannot be decoded";
        return nullptr;
    }
    if (const int r = spng_get_ihdr(ctx.get(), &ihdr); r != 0) {
        error =
            r == SPNG_EWIDTH || r == SPNG_EHEIGHT || r == SPNG_EUSER_WIDTH || r == SPNG_EUSER_HEIGHT
                ? "the picture is too large"
                : spng_strerror(r);
        return nullptr;
    }
    if (ihdr.width == 0 || ihdr.height == 0) {
        error = "the picture has no pixels";
        return nullptr;
    }
    return ctx;
}

// --- the fast path: 8-bit and palette pictures, not interlaced ------------------
// libspng inflates with zlib, and inflating is most of a decode; libdeflate
// inflates a whole stream at once two to three times faster. The pack's
// pictures (palette, RGB, RGBA, all 8-bit or less, never interlaced) go this
// way; any other PNG goes to libspng.

struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    const std::uint8_t* palette = nullptr;
    std::size_t paletteSize = 0;  // bytes, three an entry
    const std::uint8_t* trns = nullptr;
    std::size_t trnsSize = 0;
    // The IDAT chunks' data, in order; a picture of one chunk is inflated where it lies.
    std::vector<std::pair<const std::uint8_t*, std::size_t>> idat;
    std::size_t idatBytes = 0;
};

// The IDAT chunks as one stream: the one chunk itself, or the chunks joined in joined.
const std::uint8_t* idatStream(const Header& h, PageBuffer& joined) {
    if (h.idat.size() == 1) return h.idat.front().first;
    joined = PageBuffer(h.idatBytes);
    if (joined.empty()) return nullptr;
    std::size_t at = 0;
    for (const auto& [data, length] : h.idat) {
        std::memcpy(joined.data() + at, data, length);
        at += length;
    }
    return joined.data();
}

// Output buffers: the engine's pages or a vector (tests, fuzzers, benches).
bool sized(PageBuffer& out, std::size_t bytes) {
    out = PageBuffer(bytes);
    return !out.empty();
}
bool sized(std::vector<std::uint8_t>& out, std::size_t bytes) {
    out.resize(bytes);
    return true;
}

int channelsOf(int colourType) {
    switch (colourType) {
        case 0:
            return 1;  // grey
        case 2:
            return 3;  // RGB
        case 3:
            return 1;  // palette index
        case 4:
            return 2;  // grey + alpha
        case 6:
            return 4;  // RGBA
        default:
            return 0;
    }
}

// Reads the chunks (already known to fit); false when the fast path does not apply.
bool readChunks(const std::uint8_t* bytes, std::size_t size, Header& h) {
    std::size_t at = 8;
    bool first = true;
    while (size - at >= 12) {
        const std::size_t length = bigEndian32(bytes + at);
        const std::uint8_t* type = bytes + at + 4;
        const std::uint8_t* data = bytes + at + 8;
        at += 12 + length;
        if (first != (std::memcmp(type, "IHDR", 4) == 0)) return false;
        if (first) {
            if (length != 13) return false;
            h.width = bigEndian32(data), h.height = bigEndian32(data + 4);
            h.depth = data[8], h.colourType = data[9], h.interlace = data[12];
            if (data[10] != 0 || data[11] != 0) return false;
            first = false;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            h.palette = data, h.paletteSize = length;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            h.trns = data, h.trnsSize = length;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length > 0) h.idat.emplace_back(data, length);
            h.idatBytes += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    const bool paletteOk = h.colourType != 3 || (h.palette && h.paletteSize % 3 == 0 &&
                                                 h.paletteSize <= 768 && h.paletteSize > 0);
    const bool depthOk =
        h.depth == 8 || (h.colourType == 3 && (h.depth == 1 || h.depth == 2 || h.depth == 4));
    return !first && h.interlace == 0 && channelsOf(h.colourType) > 0 && depthOk && paletteOk &&
           !h.idat.empty();
}

// The same choice as the PNG rule (left, then up, then up-left on ties),
// written so that the compiler picks with conditional moves, not branches.
inline int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int ab = pb < pa ? b : a;
    return pc < std::min(pa, pb) ? c : ab;
}

// Undoes the row filters in place; false on an unknown filter type. The first
// row sees a row of zeros above it, and the first pixel zeros to its left.
bool unfilter(std::uint8_t* data, std::size_t rows, std::size_t rowBytes, std::size_t bpp) {
    const std::vector<std::uint8_t> zeros(rowBytes);
    const std::uint8_t* up = zeros.data();
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t filter = data[y * (rowBytes + 1)];
        std::uint8_t* row = data + y * (rowBytes + 1) + 1;
        const std::size_t first = std::min(bpp, rowBytes);
        switch (filter) {
            case 0:
                break;
            case 1:
                for (std::size_t i = bpp; i < rowBytes; ++i)
                    row[i] = std::uint8_t(row[i] + row[i - bpp]);
                break;
            case 2:
                for (std::size_t i = 0; i < rowBytes; ++i) row[i] = std::uint8_t(row[i] + up[i]);
                break;
            case 3:
                for (std::size_t i = 0; i < first; ++i)
                    row[i] = std::uint8_t(row[i] + (up[i] >> 1));
                for (std::size_t i = bpp; i < rowBytes; ++i)
                    row[i] = std::uint8_t(row[i] + ((row[i - bpp] + up[i]) >> 1));
                break;
            case 4:
                for (std::size_t i = 0; i < first; ++i) row[i] = std::uint8_t(row[i] + up[i]);
                for (std::size_t i = bpp; i < rowBytes; ++i)
                    row[i] = std::uint8_t(row[i] + paeth(row[i - bpp], up[i], up[i - bpp]));
                break;
            default:
                return false;
        }
        up = row;
    }
    return true;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Decodes by the fast path: 1 done, 0 not applicable (use libspng), -1 damaged.
// Every big buffer is a PageBuffer, so decoding on any thread pins no heap.
template <class Buffer>
int decodeFast(const std::uint8_t* bytes, std::size_t size, Buffer& rgba, int& width, int& height,
               std::string& error) {
    Header h;
    if (!readChunks(bytes, size, h)) return 0;
    if (h.width == 0 || h.height == 0 || h.width > std::uint32_t(kMaxPngSide) ||
        h.height > std::uint32_t(kMaxPngSide))
        return 0;  // libspng says why
    const int channels = channelsOf(h.colourType);
    const std::size_t rowBytes = (std::size_t(h.width) * channels * h.depth + 7) / 8;
    const std::size_t bpp = std::max<std::size_t>(1, std::size_t(channels) * h.depth / 8);
    PageBuffer filtered((rowBytes + 1) * h.height), joined;
    const std::uint8_t* stream = idatStream(h, joined);
    if (filtered.empty() || !stream) {
        error = "out of memory";
        return -1;
    }
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) {
        error = "out of memory";
        return -1;
    }
    // The rows must fill the buffer exactly: a stream that is short, long or damaged is refused.
    if (libdeflate_zlib_decompress(inflater.get(), stream, h.idatBytes, filtered.data(),
                                   filtered.size(), nullptr) != LIBDEFLATE_SUCCESS ||
        !unfilter(filtered.data(), h.height, rowBytes, bpp)) {
        error = "the picture data is damaged";
        return -1;
    }
    joined = PageBuffer();  // the stream is inflated: its copy goes before the pixels are made
    const std::size_t w = h.width;
    Buffer out;
    if (!sized(out, w * h.height * 4)) {
        error = "out of memory";
        return -1;
    }
    std::uint8_t lut[256][4] = {};  // palette (with tRNS) as RGBA
    if (h.colourType == 3) {
        for (std::size_t i = 0; i < 256; ++i) lut[i][3] = 255;
        for (std::size_t i = 0; i * 3 < h.paletteSize; ++i)
            lut[i][0] = h.palette[i * 3], lut[i][1] = h.palette[i * 3 + 1],
            lut[i][2] = h.palette[i * 3 + 2];
        for (std::size_t i = 0; i < std::min<std::size_t>(h.trnsSize, 256); ++i)
            lut[i][3] = h.trns[i];
    }
    // Colour-key transparency (tRNS of a grey or RGB picture), 8-bit samples in 16-bit fields.
    const bool key = h.trns && ((h.colourType == 0 && h.trnsSize == 2) ||
                                (h.colourType == 2 && h.trnsSize == 6));
    for (std::size_t y = 0; y < h.height; ++y) {
        const std::uint8_t* row = filtered.data() + y * (rowBytes + 1) + 1;
        std::uint8_t* o = out.data() + y * w * 4;
        switch (h.colourType) {
            case 3:
                for (std::size_t x = 0; x < w; ++x, o += 4) {
                    const int perByte = 8 / h.depth;
                    const int shift = 8 - h.depth * (1 + int(x % perByte));
                    const int index = (row[x / perByte] >> shift) & ((1 << h.depth) - 1);
                    std::memcpy(o, lut[index], 4);
                }
                break;
            case 6:
                std::memcpy(o, row, w * 4);
                break;
            case 2:
                for (std::size_t x = 0; x < w; ++x, o += 4) {
                    o[0] = row[x * 3], o[1] = row[x * 3 + 1], o[2] = row[x * 3 + 2];
                    o[3] = key && o[0] == h.trns[1] && o[1] == h.trns[3] && o[2] == h.trns[5] ? 0
                                                                                              : 255;
                }
                break;
            case 0:
                for (std::size_t x = 0; x < w; ++x, o += 4)
                    o[0] = o[1] = o[2] = row[x], o[3] = key && row[x] == h.trns[1] ? 0 : 255;
                break;
            case 4:
                for (std::size_t x = 0; x < w; ++x, o += 4)
                    o[0] = o[1] = o[2] = row[x * 2], o[3] = row[x * 2 + 1];
                break;
        }
    }
    rgba = std::move(out);
    width = int(h.width);
    height = int(h.height);
    return 1;
}

template <class Buffer>
bool decodeInto(const std::uint8_t* bytes, std::size_t size, Buffer& rgba, int& width, int& height,
                std::string& error) {
    spng_ihdr ihdr{};
    const Context ctx = open(bytes, size, ihdr, error);
    if (!ctx) return false;
    if (const int fast = decodeFast(bytes, size, rgba, width, height, error); fast != 0)
        return fast > 0;
    std::size_t bytesOut = 0;
    if (const int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytesOut); r != 0) {
        error = spng_strerror(r);
        return false;
    }
    Buffer out;
    if (!sized(out, bytesOut)) {
        error = "out of memory";
        return false;
    }
    // tRNS applied (palette and colour-key transparency), no gamma: as stb_image gave.
    if (const int r =
            spng_decode_image(ctx.get(), out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        r != 0) {
        error = spng_strerror(r);
        return false;
    }
    rgba = std::move(out);
    width = int(ihdr.width);
    height = int(ihdr.height);
    return true;
}

}  // namespace

bool decodePng(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& rgba,
               int& width, int& height, std::string& error) {
    return decodeInto(bytes, size, rgba, width, height, error);
}

bool decodePng(const std::uint8_t* bytes, std::size_t size, PageBuffer& rgba, int& width, int& height,
               std::string& error) {
    return decodeInto(bytes, size, rgba, width, height, error);
}

bool readPngSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                 std::string& error) {
    spng_ihdr ihdr{};
    if (!open(bytes, size, ihdr, error)) return false;
    width = int(ihdr.width);
    height = int(ihdr.height);
    return true;
}

}  // namespace engine
