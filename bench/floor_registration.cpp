// The floor of a registration of a first-satellite imager level 1B product
// (type 1, four bands): the least work that gives the same band image files.
// One H5Dread per dataset into buffers touched up front (the bands on a
// thread of their own beside the choice of samples), the choice of the
// nearest sample of each grid cell's lookup cell in one parallel pass over
// the samples, one parallel gather of the four bands, and one band per
// thread compressed with libdeflate at level 9 and committed with fsync and
// rename, while what is no longer needed is given back. No Qt, no library
// list, no metadata: only what the image files need, so that a registration
// can be measured against it (see compare_floor.sh, which also checks that
// both write the same bytes).
//
//   floor_registration PRODUCT OUT_DIR [CELL_SIZE]   (cell size default 0.1)
//
// Writes OUT_DIR/band1_image.bin to band4_image.bin and prints the wall time
// in ms from the start of main; with FLOOR_PHASES set in the environment it
// also prints the time at the end of each phase on standard error.

#include <hdf5.h>
#include <libdeflate.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int W = 3600;
constexpr int H = 1800;
constexpr int BANDS = 4;
const float INVALID[] = {-9999.0f, -9998.0f, -9000.0f, -8000.0f};

// Runs job(first, last) over [0, n) in one contiguous part per thread.
template <typename Job>
void parallel(size_t n, Job job, unsigned threads = 0)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<size_t>(threads, std::max<size_t>(n, 1)));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back([&, t] { job(n * t / threads, n * (t + 1) / threads); });
    job(0, n / threads);
    for (std::thread &th : pool)
        th.join();
}

// A whole float dataset: one H5Dread in the file's own type into a buffer
// whose pages were touched before (on every core).
bool readFloats(hid_t file, const char *name, std::unique_ptr<float[]> &out, size_t &count)
{
    const hid_t d = H5Dopen2(file, name, H5P_DEFAULT);
    if (d < 0)
        return false;
    const hid_t space = H5Dget_space(d);
    hsize_t dims[2] = {0, 0};
    const int rank = H5Sget_simple_extent_dims(space, dims, nullptr);
    H5Sclose(space);
    count = rank == 2 ? size_t(dims[0] * dims[1]) : 0;
    out.reset(new float[count]);
    float *p = out.get();
    parallel(count, [p](size_t a, size_t b) { std::memset(p + a, 0, (b - a) * sizeof(float)); });
    const hid_t type = H5Dget_type(d);
    const bool ok = count > 0 && H5Dread(d, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, p) >= 0;
    H5Tclose(type);
    H5Dclose(d);
    return ok;
}

// The lookup cell rule: row from the south, column from -180; longitudes
// within one cell of 180 fold into column 0, latitudes within one cell of
// 90 go to the last row; -1 where a position has no cell.
struct Cells {
    double size;
    int lonCount;
    int latCount;
    int row(double lat) const
    {
        if (!(lat >= -90.0 && lat <= 90.0))
            return -1;
        if (lat + size >= 90.0)
            return latCount - 1;
        const int r = int((lat + 90.0) / size);
        return r < 0 ? 0 : r;
    }
    int col(double lon) const
    {
        if (!(lon >= -180.0 && lon <= 180.0))
            return -1;
        if (lon + size >= 180.0)
            return 0;
        const int c = int((lon + 180.0) / size);
        return c < 0 ? 0 : c;
    }
};

// For every lookup row (or column), the grid rows (or columns) whose points
// fall into it: offsets and members.
struct Members {
    std::vector<int> start;
    std::vector<int> items;
};

template <typename CellOf>
Members membersOf(int cells, int points, CellOf cellOf)
{
    Members m;
    m.start.assign(size_t(cells) + 1, 0);
    std::vector<int> of(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        of[size_t(i)] = cellOf(i);
        if (of[size_t(i)] >= 0 && of[size_t(i)] < cells)
            ++m.start[size_t(of[size_t(i)]) + 1];
    }
    for (int c = 0; c < cells; ++c)
        m.start[size_t(c) + 1] += m.start[size_t(c)];
    m.items.resize(size_t(m.start.back()));
    std::vector<int> next(m.start.begin(), m.start.end() - 1);
    for (int i = 0; i < points; ++i)
        if (of[size_t(i)] >= 0 && of[size_t(i)] < cells)
            m.items[size_t(next[size_t(of[size_t(i)])]++)] = i;
    return m;
}

