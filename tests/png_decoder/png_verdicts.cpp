// One line per file under the folders given: the engine's picture decoding's
// verdict (ok, or the reason a log line would give), the size and an FNV-1a
// hash of the RGBA. Built natively and for wasm (web/CMakeLists.txt), so that
// tests/web/node-png-agreement.sh can show both builds read every picture alike.
//   png_verdicts DIR...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/PictureDecoding.h"

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i)
        for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
            if (e.is_regular_file() && e.path().extension() == ".png") paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        std::string why;
        const bool ok = engine::decodePicture(bytes.data(), bytes.size(), rgba, w, h, why);
        std::uint64_t hash = 14695981039346656037ull;
        for (const std::uint8_t b : rgba) hash = (hash ^ b) * 1099511628211ull;
        std::printf("%s: %s %dx%d %016llx\n", path.c_str(), ok ? "ok" : why.c_str(), w, h,
                    static_cast<unsigned long long>(hash));
    }
    return paths.empty() ? 1 : 0;
}
