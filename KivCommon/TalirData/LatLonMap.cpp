#include "TalirData/LatLonMap.h"

#include "map/ParallelRows.h"

#include <QDebug>
#include <QThread>

#include <climits>
#include <cmath>

namespace TalirData {

int LatLonMap::Cells::size() const
{
    return m_map->cellTotal();
}

LatLonMap::Candidates LatLonMap::Cells::operator[](int cell) const
{
    return m_map->candidates(cell);
}

LatLonMap::LatLonMap(double size)
    : cellSize(size)
    , lonCount(0)
    , latCount(0)
    , m_cells(this)
{
    // A cell size that is no positive number, or one so small that the cell
    // numbers would not fit an int, leaves a map without cells.
    if (std::isfinite(size) && size > 0.0) {
        const double lonCells = std::trunc(360.0 / size);
        const double latCells = std::trunc(180.0 / size);
        if (lonCells * latCells <= double(INT_MAX)) {
            lonCount = int(lonCells);
            latCount = int(latCells);
        }
    }
    if (lonCount <= 0 || latCount <= 0) {
        qDebug() << "LatLonMap: cell size out of range:" << size;
        lonCount = 0;
        latCount = 0;
    }
    init();
}

LatLonMap::~LatLonMap() = default;

void LatLonMap::init()
{
    m_cellTotal = lonCount * latCount;
    m_pendingCell.clear();
    m_pendingIndex.clear();
    m_offsets.clear();
    m_indices.clear();
    m_boxRows = 0;
    m_boxCols = 0;
    m_prepared = false;
}

void LatLonMap::setLatLon(double lat, double lon, const int &index)
{
    const int cell = cellNumber(lat, lon);
    if (cell == NO_CELL)
        return;
    if (m_prepared)
        unprepare();
    m_pendingCell.push_back(cell);
    m_pendingIndex.push_back(index);
}

void LatLonMap::reserve(long long count)
{
    if (count <= 0 || m_prepared)
        return;
    m_pendingCell.reserve(m_pendingCell.size() + size_t(count));
    m_pendingIndex.reserve(m_pendingIndex.size() + size_t(count));
}

template <typename S>
LatLonMap::Occupied LatLonMap::occupied(const S *lat, const S *lon, int n) const
{
    // Each task keeps the rows and columns of its samples in locals and
    // writes them once, into a slot of its own.
    const int tasks = std::max(1, std::min(QThread::idealThreadCount(), n / 65536));
    const auto taskBegin = [&](int t) { return int(qint64(n) * t / tasks); };
    std::vector<Occupied> perTask(static_cast<size_t>(tasks));
    TalirLayer::ParallelRows::run(tasks, [&](int first, int last) {
        Occupied b;
        for (int i = taskBegin(first); i < taskBegin(last); ++i) {
            int row, col;
            if (!cellOf(double(lat[i]), double(lon[i]), row, col))
                continue;
            ++b.placed;
            b.rowMin = std::min(b.rowMin, row);
            b.rowMax = std::max(b.rowMax, row);
            b.colMin = std::min(b.colMin, col);
            b.colMax = std::max(b.colMax, col);
        }
        perTask[size_t(first)] = b;
    });
    Occupied all;
    for (const Occupied &b : perTask) {
        all.rowMin = std::min(all.rowMin, b.rowMin);
        all.rowMax = std::max(all.rowMax, b.rowMax);
        all.colMin = std::min(all.colMin, b.colMin);
        all.colMax = std::max(all.colMax, b.colMax);
        all.placed += b.placed;
    }
    return all;
}

template LatLonMap::Occupied LatLonMap::occupied<float>(const float *, const float *, int) const;
template LatLonMap::Occupied LatLonMap::occupied<double>(const double *, const double *, int) const;

template <typename S>
void LatLonMap::fillFrom(const S *lat, const S *lon, long long count)
{
    // Samples set before are kept in front of these: one by one, as
    // setLatLon keeps them.
    if (sampleCount() > 0 || count > (long long)INT_MAX) {
        reserve(count);
        for (long long i = 0; i < count; ++i)
            setLatLon(double(lat[i]), double(lon[i]), int(i));
        prepare();
        return;
    }
    init();
    m_prepared = true;
    if (count <= 0)
        return;
    const int n = int(count);

    // The samples in contiguous chunks, one task each; every chunk counts
    // its samples per cell of the occupied rectangle, and then places them
    // at its own cursor of each cell. The chunks being in sample order, each
    // cell's indices come out in increasing order, as setLatLon puts them.
    // Each pass finds the cells of its samples anew: that costs less than
    // keeping one cell number per sample in memory.
    const int threads = std::max(1, QThread::idealThreadCount());
    int chunks = std::max(1, std::min(threads, n / 65536));
    const auto chunkBegin = [&](int t) { return int(qint64(n) * t / chunks); };
    // Calls visit(t, i, row, col) for every sample i of chunk t that has a
    // cell, the chunks in parallel; each task gets its chunks one after
    // another.
    const auto eachPlaced = [&](auto visit) {
        TalirLayer::ParallelRows::run(chunks, [&](int first, int last) {
            for (int t = first; t < last; ++t) {
                const int end = chunkBegin(t + 1);
                int row, col;
                for (int i = chunkBegin(t); i < end; ++i)
                    if (cellOf(double(lat[i]), double(lon[i]), row, col))
                        visit(t, i, row, col);
            }
        });
    };

    const Occupied all = occupied(lat, lon, n);
    if (all.rowMax < 0)
        return;
    m_rowMin = all.rowMin;
    m_colMin = all.colMin;
    m_boxRows = all.rowMax - all.rowMin + 1;
    m_boxCols = all.colMax - all.colMin + 1;
    const size_t boxCells = size_t(m_boxRows) * size_t(m_boxCols);
    // A count per cell and chunk: fewer chunks where the rectangle is large
    // (sparse samples over the globe), so that the counts stay small.
    chunks = int(std::max<size_t>(1, std::min<size_t>(size_t(chunks), (size_t(8) << 20) / boxCells)));

    const auto boxIndex = [this](int row, int col) {
        return size_t(row - m_rowMin) * size_t(m_boxCols) + size_t(col - m_colMin);
    };
    std::vector<int> cursor(size_t(chunks) * boxCells, 0);
    eachPlaced([&](int t, int, int row, int col) { ++cursor[size_t(t) * boxCells + boxIndex(row, col)]; });
    // Offsets of the cells, and of each chunk within each cell.
    m_offsets.assign(boxCells + 1, 0);
    int total = 0;
    for (size_t b = 0; b < boxCells; ++b) {
        m_offsets[b] = total;
        for (int t = 0; t < chunks; ++t) {
            int &c = cursor[size_t(t) * boxCells + b];
            const int here = c;
            c = total;
            total += here;
        }
    }
    m_offsets[boxCells] = total;
    m_indices.resize(size_t(total));
    eachPlaced([&](int t, int i, int row, int col) {
        m_indices[size_t(cursor[size_t(t) * boxCells + boxIndex(row, col)]++)] = i;
    });
}

void LatLonMap::fill(const QVector<float> &lat, const QVector<float> &lon, long long count)
{
    const long long n = std::min(lat.size(), lon.size());
    fillFrom(lat.constData(), lon.constData(), count < 0 ? n : std::min(n, count));
}

void LatLonMap::fill(const QVector<double> &lat, const QVector<double> &lon, long long count)
{
    const long long n = std::min(lat.size(), lon.size());
    fillFrom(lat.constData(), lon.constData(), count < 0 ? n : std::min(n, count));
}

bool LatLonMap::getCordvec(double &lat, double &lon, int &cell)
{
    cell = cellNumber(lat, lon);
    if (cell == NO_CELL) {
        qDebug("ERR MapIndex: %d rLat:%f rLon:%f", cell, lat, lon);
        return false;
    }
    prepare();
    return !candidates(cell).isEmpty();
}

const LatLonMap::Cells *LatLonMap::getvecMap()
{
    prepare();
    return &m_cells;
}

int LatLonMap::sampleCount() const
{
    return m_prepared ? int(m_indices.size()) : int(m_pendingIndex.size());
}

void LatLonMap::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_offsets.clear();
    m_indices.clear();
    m_boxRows = 0;
    m_boxCols = 0;
    const size_t n = m_pendingCell.size();
    if (n == 0)
        return;

