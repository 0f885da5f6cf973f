/*
 * Encodes a PNG while it is being fed: the constructor writes the signature and header and opens a
 * zlib stream, writeRow pushes one row at a time through deflateSome, and finish drains the stream
 * and adds the end chunk. zlib's output gathers in one fixed buffer, which leaves as an IDAT chunk
 * whenever it fills. The steps share ok_: once it is false, chunk writes nothing more.
 */
#include "PngStream.h"

#include <cstring>

namespace engine {
namespace {

// Most significant byte first, the order PNG uses: 1024 becomes 00 00 04 00.
void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

constexpr std::size_t kIdatSize = 256 * 1024;

}  // namespace

// A row holds one filter byte before its pixels: 3073 bytes for a width of 1024.
PngStream::PngStream(std::FILE* out, int width, int height)
    : out_(out), width_(width), row_(1 + std::size_t(width) * 3), compressed_(kIdatSize) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ok_ = std::fwrite(kSignature, 1, 8, out_) == 8;
    std::uint8_t header[13] = {};
    put32(header, std::uint32_t(width));
    put32(header + 4, std::uint32_t(height));
    header[8] = 8;  // bits per channel
    header[9] = 2;  // RGB
    chunk("IHDR", header, sizeof header);
    // Stored, not compressed: zlib's fastest level costs twice the frame's
    // drawing (33 ms against 1 ms for 1024 x 768 here), and a screenshot is a
    // test artefact; a picture meant to be kept is re-encoded by its user.
    zlibReady_ = deflateInit(&z_, Z_NO_COMPRESSION) == Z_OK;
    ok_ = ok_ && zlibReady_;
    z_.next_out = compressed_.data();
    z_.avail_out = uInt(compressed_.size());
}

PngStream::~PngStream() {
    if (zlibReady_) deflateEnd(&z_);
}

void PngStream::chunk(const char type[4], const std::uint8_t* data, std::size_t size) {
    if (!ok_) return;
    std::uint8_t head[8];
    put32(head, std::uint32_t(size));
    std::memcpy(head + 4, type, 4);
    // The checksum covers the type and the data, but not the length in front of them.
    uLong crc = crc32(0, head + 4, 4);
    if (size) crc = crc32(crc, data, uInt(size));
    std::uint8_t tail[4];
    put32(tail, std::uint32_t(crc));
    ok_ = std::fwrite(head, 1, 8, out_) == 8 && (size == 0 || std::fwrite(data, 1, size, out_) == size) &&
          std::fwrite(tail, 1, 4, out_) == 4;
}

void PngStream::deflateSome(int flush) {
    for (;;) {
        const int result = deflate(&z_, flush);
        if (result == Z_STREAM_ERROR) {
            ok_ = false;
            return;
        }
        // A full buffer leaves at once, so that deflate has room on the next turn; a part-filled
        // one leaves only when the stream has ended.
        if (z_.avail_out == 0 || (flush == Z_FINISH && result == Z_STREAM_END)) {
            chunk("IDAT", compressed_.data(), compressed_.size() - z_.avail_out);
            z_.next_out = compressed_.data();
            z_.avail_out = uInt(compressed_.size());
        }
        // Without Z_FINISH the loop ends once the row is consumed; zlib may still hold some of it
        // for a later call.
        if (flush == Z_FINISH ? result == Z_STREAM_END : z_.avail_in == 0) return;
    }
}

void PngStream::writeRow(const std::uint8_t* rgb) {
    if (!ok_) return;
    row_[0] = 0;  // no filter: nothing is compressed
    std::memcpy(row_.data() + 1, rgb, std::size_t(width_) * 3);
    z_.next_in = row_.data();
    z_.avail_in = uInt(row_.size());
    deflateSome(Z_NO_FLUSH);
}

bool PngStream::finish() {
    if (ok_) {
        z_.next_in = nullptr;
        z_.avail_in = 0;
        deflateSome(Z_FINISH);
    }
    chunk("IEND", nullptr, 0);
    return ok_;
}

}  // namespace engine
