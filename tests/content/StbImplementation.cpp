// stb's PNG reader, compiled in a file of its own: apart from the test's
// GoogleTest code, neither compile step is long.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
