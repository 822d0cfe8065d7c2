// The observation viewers on fixture files: the CAI viewer's load of three
// float bands of 2056 x 4000 (read to the first render at 800 x 600, time
// and peak memory), one re-render of a 1600 x 900 view, the FTS viewer's
// opening on 20000 soundings with their camera lists (both satellites), and
// a row change of an FTS-2 SWIR product (six spectra).
//
// Usage: bench_viewers [scratch directory]

#include "BenchBase.h"
#include "FtsFixture.h"
#include "H5Fixture.h"

#include "FormCAIViewer.h"
#include "FormFTSViewer.h"
#include "UserAppIni.h"

#include "TalirData/T1L1BCAIProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperFts.h"
#include "widgets/CaiViewer.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTextStream>

#include <cstdio>

using namespace Fixture;

namespace {

// Copies the top level of the source tree's config folder, without subfolders, and then enters the
// base directory. False at the first file that cannot be copied, in which case the current
// directory stays as it was.
bool layOutBase(const QString &base)
{
    const QString from = QStringLiteral(PROJECT_SOURCE_DIR "/base/config");
    QDirIterator it(from, QDir::Files);
    QDir().mkpath(base + QStringLiteral("/config"));
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = base + QStringLiteral("/config/") + QFileInfo(src).fileName();
        // QFile::copy refuses to overwrite, so a file left by an earlier run in the same scratch
        // directory has to go first.
        QFile::remove(dst);
        if (!QFile::copy(src, dst))
            return false;
    }
    // The settings classes read their files relative to the current directory, so this has to
    // happen before a viewer is built.
    return QDir::setCurrent(base);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Nothing here is removed at the end: the fixture files stay in the scratch directory and the
    // next run writes them again.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + QStringLiteral("/bench_viewers");
    QDir().mkpath(dir);
    if (!layOutBase(dir + QStringLiteral("/base")))
        return 1;
    QTextStream out(stdout);

    // CAI: three float bands of 2056 x 4000 (bands 3, 2, 1 of the default
    // composite).
    const int pixels = 2056, lines = 4000;
    const QString caiPath = dir + QStringLiteral("/cai.h5");
    {
        H5File f(caiPath);
        // One buffer of about 33 MB serves the three bands in turn. It ends with the block, as
        // does the file object, before the resident size is read and the viewer gets the path.
        std::vector<float> band(size_t(pixels) * size_t(lines));
        for (int b = 1; b <= 3; ++b) {
            // Band b runs from b * 10 to b * 10 + 130, so the bands differ: sample 132 of band 2
            // is 20 + 1 = 21. As 2056 is no multiple of 131, the pattern shifts from line to line.
            for (size_t i = 0; i < band.size(); ++i)
                band[i] = float(b * 10 + int(i % 131));
            if (!f.write<float>(QStringLiteral("/Data/radiance/band%1Radiance").arg(b),
                                {hsize_t(lines), hsize_t(pixels)}, band))
                return 1;
        }
    }
    // Declared before the viewer, which gets its address, so that it outlives the viewer.
    TalirData::T1L1BCAIProductInfo product;
    product.fileName = QStringLiteral("cai.h5");
    product.fileFullName = caiPath;
    product.bandList = {1, 2, 3, 4};
    product.setLinePixels(lines, pixels);

    // Both figures are taken before the form exists, so the growth printed below includes building
    // the window. VmHWM is the highest value of the process so far, fixture writing included; the
    // earlier peak is printed too, to show whether the load raised it.
    const double rssBefore = Bench::statusMb("VmRSS:");
    const double peakBefore = Bench::statusMb("VmHWM:");
    QElapsedTimer t;
    t.start();
    FormCAIViewer cai;
    cai.resize(800, 600);
    cai.show();
    if (!cai.SetProduct(&product))
        return 1;
    cai.imageView()->PreviewImage(false);
    app.processEvents();
    const double loadMs = Bench::elapsedMs(t);
    const double peakAfter = Bench::statusMb("VmHWM:");
    out << QStringLiteral("CAI viewer load of 3 float bands %1 x %2 to first render (%3 x %4): %5 ms\n")
               .arg(pixels).arg(lines).arg(cai.imageView()->width()).arg(cai.imageView()->height())
               .arg(loadMs, 0, 'f', 1);
    out << QStringLiteral("  peak resident: %1 MB (before the load %2 MB resident, peak %3 MB); growth %4 MB\n")
               .arg(peakAfter, 0, 'f', 1).arg(rssBefore, 0, 'f', 1).arg(peakBefore, 0, 'f', 1)
               .arg(peakAfter - rssBefore, 0, 'f', 1);

