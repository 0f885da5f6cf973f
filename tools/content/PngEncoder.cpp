/*
 * Turns pixel rows into PNG scanlines and writes complete PNG files. A caller packs palette
 * indices if it has any, runs the rows through filteredRows, and hands the result with its header
 * to writeFile, which compresses it and frames the chunks. The header ties the steps together: row
 * size, filter distance and bit depth are all taken from it, so the same header must be used
 * throughout. RowCost stands apart and only measures how well a row would compress.
 */
#include "PngEncoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace content::png {

std::size_t Header::rowBytes() const {
    // Rounds up to whole bytes: 5 pixels of 2 bits are 10 bits, and (10 + 7) / 8 gives 2 bytes.
    return (std::size_t(width) * std::size_t(channels()) * std::size_t(bitDepth) + 7) / 8;
}

int Header::filterStride() const { return std::max(1, channels() * bitDepth / 8); }

// Works in int, so a + b in Average keeps its ninth bit and p in Paeth may fall outside 0..255, as
// the PNG format requires.
int predict(Filter f, int a, int b, int c) {
    switch (f) {
        case Filter::None:
            return 0;
        case Filter::Sub:
            return a;
        case Filter::Up:
            return b;
        case Filter::Average:
            return (a + b) / 2;
        case Filter::Paeth: {
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            // Ties go to a, then b, then c, and a decoder relies on that order. With a = 10, b =
            // 20, c = 12, p is 18, the distances are 8, 2 and 6, and b is chosen.
            return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
    }
    return 0;
}

namespace {

// Neighbours outside the picture count as 0. They are read from the unfiltered rows, so out must
// not overlap row.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t size, int stride,
               Filter f, std::uint8_t* out) {
    for (std::size_t i = 0; i < size; ++i) {
        const int a = i >= std::size_t(stride) ? row[i - std::size_t(stride)] : 0;
        const int b = above ? above[i] : 0;
        const int c = above && i >= std::size_t(stride) ? above[i - std::size_t(stride)] : 0;
        // The difference wraps modulo 256, which the decoder undoes by adding: 3 - 5 is stored as
        // 254.
        out[i] = std::uint8_t(row[i] - predict(f, a, b, c));
    }
}

long residualSum(const std::uint8_t* residuals, std::size_t size) {
    long sum = 0;
    // Residuals are read as signed, so 254 counts as 2 and small steps down cost as little as
    // small steps up.
    for (std::size_t i = 0; i < size; ++i) sum += std::abs(int(std::int8_t(residuals[i])));
    return sum;
}

// Highest byte first, the order PNG uses for its integers.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The length covers the data alone, while the checksum covers type and data; start therefore marks
// the place just after the length. The type array has a fifth byte, its terminator, which is not
// written.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, std::uint32_t(libdeflate_crc32(0, out.data() + start, out.size() - start)));
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::vector<std::uint8_t> filteredRows(const std::uint8_t* rows, const Header& header,
                                       Filter filter, bool adaptive) {
    const std::size_t size = header.rowBytes();
    const int stride = header.filterStride();
    // One extra byte a row for the filter number.
    std::vector<std::uint8_t> out((size + 1) * std::size_t(header.height));
    std::vector<std::uint8_t> trial(size);
    for (int y = 0; y < header.height; ++y) {
        const std::uint8_t* row = rows + std::size_t(y) * size;
        const std::uint8_t* above = y > 0 ? row - size : nullptr;
        std::uint8_t* line = &out[std::size_t(y) * (size + 1)];
        Filter chosen = filter;
        if (adaptive) {
            long best = -1;
            for (Filter f :
                 {Filter::None, Filter::Sub, Filter::Up, Filter::Average, Filter::Paeth}) {
                filterRow(row, above, size, stride, f, trial.data());
                const long sum = residualSum(trial.data(), size);
                // The strict comparison keeps the earlier filter on a tie, so the choice is the
                // same on each run. In this mode the filter argument is not used.
                if (best < 0 || sum < best) best = sum, chosen = f;
            }
        }
        line[0] = std::uint8_t(chosen);
        filterRow(row, above, size, stride, chosen, line + 1);
    }
    return out;
}

std::vector<std::uint8_t> packedIndices(const std::uint8_t* indices, const Header& header) {
    const std::size_t size = header.rowBytes();
    // Must start at zero because the pixels are merged in with OR; the spare bits at the end of a
    // row stay zero too.
    std::vector<std::uint8_t> out(size * std::size_t(header.height), 0);
    const int depth = header.bitDepth, perByte = 8 / depth;
    for (int y = 0; y < header.height; ++y)
        for (int x = 0; x < header.width; ++x) {
            const std::uint8_t index =
                indices[std::size_t(y) * std::size_t(header.width) + std::size_t(x)];
            // At 2 bits a pixel, x = 1 gives 8 - 2 * 2 = 4, so it fills bits 5 and 4. An index
            // must fit in the bit depth or it would spill into its neighbours.
            const int shift =
                8 - depth * (x % perByte + 1);  // the leftmost pixel in the highest bits
            out[std::size_t(y) * size + std::size_t(x / perByte)] |= std::uint8_t(index << shift);
        }
    return out;
}

RowCost::RowCost() : compressor_(libdeflate_alloc_compressor(6)) {}
RowCost::~RowCost() { libdeflate_free_compressor(compressor_); }

std::size_t RowCost::operator()(const std::uint8_t* row, std::size_t size) {
    // Without a compressor the row counts as its plain size, so the caller still gets a usable
    // figure.
    if (!compressor_) return size;
    out_.resize(libdeflate_deflate_compress_bound(compressor_, size));
    const std::size_t got =
        libdeflate_deflate_compress(compressor_, row, size, out_.data(), out_.size());
    return got ? got : size;
}

bool writeFile(const std::string& path, const Image& image) {
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(12));
    std::vector<std::uint8_t> idat;
    if (compressor) {
        // The buffer is first made large enough for the worst case, then cut to the bytes
        // produced. A failed compression returns 0 and leaves it empty, which the check below
        // catches together with a missing compressor.
        idat.resize(libdeflate_zlib_compress_bound(compressor.get(), image.scanlines.size()));
        idat.resize(libdeflate_zlib_compress(compressor.get(), image.scanlines.data(),
                                             image.scanlines.size(), idat.data(), idat.size()));
    }
    if (idat.empty()) {
        std::fprintf(stderr, "content: cannot compress %s\n", path.c_str());
        return false;
    }
    const Header& h = image.header;
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, std::uint32_t(h.width));
    put32(ihdr, std::uint32_t(h.height));
    // The three zeros are the compression method, the filter method and no interlacing.
    ihdr.insert(ihdr.end(), {std::uint8_t(h.bitDepth), std::uint8_t(h.colourType), 0, 0, 0});

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(file, "IHDR", ihdr);
    // PNG wants the palette before the transparency, and both before the pixel data.
    if (!image.palette.empty()) putChunk(file, "PLTE", image.palette);
    if (!image.transparency.empty()) putChunk(file, "tRNS", image.transparency);
    putChunk(file, "IDAT", idat);
    putChunk(file, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Closing can report a write error that buffering had hidden, so its result counts too.
    if (f) ok &= std::fclose(f) == 0;
    if (!ok) std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace content::png
