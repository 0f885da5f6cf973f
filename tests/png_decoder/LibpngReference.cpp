/*
 * Runs libpng over a byte buffer for a verdict and RGBA pixels, writes patterned test pictures
 * with it, and takes PNG files apart into chunks that can be edited and joined again. A libpng
 * error leaves the reading and writing functions by longjmp, and on the reading side its message
 * is carried out in the same Source that holds the read position. The chunk half needs zlib but
 * not libpng: parsing drops the stored checksums and serialising computes new ones. Edits to rows
 * or to the compressed stream both end in setStream, which replaces the IDAT chunks.
 */
#include "LibpngReference.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace png_reference {
namespace {

// Serves libpng both as its input and as its error pointer, so it has to outlive the read
// structure. The position at never passes the end of bytes, which keeps the unsigned subtraction
// in readBytes from wrapping.
struct Source {
    const Bytes* bytes;
    std::size_t at;
    std::string error;
};

void readBytes(png_structp png, png_bytep out, png_size_t size) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes remain.
    if (s->bytes->size() - s->at < size) png_error(png, "read beyond the end of the file");
    std::memcpy(out, s->bytes->data() + s->at, size);
    s->at += size;
}

// The message is copied before the jump because libpng may have built it in a stack buffer that
// the jump abandons. libpng requires an error handler not to return.
void onError(png_structp png, png_const_charp message) {
    static_cast<Source*>(png_get_error_ptr(png))->error = message;
    std::longjmp(png_jmpbuf(png), 1);
}

// Warnings are dropped: a file libpng merely warns about still counts as read.
void onWarning(png_structp, png_const_charp) {}

// libpng sizes a buffer from what a chunk claims before it reads the chunk
// (libpng's crashers claim a gigabyte). An allocation larger than any file
// read here can only be for data the file does not hold, which libpng then
// refuses anyway: refusing the allocation gives the same verdict without the
// gigabyte.
constexpr png_alloc_size_t kLargestAllocation = png_alloc_size_t(64) << 20;

// The engine takes no side above 4096 (a texture every phone takes); libpng
// takes up to a million.
constexpr int kLargestSide = 4096;

png_voidp allocate(png_structp, png_alloc_size_t size) {
    return size > kLargestAllocation ? nullptr : std::malloc(size);
}

void release(png_structp, png_voidp p) { std::free(p); }

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void putBigEndian32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

}  // namespace

Verdict readWithLibpng(const Bytes& file) {
    Verdict v;
    Source source{&file, 0, {}};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, onError, onWarning,
                                               nullptr, allocate, release);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // Errors raised by the calls below come back here. The rows vector is declared above so that a
    // jump does not skip its destructor, and a new Verdict is returned so that no half-filled size
    // or pixels get out.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {false, source.error, 0, 0, {}};
    }
    png_set_read_fn(png, &source, readBytes);
    png_read_info(png, info);
    // Together these give four bytes per pixel for every colour type, as the buffer below assumes.
    // The 0xff filler goes only to pictures that have no alpha of their own or from tRNS.
    // png_read_update_info has to come after the transformations for them to take effect.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    v.width = int(png_get_image_width(png, info));
    v.height = int(png_get_image_height(png, info));
    // Checked before the buffer is sized, which limits it to 4096 * 4096 * 4 bytes, 64 MiB. The
    // refusal takes the same way out as libpng's own errors.
    if (v.width > kLargestSide || v.height > kLargestSide) png_error(png, "larger than the engine takes");
    v.rgba.assign(std::size_t(v.width) * v.height * 4, 0);
    for (int y = 0; y < v.height; ++y) rows.push_back(v.rgba.data() + std::size_t(y) * v.width * 4);
    png_read_image(png, rows.data());
    // Reads on to IEND, so damage after the image data can still turn the verdict into a refusal.
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    v.read = true;
    return v;
}

