// Writes an RGB PNG row by row, so that a frame of any size is encoded in a
// bounded amount of memory. Fast rather than small (screenshots are test and
// bug-report artefacts): the pixels are stored uncompressed. Every write is
// checked; a failed one makes finish() false.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace engine {

class PngStream {
public:
    PngStream(std::FILE* out, int width, int height);
    ~PngStream();
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    // One row of width * 3 bytes, top row first.
    void writeRow(const std::uint8_t* rgb);
    // Ends the picture; false when anything could not be written.
    bool finish();

private:
    void chunk(const char type[4], const std::uint8_t* data, std::size_t size);
    void deflateSome(int flush);

    std::FILE* out_;
    int width_;
    bool ok_ = true;
    bool zlibReady_ = false;
    z_stream z_{};
    std::vector<std::uint8_t> row_, compressed_;
};

}  // namespace engine
