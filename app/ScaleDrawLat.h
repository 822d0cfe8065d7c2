#ifndef SCALEDRAWLAT_H
#define SCALEDRAWLAT_H

#include "ScaleDrawLon.h"

// Scale draw of a spectrum plot's y axis: the x axis's labels turned by
// -30 degrees, so that long values fit beside the axis.
class ScaleDrawLat : public ScaleDrawLon
{
public:
    ScaleDrawLat();
};

#endif // SCALEDRAWLAT_H
