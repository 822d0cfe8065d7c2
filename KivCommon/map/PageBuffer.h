#ifndef TALIRLAYER_PAGEBUFFER_H
#define TALIRLAYER_PAGEBUFFER_H

#include <QImage>

#include <cstddef>

namespace TalirLayer {

// A zero-filled byte buffer for the grids and images of the map. A large one
// is a mapping of its own pages: zero pages come from the system without a
// pass over every byte, and they go back to the system when the buffer is
// freed, whichever thread allocated it. (The heap would keep such blocks
// once it has served a few, one heap per loading thread.) Small buffers, and
// every buffer under AddressSanitizer, come from the heap.
class PageBuffer
{
public:
    PageBuffer() = default;
    // isNull() when the memory cannot be had.
    explicit PageBuffer(size_t bytes);
    ~PageBuffer();
    PageBuffer(PageBuffer &&other) noexcept;
    PageBuffer &operator=(PageBuffer &&other) noexcept;
    PageBuffer(const PageBuffer &) = delete;
    PageBuffer &operator=(const PageBuffer &) = delete;

    // A transparent image of a 32-bit format over a buffer of its own, freed
    // with the image's last copy: the zero pages of a large one cost nothing
    // until painted. A null image when the memory cannot be had.
    static QImage zeroImage(int width, int height, QImage::Format format);

    bool isNull() const { return m_data == nullptr; }
    unsigned char *data() const { return m_data; }
    size_t size() const { return m_size; }
    void reset();

private:
    unsigned char *m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace TalirLayer

#endif // TALIRLAYER_PAGEBUFFER_H
