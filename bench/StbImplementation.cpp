// stb's PNG reader and its writer for the benches, compiled once in a file
// of their own (with the benches' own optimisation): no long compile step.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
