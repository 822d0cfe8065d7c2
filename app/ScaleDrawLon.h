#ifndef SCALEDRAWLON_H
#define SCALEDRAWLON_H

#include <qwt_scale_draw.h>

// Scale draw of a spectrum plot's x axis: labels unrotated, aligned left of
// their tick and centred vertically.
class ScaleDrawLon : public QwtScaleDraw
{
public:
    ScaleDrawLon();
};

#endif // SCALEDRAWLON_H
