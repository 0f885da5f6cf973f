// stb's resizer, compiled in a file of its own: it is the longest of stb's
// implementations to compile.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
