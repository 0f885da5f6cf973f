#include "PngInflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine::png {
namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// libdeflate reads back as far as a stream likes; zlib only as far as the
// window its header declares. A stream that fits in its window reads the same
// with both.
bool windowHoldsAll(const std::uint8_t* stream, std::size_t bytes) {
    const int windowBits = (stream[0] >> 4) + 8;
    return windowBits >= 15 || bytes <= (std::size_t(1) << windowBits);
}

// 1 done, 0 leave it to zlib, -1 out of memory.
int inflateWhole(const Layout& l, PageBuffer& rows) {
    PageBuffer joined;
    const std::uint8_t* stream = l.idat.front().data;
    std::size_t streamBytes = l.idat.front().size;
    if (l.idat.size() > 1) {
        streamBytes = 0;
        for (const Span& s : l.idat) streamBytes += s.size;
        joined = PageBuffer(streamBytes);
        if (joined.empty()) return -1;
        std::size_t at = 0;
        for (const Span& s : l.idat) {
            std::memcpy(joined.data() + at, s.data, s.size);
            at += s.size;
        }
        stream = joined.data();
    }
    if (!windowHoldsAll(stream, rows.size())) return 0;
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) return -1;
    return libdeflate_zlib_decompress(inflater.get(), stream, streamBytes, rows.data(), rows.size(),
                                      nullptr) == LIBDEFLATE_SUCCESS
               ? 1
               : 0;
}

// libpng's sequential reader: IDAT chunks are read 8 KiB at a time, the stream
// is inflated one row at a time, and after the last row once more to see the
// stream's end. A fault while the rows are read refuses the picture; after
// them (a wrong Adler-32, data past the rows) it does not. Needing input past
// the IDAT chunks that follow each other refuses it at any point.
class RowReader {
public:
    explicit RowReader(const Layout& l) : idat_(l.idat) {}
    ~RowReader() {
        if (started_) inflateEnd(&z_);
    }
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    Inflated read(const std::vector<Pass>& passes, std::uint8_t* out) {
        // zlib's state (some 40 KB) comes from the heap: only odd files come here.
        if (inflateInit2(&z_, 0) != Z_OK) return Inflated::OutOfMemory;
        started_ = true;
        for (const Pass& p : passes)
            for (std::uint32_t y = 0; y < p.rows; ++y, out += p.rowBytes + 1)
                if (const Inflated r = row(out, p.rowBytes + 1); r != Inflated::Done) return r;
        if (!ended_) return afterTheRows();
        return Inflated::Done;
    }

private:
    static constexpr std::size_t kReadSize = 8192;

    // The next piece of input; false when the IDAT chunks are used up.
    bool refill() {
        while (left_ == 0) {
            if (next_ == idat_.size()) return false;
            at_ = idat_[next_].data, left_ = idat_[next_].size;
            ++next_;
        }
        const std::size_t n = std::min(kReadSize, left_);
        z_.next_in = const_cast<std::uint8_t*>(at_);
        z_.avail_in = uInt(n);
        at_ += n, left_ -= n;
        return true;
    }

    Inflated row(std::uint8_t* out, std::size_t size) {
        z_.next_out = out;
        z_.avail_out = uInt(size);
        while (z_.avail_out > 0) {
            if (z_.avail_in == 0 && !refill()) return Inflated::CutShort;
            const int r = inflate(&z_, Z_NO_FLUSH);
            if (r == Z_STREAM_END) {
                ended_ = true;
                return z_.avail_out == 0 ? Inflated::Done : Inflated::CutShort;
            }
            if (r != Z_OK) return Inflated::Damaged;
        }
        return Inflated::Done;
    }

    Inflated afterTheRows() {
        std::uint8_t spare[1024];
        std::size_t extra = 0;
        do {
            if (z_.avail_in == 0 && !refill()) return Inflated::CutShort;
            z_.next_out = spare;
            z_.avail_out = sizeof spare;
            const int r = inflate(&z_, Z_NO_FLUSH);
            extra += sizeof spare - z_.avail_out;
            if (r != Z_OK) break;  // the end, or a fault libpng lets pass here
        } while (extra > 0);
        return Inflated::Done;
    }

    const std::vector<Span>& idat_;
    std::size_t next_ = 0;
    const std::uint8_t* at_ = nullptr;
    std::size_t left_ = 0;
    z_stream z_{};
    bool started_ = false, ended_ = false;
};

}  // namespace

Inflated inflateRows(const Layout& layout, const std::vector<Pass>& passes, PageBuffer& rows) {
    std::size_t bytes = 0;
    for (const Pass& p : passes) bytes += (p.rowBytes + 1) * p.rows;
    rows = PageBuffer(bytes);
    if (rows.empty()) return Inflated::OutOfMemory;
    if (layout.idat.empty()) return Inflated::CutShort;
    if (const int whole = inflateWhole(layout, rows); whole != 0)
        return whole > 0 ? Inflated::Done : Inflated::OutOfMemory;
    return RowReader(layout).read(passes, rows.data());
}

}  // namespace engine::png