bool invalid(float v)
{
    if (!std::isfinite(v))
        return true;
    for (const float x : INVALID)
        if (std::fabs(v - x) < FLT_EPSILON)
            return true;
    return false;
}

bool commit(const std::string &path, const unsigned char *bytes, size_t size)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok && ::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const auto start = std::chrono::steady_clock::now();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PRODUCT OUT_DIR [CELL_SIZE]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[2];
    const double cellSize = argc > 3 ? std::atof(argv[3]) : 0.1;
    const Cells cells{cellSize, int(std::trunc(360.0 / cellSize)), int(std::trunc(180.0 / cellSize))};

    const bool phases = std::getenv("FLOOR_PHASES") != nullptr;
    const auto phase = [&](const char *name) {
        if (phases)
            std::fprintf(stderr, "%s %.1f\n", name,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    const hid_t file = H5Fopen(argv[1], H5F_ACC_RDONLY, H5P_DEFAULT);
    if (file < 0)
        return 1;
    std::unique_ptr<float[]> lat, lon, band[BANDS];
    size_t n = 0, m = 0;
    if (!readFloats(file, "/Data/geolocation/latitude", lat, n) || !readFloats(file, "/Data/geolocation/longitude", lon, m)
        || n != m || n > size_t(INT32_MAX)) {
        std::fprintf(stderr, "cannot read the positions of %s\n", argv[1]);
        return 1;
    }
    phase("positions read");
    // The bands are read on a thread of their own beside the choice of
    // samples (HDF5 serialises its calls anyway).
    bool bandsRead = true;
    std::thread reader([&] {
        size_t count = 0;
        for (int b = 0; bandsRead && b < BANDS; ++b) {
            const std::string name = "/Data/radiance/band" + std::to_string(b + 1) + "Radiance";
            bandsRead = readFloats(file, name.c_str(), band[b], count) && count == n;
        }
    });

    // Grid points rounded to float, and which of them ask each lookup row
    // and column.
    std::vector<float> pointLat(static_cast<size_t>(H)), pointLon(static_cast<size_t>(W));
    for (int j = 0; j < H; ++j)
        pointLat[size_t(j)] = float(double(j) * (-0.1) + 90.0);
    for (int i = 0; i < W; ++i)
        pointLon[size_t(i)] = float(double(i) * 0.1 - 180.0);
    const Members rows = membersOf(cells.latCount, H, [&](int j) { return cells.row(double(pointLat[size_t(j)])); });
    const Members cols = membersOf(cells.lonCount, W, [&](int i) { return cells.col(double(pointLon[size_t(i)])); });

    // The grid points that any sample's lookup cell is asked by: a box of
    // grid rows and columns, over which alone a choice is kept.
    std::mutex boxLock;
    int j0 = H, j1 = -1, i0 = W, i1 = -1;
    parallel(n, [&](size_t a, size_t b) {
        int r0 = cells.latCount, r1 = -1, c0 = cells.lonCount, c1 = -1;
        for (size_t k = a; k < b; ++k) {
            const int r = cells.row(double(lat[k])), c = cells.col(double(lon[k]));
            if (r < 0 || c < 0)
                continue;
            r0 = std::min(r0, r), r1 = std::max(r1, r), c0 = std::min(c0, c), c1 = std::max(c1, c);
        }
        std::lock_guard<std::mutex> locked(boxLock);
        for (int r = r0; r <= r1; ++r)
            for (int x = rows.start[size_t(r)]; x < rows.start[size_t(r) + 1]; ++x)
                j0 = std::min(j0, rows.items[size_t(x)]), j1 = std::max(j1, rows.items[size_t(x)]);
        for (int c = c0; c <= c1; ++c)
            for (int y = cols.start[size_t(c)]; y < cols.start[size_t(c) + 1]; ++y)
                i0 = std::min(i0, cols.items[size_t(y)]), i1 = std::max(i1, cols.items[size_t(y)]);
    });
    const size_t boxW = i1 >= i0 ? size_t(i1 - i0 + 1) : 0, boxH = j1 >= j0 ? size_t(j1 - j0 + 1) : 0;
    std::unique_ptr<uint64_t[]> best(new uint64_t[std::max<size_t>(1, boxW * boxH)]);
    parallel(boxW * boxH, [&](size_t a, size_t b) { std::fill(best.get() + a, best.get() + b, ~uint64_t(0)); });

    // One pass over the samples: each offers itself to the grid points that
    // ask its lookup cell; a point keeps the least (distance, index), which
    // is the nearest candidate and, of equal distances, the one set first.
    parallel(n, [&](size_t a, size_t b) {
        for (size_t k = a; k < b; ++k) {
            const float la = lat[k], lo = lon[k];
            const int r = cells.row(double(la)), c = cells.col(double(lo));
            if (r < 0 || c < 0)
                continue;
            for (int x = rows.start[size_t(r)]; x < rows.start[size_t(r) + 1]; ++x) {
                const int j = rows.items[size_t(x)];
                for (int y = cols.start[size_t(c)]; y < cols.start[size_t(c) + 1]; ++y) {
                    const int i = cols.items[size_t(y)];
                    const float da = la - pointLat[size_t(j)];
                    const float db = lo - pointLon[size_t(i)];
                    const float d = std::sqrt(da * da + db * db);
                    uint32_t bits;
                    std::memcpy(&bits, &d, 4);
                    const uint64_t key = uint64_t(bits) << 32 | uint64_t(k);
                    uint64_t *slot = &best[size_t(j - j0) * boxW + size_t(i - i0)];
                    uint64_t seen = __atomic_load_n(slot, __ATOMIC_RELAXED);
                    while (key < seen
                           && !__atomic_compare_exchange_n(slot, &seen, key, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
                    }
                }
            }
        }
    });
    phase("nearest");
    reader.join();
    H5Fclose(file);
    phase("bands read");
    if (!bandsRead) {
        std::fprintf(stderr, "cannot read the bands of %s\n", argv[1]);
        return 1;
    }

    // The four band grids in one parallel gather.
    const size_t cellsOfGrid = size_t(W) * H;
    std::unique_ptr<float[]> grid[BANDS];
    for (auto &g : grid)
        g.reset(new float[cellsOfGrid]);
    parallel(H, [&](size_t a, size_t b) {
        for (size_t j = a; j < b; ++j) {
            for (size_t i = 0; i < size_t(W); ++i) {
                const bool inBox = j >= size_t(j0) && j <= size_t(j1) && i >= size_t(i0) && i <= size_t(i1);
                const uint64_t key = inBox ? best[(j - size_t(j0)) * boxW + (i - size_t(i0))] : ~uint64_t(0);
                const size_t k = size_t(uint32_t(key));
                for (int q = 0; q < BANDS; ++q) {
                    const float v = key == ~uint64_t(0) ? -9999.0f : band[q][k];
                    grid[q][j * W + i] = key == ~uint64_t(0) || invalid(v) ? -9999.0f : v;
                }
            }
        }
    });
    phase("gather");
    // What the images no longer need is given back beside the compression.
    std::thread release([&] {
        lat.reset();
        lon.reset();
        best.reset();
        for (auto &b : band)
            b.reset();
    });

    // One band per thread: compressed and committed.
    bool written[BANDS] = {};
    parallel(
        BANDS,
        [&](size_t a, size_t b) {
            libdeflate_compressor *z = libdeflate_alloc_compressor(9);
            for (size_t q = a; q < b; ++q) {
                const size_t raw = cellsOfGrid * sizeof(float);
                std::vector<unsigned char> packed(4 + libdeflate_zlib_compress_bound(z, raw));
                const size_t size = libdeflate_zlib_compress(z, grid[q].get(), raw, packed.data() + 4, packed.size() - 4);
                packed[0] = (unsigned char)(raw >> 24);
                packed[1] = (unsigned char)(raw >> 16);
                packed[2] = (unsigned char)(raw >> 8);
                packed[3] = (unsigned char)raw;
                written[q] = size > 0
                    && commit(out + "/band" + std::to_string(q + 1) + "_image.bin", packed.data(), size + 4);
                grid[q].reset();
            }
            libdeflate_free_compressor(z);
        },
        BANDS);
    release.join();
    phase("compressed and committed");
    for (const bool w : written)
        if (!w)
            return 1;
    std::printf("%.0f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
