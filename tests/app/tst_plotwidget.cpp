// The spectrum plot: axis titles by band and polarisation, axis ranges
// (equal values, empty and non-finite data), label rotations, grid.

#include "AppTestSupport.h"
#include "PlotWidget.h"
#include "ViewerTestSupport.h"

#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

#include <QtTest>

#include <limits>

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
};

void TstPlotWidget::initTestCase()
{
    QVERIFY(AppTest::makeBaseDir(QStringLiteral(TEST_BUILD_DIR "/base"), ViewerTest::userAppWithPlots()));
}

void TstPlotWidget::titles_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("ps");
    QTest::addColumn<QString>("title");
    QTest::newRow("band 1 P") << 1 << int(FTS_P) << "Wavenumber 1P";
    QTest::newRow("band 2 S") << 2 << int(FTS_S) << "Wavenumber 2S";
    QTest::newRow("band 3 S") << 3 << int(FTS_S) << "Wavenumber 3S";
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
    const QwtPlotItemList grids = plot.itemList(QwtPlotItem::Rtti_PlotGrid);
    QCOMPARE(grids.size(), 1);
    QCOMPARE(static_cast<QwtPlotGrid *>(grids.at(0))->majorPen().style(), Qt::DotLine);
    QVERIFY(plot.autoReplot());
    QCOMPARE(plot.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

QTEST_MAIN(TstPlotWidget)
#include "tst_plotwidget.moc"
