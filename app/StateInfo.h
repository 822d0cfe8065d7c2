#ifndef STATEINFO_H
#define STATEINFO_H

#include <QByteArray>
#include <QVector>

class QWidget;

namespace TalirData {
class ProductInfo;
}
namespace TalirMap {
class TileGrid;
}

// What the program remembers from one run to the next, in
// "config/appStat.ini" under the base directory: window geometries, the map's
// centre and zoom, the selected base map and the checked library entries.
// Built-in values stand in for a missing file or key.
class StateInfo
{
public:
    static StateInfo *getData();

    // Restores what the file holds: the main window's geometry, the FTS
    // viewer geometry, the map members and the checked flags of the library
    // entries by position. A missing file changes nothing.
    void LoadStatFile(QWidget *mainWindow, QVector<TalirData::ProductInfo *> &products, QByteArray &ftsGeometry);
    // Writes the file from the window, the map and the library list.
    void SaveStatFile(QWidget *mainWindow, TalirMap::TileGrid *grid, QVector<TalirData::ProductInfo *> products,
                      QByteArray ftsGeometry);

    double centerLat = 0.0;
    double centerLon = 0.0;
    int zoomLevel = -1;
    int mapSelectNo = -1;

    static StateInfo *ins;

private:
    static QString filePath();
};

#endif // STATEINFO_H
