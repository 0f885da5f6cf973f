// The renderer's side of the pictures, on the game's thread: the pixels an
// atlas page takes for a texture, counted in the texture's cache
// (TextureCache::pictureCounters). There is one way from a file to its page:
// prepareFile (PictureFile.h), run ahead by the engine's picture preparer or
// here when it was not; the result is accepted here, in the order and with the
// error lines a decode in place would give. A text's pixels come from the text
// service that made it.
#pragma once

#include "engine/AtlasPixels.h"
#include "engine/Label.h"
#include "engine/PictureFile.h"
#include "engine/Texture.h"

namespace engine {

class Engine;

class PicturePath {
public:
    // A file picture's pixels for its upload: taken from the engine's preparer
    // when it made them ahead, else made here; counted in the engine's texture
    // cache. A file that no longer reads or decodes, or changed size, is told
    // to the engine's log once and the texture marked invalid; false when
    // there is nothing to draw.
    static bool filePixels(Engine& engine, Texture& tex, AtlasPixels& pixels);
    // Pixels filePixels gave are on their page: they go (their pages are
    // unmapped on the preparer's thread when it runs).
    static void releaseAtlasPixels(Engine& engine, AtlasPixels& pixels);

private:
    static bool acceptPrepared(Engine& engine, Texture& tex, PreparedFile& file,
                               AtlasPixels& pixels);
};

// Gives a texture of a text its pixels when it has none (through the text
// service that made it, told the engine's context); true when it has pixels
// (a text's, or pixels made in memory). Files take filePixels.
bool fillPixels(Texture& tex, TextService* text, const TextContext& context);
// Lets a text's pixels go (they can be made again); kept pixels stay.
void releasePixels(Texture& tex);

}  // namespace engine
