// The second stage of the engine's PNG reader: the image data inflated into
// the filtered rows. libdeflate inflates a whole stream at once, two to three
// times faster than zlib, and takes every stream that holds just the rows;
// any other stream (more data than the rows, a wrong Adler-32, a fault) is
// read again through zlib the way libpng reads it, row by row, so that the
// reader takes exactly what libpng takes. The one difference left: libdeflate
// reads the two length codes deflate reserves (286 and 287, which no encoder
// writes) as the longest length, where zlib refuses them; telling them apart
// would mean inflating every stream twice.
#pragma once

#include <cstddef>
#include <vector>

#include "PngLayout.h"
#include "PngPixels.h"
#include "engine/PageBuffer.h"

namespace engine::png {

enum class Inflated { Done, Damaged, CutShort, OutOfMemory };

// Inflates the passes' rows, each with its filter byte, into rows.
Inflated inflateRows(const Layout& layout, const std::vector<Pass>& passes, PageBuffer& rows);

}  // namespace engine::png
