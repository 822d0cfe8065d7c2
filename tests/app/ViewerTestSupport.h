#ifndef VIEWERTESTSUPPORT_H
#define VIEWERTESTSUPPORT_H

// Shared by the tests of the viewer windows: registered type-1 products
// with distinct values per pixel, a record of the debug lines, and the plot
// settings the viewers read.

#include "AppTestSupport.h"
#include "PlotWidget.h"

#include "FtsFixture.h"
#include "LibraryFixture.h"
#include "ProgressRun.h"
#include "T1L1BCAIFixture.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductMng.h"
#include "TalirData/TlkWrapperFts.h"

#include <QMutex>
#include <QStringList>
#include <QWindow>
#include <QtTest>

#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>

#include <algorithm>
#include <cmath>

namespace ViewerTest {

// The userApp.ini of AppTest with the plot defaults of the viewers.
inline QByteArray userAppWithPlots()
{
    return AppTest::testUserAppIni(QStringLiteral("[PlotData]\nxtitle=Wavenumber\nytitle=Radiance\nxscale=400\n"
                                                  "yscale=250\npcolor=red\nscolor=blue\n"));
}

// A type-1 product of 8 x 6 pixels whose band b holds b * 100 + i at pixel i.
inline Fixture::T1L1BCAIProduct knownType1()
{
    Fixture::T1L1BCAIProduct p;
    p.pixels = 8;
    p.lines = 6;
    p.radiance = [](int band, int i) { return float(band * 100 + i); };
    return p;
}

// A type-1 product of 320 x 240 pixels to look at: rings about the centre,
// a different phase per band.
inline Fixture::T1L1BCAIProduct ringsType1()
{
    Fixture::T1L1BCAIProduct p;
    p.pixels = 320;
    p.lines = 240;
    p.radiance = [](int band, int i) {
        const double x = i % 320 - 160.0, y = i / 320 - 120.0;
        return float(75.0 + 70.0 * std::sin(std::sqrt(x * x + y * y) / 12.0 + band * 1.3));
    };
    return p;
}

// A viewer colour setting file whose CAI-2 L1B composite mixes the bands
// of the two views (3, 4 and 6), the others as shipped.
inline QByteArray mixedViewsViewerColours()
{
    return "[TRB0]\nRGB_R=\"3,0,150\"\nRGB_G=\"2,0,150\"\nRGB_B=\"1,0,150\"\n"
           "[CAI2L1AF]\nRGB_R=\"3,0,1\"\nRGB_G=\"2,0,1\"\nRGB_B=\"1,0,1\"\n"
           "[CAI2L1AB]\nRGB_R=\"8,0,1\"\nRGB_G=\"7,0,1\"\nRGB_B=\"6,0,1\"\n"
           "[CAI2L1B]\nRGB_R=\"3,0,150\"\nRGB_G=\"4,0,150\"\nRGB_B=\"6,0,150\"\n";
}

// Writes a type-1 product file and registers it (by link) in the library;
// the record, or null.
inline TalirData::ProductInfo *registerType1(TalirData::ProductMng &library, const QString &path,
                                             const Fixture::T1L1BCAIProduct &product = knownType1())
{
    if (!Fixture::writeT1L1BCAI(path, product))
        return nullptr;
    if (Fixture::registerFile(library, path, false) != 0)
        return nullptr;
    const QString name = QFileInfo(path).fileName();
    for (TalirData::ProductInfo *p : *library.GetProductList()) {
        if (p->fileName == name)
            return p;
    }
    return nullptr;
}

// "yyyy/MM/dd hh:mm:ss.zzz" of a date record.
inline QString timeText(const Fixture::DateRecord &d)
{
    const int ms = qRound(double(d.seconds) * 1000.0);
    return QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute,
                             ms / 1000, ms % 1000);
}

// Extracts every camera picture of an FTS file into dir, as a registration
// does (the tool kit writes into the current directory).
inline bool extractPictures(const QString &file, const QString &dir, int count, bool fts2)
{
    const QString before = QDir::currentPath();
    if (!QDir().mkpath(dir) || !QDir::setCurrent(dir))
        return false;
    bool ok = true;
    {
        Fixture::OpenProduct f(file);
        for (int k = 1; k <= count; ++k)
            ok = ok && (fts2 ? TalirData::tlkfuncfts2Readcam(f.id(), k) : TalirData::tlkfuncfts1Readcam(f.id(), k)) == 0;
    }
    QDir::setCurrent(before);
    return ok;
}

