// Reading the game's content: pictures, particle files, sounds, music, fonts.
// Content comes from a folder anyone may have written to, so a read accepts
// only a regular file, opens it without blocking (a FIFO named like a picture
// must not hang the game), and checks its size against a cap for its kind
// before reading anything (a link to an endless stream must not eat memory).
// A refusal says why in one short phrase, for the caller's error line.
//
// Where the content comes from is named here, once for the process: a folder
// of files (the default: the desktop, the script mode, the browser, the JVM
// harness) or a package the platform opens (on Android the APK's assets, read
// in place: each file is a range of the APK, nothing is copied).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ContentKind { Picture, Particles, Sound, Music, Font };

// A content file as a range of an open file: the caller closes fd.
struct ContentRange {
    int fd = -1;
    std::uint64_t offset = 0;
    std::size_t size = 0;
};

class ContentPackage {
public:
    virtual ~ContentPackage() = default;
    // The file at path (as TextureCache::pathOf makes it), or fd -1 with why set.
    virtual ContentRange open(const std::string& path, std::string& why) const = 0;
};

// From now on content is read from the package (null: from the folder again).
// The package must outlive its use; set before the game starts.
void readContentFrom(const ContentPackage* package);

// Whether path names a content file (a regular file of the folder, or one of the package).
bool contentFileExists(const std::string& path);

// The largest file of each kind the game reads, in bytes.
std::size_t contentSizeCap(ContentKind kind);

// Opens a content file for reading: a descriptor (the caller closes it) and its
// size, or -1 with why set.
int openContentFile(const std::string& path, ContentKind kind, std::size_t& size, std::string& why);
// The same as a range, for readers that take one (a descriptor, where to start, how much).
ContentRange openContentRange(const std::string& path, ContentKind kind, std::string& why);

// Reads a whole content file; false with why set when it is refused or unreadable.
bool readContentFile(const std::string& path, ContentKind kind, std::vector<std::uint8_t>& out,
                     std::string& why);

}  // namespace engine
