#ifndef TALIRMAP_TILECACHE_H
#define TALIRMAP_TILECACHE_H

#include <QVector>

#include <memory>

namespace TalirMap {

class Tile;

// Keeps up to 1024 tiles in insertion order (first in, first out; a lookup
// does not make a tile younger). Tiles are shared with the tile grid's current
// list, so that a tile evicted while the grid still draws it stays alive until
// the grid rebuilds its list.
class TileCache
{
public:
    using TilePtr = std::shared_ptr<Tile>;
    static constexpr int kCapacity = 1024;

    TileCache();
    virtual ~TileCache();

    void clear();
    // The tile of the key: a found tile or one whose download is still pending
    // is returned in place; a tile whose picture is missing or failed is
    // dropped and null returned, so that the caller loads it afresh.
    TilePtr getCache(int x, int y, int z);
    void push(TilePtr tile);
    bool contain(const Tile *tile) const;
    void remove(const Tile *tile);
    static bool compare(const Tile *a, const Tile *b);

    int count() const { return m_tiles.size(); }
    int capacity() const { return m_capacity; }
    const QVector<TilePtr> &tiles() const { return m_tiles; }

private:
    QVector<TilePtr> m_tiles;
    int m_capacity;
};

} // namespace TalirMap

#endif // TALIRMAP_TILECACHE_H
