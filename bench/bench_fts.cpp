// Spectrometer side of the tool kit and the point set, measured on fixture
// files: one spectrum through the wrappers (each call reads the whole
// radiance dataset), one camera raster compressed to JPEG, and the
// metadata elements and KML document of many soundings.
//
// Usage: bench_fts [scratch directory]

#include "BenchBase.h"
#include "FtsFixture.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/KMLFile.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperFts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace Fixture;
using namespace TalirData;

using Bench::meanMs;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/bench_fts";
    QDir().mkpath(dir);
    QTextStream out(stdout);

    // FTS-2 SWIR granule: 1000 soundings of 2000 samples per band.
    Fts2L1BSpec spec;
    spec.soundings = 1000;
    spec.samples = 2000;
    const QString swir = dir + "/swir.h5";
    if (!writeFts2L1B(swir, spec))
        return 1;
    const hid_t id = fileOpenHdf(swir);
    const double spectrumMs = meanMs(50, [&](int i) {
        QVector<double> wn, values;
        tlkFuncFts2Getspc(id, 1 + (i * 37) % 1000, 1, FTS_P, wn, values);
    });
    fileCloseHdf(id);
    out << QString("FTS-2 spectrum, [2000][1000][2] dataset (%1 MB): %2 ms per sounding\n")
               .arg(2000.0 * 1000 * 2 * 4 / 1e6, 0, 'f', 1)
               .arg(spectrumMs, 0, 'f', 2);

    // One camera-sized raster compressed at quality 100.
    Fts2L1BSpec com;
    com.kind = 'C';
    com.pictures = {Fts2Picture::fromPicture(7, makeNumberedPicture(1, 640, 480))};
    const QString comFile = dir + "/com.h5";
    if (!writeFts2L1B(comFile, com))
        return 1;
    const hid_t comId = fileOpenHdf(comFile);
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir);
    const double cameraMs = meanMs(20, [&](int) { tlkfuncfts2Readcam(comId, 1); });
    QDir::setCurrent(before);
    fileCloseHdf(comId);
    out << QString("FTS-2 camera picture 640 x 480 to JPEG: %1 ms (%2 bytes)\n")
               .arg(cameraMs, 0, 'f', 2)
               .arg(QFileInfo(dir + "/7.jpg").size());

    // Point set of 20000 soundings: metadata elements and KML document.
    FTSPointDataAccessor set;
    set.productType = T2L1BFTS_SWIR;
    set.soundingNum = 20000;
    for (int i = 0; i < set.soundingNum; ++i) {
        set.latList << -80.0f + float(i % 1600) * 0.1f;
        set.lonList << -179.0f + float(i % 3580) * 0.1f;
        set.timeList << QStringLiteral("2019/06/01 03:04:05.678");
    }
    QString text;
    const double writeMs = meanMs(5, [&](int) {
        QDomDocument doc;
        QDomElement root = doc.createElement("doc");
        doc.appendChild(root);
        set.pointMetaDataWrite(doc, root);
        text = doc.toString(4);
    });
    const double readMs = meanMs(5, [&](int) {
        QDomDocument doc;
        doc.setContent(text);
        FTSPointDataAccessor back;
        QDomNode node = doc.documentElement().firstChild();
        back.pointMetaDataRead(node);
    });
    out << QString("Metadata elements of 20000 soundings: write %1 ms, read %2 ms (%3 kB)\n")
               .arg(writeMs, 0, 'f', 1)
               .arg(readMs, 0, 'f', 1)
               .arg(text.toUtf8().size() / 1024);
    const QString kml = dir + "/points.kml";
    const double kmlMs = meanMs(5, [&](int) { KMLFile(kml).write({&set}); });
    out << QString("KML document of 20000 soundings: %1 ms (%2 kB)\n")
               .arg(kmlMs, 0, 'f', 1)
               .arg(QFileInfo(kml).size() / 1024);
    return 0;
}
