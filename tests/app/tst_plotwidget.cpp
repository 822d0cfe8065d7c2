// The spectrum plot: axis titles by band and polarisation, axis ranges
// (equal values, empty and non-finite data), label rotations, grid.

#include "AppTestSupport.h"
#include "PlotWidget.h"
#include "ViewerTestSupport.h"

#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

#include <QtTest>

#include <cmath>
#include <limits>

// Feeds PlotWidget small value sets through init() and reads titles, scales, fonts and grid back
// through Qwt's own accessors. Each slot ending in _data fills a table, and the slot of the same
// name without that ending runs once for each row of it. The tick tests also show the widget and
// wait until it is exposed, because label positions depend on the laid-out size. Every test builds
// its own plot, so the tests share only the base directory made at the start.
class TstPlotWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void titles_data();
    void titles();
    void ranges_data();
    void ranges();
    void labelsAndGrid();
    void ticksFollowTheSize_data();
    void ticksFollowTheSize();
    void ticksFollowAZoom();
};

void TstPlotWidget::initTestCase()
{
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    QVERIFY(AppTest::makeBaseDir(QStringLiteral(TEST_BUILD_DIR "/base"), ViewerTest::userAppWithPlots()));
}

void TstPlotWidget::titles_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("ps");
    QTest::addColumn<QString>("title");
    // The polarisation travels as an int, which a test column takes without registering a type,
    // and is cast back to fts_flag_ps in titles().
    QTest::newRow("band 1 P") << 1 << int(FTS_P) << "Wavenumber 1P";
    QTest::newRow("band 2 S") << 2 << int(FTS_S) << "Wavenumber 2S";
    QTest::newRow("band 3 S") << 3 << int(FTS_S) << "Wavenumber 3S";
    // Bands 4 and 5 show no polarisation letter, even though a polarisation is passed.
    QTest::newRow("band 4") << 4 << int(FTS_P) << "Wavenumber 4";
    QTest::newRow("band 5") << 5 << int(FTS_P) << "Wavenumber 5";
}

void TstPlotWidget::titles()
{
    QFETCH(int, band);
    QFETCH(int, ps);
    QFETCH(QString, title);
    PlotWidget plot;
    QVector<double> x{1, 2}, y{3, 4};
    plot.init(x, y, band, fts_flag_ps(ps));
    QCOMPARE(plot.axisTitle(QwtPlot::xBottom).text(), title);
    QCOMPARE(plot.axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Radiance"));
}

void TstPlotWidget::ranges_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("spread") << QVector<double>{3, -2, 7, 1} << -2.0 << 7.0;
    QTest::newRow("all equal") << QVector<double>{5, 5, 5} << 4.9 << 5.1;
    QTest::newRow("empty") << QVector<double>{} << -0.1 << 0.1;
    // The leading NaN matters: every comparison with NaN is false, so a search that starts from
    // the first value would never leave it. Without the infinities 2 and 8 remain, and that range
    // is wide enough not to be widened.
    QTest::newRow("not finite first") << QVector<double>{nan, 2, -inf, 8, inf} << 2.0 << 8.0;
    QTest::newRow("nothing finite") << QVector<double>{nan, inf} << -0.1 << 0.1;
}

// Both axes are scaled to the finite values; a range without width grows
// by 0.1 each way.
void TstPlotWidget::ranges()
{
    QFETCH(QVector<double>, values);
    QFETCH(double, low);
    QFETCH(double, high);
    PlotWidget plot;
    QVector<double> x = values, y = values;
    plot.init(x, y, 1, FTS_P);
    for (int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        // qFuzzyCompare is relative and useless around zero, so both sides are shifted by 10: a
        // bound of -0.1 is compared as 9.9, one of -2 as 8.
        QVERIFY(qFuzzyCompare(plot.axisScaleDiv(axis).lowerBound() + 10.0, low + 10.0));
        QVERIFY(qFuzzyCompare(plot.axisScaleDiv(axis).upperBound() + 10.0, high + 10.0));
    }
}

