// libpng as the reference the engine's PNG reader is held to, and a small
// chunk editor for making damaged and unusual files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_reference {

using Bytes = std::vector<std::uint8_t>;

struct Verdict {
    bool read = false;
    std::string why;  // libpng's message when it refuses
    int width = 0, height = 0;
    Bytes rgba;
};

// The whole file read as an application reads it with libpng's sequential
// API (png_read_info, png_read_image, png_read_end, default checks), expanded
// to RGBA8 the way the engine gives pictures: palette and tRNS to RGBA, grey
// to RGB, low depths scaled up, 16 bits cut to the high byte, interlacing
// undone, no gamma. A picture wider or higher than 4096 is refused, as the
// engine refuses it.
Verdict readWithLibpng(const Bytes& file);

// A picture written by libpng, with a pattern that uses every filter's
// arithmetic (gradients, noise, edges). colourType and depth as in IHDR,
// filter a PNG_FILTER_* set for every row; transparency adds a tRNS (palette
// alpha, or the first pixel's colour as the key).
struct Picture {
    int width, height, colourType, depth, filter;
    bool interlaced = false, transparency = false;
};
Bytes encode(const Picture& p);

// A PNG as its chunks, to be edited and written back.
struct Chunk {
    std::string type;
    Bytes data;
    bool checksumWrong = false;
};
struct Chunks {
    std::vector<Chunk> list;
    Bytes trailer;  // bytes after IEND
    bool withoutIend = false;

    static Chunks of(const Bytes& file);
    Bytes file() const;
    // The index of the first chunk of that type (list.size() when none).
    std::size_t find(const std::string& type) const;
    // The image data: the IDAT chunks' bytes inflated, and set again as one
    // IDAT chunk from rows compressed anew (windowBits as zlib takes it).
    Bytes rows() const;
    void setRows(const Bytes& rows, int windowBits = 15);
    // The IDAT chunks' bytes joined, and set again cut into chunks of at most
    // piece bytes (0: one chunk).
    Bytes stream() const;
    void setStream(const Bytes& stream, std::size_t piece = 0);
};

}  // namespace png_reference
