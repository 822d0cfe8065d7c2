#include "TalirData/GridIndex.h"

#include "TalirData/CommonUtil.h"
#include "map/ParallelRows.h"

namespace TalirData {

namespace {

// Index of the candidate nearest to the point: strictly nearer wins, so of
// equal distances the first in the cell's order (the order of insertion).
template <typename S>
std::int32_t nearest(const S *lat, const S *lon, const LatLonMap::Candidates &cands, S pointLat, S pointLon)
{
    std::int32_t index = GridIndex::NONE;
    S best = S(10000000);
    for (const int k : cands) {
        const S d = CommonUtil::getDist<S>(lat[k], lon[k], pointLat, pointLon);
        if (d < best) {
            index = k;
            best = d;
        }
    }
    return index;
}

} // namespace

void GridIndex::clear()
{
    std::vector<std::int32_t>().swap(m_index);
    m_width = 0;
    m_height = 0;
}

template <typename S>
void GridIndex::build(const QVector<S> &lat, const QVector<S> &lon, LatLonMap &map, int W, int H)
{
    static_assert(std::is_same<S, float>::value || std::is_same<S, double>::value,
                  "positions are float or double");
    clear();
    if (W <= 0 || H <= 0)
        return;
    m_width = W;
    m_height = H;
    m_index.assign(size_t(W) * size_t(H), NONE);
    map.prepare();

    // A candidate beyond the positions would be read past their end; the
    // maps that the runner builds hold none, but a map filled elsewhere may.
    const int positions = std::min(lat.size(), lon.size());
    const S *la = lat.constData();
    const S *lo = lon.constData();

    // The grid point of column i, rounded to the position type, and its
    // lookup column (-1 where no column of the map holds a sample).
    std::vector<S> pointLon(static_cast<size_t>(W));
    std::vector<int> cellCol(static_cast<size_t>(W));
    for (int i = 0; i < W; ++i) {
        pointLon[size_t(i)] = S(double(i) * 0.1 - 180.0);
        const int col = map.columnOfLongitude(double(pointLon[size_t(i)]));
        cellCol[size_t(i)] = col >= 0 && map.columnOccupied(col) ? col : -1;
    }

    const LatLonMap &cells = map;
    TalirLayer::ParallelRows::run(H, [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            const S pointLat = S(double(j) * (-0.1) + 90.0);
            const int cellRow = cells.rowOfLatitude(double(pointLat));
            if (cellRow < 0 || !cells.rowOccupied(cellRow))
                continue;
            const int rowBase = cellRow * cells.lonCount;
            std::int32_t *row = m_index.data() + size_t(j) * size_t(W);
            for (int i = 0; i < W; ++i) {
                if (cellCol[size_t(i)] < 0)
                    continue;
                const LatLonMap::Candidates cands = cells.candidates(cellCol[size_t(i)] + rowBase);
                if (cands.isEmpty())
                    continue;
                bool inside = true;
                for (const int k : cands) {
                    if (k < 0 || k >= positions) {
                        inside = false;
                        break;
                    }
                }
                if (inside)
                    row[i] = nearest<S>(la, lo, cands, pointLat, pointLon[size_t(i)]);
            }
        }
    });
}

template void GridIndex::build<float>(const QVector<float> &, const QVector<float> &, LatLonMap &, int, int);
template void GridIndex::build<double>(const QVector<double> &, const QVector<double> &, LatLonMap &, int, int);

} // namespace TalirData
