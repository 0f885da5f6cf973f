// stb's reader and writer, compiled in a file of their own: apart from the
// test's GoogleTest code, neither compile step is long.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
