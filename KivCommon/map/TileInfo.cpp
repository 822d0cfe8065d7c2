/*
 * Sets and compares tile keys; setTileInfo leaves the exist flag untouched, so a reload must set
 * it separately.
 */
#include "map/TileInfo.h"

namespace TalirMap {

TileInfo::TileInfo(int x, int y, int z)
    : m_x(x)
    , m_y(y)
    , m_z(z)
{
}

void TileInfo::setTileInfo(int x, int y, int z)
{
    m_x = x;
    m_y = y;
    m_z = z;
}

bool TileInfo::sameKey(const TileInfo &other) const
{
    return m_x == other.m_x && m_y == other.m_y && m_z == other.m_z;
}

} // namespace TalirMap
