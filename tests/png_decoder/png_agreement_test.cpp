// The engine's PNG reader takes exactly the files libpng takes, and gives the
// pixels libpng gives: on libpng's own test pictures, on the fuzz corpora and
// on damaged and unusual files made here from pictures of every kind. A file
// it refuses gets a reason in its own words, never libpng's.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "LibpngReference.h"
#include "PngDecoder.h"
#include "engine/Texture.h"

namespace {

using png_reference::Bytes;
using png_reference::Chunk;
using png_reference::Chunks;
using png_reference::Picture;

// The engine against libpng on one file; what differs is said in the failure.
// The game decodes through decodeImage (its size checks, then the reader):
// it must come to the same verdict, and its reason must fit the one log line
// the game writes for a picture it cannot decode.
void expectAsLibpng(const Bytes& file) {
    const png_reference::Verdict want = png_reference::readWithLibpng(file);
    Bytes got;
    int w = 0, h = 0;
    std::string error;
    const bool read = engine::decodePng(file.data(), file.size(), got, w, h, error);
    // A failed ASSERT leaves this function only, so the callers' loops carry on with the next
    // file.
    ASSERT_EQ(read, want.read) << (read ? "libpng refuses it: " + want.why
                                        : "only libpng reads it; the engine says: " + error);
    engine::Texture texture;
    std::string gameError;
    EXPECT_EQ(engine::decodeImage(file.data(), file.size(), texture, gameError), read) << gameError;
    if (!read) {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find(want.why), std::string::npos) << error;
        EXPECT_EQ(gameError.find('\n'), std::string::npos) << gameError;
        return;
    }
    // Comparing inside EXPECT_TRUE keeps whole pixel buffers out of a failure message.
    EXPECT_TRUE(texture.rgba == got);
    EXPECT_EQ(w, want.width);
    EXPECT_EQ(h, want.height);
    ASSERT_EQ(got.size(), want.rgba.size());
    // Counted by pixel, four bytes at a time, so a failure gives one number. The sizes were
    // asserted equal above, which keeps the comparison inside both buffers.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.size(); i += 4)
        differing += !std::equal(got.begin() + long(i), got.begin() + long(i) + 4,
                                 want.rgba.begin() + long(i));
    EXPECT_EQ(differing, 0u) << "pixels differ from libpng's";
    // Reading the size alone must agree with the full decode. This is checked just for files that
    // decode, since the function has returned by now for refused ones.
    int sw = 0, sh = 0;
    EXPECT_TRUE(engine::readPngSize(file.data(), file.size(), sw, sh, error)) << error;
    EXPECT_EQ(sw, w);
    EXPECT_EQ(sh, h);
}

// istreambuf_iterator takes every byte, whitespace included. A file that cannot be opened gives
// empty Bytes, not an error.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PngReader, ReadsLibpngsTestPicturesAndTheFuzzCorporaAsLibpngDoes) {
    const std::string source = HIDDENTEN_SOURCE_DIR;
    std::vector<std::filesystem::path> files;
    for (const std::string dir :
         {"/tests/png_decoder/libpng-pictures/pngsuite",
          "/tests/png_decoder/libpng-pictures/testpngs",
          "/tests/png_decoder/libpng-pictures/crashers", "/fuzz/corpus/image",
          "/fuzz/corpus/png_decoder", "/fuzz/corpus/png_agreement"})
        for (const auto& e : std::filesystem::directory_iterator(source + dir))
            if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // Without this minimum the test would pass on whatever few files it found. A missing folder
    // fails earlier, as directory_iterator throws.
    ASSERT_GT(files.size(), 180u) << "libpng's pictures are missing";
    for (const auto& f : files) {
        SCOPED_TRACE(f.string());
        expectAsLibpng(readFile(f));
    }
}

// --- damaged and unusual files ------------------------------------------------

Bytes text(const char* keyword, std::size_t bytes) {
    // A keyword, its ending zero byte and letters that step by 7 through the alphabet: a, h, o, v,
    // c and so on.
    Bytes t(keyword, keyword + std::strlen(keyword));
    t.push_back(0);
    for (std::size_t i = 0; i < bytes; ++i) t.push_back(std::uint8_t('a' + i * 7 % 26));
    return t;
}

