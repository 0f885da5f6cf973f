/*
 * Resolves the content tables' file names against the asset folder and reads them as raw bytes or
 * pixels; only decode takes a ready path.
 */
#include "ContentFiles.h"

#include <stb/stb_image.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace content_test {

using content::ImageUse;

std::string pathOf(const std::string& file) {
    return std::string(HIDDENTEN_ASSET_DIR) + "/" + file;
}

Image decode(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The 4 forces four channels whatever the file holds, so a 10 x 5 picture yields 200 bytes.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) return {};
    Image i{w, h, std::vector<unsigned char>(px, px + std::size_t(w) * h * 4), true};
    stbi_image_free(px);
    return i;
}

const Image& image(const std::string& file) {
    static std::map<std::string, Image> cache;
    // A failed decode stays cached as well, and map nodes never move, so returned references
    // outlive later insertions.
    auto [it, fresh] = cache.try_emplace(file);
    if (fresh) it->second = decode(pathOf(file));
    return it->second;
}

std::vector<unsigned char> bytesOf(const std::string& file) {
    std::ifstream in(pathOf(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> everyFileName() {
    // The set drops names used more than once and sorts the result.
    std::set<std::string> names;
    for (const ImageUse& u : content::imageUses()) names.insert(u.file);
    for (auto list : {content::effectFiles(), content::musicFiles(), content::particleFiles()})
        names.insert(list.begin(), list.end());
    return {names.begin(), names.end()};
}

}  // namespace content_test