// Returns empty Bytes when libpng reports an error. The pattern comes from a fixed seed, so the
// same Picture gives the same pixels on every run.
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
        // A gradient of 7 per byte and 3 per row plus noise from 0 to 15, wrapping at 256.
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
        // Half the palette plus one entry gets an alpha: 129 of 256 at depth 8, 3 of 4 at depth 2.
        // Entries past the end of tRNS are opaque.
        if (p.transparency) png_set_tRNS(png, info, alpha, (1 << p.depth) / 2 + 1, nullptr);
    } else if (p.transparency) {
        // The first pixel's colour is the key.
        auto sample = [&](int i) {
            // Below 8 bits the first sample sits in the top bits of the first byte: at depth 2,
            // 0xB1 >> 6 gives 2. The index is ignored here, which suits grey, whose key is a
            // single sample.
            if (p.depth < 8)
                return png_uint_16((pixels[0] >> (8 - p.depth)) & ((1 << p.depth) - 1));
            if (p.depth == 16) return png_uint_16(pixels[2 * i] << 8 | pixels[2 * i + 1]);
            return png_uint_16(pixels[i]);
        };
        png_color_16 key{};
        key.gray = key.red = sample(0);
        key.green = sample(1), key.blue = sample(2);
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

// The 8 signature bytes are skipped unread, so the file must have at least those. Stored checksums
// are not compared or kept. Parsing stops after IEND or at the first chunk that does not fit, and
// what remains becomes the trailer.
Chunks Chunks::of(const Bytes& file) {
    Chunks c;
    c.withoutIend = true;
    std::size_t at = 8;
    // 12 is the size of an empty chunk: length, type and checksum of 4 bytes each.
    while (file.size() - at >= 12) {
        const std::uint32_t length = bigEndian32(file.data() + at);
        if (length > file.size() - at - 12) break;
        Chunk chunk{std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8),
                    Bytes(file.begin() + long(at) + 8, file.begin() + long(at) + 8 + length)};
        at += 12 + length;
        c.list.push_back(chunk);
        if (chunk.type == "IEND") {
            c.withoutIend = false;
            break;
        }
    }
    c.trailer.assign(file.begin() + long(at), file.end());
    return c;
}

Bytes Chunks::file() const {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const Chunk& c : list) {
        if (withoutIend && c.type == "IEND") continue;
        putBigEndian32(out, std::uint32_t(c.data.size()));
        const std::size_t typeAt = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.data.begin(), c.data.end());
        // The checksum covers the type and the data but not the length, hence the start at typeAt.
        // XOR with a non-zero constant gives a value that is certain to be wrong.
        std::uint32_t crc = std::uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt)));
        if (c.checksumWrong) crc ^= 0x5a5a5a5au;
        putBigEndian32(out, crc);
    }
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

std::size_t Chunks::find(const std::string& type) const {
    return std::size_t(
        std::find_if(list.begin(), list.end(), [&](const Chunk& c) { return c.type == type; }) -
        list.begin());
}

Bytes Chunks::stream() const {
    Bytes out;
    for (const Chunk& c : list)
        if (c.type == "IDAT") out.insert(out.end(), c.data.begin(), c.data.end());
    return out;
}

// The new chunks go where the first IDAT was, or at the end when there was none. A stream of 250
// bytes with piece 100 becomes chunks of 100, 100 and 50; an empty stream leaves no IDAT at all.
void Chunks::setStream(const Bytes& stream, std::size_t piece) {
    const std::size_t first = find("IDAT");
    std::vector<Chunk> idat;
    if (piece == 0) piece = std::max<std::size_t>(stream.size(), 1);
    for (std::size_t at = 0; at < stream.size(); at += piece)
        idat.push_back({"IDAT", Bytes(stream.begin() + long(at),
                                      stream.begin() + long(std::min(stream.size(), at + piece)))});
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const Chunk& c) { return c.type == "IDAT"; }),
        list.end());
    list.insert(list.begin() + long(std::min(first, list.size())), idat.begin(), idat.end());
}

// The result is still filtered, with a filter type byte before each row. Inflating ends at the
// stream's end or at the first error, and the bytes made until then are returned.
Bytes Chunks::rows() const {
    const Bytes s = stream();
    z_stream z{};
    inflateInit(&z);
    Bytes out(1 << 16);
    z.next_in = const_cast<Bytes::value_type*>(s.data());
    z.avail_in = uInt(s.size());
    std::size_t made = 0;
    for (;;) {
        if (made == out.size()) out.resize(out.size() * 2);
        // Set anew on each turn, because resizing may have moved the buffer.
        z.next_out = out.data() + made;
        z.avail_out = uInt(out.size() - made);
        const int r = inflate(&z, Z_NO_FLUSH);
        made = out.size() - z.avail_out;
        if (r != Z_OK) break;
    }
    inflateEnd(&z);
    out.resize(made);
    return out;
}

void Chunks::setRows(const Bytes& rows, int windowBits) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, uLong(rows.size())));
    z.next_in = const_cast<Bytes::value_type*>(rows.data());
    z.avail_in = uInt(rows.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // The buffer has the size deflateBound gives, so one call with Z_FINISH is enough to write the
    // whole stream.
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    setStream(out);
}

}  // namespace png_reference