// A keyword, a method byte and bytes of noise deflated: 30 KB chunks as
// zTXt and iCCP are (the profile is no profile; libpng passes over it).
Bytes compressedText(const char* keyword, std::size_t bytes) {
    Bytes noise(bytes);
    std::uint32_t seed = 7;
    // The top byte of a seeded generator: the same noise on every run, and nearly incompressible,
    // so 30000 bytes stay about that long once deflated.
    for (auto& b : noise) b = std::uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    uLongf size = compressBound(uLong(bytes));
    Bytes packed(size);
    compress(packed.data(), &size, noise.data(), uLong(bytes));
    packed.resize(size);
    Bytes t(keyword, keyword + std::strlen(keyword));
    // The first zero ends the keyword, the second is the compression method, deflate.
    t.push_back(0);
    t.push_back(0);
    t.insert(t.end(), packed.begin(), packed.end());
    return t;
}

// With no chunk of that type the new one goes to the end of the list. The insertion can move the
// list's storage, so references into it must not be used afterwards.
void insertBefore(Chunks& c, const std::string& type, Chunk chunk) {
    c.list.insert(c.list.begin() + long(std::min(c.find(type), c.list.size())), std::move(chunk));
}

// Moves the first chunk of a type to just before another's.
void moveBefore(Chunks& c, const std::string& type, const std::string& before) {
    const std::size_t i = c.find(type);
    if (i == c.list.size()) return;
    // Copied before the erase. insertBefore then looks up its target in the shortened list, so it
    // does not matter which of the two chunks came first.
    Chunk moved = c.list[i];
    c.list.erase(c.list.begin() + long(i));
    insertBefore(c, before, moved);
}

// In IHDR the colour type follows width and height of 4 bytes each and the depth byte. IHDR must
// still be the first chunk when this is called.
int colourType(const Chunks& c) { return c.list.front().data[9]; }

// The picture's tRNS, made when it has none (of a size that fits its colour type).
Chunk& transparency(Chunks& c) {
    // A new tRNS is all zeros: 2 bytes for grey, 6 for RGB and 3 otherwise. PNG does not allow
    // tRNS in pictures with an alpha channel, so there the edits also try a chunk that does not
    // belong. The returned reference lasts until the list next changes.
    if (c.find("tRNS") == c.list.size()) {
        const int type = colourType(c);
        insertBefore(c, "IDAT", {"tRNS", Bytes(type == 0 ? 2 : type == 2 ? 6 : 3, 0)});
    }
    return c.list[c.find("tRNS")];
}

// Writes the two zlib header bytes and leaves the compressed data as it is. Read as one big-endian
// number they must divide by 31, or the header would be refused whatever the window. For
// windowBits 8 the first byte is 0x08, 2048 % 31 is 2, and the second becomes 29: 2077 = 31 * 67.
void setWindow(Bytes& stream, int windowBits) {
    stream[0] = std::uint8_t((windowBits - 8) << 4 | 8);
    stream[1] = std::uint8_t(31 - (stream[0] * 256) % 31);  // FCHECK, no dictionary, fastest
}

using Edit = std::function<void(Chunks&)>;