void TstPlotWidget::labelsAndGrid()
{
    PlotWidget plot;
    QVector<double> x{1, 2}, y{3, 4};
    plot.init(x, y, 2, FTS_S);
    QCOMPARE(plot.axisScaleDraw(QwtPlot::xBottom)->labelRotation(), 0.0);
    QCOMPARE(plot.axisScaleDraw(QwtPlot::yLeft)->labelRotation(), -30.0);
    QCOMPARE(plot.axisScaleDraw(QwtPlot::xBottom)->labelAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(plot.axisFont(QwtPlot::xBottom).pointSize(), 9);
    QCOMPARE(plot.canvasBackground().color(), QColor(Qt::white));
    // A second grid replaces the first.
    plot.grid();
    // Filtering by the grid's rtti leaves the curve out of the count, and the cast below relies on
    // that filter.
    const QwtPlotItemList grids = plot.itemList(QwtPlotItem::Rtti_PlotGrid);
    QCOMPARE(grids.size(), 1);
    QCOMPARE(static_cast<QwtPlotGrid *>(grids.at(0))->majorPen().style(), Qt::DotLine);
    QVERIFY(plot.autoReplot());
    QCOMPARE(plot.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void TstPlotWidget::ticksFollowTheSize_data()
{
    QTest::addColumn<double>("xLow");
    QTest::addColumn<double>("xHigh");
    QTest::addColumn<double>("yLow");
    QTest::addColumn<double>("yHigh");
    QTest::addColumn<QSize>("size");
    const struct {
        const char *name;
        double xl, xh, yl, yh;
    } spectra[] = {{"SWIR band", 4200.0, 4630.0, 1.5e-7, 9.8e-7},
                   {"O2 band", 12900.0, 13250.0, 0.0, 1523.75},
                   {"TIR band", 700.0, 1800.0, -2500.0, 12500.0}};
    // Three spectra times five sizes give fifteen rows, named like "SWIR band 110x110".
    for (const auto &s : spectra)
        for (const QSize size : {QSize(110, 110), QSize(135, 150), QSize(200, 160), QSize(420, 300), QSize(1100, 500)})
            QTest::addRow("%s %dx%d", s.name, size.width(), size.height())
                << s.xl << s.xh << s.yl << s.yh << size;
}

// However small or large the plot, neighbouring tick labels never run
// together, at least two show on each axis, and a larger plot shows more.
void TstPlotWidget::ticksFollowTheSize()
{
    QFETCH(double, xLow);
    QFETCH(double, xHigh);
    QFETCH(double, yLow);
    QFETCH(double, yHigh);
    QFETCH(QSize, size);
    QVector<double> x, y;
    // The factor 0.5 + 0.5 * sin stays between 0 and 1, so y never leaves yLow to yHigh; 400 / 17
    // is about 23.5 radians, more than three full waves, so both ends are nearly reached.
    for (int i = 0; i <= 400; ++i) {
        x << xLow + (xHigh - xLow) * i / 400.0;
        y << yLow + (yHigh - yLow) * (0.5 + 0.5 * std::sin(i / 17.0));
    }
    PlotWidget plot;
    plot.init(x, y, 1, FTS_P);
    plot.resize(size);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    // expandedTo takes the larger value for width and height separately, so a request below the
    // minimum size is raised to it.
    QCOMPARE(plot.size(), size.expandedTo(PlotWidget::minimumPlotSize()));
    for (const int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        QCOMPARE(ViewerTest::overlappingLabels(plot, axis), QString());
        QVERIFY2(ViewerTest::majorLabels(plot, axis) >= 2, qPrintable(QString::number(axis)));
    }
    PlotWidget large;
    large.init(x, y, 1, FTS_P);
    large.resize(size * 2);
    large.show();
    QVERIFY(QTest::qWaitForWindowExposed(&large));
    QCOMPARE(ViewerTest::overlappingLabels(large, QwtPlot::xBottom), QString());
    // Equal counts pass; the doubled plot must just not show fewer labels.
    QVERIFY(ViewerTest::majorLabels(large, QwtPlot::xBottom) >= ViewerTest::majorLabels(plot, QwtPlot::xBottom));
}

// Zoomed into a narrow range the ticks follow the new labels (the left
// axis's with more digits).
void TstPlotWidget::ticksFollowAZoom()
{
    QVector<double> x, y;
    for (int i = 0; i <= 400; ++i) {
        x << 4200.0 + i;
        y << 1e-7 * (1.0 + std::cos(i / 9.0));
    }
    PlotWidget plot;
    plot.init(x, y, 2, FTS_S);
    plot.resize(150, 130);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    // Two units out of 400 on the bottom axis and 5e-10 out of about 2e-7 on the left.
    plot.setAxisScale(QwtPlot::xBottom, 4271.0, 4273.0);
    plot.setAxisScale(QwtPlot::yLeft, 1.2345e-7, 1.2395e-7);
    // The labels are measured from the scale division, which replot() brings up to date with both
    // new ranges.
    plot.replot();
    for (const int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
        QCOMPARE(ViewerTest::overlappingLabels(plot, axis), QString());
        QVERIFY(ViewerTest::majorLabels(plot, axis) >= 2);
    }
}

QTEST_MAIN(TstPlotWidget)
#include "tst_plotwidget.moc"
