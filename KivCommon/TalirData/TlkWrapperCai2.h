#ifndef TALIRDATA_TLKWRAPPERCAI2_H
#define TALIRDATA_TLKWRAPPERCAI2_H

// Qt-side access to the CAI-2 geolocation of the tool kit: the latitude and
// longitude of every pixel of a level 1A band as two vectors, each pixel
// also filed into a position lookup grid where the caller asks for one.

#include "TalirData/TalirTypes.h"

#include <hdf5.h>

#include <QString>
#include <QVector>

namespace TalirData {

class LatLonMap;

// Geolocates lines startLine..endLine and pixels startPixel..endPixel
// (1-based, inclusive) of a band of an open CAI-2 level 1A product with the
// sensor parameter files of parameterDirectory. The vectors become
// endLine x endPixel values in the element order of the band's image
// (line L, pixel P at (L - 1) * endPixel + (P - 1)); pixels before the
// window hold -999 and are not filed into the map. The product is read on
// the calling thread, the lines are computed on every core. Returns 0, -100
// when there is no memory for the positions, or RESULT_NG when the
// geolocation fails (vectors and map untouched) or the positions are more
// than a vector holds (vectors emptied, map emptied).
int tlkfuncCai2Setlatlon(const hid_t &fileId, const int &startLine, const int &startPixel,
                         const int &endLine, const int &endPixel, const int &band,
                         QString parameterDirectory, QVector<double> &latitudes,
                         QVector<double> &longitudes, LatLonMap &map);
// The same without a map, for a caller that makes its own lookup.
int tlkfuncCai2Setlatlon(const hid_t &fileId, const int &startLine, const int &startPixel,
                         const int &endLine, const int &endPixel, const int &band,
                         QString parameterDirectory, QVector<double> &latitudes,
                         QVector<double> &longitudes);

} // namespace TalirData

#endif // TALIRDATA_TLKWRAPPERCAI2_H
