#ifndef TALIRLAYER_CANVASCUTTER_H
#define TALIRLAYER_CANVASCUTTER_H

#include "map/GeoTool.h"

#include <QImage>
#include <QPoint>
#include <QSize>

namespace TalirLayer {

// Cuts the part of the global 0.1-degree canvas seen in a view: every view
// pixel takes the canvas cell under its coordinate (the inverse projection at
// the tool's current units); pixels without a coordinate stay transparent.
// Works on copies of its inputs, in bands on the thread pool.
class CanvasCutter
{
public:
    // origin: world pixel of the view's top left pixel.
    static QImage cut(const QImage &canvas, TalirMap::GeoTool tool, QPoint origin, QSize size);

    // Canvas column and row of a coordinate, rounded halves up and kept inside
    // the 3600 x 1800 grid.
    static int canvasColumn(double lon);
    static int canvasRow(double lat);
};

} // namespace TalirLayer

#endif // TALIRLAYER_CANVASCUTTER_H