// Writes a first-satellite file of spec at path and returns the point set a
// registration would give it, its pictures extracted into storage (empty
// when a step failed). Times not given are 03:04:05.5, 06.5 and so on.
inline TalirData::FTSPointDataAccessor fts1PointSet(Fixture::Fts1L1BSpec spec, const QString &path,
                                                    const QString &storage)
{
    QDir(storage).removeRecursively();
    if (spec.times.empty()) {
        for (int i = 0; i < spec.observations; ++i)
            spec.times.push_back(Fixture::DateRecord{2010, 1, 2, 3, 4, float(5 + i) + 0.5f});
    }
    if (!Fixture::writeFts1L1B(path, spec) || !extractPictures(path, storage, int(spec.pictures.size()), false))
        return TalirData::FTSPointDataAccessor();
    TalirData::FTSPointDataAccessor p;
    p.CopyData(QFileInfo(path).fileName(), path, storage, TalirData::T1L1BFTS);
    p.soundingNum = spec.observations;
    p.soundingNumSWIR = spec.numPointsSWIR < 0 ? spec.observations : spec.numPointsSWIR;
    p.soundingNumTIR = spec.numPointsTIR < 0 ? spec.observations : spec.numPointsTIR;
    for (int i = 0; i < spec.observations; ++i) {
        p.latList << (spec.lat.empty() ? 10.0f + float(i) : spec.lat[size_t(i)]);
        p.lonList << (spec.lon.empty() ? 130.0f + float(i) : spec.lon[size_t(i)]);
        p.timeList << timeText(spec.times[size_t(i)]);
    }
    for (const Fixture::Fts1Picture &pic : spec.pictures) {
        p.CAMIndexList << pic.index;
        p.CAMImageList << pic.time;
    }
    return p;
}

// Records the debug lines written while it lives.
class DebugLines
{
public:
    DebugLines() { m_previous = qInstallMessageHandler(&DebugLines::handle); current() = this; }
    ~DebugLines()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    bool contains(const QString &part) const
    {
        for (const QString &line : lines()) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

private:
    static DebugLines *&current()
    {
        static DebugLines *c = nullptr;
        return c;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (DebugLines *c = current()) {
            QMutexLocker lock(&c->m_mutex);
            c->m_lines << text;
        }
    }

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The first two neighbouring major tick labels of a plot's axis that
// overlap as drawn, or an empty text when none do. Along the bottom axis a
// label takes its width; along the left axis, whose labels are turned by
// 30 degrees and so lie side by side, two labels overlap when the distance
// between their ticks, times the cosine of the angle, is less than the
// height of a line.
inline QString overlappingLabels(PlotWidget &plot, int axis)
{
    const QwtScaleWidget *widget = plot.axisWidget(axis);
    const QwtScaleDraw *draw = widget->scaleDraw();
    const QwtScaleMap map = draw->scaleMap();
    QList<double> ticks = draw->scaleDiv().ticks(QwtScaleDiv::MajorTick);
    std::sort(ticks.begin(), ticks.end());
    const auto extent = [&](double v) {
        if (axis == QwtPlot::xBottom)
            return draw->labelSize(widget->font(), v).width();
        return draw->label(v).textSize(widget->font()).height() / std::cos(30.0 * M_PI / 180.0);
    };
    for (int i = 1; i < ticks.size(); ++i) {
        const double distance = std::abs(map.transform(ticks.at(i)) - map.transform(ticks.at(i - 1)));
        const double needed = (extent(ticks.at(i)) + extent(ticks.at(i - 1))) / 2.0;
        if (distance < needed)
            return QStringLiteral("%1 and %2: %3 px apart, labels need %4 px")
                .arg(draw->label(ticks.at(i - 1)).text(), draw->label(ticks.at(i)).text())
                .arg(distance, 0, 'f', 1)
                .arg(needed, 0, 'f', 1);
    }
    return QString();
}

// The number of major tick labels an axis of a plot shows.
inline int majorLabels(PlotWidget &plot, int axis)
{
    return plot.axisWidget(axis)->scaleDraw()->scaleDiv().ticks(QwtScaleDiv::MajorTick).size();
}

// A drag with the left button across the plot's canvas, through the
// window's event road as a user's drag comes: true when it panned the plot.
inline bool dragPans(PlotWidget &plot)
{
    QWidget *canvas = plot.canvas();
    QWindow *window = canvas->window()->windowHandle();
    if (!window)
        return false;
    const double before = plot.axisScaleDiv(QwtPlot::xBottom).lowerBound();
    const QPoint from = canvas->mapTo(canvas->window(), canvas->rect().center());
    const QPoint to = from + QPoint(std::max(8, canvas->width() / 4), 0);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
    QCoreApplication::processEvents();
    return plot.axisScaleDiv(QwtPlot::xBottom).lowerBound() != before;
}

} // namespace ViewerTest

#endif // VIEWERTESTSUPPORT_H
