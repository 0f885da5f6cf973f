// PNG files written directly: the rows filtered as the caller chooses and
// deflated by libdeflate at its strongest level, which makes the pack's
// pictures about 6% smaller than zlib's best, in well under a second a
// picture, and the same bytes on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct libdeflate_compressor;

namespace content::png {

enum class Filter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };
inline constexpr Filter kPredictors[] = {Filter::Sub, Filter::Up, Filter::Average, Filter::Paeth};

enum class ColourType : std::uint8_t { Rgb = 2, Palette = 3, Rgba = 6 };

struct Header {
    int width = 0, height = 0;
    ColourType colourType = ColourType::Rgb;
    int bitDepth = 8;  // 8, or 1, 2, 4 for a palette of few entries

    // 8-bit colour, with an alpha channel unless the picture is opaque.
    static Header fullColour(int width, int height, bool opaque) {
        return {width, height, opaque ? ColourType::Rgb : ColourType::Rgba, 8};
    }
    int channels() const { return colourType == ColourType::Rgba ? 4 : colourType == ColourType::Rgb ? 3 : 1; }
    // Bytes of one row of pixels, packed, without the filter byte.
    std::size_t rowBytes() const;
    // The distance filters look back: whole pixels, at least one byte.
    int filterStride() const;
};

struct Image {
    Header header;
    std::vector<std::uint8_t> palette;  // RGB triples (palette pictures)
    std::vector<std::uint8_t>
        transparency;  // tRNS: an alpha per palette entry, up to the last clear one
    std::vector<std::uint8_t> scanlines;  // each row: its filter byte, then the filtered row
};

// What a filter predicts a byte to be from its left (a), upper (b) and
// upper-left (c) neighbours, as the decoder will.
int predict(Filter f, int a, int b, int c);

// Rows of packed pixels (header.height rows of rowBytes()) as scanlines,
// each with `filter`; with `adaptive` each row takes the predictor whose
// residuals are smallest in sum, the usual choice for exact pictures.
std::vector<std::uint8_t> filteredRows(const std::uint8_t* rows, const Header& header,
                                       Filter filter, bool adaptive);

// Palette indices, one byte each, packed to the header's bit depth.
std::vector<std::uint8_t> packedIndices(const std::uint8_t* indices, const Header& header);

// How many bytes a row of residuals deflates to on its own: what a row's
// predictor is chosen by when its residuals depend on the choice.
class RowCost {
public:
    RowCost();
    ~RowCost();
    RowCost(const RowCost&) = delete;
    RowCost& operator=(const RowCost&) = delete;
    std::size_t operator()(const std::uint8_t* row, std::size_t size);

private:
    libdeflate_compressor* compressor_;
    std::vector<std::uint8_t> out_;
};

// Writes the file; false (and a line on stderr) when it cannot.
bool writeFile(const std::string& path, const Image& image);

}  // namespace content::png
