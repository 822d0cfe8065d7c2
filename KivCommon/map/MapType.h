#ifndef TALIRMAP_MAPTYPE_H
#define TALIRMAP_MAPTYPE_H

namespace TalirMap {

// Projection of a base map, by EPSG code. The underlying type is fixed so that
// any code read from a settings file is a valid value (unknown codes get no
// conversion at all).
enum MapType : int {
    MT_WEB_MERCATOR = 3857,
    MT_LATLON = 4326,
    MT_NORTH_POLAR = 32661,
    MT_SOUTH_POLAR = 32761
};

} // namespace TalirMap

#endif // TALIRMAP_MAPTYPE_H
