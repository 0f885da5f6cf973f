// stb's PNG reader and JPEG writer, compiled in a file of their own (the
// resizer has another) so that no single compile step of the tool is long.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
