/* FreeType's options for the builds that compile it themselves (the browser,
 * Android): Debian's, without reading gzip-compressed fonts. The font comes
 * uncompressed with the content, and FreeType's private copy of zlib would
 * otherwise define zlib's symbols a second time beside the zlib the PNG
 * reader links. */
#include <freetype/config/ftoption.h>
#undef FT_CONFIG_OPTION_USE_ZLIB
