// readme_picture IN.png OUT.jpg WIDTH [QUALITY]
// Shrinks a screenshot to WIDTH pixels (the height follows the picture's
// proportions) and writes it as a JPEG of the given quality (default 85):
// small files for the README, made by scripts/readme-pictures.sh.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

namespace {

constexpr long long kMostInputBytes = 64ll << 20;  // a 16384 x 16384 screenshot is far smaller
constexpr int kMostSide = 16384;

int fail(const std::string& why) {
    std::fprintf(stderr, "readme_picture: %s\n", why.c_str());
    return 2;
}

bool parseInt(const char* text, int low, int high, int& out) {
    const char* end = text + std::strlen(text);
    const auto [at, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && at == end && out >= low && out <= high;
}

struct Writer {
    std::FILE* file;
    bool ok = true;
};

void writeBytes(void* context, void* data, int size) {
    auto* w = static_cast<Writer*>(context);
    w->ok = w->ok && std::fwrite(data, 1, std::size_t(size), w->file) == std::size_t(size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return fail("usage: readme_picture IN.png OUT.jpg WIDTH [QUALITY]");
    const std::string in = argv[1], out = argv[2];
    int width = 0, quality = 85;
    if (!parseInt(argv[3], 16, kMostSide, width))
        return fail("WIDTH must be a whole number from 16 to 16384");
    if (argc == 5 && !parseInt(argv[4], 1, 100, quality))
        return fail("QUALITY must be a whole number from 1 to 100");

    // Only a regular file of a sane size: a FIFO or an endless stream is refused, not read.
    struct stat st {};
    if (stat(in.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(in + " is not a regular file");
    if (st.st_size > kMostInputBytes) return fail(in + " is larger than 64 MiB");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(in.c_str(), &w, &h, &channels)) return fail(in + " is not a PNG picture");
    if (w > kMostSide || h > kMostSide) return fail(in + " is larger than 16384 pixels a side");
    stbi_uc* pixels = stbi_load(in.c_str(), &w, &h, &channels, 3);
    if (!pixels) return fail(in + " cannot be decoded (" + stbi_failure_reason() + ")");
    if (width > w) {
        stbi_image_free(pixels);
        return fail("WIDTH is larger than the picture (" + std::to_string(w) + " pixels)");
    }
    const int height = std::max(1, int(static_cast<long long>(h) * width / w));
    std::vector<unsigned char> small(std::size_t(width) * std::size_t(height) * 3);
    const bool resized =
        stbir_resize_uint8(pixels, w, h, 0, small.data(), width, height, 0, 3) != 0;
    stbi_image_free(pixels);
    if (!resized) return fail("cannot shrink " + in);

    // The picture goes to a file of our own beside OUT and takes OUT's name only when it is
    // complete; OUT itself must be a regular file or not exist (never a device or a folder).
    if (stat(out.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(out + " is not a regular file");
    const std::string partial = out + ".partial-" + std::to_string(getpid());
    Writer writer{std::fopen(partial.c_str(), "wbx")};
    if (!writer.file) return fail("cannot write " + out);
    const bool encoded =
        stbi_write_jpg_to_func(writeBytes, &writer, width, height, 3, small.data(), quality) != 0;
    const bool closed = std::fclose(writer.file) == 0;
    if (!encoded || !writer.ok || !closed || std::rename(partial.c_str(), out.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("cannot write " + out);
    }
    return 0;
}
