// Reading the game's content: pictures, particle files, sounds, music, fonts.
// Content comes from a folder anyone may have written to, so a read accepts
// only a regular file, opens it without blocking (a FIFO named like a picture
// must not hang the game), and checks its size against a cap for its kind
// before reading anything (a link to an endless stream must not eat memory).
// A refusal says why in one short phrase, for the caller's error line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ContentKind { Picture, Particles, Sound, Music, Font };

// The largest file of each kind the game reads, in bytes.
std::size_t contentSizeCap(ContentKind kind);

// Opens a content file for reading: a descriptor (the caller closes it) and its
// size, or -1 with why set.
int openContentFile(const std::string& path, ContentKind kind, std::size_t& size, std::string& why);

// Reads a whole content file; false with why set when it is refused or unreadable.
bool readContentFile(const std::string& path, ContentKind kind, std::vector<std::uint8_t>& out,
                     std::string& why);

}  // namespace engine
