/*
 * Loads the start-up settings into one shared object on the first getData call that finds the
 * file; later calls return that object without reading again. Numbered groups fill the base map
 * list, and local paths are joined to the base directory. While the file is missing ins stays
 * null, so callers must check the result, and a later call tries again.
 */
#include "UserAppIni.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>


UserAppIni *UserAppIni::ins = nullptr;

UserAppIni::UserAppIni() = default;
UserAppIni::~UserAppIni() = default;

QString UserAppIni::baseDir()
{
    return QDir(QDir::currentPath()).absolutePath();
}

UserAppIni *UserAppIni::getData()
{
    if (ins)
        return ins;
    // The current directory is taken once here and goes into the stored paths, so changing it
    // later does not move them.
    const QString base = baseDir();
    const QString path = base + QStringLiteral("/config/userApp.ini");
    if (!QFileInfo::exists(path))
        return nullptr;

    QSettings settings(path, QSettings::IniFormat);
    // Must precede the first value call: Qt otherwise reads INI text as Latin-1, which would
    // garble non-ASCII names and titles.
    settings.setIniCodec("UTF-8");

    ins = new UserAppIni();
    const int count = settings.value(QStringLiteral("Map/mapNum"), 0).toInt();
    ins->selectMapNo = settings.value(QStringLiteral("Map/selectMapNo"), 0).toInt();
    const QString empty;
    for (int i = 0; i < count; ++i) {
        // With mapNum 2 the groups read are Map_0 and Map_1.
        const QString g = QStringLiteral("Map_") + QString::number(i) + QLatin1Char('/');
        TalirMap::MapInfo info;
        info.name = settings.value(g + QStringLiteral("name"), empty).toString();
        info.mapPath = base + QLatin1Char('/') + settings.value(g + QStringLiteral("mapPath"), empty).toString();
        info.tileExt = settings.value(g + QStringLiteral("tileExt"), empty).toString();
        info.defZoomLevel = settings.value(g + QStringLiteral("defZoomLevel"), empty).toInt();
        info.minZoomLevel = settings.value(g + QStringLiteral("minZoomLevel"), empty).toInt();
        info.maxZoomLevel = settings.value(g + QStringLiteral("maxZoomLevel"), empty).toInt();
        info.mapType = static_cast<TalirMap::MapType>(settings.value(g + QStringLiteral("mapType"), empty).toInt());
        info.isWeb = settings.value(g + QStringLiteral("isWeb"), false).toBool();
        // A web map's path is kept as written, replacing the one joined to the base directory
        // above.
        if (info.isWeb)
            info.mapPath = settings.value(g + QStringLiteral("mapPath"), empty).toString();
        ins->mapInfoList.append(info);
    }

    ins->saveBaseDir = settings.value(QStringLiteral("Common/saveBaseDir"), empty).toString();
    // An absent key gives the base directory with a trailing slash, not an empty string.
    const auto underBase = [&](const char *key) {
        return base + QLatin1Char('/') + settings.value(QLatin1String(key), empty).toString();
    };
    ins->tlkParameterPath = underBase("Common/tlkParameterPath");
    ins->instructionManualPath = underBase("Common/instructionManualPath");
    ins->T1passMapFilePath = underBase("Common/T1passMapFilePath");
    ins->T2passMapFilePath = underBase("Common/T2passMapFilePath");

    ins->plotData.xtitle = settings.value(QStringLiteral("PlotData/xtitle"), empty).toString();
    ins->plotData.ytitle = settings.value(QStringLiteral("PlotData/ytitle"), empty).toString();
    ins->plotData.xscale = settings.value(QStringLiteral("PlotData/xscale"), 0).toInt();
    ins->plotData.yscale = settings.value(QStringLiteral("PlotData/yscale"), 0).toInt();
    ins->plotData.pcolor = settings.value(QStringLiteral("PlotData/pcolor"), empty).toString();
    ins->plotData.scolor = settings.value(QStringLiteral("PlotData/scolor"), empty).toString();
    return ins;
}
