// A byte buffer for decoded pictures and the files they come from, that goes
// back to the system whole when it is let go. On POSIX it is pages of its own
// (mmap / munmap): a buffer made on the picture preparer's thread then pins no
// malloc heap after it goes (glibc keeps what a thread's arena freed, and its
// moving mmap threshold sends later big blocks into such heaps). In the
// browser build (one thread, no mmap worth the name) it is a plain vector.
// Move-only; the bytes start unset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ContentFile.h"

namespace engine {

class PageBuffer {
public:
    PageBuffer() = default;
    // size bytes, or empty when the system has no memory for them.
    explicit PageBuffer(std::size_t size);
    ~PageBuffer();
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Keeps only the first size bytes (the memory stays until the buffer goes).
    void shrink(std::size_t size);

private:
    void release();
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
#if defined(__EMSCRIPTEN__)
    std::vector<std::uint8_t> bytes_;
#else
    std::size_t mapped_ = 0;
#endif
};

// A content file read whole into pages of its own (ContentFile.h), for pictures
// decoded off the game's thread.
bool readContentFile(const std::string& path, ContentKind kind, PageBuffer& out, std::string& why);

}  // namespace engine