    int rowMin = INT_MAX, rowMax = -1, colMin = INT_MAX, colMax = -1;
    for (const int cell : m_pendingCell) {
        const int row = cell / lonCount;
        const int col = cell % lonCount;
        rowMin = std::min(rowMin, row);
        rowMax = std::max(rowMax, row);
        colMin = std::min(colMin, col);
        colMax = std::max(colMax, col);
    }
    m_rowMin = rowMin;
    m_colMin = colMin;
    m_boxRows = rowMax - rowMin + 1;
    m_boxCols = colMax - colMin + 1;
    const size_t boxCells = size_t(m_boxRows) * size_t(m_boxCols);

    // Counting sort by cell; stable, so each cell keeps its insertion order.
    m_offsets.assign(boxCells + 1, 0);
    auto boxIndex = [this](int cell) {
        return size_t(cell / lonCount - m_rowMin) * size_t(m_boxCols) + size_t(cell % lonCount - m_colMin);
    };
    for (const int cell : m_pendingCell)
        ++m_offsets[boxIndex(cell) + 1];
    for (size_t b = 0; b < boxCells; ++b)
        m_offsets[b + 1] += m_offsets[b];
    m_indices.resize(n);
    // m_offsets[b] runs as the cursor of cell b; afterwards it holds the end
    // of b, which is the start of b + 1, and the array is shifted back.
    for (size_t i = 0; i < n; ++i)
        m_indices[size_t(m_offsets[boxIndex(m_pendingCell[i])]++)] = m_pendingIndex[i];
    for (size_t b = boxCells; b > 0; --b)
        m_offsets[b] = m_offsets[b - 1];
    m_offsets[0] = 0;

