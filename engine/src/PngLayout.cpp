/*
 * Walks a PNG's chunks once, in file order, and fills a Layout with the header, the palette, the
 * transparency and the places of the image data. readLayout finds each chunk's bounds and checksum
 * and passes it to Walk::chunk, whose flags remember what came before, since the order decides
 * whether a chunk is used, passed over or refused. The first refusal ends the walk with its
 * reason. The image data is not copied: the spans point into the caller's bytes, which must
 * outlive the Layout.
 */
#include "PngLayout.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

#include "PngChunks.h"
#include "PngDecoder.h"

namespace engine::png {
namespace {

bool is(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The ancillary chunks libpng has a reader for: each of them before IHDR
// refuses the file, where an ancillary chunk nobody knows is passed over.
bool knownAncillary(const std::uint8_t* type) {
    // tRNS is left out because chunk tests for it by itself.
    static const char* const known[] = {"bKGD", "cHRM", "eXIf", "gAMA", "hIST", "oFFs",
                                        "pCAL", "sCAL", "pHYs", "sBIT", "sRGB", "iCCP",
                                        "sPLT", "tEXt", "tIME", "zTXt", "iTXt"};
    return std::any_of(std::begin(known), std::end(known),
                       [&](const char* k) { return is(type, k); });
}

bool letters(const std::uint8_t* type) {
    return std::all_of(type, type + 4, [](std::uint8_t c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// The type has no terminating zero, so its length of 4 is given.
std::string named(const char* what, const std::uint8_t* type) {
    return std::string(what) + " (" + std::string(reinterpret_cast<const char*>(type), 4) + ")";
}

// The header's values as libpng checks them; false with a reason.
bool headerValid(const std::uint8_t* d, Layout& l, std::string& error) {
    // The caller has made sure of 13 bytes: width, height, depth, colour type, compression, filter
    // and interlacing.
    const std::uint32_t w = bigEndian32(d), h = bigEndian32(d + 4);
    l.depth = d[8], l.colourType = d[9];
    const int depth = l.depth, colour = l.colourType;
    const bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    // Palette pictures go up to 8 bits, RGB and the types with alpha start at 8, and grey takes
    // every depth.
    const bool pairOk = channelsOf(colour) > 0 && !(colour == 3 && depth > 8) &&
                        !((colour == 2 || colour == 4 || colour == 6) && depth < 8);
    if (!depthOk || !pairOk || d[10] != 0 || d[11] != 0 || d[12] > 1 || w > 0x7fffffffu ||
        h > 0x7fffffffu) {
        error = "the picture's header is not valid PNG";
        return false;
    }
    if (w == 0 || h == 0) {
        error = "the picture has no pixels";
        return false;
    }
    // Tested after validity, so a width of 5000 is called too large while 0x80000000 is called not
    // valid.
    if (w > std::uint32_t(kMaxPngSide) || h > std::uint32_t(kMaxPngSide)) {
        error = "the picture is too large";
        return false;
    }
    l.width = w, l.height = h, l.interlaced = d[12] == 1;
    return true;
}

struct Walk {
    Layout& l;
    std::string& error;
    // haveData is set by the first IDAT, even an empty one; chunkAfterData by the first other
    // chunk behind it.
    bool haveHeader = false, havePalette = false, haveData = false, chunkAfterData = false;
    bool transparencySet = false;  // a tRNS was taken (a later one is passed over)

    // Returns false so that a caller can refuse and return in one statement.
    bool refuse(std::string why) {
        error = std::move(why);
        return false;
    }

    // The order of the tests matters: a second palette or a wrong checksum refuses the file even
    // where the palette would go unused.
    bool palette(const std::uint8_t* data, std::size_t length, bool checksumOk) {
        if (havePalette) return refuse("the picture has two palettes");
        if (!checksumOk) return refuse("the file is damaged (the PLTE chunk's checksum is wrong)");
        if (haveData) return true;  // too late to be used
        havePalette = true;
        // Bit 2 is set in the colour types 2, 3 and 6 and clear in the grey ones, 0 and 4.
        if ((l.colourType & 2) == 0) return true;  // grey pictures have no use for one
        // 768 is 256 entries of 3 bytes. RGB pictures do without a palette of a wrong length, but
        // an empty one is refused below for them too.
        if (length > 768 || length % 3 != 0) {
            if (l.colourType == 3) return refuse("the picture's palette is not valid");
            return true;
        }
        if (length == 0) return refuse("the picture's palette is not valid");
        // At depth 2, a palette of 18 bytes has 6 entries, of which min(6, 1 << 2) = 4 are kept
        // and 12 bytes copied.
        if (l.colourType == 3) {
            // Entries the depth cannot reach are dropped.
            l.paletteEntries = std::min(int(length / 3), 1 << l.depth);
            std::memcpy(l.palette, data, std::size_t(l.paletteEntries) * 3);
        }
        // A transparency read before the palette is not applied.
        l.hasKey = false;
        // transparencySet stays as it was, so if an RGB picture's tRNS came before this palette, a
        // later one does not replace it.
        l.paletteAlphaCount = 0;
        return true;
    }

    // Returns nothing because a tRNS that does not fit is ignored and never refuses the file.
    void transparency(const std::uint8_t* data, std::size_t length, bool checksumOk) {
        if (haveData || transparencySet) return;
        switch (l.colourType) {
            case 0:
                if (length != 2) return;
                break;
            case 2:
                if (length != 6) return;
                break;
            case 3:
                // The entries must be known by now; the alpha values may be fewer than the colours
                // but not more.
                if (!havePalette || length == 0 || length > std::size_t(l.paletteEntries)) return;
                break;
            default:
                return;  // the picture has alpha of its own
        }
        // Tested before the flag is set, so a damaged tRNS leaves room for a good one later.
        if (!checksumOk) return;
        transparencySet = true;
        if (l.colourType == 3) {
            std::memcpy(l.paletteAlpha, data, length);
            l.paletteAlphaCount = int(length);
            return;
        }
        l.hasKey = true;
        // Two bytes make one sample, high byte first: 0x01 0x02 gives 258. Grey has one sample,
        // RGB three.
        for (std::size_t i = 0; i * 2 < length; ++i)
            l.key[i] = std::uint16_t(data[i * 2] << 8 | data[i * 2 + 1]);
    }

    bool chunk(const std::uint8_t* type, const std::uint8_t* data, std::size_t length,
               bool checksumOk) {
        // A capital first letter marks a critical chunk: 'I' is 0x49, with bit 0x20 clear, and 't'
        // is 0x74, with it set.
        const bool critical = (type[0] & 0x20) == 0;
        if (is(type, "IDAT")) {
            if (!haveHeader) return refuse("the file is damaged (image data before the header)");
            if (l.colourType == 3 && !havePalette)
                return refuse("the picture has no palette before its image data");
            // Only noted here; the decoder refuses the picture after inflating.
            if (!checksumOk) l.idatChecksumWrong = true;
            // Only the first unbroken run of IDAT chunks is gathered. Empty ones are left out, so
            // idat can be empty though haveData is true.
            if (!chunkAfterData && length > 0) l.idat.push_back({data, length});
            haveData = true;
            return true;
        }
        if (haveData) chunkAfterData = true;
        if (is(type, "IHDR")) {
            if (haveHeader || length != 13) return refuse("the picture's header is not valid PNG");
            if (!checksumOk)
                return refuse("the file is damaged (the IHDR chunk's checksum is wrong)");
            haveHeader = true;
            return headerValid(data, l, error);
        }
        // Unknown ancillary chunks pass even before the header; whatever goes on from here needs
        // one.
        if (!critical && !knownAncillary(type) && !is(type, "tRNS")) return true;
        if (!haveHeader)
            return refuse(named("the file is damaged: a chunk before the header", type));
        if (is(type, "PLTE")) return palette(data, length, checksumOk);
        if (is(type, "tRNS")) transparency(data, length, checksumOk);
        // PLTE has returned above, so a critical chunk here is IEND or one that cannot be read.
        if (critical) {
            if (!is(type, "IEND"))
                return refuse(named("the picture needs a chunk this reader does not know", type));
            if (!haveData) return refuse("the picture has no image data");
            if (!checksumOk)
                return refuse("the file is damaged (the IEND chunk's checksum is wrong)");
        }
        return true;
    }
};

}  // namespace

// 0 marks a colour type PNG does not have, and headerValid refuses the file by it.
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

// True only once IEND has been accepted; bytes after it are not looked at.
bool readLayout(const std::uint8_t* bytes, std::size_t size, Layout& layout, std::string& error) {
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    if (!hasSignature(bytes, size)) {
        error = "not a PNG picture";
        return false;
    }
    Walk walk{layout, error};
    std::size_t at = 8;
    for (;;) {
        // 12 is the length, type and checksum around a chunk's data. at never passes size, so the
        // subtraction cannot wrap.
        if (size - at < 12) break;
        const std::uint32_t length = bigEndian32(bytes + at);
        const std::uint8_t* type = bytes + at + 4;
        // Compared by subtracting, so a huge length cannot overflow. In a file of 100 bytes a
        // chunk at 33 may hold up to 100 - 33 - 12 = 55.
        if (length > 0x7fffffffu || length > size - at - 12) break;
        if (!letters(type)) {
            error = "the file is damaged (a chunk's type is not valid)";
            return false;
        }
        // The checksum covers the type and the data but not the length, and its 4 bytes were
        // counted in the test above.
        const std::uint8_t* data = type + 4;
        // Every chunk's checksum is worked out: the image data's is most of
        // the work, and a picture with a damaged one is refused anyway.
        const bool checksumOk = libdeflate_crc32(libdeflate_crc32(0, type, 4), data, length) ==
                                bigEndian32(data + length);
        if (!walk.chunk(type, data, length, checksumOk)) return false;
        if (is(type, "IEND")) return true;
        at += 12 + std::size_t(length);
    }
    error = "the file is cut short or damaged";
    return false;
}

}  // namespace engine::png
