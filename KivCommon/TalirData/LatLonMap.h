#ifndef TALIRDATA_LATLONMAP_H
#define TALIRDATA_LATLONMAP_H

#include <QVector>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace TalirData {

namespace detail {
// Leaves new elements uninitialised: for arrays that are written in full
// right after they are sized.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept
    {
    }
    template <typename U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
} // namespace detail

// A coarse latitude/longitude bucket grid whose cells hold sample indices, so
// that the sample nearest to a position is searched among the few samples of
// its cell only.
//
// Cells are numbered col + row * lonCount; rows run from the south (row 0
// begins at latitude -90), columns from longitude -180. Longitudes within one
// cell of 180 fold into column 0, where their neighbours across the date line
// lie; latitudes within one cell of 90 go to the northernmost row.
//
// The indices are kept in one flat array ordered by cell (with an offset per
// cell of the occupied rectangle) rather than one list per cell: the
// candidates of a cell and their order of insertion are the same, without
// millions of small allocations. The map arranges itself into that layout on
// the first lookup (or on prepare()); lookups are then read-only and may run
// on several threads at once.
class LatLonMap
{
public:
    // The candidates of one cell, in the order in which they were set.
    class Candidates
    {
    public:
        Candidates() = default;
        Candidates(const int *first, int count) : m_first(first), m_count(count) {}
        const int *begin() const { return m_first; }
        const int *end() const { return m_first + m_count; }
        int size() const { return m_count; }
        bool isEmpty() const { return m_count == 0; }
        int operator[](int i) const { return m_first[i]; }
        int at(int i) const { return m_first[i]; }

    private:
        const int *m_first = nullptr;
        int m_count = 0;
    };

    // What getvecMap() hands out: every cell of the map by its number.
    class Cells
    {
    public:
        explicit Cells(const LatLonMap *map) : m_map(map) {}
        int size() const;
        Candidates operator[](int cell) const;
        Candidates at(int cell) const { return (*this)[cell]; }

    private:
        const LatLonMap *m_map;
    };

    // Value of a cell number for a position that has no cell.
    static constexpr int NO_CELL = -999;

    explicit LatLonMap(double cellSize);
    virtual ~LatLonMap();
    LatLonMap(const LatLonMap &) = delete;
    LatLonMap &operator=(const LatLonMap &) = delete;

    // Empties every cell.
    void init();

    // Puts the sample index into the cell of (lat, lon); a position without a
    // cell is dropped without a message.
    void setLatLon(double lat, double lon, const int &index);
    // Makes room for count more samples.
    void reserve(long long count);
    // Puts samples 0 .. count - 1 at (lat[i], lon[i]), as setLatLon one
    // after another would (count -1: every position both vectors hold),
    // and arranges the map for lookups.
    void fill(const QVector<float> &lat, const QVector<float> &lon, long long count = -1);
    void fill(const QVector<double> &lat, const QVector<double> &lon, long long count = -1);

    // Sets cellNumber to the cell of (lat, lon), or NO_CELL; true when that
    // cell holds at least one index. A position without a cell is logged.
    bool getCordvec(double &lat, double &lon, int &cellNumber);

    // Every cell with its candidates (arranges the map first).
    const Cells *getvecMap();

    // Cell number of a position, NO_CELL for a position outside -90..90 and
    // -180..180, one that is not a number, or a map without cells.
    int cellNumber(double lat, double lon) const;
    int cellTotal() const { return m_cellTotal; }
    int rowOfLatitude(double lat) const;
    int columnOfLongitude(double lon) const;
    // Row and column of the cell of (lat, lon); false when it has none.
    bool cellOf(double lat, double lon, int &row, int &col) const;

    // The rectangle of the cells that samples 0 .. n - 1 at (lat[i], lon[i])
    // fall into, and how many of them have a cell; found on every core.
    struct Occupied {
        int rowMin = INT_MAX;
        int rowMax = -1;
        int colMin = INT_MAX;
        int colMax = -1;
        long long placed = 0;
    };
    template <typename S>
    Occupied occupied(const S *lat, const S *lon, int n) const;

    // Arranges the indices set so far into the flat layout. Called by the
    // first lookup; call it before sharing the map between threads.
    void prepare();
    bool isPrepared() const { return m_prepared; }
    // The candidates of a cell; the map must be prepared.
    Candidates candidates(int cell) const;
    // Whether any cell of that bucket row (or column) holds an index; the
    // map must be prepared.
    bool rowOccupied(int row) const { return row >= m_rowMin && row < m_rowMin + m_boxRows; }
    bool columnOccupied(int col) const { return col >= m_colMin && col < m_colMin + m_boxCols; }
    int sampleCount() const;

    double cellSize;
    int lonCount;
    int latCount;

private:
    template <typename S>
    void fillFrom(const S *lat, const S *lon, long long count);
    void unprepare();

    int m_cellTotal = 0;

    // While filling: (cell, index) pairs in the order of insertion.
    std::vector<int> m_pendingCell;
    std::vector<int> m_pendingIndex;

    // Prepared: the rectangle of occupied cells, and for each cell of it the
    // range [m_offsets[b], m_offsets[b + 1]) of m_indices.
    bool m_prepared = false;
    int m_rowMin = 0;
    int m_colMin = 0;
    int m_boxRows = 0;
    int m_boxCols = 0;
    std::vector<int> m_offsets;
    std::vector<int, detail::UninitialisedAllocator<int>> m_indices;

    Cells m_cells;
};

// Inline: the bulk fill finds the cells of millions of samples.
inline int LatLonMap::rowOfLatitude(double lat) const
{
    if (!(lat >= -90.0 && lat <= 90.0) || latCount <= 0)
        return -1;
    // The northernmost row takes the latitudes within one cell of the pole,
    // so that samples near the north pole stay apart from those near the
    // south pole.
    if (lat + cellSize >= 90.0)
        return latCount - 1;
    const int row = int((lat + 90.0) / cellSize);
    return row < 0 ? 0 : row;
}

inline int LatLonMap::columnOfLongitude(double lon) const
{
    if (!(lon >= -180.0 && lon <= 180.0) || lonCount <= 0)
        return -1;
    // Longitudes within one cell of 180 share column 0 with those at -180.
    if (lon + cellSize >= 180.0)
        return 0;
    const int col = int((lon + 180.0) / cellSize);
    return col < 0 ? 0 : col;
}

inline bool LatLonMap::cellOf(double lat, double lon, int &row, int &col) const
{
    row = rowOfLatitude(lat);
    col = columnOfLongitude(lon);
    return row >= 0 && col >= 0 && row < latCount && col < lonCount;
}

inline int LatLonMap::cellNumber(double lat, double lon) const
{
    int row, col;
    return cellOf(lat, lon, row, col) ? col + row * lonCount : NO_CELL;
}

} // namespace TalirData

#endif // TALIRDATA_LATLONMAP_H
