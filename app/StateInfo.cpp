/*
 * Carries window geometry, map position and product ticks from one session to the next in an ini
 * file. Loading fills the members and the caller's objects; saving reads the live window, grid and
 * settings, not the members loaded earlier.
 */
#include "StateInfo.h"

#include "UserAppIni.h"

#include "TalirData/ProductInfo.h"
#include "map/TileGrid.h"

#include <QFileInfo>
#include <QSettings>
#include <QWidget>

StateInfo *StateInfo::ins = nullptr;

StateInfo *StateInfo::getData()
{
    if (!ins)
        ins = new StateInfo();
    return ins;
}

QString StateInfo::filePath()
{
    return UserAppIni::baseDir() + QStringLiteral("/config/appStat.ini");
}

void StateInfo::LoadStatFile(QWidget *mainWindow, QVector<TalirData::ProductInfo *> &products,
                             QByteArray &ftsGeometry)
{
    const QString path = filePath();
    // Without a file everything keeps its present value; the defaults below apply only to keys
    // missing from an existing file.
    if (!QFileInfo::exists(path))
        return;
    QSettings settings(path, QSettings::IniFormat);
    // Has to precede the first read or write to take effect on it.
    settings.setIniCodec("UTF-8");

    if (mainWindow)
        mainWindow->restoreGeometry(settings.value(QStringLiteral("geometry/main")).toByteArray());
    ftsGeometry = settings.value(QStringLiteral("geometry/ftsViwer")).toByteArray();

    centerLat = settings.value(QStringLiteral("map/center_lat"), 35.5).toDouble();
    centerLon = settings.value(QStringLiteral("map/center_lon"), 135.5).toDouble();
    zoomLevel = settings.value(QStringLiteral("map/zoomlevel"), -1).toInt();
    mapSelectNo = settings.value(QStringLiteral("map/mapselectno"), -1).toInt();

    const int num = settings.value(QStringLiteral("checked/num"), 0).toInt();
    // Ticks are stored by position, so they fit only if the products come in the order they were
    // saved in. With 5 stored and 3 products, 3 are read; with 3 stored and 5 products, the last 2
    // keep their flags.
    for (int i = 0; i < num && i < products.size(); ++i)
        products[i]->isChecked = settings.value(QStringLiteral("checked/") + QString::number(i), false).toBool();
}

void StateInfo::SaveStatFile(QWidget *mainWindow, TalirMap::TileGrid *grid,
                             QVector<TalirData::ProductInfo *> products, QByteArray ftsGeometry)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");

    settings.setValue(QStringLiteral("geometry/main"), mainWindow ? mainWindow->saveGeometry() : QByteArray());
    settings.setValue(QStringLiteral("geometry/ftsViwer"), ftsGeometry);
    // Without a grid the map keys in the file keep their earlier values, whereas a missing window
    // overwrites its geometry with an empty array.
    if (grid) {
        const QGeoCoordinate c = grid->GetCenterCoord();
        settings.setValue(QStringLiteral("map/center_lat"), c.latitude());
        settings.setValue(QStringLiteral("map/center_lon"), c.longitude());
        settings.setValue(QStringLiteral("map/zoomlevel"), grid->getZoomLevel());
    }
    if (UserAppIni *app = UserAppIni::getData())
        settings.setValue(QStringLiteral("map/mapselectno"), app->selectMapNo);
    // Entries left from a longer list may remain in the file; this count keeps loading from
    // reading them.
    settings.setValue(QStringLiteral("checked/num"), products.size());
    for (int i = 0; i < products.size(); ++i)
        settings.setValue(QStringLiteral("checked/") + QString::number(i), products[i]->isChecked);
}
