#include "TalirData/FreshMemory.h"

#include "map/ParallelRows.h"

#include <unistd.h>

#include <algorithm>

namespace TalirData {

void touchPages(void *data, size_t bytes)
{
    // Below this the pool's start costs more than the faults it spreads.
    constexpr size_t parallelFrom = size_t(4) << 20;
    if (data == nullptr || bytes < parallelFrom)
        return;
    static const size_t page = size_t(std::max(4096L, ::sysconf(_SC_PAGESIZE)));
    volatile unsigned char *bytesAt = static_cast<volatile unsigned char *>(data);
    const size_t pages = (bytes + page - 1) / page;
    // Bands of 64 pages, so that a task faults in more than one page.
    const size_t perBand = 64;
    const int bands = int((pages + perBand - 1) / perBand);
    TalirLayer::ParallelRows::run(bands, [&](int first, int last) {
        const size_t end = std::min(pages, size_t(last) * perBand);
        for (size_t p = size_t(first) * perBand; p < end; ++p)
            bytesAt[p * page] = 0;
    });
}

} // namespace TalirData