    CstmForm::CaiViewer *view = cai.imageView();
    // The form gets 900 pixels plus whatever its other parts take: with a form of 600 and a view
    // of 540 that is 900 + 60 = 960. Once the layout has run, the view is set to exactly 1600 x
    // 900.
    cai.resize(1600, 900 + (cai.height() - view->height()));
    app.processEvents();
    view->resize(1600, 900);
    // One untimed call with true comes first; the timed calls below all pass false.
    view->PreviewImage(true);
    const int renders = 50;
    const auto render = [view](int) { view->PreviewImage(false); };
    const double renderMs = Bench::meanMs(renders, render);
    out << QStringLiteral("CAI view re-render of %1 x %2: %3 ms\n")
               .arg(view->displayImage().width()).arg(view->displayImage().height())
               .arg(renderMs, 0, 'f', 2);
    view->SetScale(3.0);
    out << QStringLiteral("  at scale 3: %1 ms\n").arg(Bench::meanMs(renders, render), 0, 'f', 2);
    out.flush();

    // FTS-1: 20000 soundings, one camera picture every 4 s (5000 names),
    // the first picture's file present.
    const int soundings = 20000;
    Fts1L1BSpec spec;
    spec.observations = soundings;
    spec.swirSamples = 50;
    spec.tirSamples = 100;
    for (int i = 0; i < soundings; ++i) {
        const int s = i;
        // One sounding per second from 03:00:00.25: the last, i = 19999, falls at 08:33:19.25, so
        // the date never changes.
        spec.times.push_back(DateRecord{2010, 1, 2, int8_t(3 + s / 3600), int8_t((s / 60) % 60), float(s % 60) + 0.25f});
    }
    const QString fts1Path = dir + QStringLiteral("/fts1.h5");
    if (!writeFts1L1B(fts1Path, spec))
        return 1;
    TalirData::FTSPointDataAccessor points;
    const QString storage = dir + QStringLiteral("/storage");
    QDir().mkpath(storage);
    points.CopyData(QStringLiteral("fts1.h5"), fts1Path, storage, TalirData::T1L1BFTS);
    points.soundingNum = soundings;
    points.soundingNumSWIR = soundings;
    points.soundingNumTIR = soundings;
    // The positions stay within range: latitude ends at about 59.99 and longitude at about 179.98.
    for (int i = 0; i < soundings; ++i) {
        const DateRecord &d = spec.times[size_t(i)];
        points.latList << float(-60.0 + 0.006 * i);
        points.lonList << float(-180.0 + 0.018 * i);
        // The cast drops the quarter second and the fixed ".250" puts it back, so the text agrees
        // with the time in the file.
        points.timeList << QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d.250", d.year, d.month, d.day, d.hour,
                                             d.minute, int(d.seconds));
    }
    // A picture is named by the time of its sounding and numbered from 1: s = 4 gives 100102030004
    // and index 2.
    for (int s = 0; s < soundings; s += 4) {
        points.CAMImageList << QString::asprintf("100102%02d%02d%02d", 3 + s / 3600, (s / 60) % 60, s % 60);
        points.CAMIndexList << s / 4 + 1;
    }
    {
        QFile jpg(storage + QLatin1Char('/') + points.CAMImageList.first() + QStringLiteral(".jpg"));
        jpg.open(QIODevice::WriteOnly);
        jpg.write(encodeJpeg(makeNumberedPicture(0, 640, 480)));
    }
    // Each round builds a new viewer, so one-time costs fall on the first. The time is read before
    // the viewer is destroyed.
    for (int round = 0; round < 3; ++round) {
        t.restart();
        FormFTSViewer fts;
        const int result = fts.initPoints(points, 0, false);
        app.processEvents();
        out << QStringLiteral("FTS viewer init, FTS-1, %1 soundings, %2 camera names: %3 ms (result %4, %5 plots)\n")
                   .arg(soundings).arg(points.CAMImageList.size()).arg(Bench::elapsedMs(t), 0, 'f', 1)
                   .arg(result).arg(fts.plotGrid().count());
    }

    // FTS-2 SWIR: 20000 soundings with a camera path each (files of the
    // first ten present), then row changes on a granule of 1000 soundings
    // of 2000 samples per band.
    {
        Fts2L1BSpec s2;
        s2.kind = 'S';
        s2.soundings = soundings;
        // Few samples for many soundings, so that the count weighs here; the row change below uses
        // 1000 soundings of 2000 samples instead.
        s2.samples = 50;
        const QString path = dir + QStringLiteral("/fts2big.h5");
        if (!writeFts2L1B(path, s2))
            return 1;
        TalirData::FTSPointDataAccessor p2;
        p2.CopyData(QStringLiteral("fts2big.h5"), path, storage, TalirData::T2L1BFTS_SWIR);
        p2.soundingNum = soundings;
        for (int i = 0; i < soundings; ++i) {
            p2.latList << float(-20.0 + 0.001 * i);
            p2.lonList << float(140.0 + 0.001 * i);
            p2.timeList << QStringLiteral("2019/06/01 03:04:05.678");
            // Here an entry is a whole path without its extension, where the FTS-1 list holds bare
            // names; the files written below add ".jpg".
            p2.CAMImageList << storage + QStringLiteral("/s2_%1").arg(i);
        }
        for (int i = 0; i < 10; ++i) {
            QFile jpg(storage + QStringLiteral("/s2_%1.jpg").arg(i));
            jpg.open(QIODevice::WriteOnly);
            jpg.write(encodeJpeg(makeNumberedPicture(i, 320, 240)));
        }
        t.restart();
        FormFTSViewer fts;
        const int result = fts.initPoints(p2, 0, false);
        app.processEvents();
        out << QStringLiteral("FTS viewer init, FTS-2 SWIR, %1 soundings with a camera path each: %2 ms (result %3)\n")
                   .arg(soundings).arg(Bench::elapsedMs(t), 0, 'f', 1).arg(result);
    }
    {
        Fts2L1BSpec s2;
        s2.kind = 'S';
        s2.soundings = 1000;
        s2.samples = 2000;
        const QString path = dir + QStringLiteral("/fts2.h5");
        if (!writeFts2L1B(path, s2))
            return 1;
        TalirData::FTSPointDataAccessor p2;
        p2.CopyData(QStringLiteral("fts2.h5"), path, storage, TalirData::T2L1BFTS_SWIR);
        p2.soundingNum = s2.soundings;
        for (int i = 0; i < s2.soundings; ++i) {
            p2.latList << float(-20.0 + 0.01 * i);
            p2.lonList << float(140.0 + 0.01 * i);
            p2.timeList << QStringLiteral("2019/06/01 03:04:05.678");
        }
        // Opening the viewer and its pending events are finished before the measurement, which
        // covers row changes alone.
        FormFTSViewer fts;
        fts.initPoints(p2, 0, false);
        app.processEvents();
        // Found by object name, so renaming the table in the viewer has to be followed here.
        auto *table = fts.findChild<QTableView *>(QStringLiteral("tblFTSView"));
        const double changeMs = Bench::meanMs(20, [&](int i) {
            // Steps of 37 rows make every call a real change, as selecting the current row again
            // would change nothing. i = 0 gives row 37, i = 19 row 740, and the remainder keeps
            // larger i in range.
            table->selectRow(((i + 1) * 37) % s2.soundings);
            // Inside the timed part, so that repaints posted by the selection count too.
            app.processEvents();
        });
        out << QStringLiteral("FTS viewer row change, FTS-2 SWIR (%1 soundings, %2 samples, six spectra): %3 ms\n")
                   .arg(s2.soundings).arg(s2.samples).arg(changeMs, 0, 'f', 1);
    }
    return 0;
}