    std::vector<int>().swap(m_pendingCell);
    std::vector<int>().swap(m_pendingIndex);
}

void LatLonMap::unprepare()
{
    // Back to (cell, index) pairs, cell by cell: the order within each cell,
    // which is all that lookups see, is kept.
    m_pendingCell.clear();
    m_pendingIndex.clear();
    m_pendingCell.reserve(m_indices.size());
    m_pendingIndex.reserve(m_indices.size());
    for (int r = 0; r < m_boxRows; ++r) {
        for (int c = 0; c < m_boxCols; ++c) {
            const size_t b = size_t(r) * size_t(m_boxCols) + size_t(c);
            const int cell = (c + m_colMin) + (r + m_rowMin) * lonCount;
            for (int k = m_offsets[b]; k < m_offsets[b + 1]; ++k) {
                m_pendingCell.push_back(cell);
                m_pendingIndex.push_back(m_indices[size_t(k)]);
            }
        }
    }
    std::vector<int>().swap(m_offsets);
    decltype(m_indices)().swap(m_indices);
    m_boxRows = 0;
    m_boxCols = 0;
    m_prepared = false;
}

LatLonMap::Candidates LatLonMap::candidates(int cell) const
{
    if (!m_prepared || cell < 0 || cell >= m_cellTotal || m_boxRows == 0)
        return Candidates();
    const int row = cell / lonCount - m_rowMin;
    const int col = cell % lonCount - m_colMin;
    if (row < 0 || row >= m_boxRows || col < 0 || col >= m_boxCols)
        return Candidates();
    const size_t b = size_t(row) * size_t(m_boxCols) + size_t(col);
    const int first = m_offsets[b];
    return Candidates(m_indices.data() + first, m_offsets[b + 1] - first);
}

} // namespace TalirData
