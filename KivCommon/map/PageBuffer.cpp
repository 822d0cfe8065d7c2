/*
 * Hands out zeroed memory from one of two sources and remembers which, since each needs its own
 * release call. The constructor picks the source by size, moves pass pointer, size and source flag
 * on together so that one object frees the block, and reset() gives it back. zeroImage() wraps
 * such a buffer in a QImage whose cleanup function deletes it.
 */
#include "map/PageBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace TalirLayer {

namespace {

// The address sanitizer watches heap blocks only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBuffers = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLargeBuffers = false;
#else
constexpr bool kMapLargeBuffers = true;
#endif
#else
constexpr bool kMapLargeBuffers = true;
#endif
constexpr size_t kMappedFrom = size_t(1) << 20;
constexpr size_t kHugePage = size_t(2) << 20;

// Anonymous pages starting on a huge-page boundary, offered to the kernel as
// huge pages: a buffer of the global grid then takes a dozen page faults to
// fill instead of thousands.
void *mapPages(size_t bytes)
{
    const size_t span = bytes + kHugePage;
    void *p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(p);
    // The extra huge page in span leaves room to round the start up: a mapping at 5 MiB is used
    // from 6 MiB, and the 1 MiB in front is unmapped.
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    const uintptr_t end = aligned + bytes;
    const uintptr_t spanEnd = start + span;
    if (spanEnd > end)
        munmap(reinterpret_cast<void *>(end), spanEnd - end);
#ifdef MADV_HUGEPAGE
    // Only a hint: the result is ignored, as ordinary pages serve as well.
    madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
}

} // namespace

PageBuffer::PageBuffer(size_t bytes)
{
    if (bytes == 0)
        return;
    // The limit is inclusive: a 512 by 512 image of 4 bytes a pixel takes exactly 1 MiB and is
    // mapped.
    if (kMapLargeBuffers && bytes >= kMappedFrom) {
        void *p = mapPages(bytes);
        if (!p)
            return;
        m_data = static_cast<unsigned char *>(p);
        m_mapped = true;
    } else {
        m_data = static_cast<unsigned char *>(std::calloc(bytes, 1));
        if (!m_data)
            return;
    }
    m_size = bytes;
}

PageBuffer::~PageBuffer()
{
    reset();
}

PageBuffer::PageBuffer(PageBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, false))
{
}

PageBuffer &PageBuffer::operator=(PageBuffer &&other) noexcept
{
    // Without this test a self-move would free the block in reset() and lose its contents.
    if (this != &other) {
        reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

QImage PageBuffer::zeroImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const qsizetype stride = qsizetype(width) * 4;
    auto *buffer = new PageBuffer(size_t(stride) * size_t(height));
    if (buffer->isNull()) {
        delete buffer;
        return QImage();
    }
    return QImage(
        buffer->data(), width, height, stride, format, [](void *info) { delete static_cast<PageBuffer *>(info); },
        buffer);
}

void PageBuffer::reset()
{
    // munmap needs the size, so it runs before the fields are cleared; clearing them makes a
    // second reset() harmless.
    if (m_data) {
        if (m_mapped)
            munmap(m_data, m_size);
        else
            std::free(m_data);
    }
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}

} // namespace TalirLayer