// The list is built on the first call and kept. No edit says which verdict it expects: libpng
// decides that for each picture. An edit that does not apply, such as one to the PLTE of a grey
// picture, leaves the file as it was, and it is compared all the same.
const std::vector<std::pair<const char*, Edit>>& edits() {
    static const std::vector<std::pair<const char*, Edit>> list = {
        {"as written", [](Chunks&) {}},
        // Checksums.
        {"IHDR's checksum wrong", [](Chunks& c) { c.list.front().checksumWrong = true; }},
        {"PLTE's checksum wrong",
         [](Chunks& c) {
             if (c.find("PLTE") < c.list.size()) c.list[c.find("PLTE")].checksumWrong = true;
         }},
        {"tRNS's checksum wrong", [](Chunks& c) { transparency(c).checksumWrong = true; }},
        {"IDAT's checksum wrong", [](Chunks& c) { c.list[c.find("IDAT")].checksumWrong = true; }},
        {"IEND's checksum wrong", [](Chunks& c) { c.list.back().checksumWrong = true; }},
        {"a text chunk's checksum wrong",
         [](Chunks& c) {
             insertBefore(c, "IDAT", {"tEXt", text("Comment", 20), true});
         }},
        {"tRNS with a wrong checksum, then a good one",
         [](Chunks& c) {
             // A copy, since inserting would invalidate a reference. The damaged chunk comes first
             // and holds 0x11 throughout, so using it in place of the good one can show in the
             // pixels.
             Chunk bad = transparency(c);
             bad.checksumWrong = true;
             std::fill(bad.data.begin(), bad.data.end(), 0x11);
             insertBefore(c, "tRNS", bad);
         }},
        // Chunks the reader does not know, and chunks out of place.
        {"an unknown critical chunk before the data",
         [](Chunks& c) {
             // The capital first letter marks a chunk as critical, one a reader may not skip when
             // it does not know it. The lower-case p of prIV below marks an ancillary one.
             insertBefore(c, "IDAT", {"XYZW", Bytes(4, 1)});
         }},
        {"an unknown critical chunk after the data",
         [](Chunks& c) {
             insertBefore(c, "IEND", {"XYZW", Bytes(4, 1)});
         }},
        {"an unknown ancillary chunk before IHDR",
         [](Chunks& c) {
             c.list.insert(c.list.begin(), {"prIV", Bytes(3, 2)});
         }},
        {"a known ancillary chunk before IHDR",
         [](Chunks& c) {
             c.list.insert(c.list.begin(), {"gAMA", {0, 0, 0xb1, 0x8f}});
         }},
        {"a chunk type with a digit",
         [](Chunks& c) {
             insertBefore(c, "IDAT", {"tE1t", text("Title", 3)});
         }},
        {"IHDR twice", [](Chunks& c) { insertBefore(c, "IDAT", c.list.front()); }},
        {"IHDR of 12 bytes", [](Chunks& c) { c.list.front().data.pop_back(); }},
        {"interlace method 2", [](Chunks& c) { c.list.front().data[12] = 2; }},
        {"filter method 1", [](Chunks& c) { c.list.front().data[11] = 1; }},
        {"colour type 1", [](Chunks& c) { c.list.front().data[9] = 1; }},
        {"depth 3", [](Chunks& c) { c.list.front().data[8] = 3; }},
        // The palette.
        {"PLTE after the data", [](Chunks& c) { moveBefore(c, "PLTE", "IEND"); }},
        {"PLTE twice, the second different",
         [](Chunks& c) {
             // 48 bytes are 16 entries. In a palette picture this follows the first PLTE; in the
             // others it is the only one.
             Chunk other{"PLTE", Bytes(48, 0x80)};
             insertBefore(c, "IDAT", other);
         }},
        {"PLTE empty",
         [](Chunks& c) {
             if (c.find("PLTE") < c.list.size()) c.list[c.find("PLTE")].data.clear();
         }},
        {"PLTE of 257 entries",
         [](Chunks& c) {
             // 771 is 257 * 3. The 8-bit palette grows by one entry, the 2-bit one from 4 entries
             // to 257.
             if (c.find("PLTE") < c.list.size()) c.list[c.find("PLTE")].data.resize(771, 9);
         }},
        {"PLTE not of whole entries",
         [](Chunks& c) {
             if (c.find("PLTE") < c.list.size()) c.list[c.find("PLTE")].data.push_back(1);
         }},
        {"PLTE of 256 entries at any depth, tRNS of 10",
         [](Chunks& c) {
             if (c.find("PLTE") == c.list.size()) return;
             // The 2-bit picture gets 256 colours and 10 alphas, more than its indices can reach.
             // The 8-bit palette already has 256 entries, and its tRNS shrinks from 129 bytes to
             // 10.
             c.list[c.find("PLTE")].data.resize(768, 0x40);
             transparency(c).data.resize(10, 0x20);
         }},
        {"PLTE shorter than the indices",
         [](Chunks& c) {
             // 6 bytes leave two entries, so indices from 2 upwards have no colour.
             if (c.find("PLTE") < c.list.size()) c.list[c.find("PLTE")].data.resize(6);
         }},
        {"a palette suggested for a picture of another kind",
         [](Chunks& c) {
             if (colourType(c) != 3) insertBefore(c, "IDAT", {"PLTE", Bytes(48, 0x33)});
         }},
        {"tRNS before PLTE",
         [](Chunks& c) {
             transparency(c);
             // A picture without a palette gets one just before IDAT, behind tRNS. In palette
             // pictures PLTE comes first, and the move below puts tRNS ahead of it.
             if (c.find("PLTE") == c.list.size())
                 insertBefore(c, "IDAT", {"PLTE", Bytes(48, 0x33)});
             moveBefore(c, "tRNS", "PLTE");
         }},
        // Transparency.
        {"tRNS after the data",
         [](Chunks& c) {
             transparency(c);
             moveBefore(c, "tRNS", "IEND");
         }},
        {"tRNS twice, the second different",
         [](Chunks& c) {
             Chunk second = transparency(c);
             std::fill(second.data.begin(), second.data.end(), 0x22);
             insertBefore(c, "IDAT", second);
         }},
        {"tRNS longer than the palette",
         [](Chunks& c) {
             const std::size_t palette = c.find("PLTE");
             // One alpha more than there are colours: 257 at 8 bits, 5 at 2 bits. Pictures without
             // a palette get 7 bytes.
             transparency(c).data.resize(
                 palette < c.list.size() ? c.list[palette].data.size() / 3 + 1 : 7, 0x10);
         }},
        {"tRNS empty", [](Chunks& c) { transparency(c).data.clear(); }},
        {"tRNS of 0x0100 in every sample, the first pixel 0",
         [](Chunks& c) {
             // The first pixel's samples are its filtered bytes whatever the filter.
             Bytes rows = c.rows();
             std::fill(rows.begin() + 1, rows.begin() + long(std::min<std::size_t>(rows.size(), 9)),
                       0);
             c.setRows(rows);
             Chunk& t = transparency(c);
             for (std::size_t i = 0; i + 1 < t.data.size(); i += 2)
                 t.data[i] = 1, t.data[i + 1] = 0;
         }},
        {"tRNS of 3 bytes", [](Chunks& c) { transparency(c).data.resize(3, 0); }},
        // How the image data is cut into chunks.
        {"IDAT in chunks of 100 bytes", [](Chunks& c) { c.setStream(c.stream(), 100); }},
        {"IDAT in chunks of 1 byte", [](Chunks& c) { c.setStream(c.stream(), 1); }},
        {"empty IDAT chunks between",
         [](Chunks& c) {
             c.setStream(c.stream(), 64);
             // Each insertion pushes the data chunk at i to i + 1, so a step of 2 lands on the
             // next data chunk. One empty chunk ends up between each neighbouring pair.
             for (std::size_t i = c.find("IDAT") + 1; i < c.list.size() && c.list[i].type == "IDAT";
                  i += 2)
                 c.list.insert(c.list.begin() + long(i), {"IDAT", {}});
         }},
        {"IDAT split by a text chunk",
         [](Chunks& c) {
             const Bytes s = c.stream();
             // Half rounded down plus one, so there are never more than two pieces: 101 bytes give
             // 51 and 50.
             c.setStream(s, s.size() / 2 + 1);
             c.list.insert(c.list.begin() + long(c.find("IDAT") + 1), {"tEXt", text("Note", 5)});
         }},
        {"an empty IDAT after a chunk after the data",
         [](Chunks& c) {
             // Both go directly before IEND, so they end up in the order in which they are
             // inserted.
             insertBefore(c, "IEND", {"tEXt", text("Note", 5)});
             insertBefore(c, "IEND", {"IDAT", {}});
         }},
        {"the data again after a chunk after the data",
         [](Chunks& c) {
             const Chunk again = c.list[c.find("IDAT")];
             insertBefore(c, "IEND", {"tEXt", text("Note", 5)});
             insertBefore(c, "IEND", again);
         }},
        {"an IDAT with a wrong checksum after the data",
         [](Chunks& c) {
             insertBefore(c, "IEND", {"IDAT", Bytes(10, 3), true});
         }},
        {"no IDAT",
         [](Chunks& c) {
             c.list.erase(std::remove_if(c.list.begin(), c.list.end(),
                                         [](const Chunk& k) { return k.type == "IDAT"; }),
                          c.list.end());
         }},
        // The stream.
        {"more image data than the rows",
         [](Chunks& c) {
             Bytes rows = c.rows();
             rows.insert(rows.end(), 100, 0);
             c.setRows(rows);
         }},
        {"a whole picture's data twice",
         [](Chunks& c) {
             Bytes rows = c.rows();
             rows.insert(rows.end(), rows.begin(), rows.end());
             c.setRows(rows);
         }},
        {"one byte short",
         [](Chunks& c) {
             Bytes rows = c.rows();
             // The rows are compressed anew with a matching Adler-32, so the zlib stream itself is
             // whole and the shortage shows only when the last row is filled.
             rows.pop_back();
             c.setRows(rows);
         }},
        {"a filter type of 5",
         [](Chunks& c) {
             Bytes rows = c.rows();
             // PNG's filter method 0 defines types 0 to 4. This byte belongs to the first row.
             rows[0] = 5;
             c.setRows(rows);
         }},
        {"the last row's first byte 5 (its filter type, when not interlaced)",
         [](Chunks& c) {
             Bytes rows = c.rows();
             // Byte 7 is the lowest byte of the height, enough for these pictures, the highest of
             // which has 29 rows. The 24 by 10 palette picture has 250 bytes of rows, 25 each, so
             // the byte set is 250 - 25 = 225, where the last row starts.
             const std::uint32_t height = std::uint32_t(c.list.front().data[7]);
             rows[rows.size() - rows.size() / std::max<std::uint32_t>(height, 1)] = 5;
             c.setRows(rows);
         }},
        {"a wrong Adler-32",
         [](Chunks& c) {
             // The Adler-32 is the last four bytes of the stream; flipping one bit of it leaves
             // the compressed data intact.
             Bytes s = c.stream();
             s.back() ^= 1;
             c.setStream(s);
         }},
        {"the Adler-32 in a chunk of its own, wrong",
         [](Chunks& c) {
             Bytes s = c.stream();
             s.back() ^= 1;
             // With pieces of all but four bytes, the second chunk holds exactly the Adler-32.
             c.setStream(s, s.size() - 4);
         }},
        {"the Adler-32 in a chunk of its own, right",
         [](Chunks& c) {
             const Bytes s = c.stream();
             c.setStream(s, s.size() - 4);
         }},
        {"the Adler-32 missing",
         [](Chunks& c) {
             Bytes s = c.stream();
             s.resize(s.size() - 4);
             c.setStream(s);
         }},
        {"the stream cut before its end",
         [](Chunks& c) {
             Bytes s = c.stream();
             // Seven bytes take away the Adler-32 and the last three bytes of compressed data.
             s.resize(s.size() - 7);
             c.setStream(s);
         }},
        {"bytes after the stream's end",
         [](Chunks& c) {
             Bytes s = c.stream();
             s.insert(s.end(), {1, 2, 3, 4, 5});
             c.setStream(s);
         }},
        {"a small window, kept to", [](Chunks& c) { c.setRows(c.rows(), 9); }},
        {"a small window declared, reached past",
         [](Chunks& c) {
             // The second half repeats the first: deflate reaches far back for it.
             Bytes rows = c.rows();
             std::copy(rows.begin(), rows.begin() + long(rows.size() / 2),
                       rows.end() - long(rows.size() / 2));
             // Compressed with the full 32 KB window first; only then is the header changed to
             // declare 256 bytes. In the 20 by 12 RGB picture the rows take 732 bytes, so the
             // repeats lie 366 bytes back, farther than declared.
             c.setRows(rows);
             Bytes s = c.stream();
             setWindow(s, 8);
             c.setStream(s);
         }},
        {"a window larger than zlib's",
         [](Chunks& c) {
             Bytes s = c.stream();
             // This puts 8 in the header's window field, where zlib allows at most 7.
             setWindow(s, 16);
             c.setStream(s);
         }},
        {"a preset dictionary asked for",
         [](Chunks& c) {
             Bytes s = c.stream();
             // 0x20 is the header's dictionary flag. Setting it adds 32, which is 1 more than 31,
             // so the second line takes the remainder off again to keep the header divisible:
             // 0x78DA becomes 0x78F9.
             s[1] = std::uint8_t(s[1] | 0x20);
             s[1] = std::uint8_t(s[1] - (s[0] * 256 + s[1]) % 31);
             c.setStream(s);
         }},
        // The file's end.
        {"IEND missing", [](Chunks& c) { c.withoutIend = true; }},
        {"IEND with data",
         [](Chunks& c) {
             // IEND is the last chunk libpng writes. Its checksum is computed over the new data,
             // so the data is all that is unusual about it.
             c.list.back().data = {1, 2};
         }},
        {"bytes after IEND", [](Chunks& c) { c.trailer = {'j', 'u', 'n', 'k', 0, 0, 0, 0}; }},
        {"a damaged chunk after IEND",
         [](Chunks& c) { c.trailer = {0, 0, 0, 1, 'X', 'Y', 'Z', 'W', 9}; }},
        // Big and many ancillary chunks.
        {"a 30 KB zTXt",
         [](Chunks& c) {
             insertBefore(c, "IDAT", {"zTXt", compressedText("Comment", 30000)});
         }},
        {"a 30 KB iCCP",
         [](Chunks& c) {
             insertBefore(c, "IDAT", {"iCCP", compressedText("Profile", 30000)});
         }},
        {"1200 text chunks",
         [](Chunks& c) {
             // Each insertion looks up IDAT again, so all 1200 chunks stand before the image data.
             for (int i = 0; i < 1200; ++i) insertBefore(c, "IDAT", {"tEXt", text("Line", 8)});
         }},
    };
    return list;
}

