// The FTS viewer on the screens of small desktops, 800 x 600 and 1024 x 768,
// on a real X server (a private Xvfb with a window manager, started by the
// test) with the IPA Gothic font and the shipped Japanese plot titles: the
// plot grid fits the window, tick labels never run together, the sounding
// table shows whole columns, and the plots stay usable without camera
// pictures. Pictures of each window are written to TEST_BUILD_DIR/screens.

#include "FormFTSViewer.h"
#include "PlotWidget.h"
#include "FtsRoadSupport.h"

#include "XvfbServer.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <qwt_scale_widget.h>
#include <qwt_text.h>

using TalirData::FTSPointDataAccessor;

class TstFtsViewerFit : public QObject
{
    Q_OBJECT

private:
    QString dir() const { return QStringLiteral(TEST_BUILD_DIR); }
    QString screens() const { return dir() + QStringLiteral("/screens"); }

    // A first-satellite product of 40 soundings over the north Pacific
    // (longitudes down to -141.328), with wide spectra, its camera pictures
    // near every fourth sounding or none.
    FTSPointDataAccessor fts1(bool pictures)
    {
        Fixture::Fts1L1BSpec spec;
        spec.observations = 40;
        spec.swirSamples = 2150;
        spec.tirSamples = 1100;
        spec.swirInterval = 0.2;
        spec.tirInterval = 1.0;
        for (int i = 0; i < spec.observations; ++i) {
            spec.lat.push_back(48.4584f - 0.31f * float(i));
            spec.lon.push_back(-141.3281f + 0.27f * float(i));
            spec.times.push_back(Fixture::DateRecord{2010, 6, 30, 23, int8_t(10 + i / 15), float(4 * (i % 15)) + 0.5f});
        }
        if (pictures)
            spec.pictures = Fixture::fts1PictureSeries(10, 320, 240, QDateTime(QDate(2010, 6, 30), QTime(23, 10, 0)),
                                                       16);
        const QString name = pictures ? QStringLiteral("fts1pictures.h5") : QStringLiteral("fts1.h5");
        return ViewerTest::fts1PointSet(spec, dir() + QLatin1Char('/') + name,
                                        dir() + QStringLiteral("/storage/") + name);
    }

private slots:
    void initTestCase();
    void fitsTheWindow_data();
    void fitsTheWindow();
};

void TstFtsViewerFit::initTestCase()
{
    QVERIFY2(AppTest::prepareJapaneseDesktop(), "the IPA fonts are installed");
    QVERIFY(QDir().mkpath(screens()));
    QVERIFY(AppTest::makeBaseDir(dir() + QStringLiteral("/base"),
                                 AppTest::testUserAppIni(QStringLiteral("[PlotData]\nxtitle=波数 [cm-1]\nytitle=輝度\n"
                                                                        "xscale=400\nyscale=250\npcolor=red\n"
                                                                        "scolor=blue\n"))));
}

void TstFtsViewerFit::fitsTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<bool>("fromMap");
    for (const QSize size : {QSize(800, 600), QSize(1024, 768)}) {
        for (const bool pictures : {true, false}) {
            QTest::addRow("%dx%d %s", size.width(), size.height(), pictures ? "pictures" : "no pictures")
                << size << pictures << false;
        }
        QTest::addRow("%dx%d point viewer", size.width(), size.height()) << size << true << true;
    }
}

