/*
 * Stores tiles in a vector, oldest first, and finds them by linear search on column, row and zoom.
 * getCache also takes out a tile that was answered without a picture, so a lookup can shrink the
 * cache.
 */
#include "map/TileCache.h"

#include "map/Tile.h"

namespace TalirMap {

TileCache::TileCache()
    : m_capacity(kCapacity)
{
}

TileCache::~TileCache()
{
    clear();
}

void TileCache::clear()
{
    m_tiles.clear();
}

TileCache::TilePtr TileCache::getCache(int x, int y, int z)
{
    const TileInfo key(x, y, z);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const TileInfo info = m_tiles.at(i)->getTileInfo();
        if (!info.sameKey(key))
            continue;
        // A pending tile counts as a hit, so a rebuild during a download does not create a second
        // tile for the key.
        if (info.getExist() || m_tiles.at(i)->isPending())
            return m_tiles.at(i);
        m_tiles.removeAt(i);
        return TilePtr();
    }
    return TilePtr();
}

void TileCache::push(TilePtr tile)
{
    if (!tile)
        return;
    while (contain(tile.get()))
        remove(tile.get());
    // Eviction follows the removal of equal keys, so replacing a tile in a full cache pushes out
    // no other tile.
    while (m_tiles.size() >= m_capacity)
        m_tiles.removeFirst();
    m_tiles.append(tile);
}

bool TileCache::contain(const Tile *tile) const
{
    for (const TilePtr &t : m_tiles) {
        if (compare(t.get(), tile))
            return true;
    }
    return false;
}

void TileCache::remove(const Tile *tile)
{
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (compare(m_tiles.at(i).get(), tile)) {
            m_tiles.removeAt(i);
            return;
        }
    }
}

bool TileCache::compare(const Tile *a, const Tile *b)
{
    return a && b && a->getTileInfo().sameKey(b->getTileInfo());
}

} // namespace TalirMap
