#ifndef USERAPPINI_H
#define USERAPPINI_H

#include "map/MapInfo.h"

#include <QString>
#include <QVector>

// Start-up configuration of the program, read once from "config/userApp.ini"
// under the base directory: the base maps with the selected one, the library
// directories, the reference documents and the spectrum plot defaults. The
// file is only read; the single instance lives for the whole process.
class UserAppIni
{
public:
    struct PlotData {
        QString xtitle;
        QString ytitle;
        int xscale = 0;
        int yscale = 0;
        QString pcolor;
        QString scolor;
    };

    UserAppIni();
    virtual ~UserAppIni();

    // The instance, reading the file on the first call; null while the file
    // does not exist.
    static UserAppIni *getData();
    // The absolute form of the current directory, under which every
    // configuration file and relative setting lies.
    static QString baseDir();

    int selectMapNo = 0;
    QVector<TalirMap::MapInfo> mapInfoList;
    QString tlkParameterPath;
    QString saveBaseDir;
    QString instructionManualPath;
    QString T1passMapFilePath;
    QString T2passMapFilePath;
    PlotData plotData;

    static UserAppIni *ins;
};

#endif // USERAPPINI_H
