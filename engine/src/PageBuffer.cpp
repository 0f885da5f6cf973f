/*
 * Holds a zero-filled byte block of its own: anonymous mapped pages, or a vector under Emscripten.
 * A size of zero and a failed mapping both give an empty buffer, and moving hands the block over,
 * leaving the source empty.
 */
#include "engine/PageBuffer.h"

#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace engine {

PageBuffer::PageBuffer(std::size_t size) {
    if (size == 0) return;
#if defined(__EMSCRIPTEN__)
    bytes_.resize(size);
    data_ = bytes_.data();
#else
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    data_ = static_cast<std::uint8_t*>(p);
    mapped_ = size;
#endif
    size_ = size;
}

PageBuffer::~PageBuffer() { release(); }

void PageBuffer::release() {
#if defined(__EMSCRIPTEN__)
    std::vector<std::uint8_t>().swap(bytes_);
#else
    if (data_) ::munmap(data_, mapped_);
    mapped_ = 0;
#endif
    data_ = nullptr;
    size_ = 0;
}

// The assignment releases this object first, so the members must already hold empty defaults here.
PageBuffer::PageBuffer(PageBuffer&& other) noexcept { *this = std::move(other); }

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this == &other) return *this;
    release();
#if defined(__EMSCRIPTEN__)
    bytes_ = std::move(other.bytes_);
    data_ = bytes_.empty() ? nullptr : bytes_.data();
#else
    data_ = other.data_;
    mapped_ = other.mapped_;
    other.mapped_ = 0;
#endif
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
    return *this;
}

void PageBuffer::shrink(std::size_t size) {
    // Only the visible size drops; mapped_ keeps the full length that munmap needs.
    if (size < size_) size_ = size;
}

}  // namespace engine