TEST(PngReader, TakesDamagedAndUnusualFilesExactlyWhenLibpngDoes) {
    // The kinds differ in colour type, depth, filter and interlacing, so one edit meets different
    // reading paths. Widths 17 and 19 at 2 bits end inside a byte: 17 pixels take 34 bits, so the
    // fifth byte of a row is mostly padding.
    const struct {
        const char* what;
        Picture picture;
    } pictures[] = {
        {"palette, 8-bit, tRNS", {24, 10, PNG_COLOR_TYPE_PALETTE, 8, PNG_FILTER_NONE, false, true}},
        {"palette, 2-bit, tRNS", {17, 9, PNG_COLOR_TYPE_PALETTE, 2, PNG_FILTER_SUB, false, true}},
        {"RGB, 8-bit, colour key", {20, 12, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH, false, true}},
        {"grey, 8-bit, colour key", {30, 12, PNG_COLOR_TYPE_GRAY, 8, PNG_FILTER_SUB, false, true}},
        {"grey, 2-bit, colour key", {19, 7, PNG_COLOR_TYPE_GRAY, 2, PNG_FILTER_NONE, false, true}},
        {"RGB, 16-bit, colour key", {13, 9, PNG_COLOR_TYPE_RGB, 16, PNG_FILTER_UP, false, true}},
        {"RGBA, 8-bit, interlaced", {37, 29, PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS, true, false}},
        {"grey + alpha, 16-bit, interlaced",
         {11, 13, PNG_COLOR_TYPE_GRAY_ALPHA, 16, PNG_FILTER_AVG, true, false}},
    };
    for (const auto& [what, picture] : pictures) {
        const Bytes original = png_reference::encode(picture);
        // encode returns nothing when libpng fails, and Chunks::of needs at least the signature,
        // so the test stops here in that case.
        ASSERT_FALSE(original.empty());
        for (const auto& [edit, change] : edits()) {
            SCOPED_TRACE(std::string(what) + ": " + edit);
            // Parsed afresh for every edit, so changes do not pile up from one to the next.
            Chunks chunks = Chunks::of(original);
            change(chunks);
            expectAsLibpng(chunks.file());
        }
    }
}

TEST(PngReader, ACutFileIsRefusedWhereverItIsCut) {
    const Bytes whole =
        png_reference::encode({40, 30, PNG_COLOR_TYPE_PALETTE, 8, PNG_FILTER_NONE, false, true});
    // Runs from the empty file to one byte short of the whole, so the uncut file is not tried. The
    // longest cuts lose only part of the 12 bytes of IEND. That a cut file is refused is libpng's
    // verdict; what is checked here is that the engine comes to the same one.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
        expectAsLibpng(Bytes(whole.begin(), whole.begin() + long(size)));
    }
}

}  // namespace
