// The first stage of the engine's PNG reader: one walk over the chunks, from
// the signature to IEND, that decides whether the file is a PNG the reader
// takes and gathers what the pixels need (header, palette, transparency and
// where the image data lies). The rules are libpng's (1.6) as it reads a whole
// file: a fault in a critical chunk (IHDR, PLTE, IDAT, IEND, or one it does
// not know) refuses the file; a faulty ancillary chunk is passed over, and
// tRNS, the only one the pixels use, is then not applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::png {

struct Span {
    const std::uint8_t* data;
    std::size_t size;
};

struct Layout {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colourType = 0;
    bool interlaced = false;
    // Palette pictures: the entries the depth can reach, three bytes each, and
    // the alpha of the first paletteAlphaCount entries (the rest are opaque).
    std::uint8_t palette[256 * 3] = {};
    int paletteEntries = 0;
    std::uint8_t paletteAlpha[256] = {};
    int paletteAlphaCount = 0;
    // Grey and RGB pictures: the one colour drawn transparent, as the file
    // writes it (16-bit fields; grey in key[0]).
    bool hasKey = false;
    std::uint16_t key[3] = {};
    // The image data: the IDAT chunks that follow the first one without a
    // break (the only ones the stream may come from), empty ones left out.
    std::vector<Span> idat;
    // An IDAT chunk anywhere whose checksum is wrong: said after the data
    // itself was tried, so that damaged data is named as such.
    bool idatChecksumWrong = false;
};

// Reads the chunks of a whole file; false with a reason when it is refused.
bool readLayout(const std::uint8_t* bytes, std::size_t size, Layout& layout, std::string& error);

// The samples a pixel has in the file (palette: one index).
int channelsOf(int colourType);

}  // namespace engine::png