void TstFtsViewerFit::fitsTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(bool, pictures);
    QFETCH(bool, fromMap);
    const FTSPointDataAccessor points = fts1(pictures);
    QCOMPARE(points.soundingNum, 40);
    FormFTSViewer v;
    v.setGeometry(QRect(QPoint(40, 40), size));
    QCOMPARE(v.initPoints(points, 4, fromMap), 0);
    AppTest::settle(&v);
    QCOMPARE(v.size(), size);
    QVERIFY(QTest::qWaitFor([&] { return v.plot(1, FTS_P) && v.plot(1, FTS_P)->canvas()->width() > 0; }));
    QTest::qWait(100);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(AppTest::savePicture(&v, screens(), QStringLiteral("fts_viewer_") + name));

    // Seven plots, none over another, each wholly in view once the graph
    // area is scrolled to it (at 1024 x 768 without scrolling), its axis
    // titles whole and its tick labels apart.
    const QStringList layout = FtsRoad::plotLayout(v);
    QCOMPARE(layout.size(), 7);
    auto *scroll = v.findChild<QScrollArea *>(QStringLiteral("scrollGraph"));
    QVERIFY(scroll);
    QVERIFY(v.rect().contains(QRect(scroll->viewport()->mapTo(&v, QPoint(0, 0)), scroll->viewport()->size())));
    if (size.width() >= 1024) {
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    }
    QVector<QRect> taken;
    for (int band = 1; band <= 4; ++band) {
        for (const fts_flag_ps ps : {FTS_P, FTS_S}) {
            PlotWidget *plot = v.plot(band, ps);
            if (band == 4 && ps == FTS_S) {
                QVERIFY(!plot);
                continue;
            }
            const QString which = QStringLiteral("band %1%2").arg(band).arg(ps == FTS_P ? "P" : "S");
            QVERIFY2(plot, qPrintable(which));
            const QRect inGraph(plot->mapTo(scroll->widget(), QPoint(0, 0)), plot->size());
            for (const QRect &other : qAsConst(taken))
                QVERIFY2(!other.intersects(inGraph), qPrintable(which));
            taken << inGraph;
            QVERIFY(plot->width() >= PlotWidget::minimumPlotSize().width());
            scroll->ensureWidgetVisible(plot, 0, 0);
            QCoreApplication::processEvents();
            const QRect inView(plot->mapTo(scroll->viewport(), QPoint(0, 0)), plot->size());
            QVERIFY2(scroll->viewport()->rect().contains(inView),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(which).arg(inView.x()).arg(inView.y())
                                    .arg(inView.width()).arg(inView.height())));
            for (const int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)}) {
                const QString label = ViewerTest::overlappingLabels(*plot, axis);
                QVERIFY2(label.isEmpty(), qPrintable(which + QStringLiteral(": ") + label));
                QVERIFY2(ViewerTest::majorLabels(*plot, axis) >= 2, qPrintable(which));
            }
            const QwtScaleWidget *bottom = plot->axisWidget(QwtPlot::xBottom);
            const QSizeF title = bottom->title().textSize(bottom->font());
            QVERIFY2(bottom->width() >= title.width(), qPrintable(which));
            QVERIFY(plot->isEnabled());
        }
    }
    // A drag pans a plot, whether or not there are pictures.
    scroll->ensureWidgetVisible(v.plot(2, FTS_S), 0, 0);
    QCoreApplication::processEvents();
    QVERIFY(ViewerTest::dragPans(*v.plot(2, FTS_S)));

    // The sounding table: every column whole, the longitude included.
    auto *table = v.findChild<QTableView *>(QStringLiteral("tblFTSView"));
    int columns = 0;
    for (int c = 0; c < 3; ++c)
        columns += table->columnWidth(c);
    QVERIFY2(table->viewport()->width() >= columns,
             qPrintable(QStringLiteral("%1 px for %2 px").arg(table->viewport()->width()).arg(columns)));
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(v.tableModel()->item(0, 2)->text(), QStringLiteral("-141.328"));

    // The picture pane: the row's picture, or the words that there is none.
    auto *none = v.findChild<QLabel *>(QStringLiteral("lblNoPicture"));
    QCOMPARE(none->isVisible(), !pictures);
    QCOMPARE(v.camViews().size(), pictures ? 1 : 0);
    if (!pictures)
        QVERIFY(v.rect().contains(QRect(none->mapTo(&v, QPoint(0, 0)), none->size())));
}

PLUMAR_XVFB_TEST_MAIN(TstFtsViewerFit)
#include "tst_ftsviewerfit.moc"
