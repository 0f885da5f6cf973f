// A picture file made ready for an atlas page: read, decoded, premultiplied
// and padded (AtlasPixels.h). It sees a path and bytes only, never a texture,
// the log, a counter or an engine, so it runs on any thread: the picture
// preparer's (PicturePreparer.h), or the game's when a renderer places a
// picture nobody made ahead. What it made is handed to its texture on the
// game's thread (PicturePath.h), which says what went wrong.
#pragma once

#include <string>

#include "engine/AtlasPixels.h"

namespace engine {

struct PreparedFile {
    AtlasPixels pixels;       // empty when the file failed
    bool readFailed = false;  // else a failure is the decoder's
    std::string why;
    double seconds = 0;  // reading and decoding
};

PreparedFile prepareFile(const std::string& path);

}  // namespace engine
