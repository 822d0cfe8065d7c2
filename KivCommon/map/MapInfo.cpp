/*
 * Fills a new map description with a complete web Mercator tile source, default zoom 4 within 2 to
 * 8.
 */
#include "map/MapInfo.h"

namespace TalirMap {

MapInfo::MapInfo()
    : name(QStringLiteral("Mercator/GSIMap"))
    , mapPath(QStringLiteral("https://cyberjapandata.gsi.go.jp/xyz/std"))
    , tileExt(QStringLiteral(".png"))
    , defZoomLevel(4)
    , minZoomLevel(2)
    , maxZoomLevel(8)
    , mapType(MT_WEB_MERCATOR)
    , isWeb(true)
{
}

} // namespace TalirMap
