#ifndef TALIRMAP_MAPINFO_H
#define TALIRMAP_MAPINFO_H

#include "map/MapType.h"

#include <QString>

namespace TalirMap {

// Description of one base map: where its tiles come from, their extension, the
// zoom range and the projection. Plain and copyable.
class MapInfo
{
public:
    MapInfo();
    MapInfo(const MapInfo &other) = default;
    MapInfo &operator=(const MapInfo &other) = default;
    ~MapInfo() = default;

    QString name;
    QString mapPath;
    QString tileExt;
    int defZoomLevel;
    int minZoomLevel;
    int maxZoomLevel;
    MapType mapType;
    bool isWeb;
};

} // namespace TalirMap

#endif // TALIRMAP_MAPINFO_H
