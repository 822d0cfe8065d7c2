#ifndef TALIRMAP_TILEINFO_H
#define TALIRMAP_TILEINFO_H

namespace TalirMap {

// Key of a tile (column, row, zoom) and whether its picture was found.
class TileInfo
{
public:
    TileInfo(int x = 0, int y = 0, int z = 0);

    void setTileInfo(int x, int y, int z);
    int tileX() const { return m_x; }
    int tileY() const { return m_y; }
    int tileZ() const { return m_z; }
    bool getExist() const { return m_exist; }
    void setExist(bool exist) { m_exist = exist; }

    // The keys are equal; the exist flag does not take part.
    bool sameKey(const TileInfo &other) const;

private:
    int m_x;
    int m_y;
    int m_z;
    bool m_exist = false;
};

} // namespace TalirMap

#endif // TALIRMAP_TILEINFO_H
