// The FTS viewer on point sets of both satellites, filled from the fixture
// files' own spec, with camera pictures extracted by the tool kit into a
// scratch storage folder: table texts, plot layouts per product type,
// picture matching, row changes and closing.

#include "FtsRoadSupport.h"

#include "FtsFixture.h"

#include "TalirData/T1L1BFTSProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperFts.h"
#include "widgets/CamViewer.h"

#include <QGraphicsPixmapItem>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <qwt_plot_curve.h>

#include <memory>

using AppTest::BoxRecorder;
using Fixture::DateRecord;
using TalirData::FTSPointDataAccessor;

namespace {

// Pictures k = 0, 1, ... of the given 12-digit names.
std::vector<Fixture::Fts1Picture> picturesNamed(const QStringList &names)
{
    std::vector<Fixture::Fts1Picture> out;
    for (int k = 0; k < names.size(); ++k) {
        Fixture::Fts1Picture p;
        p.jpeg = Fixture::encodeJpeg(Fixture::makeNumberedPicture(k, 24, 16));
        p.time = names.at(k);
        p.index = int16_t(k + 1);
        out.push_back(p);
    }
    return out;
}

} // namespace

class TstFtsViewer : public QObject
{
    Q_OBJECT

private:
    QString dir() const { return QStringLiteral(TEST_BUILD_DIR); }
    QString base() const { return dir() + QStringLiteral("/base"); }

    // A first-satellite file of spec and the point set a registration
    // would give it, its pictures extracted into storage.
    FTSPointDataAccessor fts1(const Fixture::Fts1L1BSpec &spec, const QString &name = QStringLiteral("fts1.h5"))
    {
        return ViewerTest::fts1PointSet(spec, dir() + QLatin1Char('/') + name, dir() + QStringLiteral("/storage/") + name);
    }

    // A second-satellite SWIR or TIR file and its point set, the camera
    // pictures from a common-part file extracted into storage: entry i of
    // the camera list belongs to sounding i.
    FTSPointDataAccessor fts2(char kind, int soundings, const std::vector<Fixture::Fts2Picture> &pictures)
    {
        Fixture::Fts2L1BSpec spec;
        spec.kind = kind;
        spec.soundings = soundings;
        spec.samples = 40;
        const QString name = QStringLiteral("fts2%1.h5").arg(QLatin1Char(kind));
        const QString path = dir() + QLatin1Char('/') + name;
        const QString storage = dir() + QStringLiteral("/storage/") + name;
        QDir(storage).removeRecursively();
        Fixture::Fts2L1BSpec com;
        com.kind = 'C';
        com.pictures = pictures;
        const QString comPath = dir() + QStringLiteral("/com.h5");
        if (!Fixture::writeFts2L1B(path, spec) || !Fixture::writeFts2L1B(comPath, com)
            || !ViewerTest::extractPictures(comPath, storage, int(pictures.size()), true))
            return FTSPointDataAccessor();
        FTSPointDataAccessor p;
        p.CopyData(name, path, storage, kind == 'T' ? TalirData::T2L1BFTS_TIR : TalirData::T2L1BFTS_SWIR);
        p.soundingNum = soundings;
        for (int i = 0; i < soundings; ++i) {
            p.latList << float(-20.0 + 0.5 * i);
            p.lonList << float(140.0 + 0.25 * i);
            p.timeList << QStringLiteral("2019/06/01 03:04:%1.678").arg(i, 2, 10, QLatin1Char('0'));
        }
        for (const Fixture::Fts2Picture &pic : pictures) {
            p.CAMIndexList << pic.soundingId;
            p.CAMImageList << storage + QLatin1Char('/') + QString::number(pic.soundingId);
        }
        return p;
    }

    static QStringList plotLayout(FormFTSViewer &v) { return FtsRoad::plotLayout(v); }

private slots:
    void init();
    void tableTexts();
    void tableShowsWholeColumns();
    void refusals();
    void layouts_data();
    void layouts();
    void curvesHoldTheSpectra();
    void fts1Pictures_data();
    void fts1Pictures();
    void fts2Pictures();
    void emptyCameraList();
    void rowChanges();
    void failedRowShowsNoOtherPlots();
    void closing();
};

void TstFtsViewer::init()
{
    // A spectrum that cannot be read fails the test with the viewer's
    // message instead of waiting on it.
    AppTest::failOnUnexpectedBoxes();
    QVERIFY(AppTest::makeBaseDir(base(), ViewerTest::userAppWithPlots()));
}

// Times to the second ("-" when empty), coordinates with three decimals
// ("-" for -999 and -8192); a row per sounding that every list holds.
void TstFtsViewer::tableTexts()
{
    Fixture::Fts1L1BSpec spec;
    spec.observations = 4;
    spec.lat = {-8192.0f, 35.12345f, -999.0f, 1.0f};
    spec.lon = {139.5f, -999.0f, -8192.0f, -0.0004f};
    FTSPointDataAccessor points = fts1(spec);
    points.timeList[3].clear();
    // More soundings than the lists hold: the table stops at the lists.
    points.soundingNum = 9;
    FormFTSViewer v;
    QCOMPARE(v.initPoints(points, 0, false), 0);
    QStandardItemModel *m = v.tableModel();
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Observation time"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Lat"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Lon"));
    const QStringList rows[] = {{"2010/01/02 03:04:05", "-", "139.500"},
                                {"2010/01/02 03:04:06", "35.123", "-"},
                                {"2010/01/02 03:04:07", "-", "-"},
                                {"-", "1.000", "-0.000"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(m->item(r, c)->text(), rows[r].at(c));
    }
    QCOMPARE(v.windowTitle(), QStringLiteral("fts1.h5"));
    QCOMPARE(v.objectName(), QStringLiteral("viewer"));
    QVERIFY(v.styleSheet().contains(QStringLiteral("#0065A6")));
    auto *table = v.findChild<QTableView *>(QStringLiteral("tblFTSView"));
    QCOMPARE(table->currentIndex().row(), 0);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(v.width(), 800);
}

// At the window's smallest size every column of the sounding table shows
// whole, the longest coordinates included, beside the vertical scroll bar.
void TstFtsViewer::tableShowsWholeColumns()
{
    Fixture::Fts1L1BSpec spec;
    spec.observations = 60;
    for (int i = 0; i < spec.observations; ++i) {
        spec.lat.push_back(-89.999f + float(i % 3));
        spec.lon.push_back(-179.999f + float(i % 5));
    }
    FormFTSViewer v;
    QCOMPARE(v.initPoints(fts1(spec), 0, false), 0);
    v.resize(800, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    auto *table = v.findChild<QTableView *>(QStringLiteral("tblFTSView"));
    QCOMPARE(v.tableModel()->item(0, 2)->text(), QStringLiteral("-179.999"));
    QVERIFY(table->verticalScrollBar()->isVisible());
    int columns = 0;
    for (int c = 0; c < 3; ++c) {
        QVERIFY(table->columnWidth(c) >= static_cast<QAbstractItemView *>(table)->sizeHintForColumn(c));
        QVERIFY(table->columnWidth(c) >= table->horizontalHeader()->sectionSizeHint(c));
        columns += table->columnWidth(c);
    }
    QVERIFY2(table->viewport()->width() >= columns,
             qPrintable(QStringLiteral("%1 px for %2 px of columns").arg(table->viewport()->width()).arg(columns)));
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(v.width(), 800);
}

// Nothing to list, a row outside the table or a point set of another type
// opens nothing.
void TstFtsViewer::refusals()
{
    Fixture::Fts1L1BSpec spec;
    spec.observations = 3;
    const FTSPointDataAccessor points = fts1(spec);
    struct Case {
        const char *name;
        std::function<void(FTSPointDataAccessor &)> change;
        int row;
    };
    const Case cases[] = {
        {"row past the table", [](FTSPointDataAccessor &) {}, 3},
        {"negative row", [](FTSPointDataAccessor &) {}, -1},
        {"no times", [](FTSPointDataAccessor &p) { p.timeList.clear(); }, 0},
        {"row past a short list", [](FTSPointDataAccessor &p) { p.lonList.resize(2); }, 2},
        {"no sounding count", [](FTSPointDataAccessor &p) { p.soundingNum = -999; }, 0},
        {"another type", [](FTSPointDataAccessor &p) { p.productType = TalirData::T2L1BFTS_COM; }, 0},
    };
    for (const Case &c : cases) {
        FTSPointDataAccessor p = points;
        c.change(p);
        FormFTSViewer v;
        QVERIFY2(v.initPoints(p, c.row, false) == RESULT_NG, c.name);
        QVERIFY2(!v.tableModel(), c.name);
    }
    // A spectrometer product whose point set holds nothing.
    TalirData::T1L1BFTSProductInfo product;
    product.fileName = QStringLiteral("fts.h5");
    FormFTSViewer v;
    QCOMPARE(v.init(&product, 0, false), RESULT_NG);
    FormFTSViewer fine;
    QCOMPARE(fine.initPoints(points, 2, true), 0);
    QCOMPARE(fine.objectName(), QStringLiteral("FormFTSViewer"));
}

void TstFtsViewer::layouts_data()
{
    QTest::addColumn<int>("kind"); // 0 FTS-1, 'S', 'T'
    QTest::addColumn<int>("tirCount");
    QTest::addColumn<QStringList>("layout"); // band, polarisation @ row, column
    QTest::newRow("FTS-1, no TIR") << 0 << 0
                                   << QStringList{"1P@00", "1S@01", "2P@02", "2S@03", "3P@10", "3S@11"};
    QTest::newRow("FTS-1") << 0 << -1
                           << QStringList{"1P@00", "1S@01", "2P@02", "2S@03", "3P@10", "3S@11", "4P@12"};
    QTest::newRow("FTS-2 SWIR") << int('S') << -1
                                << QStringList{"1P@00", "1S@01", "2P@02", "2S@03", "3P@10", "3S@11"};
    QTest::newRow("FTS-2 TIR") << int('T') << -1 << QStringList{"4P@10", "5P@11"};
}

void TstFtsViewer::layouts()
{
    QFETCH(int, kind);
    QFETCH(int, tirCount);
    QFETCH(QStringList, layout);
    FTSPointDataAccessor points;
    if (kind == 0) {
        Fixture::Fts1L1BSpec spec;
        spec.numPointsTIR = tirCount;
        points = fts1(spec);
    } else {
        points = fts2(char(kind), 4, {});
    }
    FormFTSViewer v;
    QCOMPARE(v.initPoints(points, 1, false), 0);
    QCOMPARE(plotLayout(v), layout);
    // The settings' size, or larger where the plots need more at their
    // smallest.
    QCOMPARE(v.findChild<QWidget *>(QStringLiteral("wdGraph"))->minimumSize(),
             QSize(400, 250).expandedTo(v.plotGrid().minimumSize()));
}

// Each plot shows the sounding's spectrum of its band and polarisation in
// the colour of the settings.
void TstFtsViewer::curvesHoldTheSpectra()
{
    Fixture::Fts1L1BSpec spec;
    FormFTSViewer v;
    const FTSPointDataAccessor points = fts1(spec);
    QCOMPARE(v.initPoints(points, 2, false), 0);
    Fixture::OpenProduct f(points.fileFullName);
    for (int band = 1; band <= 4; ++band) {
        for (fts_flag_ps ps : {FTS_P, FTS_S}) {
            if (band == 4 && ps == FTS_S)
                continue;
            QVector<double> x, y;
            QCOMPARE(TalirData::tlkFuncFts1Getspc(f.id(), 3, band, ps, x, y), 0);
            QwtPlotCurve *curve = v.curve(band, ps);
            QVERIFY(curve);
            QCOMPARE(curve->plot(), static_cast<QwtPlot *>(v.plot(band, ps)));
            QCOMPARE(int(curve->dataSize()), x.size());
            QCOMPARE(curve->sample(0), QPointF(x.first(), y.first()));
            QCOMPARE(curve->sample(int(curve->dataSize()) - 1), QPointF(x.last(), y.last()));
            QCOMPARE(curve->pen().color(), QColor(ps == FTS_P ? Qt::red : Qt::blue));
        }
    }
    QVERIFY(!v.plot(4, FTS_S));
}

void TstFtsViewer::fts1Pictures_data()
{
    // Row times are 03:04 and first + 0.5, first + 1.5, first + 2.5 seconds.
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("expected"); // picture of each row, -1 none
    QTest::newRow("4 s yes, 5 s no") << 5 << QStringList{"100102030401"} << QVector<int>{0, -1, -1};
    QTest::newRow("nearest wins") << 5 << QStringList{"100102030408", "100102030403"} << QVector<int>{1, 0, 0};
    QTest::newRow("equal distance: first in the list")
        << 5 << QStringList{"100102030407", "100102030405"} << QVector<int>{1, 0, 0};
    QTest::newRow("equal distance, later first") << 5 << QStringList{"100102030405", "100102030407"}
                                                 << QVector<int>{0, 0, 1};
    // 03:04:59, 4 s after the first row (03:05:00 would be 5 s).
    QTest::newRow("seconds 60 read as 59") << 55 << QStringList{"100102030460"} << QVector<int>{0, 0, 0};
    QTest::newRow("no valid time") << 5 << QStringList{"20100102_030405_000", "1001020304", "101302030405"}
                                   << QVector<int>{-1, -1, -1};
}

void TstFtsViewer::fts1Pictures()
{
    QFETCH(int, first);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, expected);
    Fixture::Fts1L1BSpec spec;
    for (int i = 0; i < spec.observations; ++i)
        spec.times.push_back(DateRecord{2010, 1, 2, 3, 4, float(first + i) + 0.5f});
    spec.pictures = picturesNamed(names);
    const FTSPointDataAccessor points = fts1(spec);
    FormFTSViewer v;
    QCOMPARE(v.initPoints(points, 0, false), 0);
    for (int row = 0; row < 3; ++row) {
        const QStringList want = expected[row] < 0
            ? QStringList()
            : QStringList{points.storagePath + QLatin1Char('/') + names.at(expected[row]) + QStringLiteral(".jpg")};
        QCOMPARE(v.pictures().value(row), want);
    }
    // The first row shows its picture, which the tool kit wrote.
    QCOMPARE(v.camViews().size(), expected[0] < 0 ? 0 : 1);
    if (expected[0] >= 0) {
        QCOMPARE(v.camViews().at(0)->pictureItem()->pixmap().size(), QSize(24, 16));
        QVERIFY(v.findChild<QSplitter *>(QStringLiteral("splitter"))->isEnabled());
    }
}

// One picture per sounding where its file exists; files that do not load
// are skipped.
void TstFtsViewer::fts2Pictures()
{
    const std::vector<Fixture::Fts2Picture> pictures = Fixture::defaultFts2Pictures();
    FTSPointDataAccessor points = fts2('S', 5, pictures);
    // Sounding 3 names a file that is not there, sounding 4 one that is no
    // picture.
    points.CAMImageList << points.storagePath + QStringLiteral("/missing")
                        << points.storagePath + QStringLiteral("/broken");
    QVERIFY(AppTest::writeText(points.storagePath + QStringLiteral("/broken.jpg"), "not a picture"));
    FormFTSViewer v;
    QCOMPARE(v.initPoints(points, 0, false), 0);
    QCOMPARE(v.pictures().value(0), QStringList{points.storagePath + QStringLiteral("/7.jpg")});
    QCOMPARE(v.pictures().value(2), QStringList{points.storagePath + QStringLiteral("/3.jpg")});
    QVERIFY(v.pictures().value(3).isEmpty());
    QCOMPARE(v.camViews().size(), 1);
    QCOMPARE(v.camViews().at(0)->pictureItem()->pixmap().size(), QSize(20, 12));

    auto *table = v.findChild<QTableView *>(QStringLiteral("tblFTSView"));
    table->selectRow(1);
    QCOMPARE(v.camViews().size(), 1);
    QCOMPARE(v.camViews().at(0)->pictureItem()->pixmap().size(), QSize(8, 24));
    table->selectRow(3);
    QCOMPARE(v.camViews().size(), 0);
    table->selectRow(4);
    QCOMPARE(v.camViews().size(), 0);
    QCOMPARE(plotLayout(v).size(), 6);
}

// Without camera pictures the plots stay usable (a drag pans them); only
// the picture pane, disabled and transparent, says there is no picture.
// With pictures a row that has none says so too.
void TstFtsViewer::emptyCameraList()
{
    Fixture::Fts1L1BSpec spec;
    FormFTSViewer v;
    QCOMPARE(v.initPoints(fts1(spec), 0, false), 0);
    v.resize(1000, 700);
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QVERIFY(v.camViews().isEmpty());
    QVERIFY(v.findChild<QSplitter *>(QStringLiteral("splitter"))->isEnabled());
    auto *pane = v.findChild<QWidget *>(QStringLiteral("wdCamImage"));
    QVERIFY(!pane->isEnabled());
    QCOMPARE(pane->styleSheet(), QStringLiteral("background: transparent"));
    auto *none = v.findChild<QLabel *>(QStringLiteral("lblNoPicture"));
    QVERIFY(none->isVisible());
    QCOMPARE(none->text(), QStringLiteral("このプロダクトにはカメラ画像がありません。"));
    for (int band = 1; band <= 4; ++band) {
        PlotWidget *plot = v.plot(band, FTS_P);
        QVERIFY(plot && plot->isEnabled());
        QVERIFY2(ViewerTest::dragPans(*plot), qPrintable(QStringLiteral("band %1").arg(band)));
    }

    // A product with pictures: the pane is enabled and names the rows
    // without one.
    spec.pictures = picturesNamed({"100102030401"}); // within 4 s of the first row only
    FormFTSViewer withPictures;
    QCOMPARE(withPictures.initPoints(fts1(spec, QStringLiteral("fts1pictures.h5")), 0, false), 0);
    withPictures.show();
    auto *pictureLabel = withPictures.findChild<QLabel *>(QStringLiteral("lblNoPicture"));
    QCOMPARE(withPictures.camViews().size(), 1);
    QVERIFY(withPictures.findChild<QWidget *>(QStringLiteral("wdCamImage"))->isEnabled());
    QVERIFY(!pictureLabel->isVisible());
    withPictures.findChild<QTableView *>(QStringLiteral("tblFTSView"))->selectRow(1);
    QVERIFY(withPictures.camViews().isEmpty());
    QVERIFY(pictureLabel->isVisible());
    QCOMPARE(pictureLabel->text(), QStringLiteral("この観測点のカメラ画像はありません。"));
}

// Opening selects the row without reporting it; the user's changes are
// reported, and a row without a time shows nothing.
void TstFtsViewer::rowChanges()
{
    Fixture::Fts1L1BSpec spec;
    spec.observations = 4;
    FTSPointDataAccessor points = fts1(spec);
    points.timeList[3].clear();
    FormFTSViewer v;
    QSignalSpy changed(&v, &FormFTSViewer::selectedRow_changed);
    QCOMPARE(v.initPoints(points, 2, true), 0);
    QCOMPARE(changed.size(), 0);
    auto *table = v.findChild<QTableView *>(QStringLiteral("tblFTSView"));
    QCOMPARE(table->currentIndex().row(), 2);
    QVERIFY(v.plot(1, FTS_P));

    table->selectRow(1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QVERIFY(v.plot(4, FTS_P));

    table->selectRow(3);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(plotLayout(v), QStringList());
    QCOMPARE(v.plotGrid().count(), 0);
}

// A row whose spectra cannot be read shows the warning and none of the
// previous row's plots.
void TstFtsViewer::failedRowShowsNoOtherPlots()
{
    Fixture::Fts1L1BSpec spec;
    const FTSPointDataAccessor points = fts1(spec);
    FormFTSViewer v;
    QCOMPARE(v.initPoints(points, 0, false), 0);
    QCOMPARE(plotLayout(v).size(), 7);
    BoxRecorder boxes;
    QVERIFY(QFile::rename(points.fileFullName, points.fileFullName + QStringLiteral(".aside")));
    v.findChild<QTableView *>(QStringLiteral("tblFTSView"))->selectRow(1);
    QVERIFY(QFile::rename(points.fileFullName + QStringLiteral(".aside"), points.fileFullName));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
    QCOMPARE(boxes.boxes.at(0).text,
             QStringLiteral("プロダクトファイルの読み込みに失敗しました。グラフを表示できません。\n ファイル名:")
                 + points.fileFullName);
    QCOMPARE(plotLayout(v), QStringList());

    // A damaged band: the bands before it stay, the later are not drawn.
    QVERIFY(Fixture::rewriteDataset<float>(points.fileFullName, QStringLiteral("/spectrum/SWIR/band2/observedSpectrum"),
                                           {1}, {1.0f}));
    v.findChild<QTableView *>(QStringLiteral("tblFTSView"))->selectRow(2);
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(plotLayout(v), (QStringList{"1P@00", "1S@01"}));
}

// A table viewer reports its file name when it closes, the point viewer
// reports without one; a close request for another file is ignored.
void TstFtsViewer::closing()
{
    Fixture::Fts1L1BSpec spec;
    const FTSPointDataAccessor points = fts1(spec);
    for (const bool fromMap : {false, true}) {
        FormFTSViewer v;
        QCOMPARE(v.initPoints(points, 0, fromMap), 0);
        QSignalSpy named(&v, QOverload<QString>::of(&FormFTSViewer::closed_FTSViewer));
        QSignalSpy plain(&v, QOverload<>::of(&FormFTSViewer::closed_FTSViewer));
        v.slotClose(QStringLiteral("other.h5"));
        QCOMPARE(named.size() + plain.size(), 0);
        QVERIFY(v.isVisible());
        v.slotClose(QStringLiteral("fts1.h5"));
        QCOMPARE(named.size(), fromMap ? 0 : 1);
        QCOMPARE(plain.size(), fromMap ? 1 : 0);
        QVERIFY(!v.isVisible());
        v.show();
        v.close();
        QCOMPARE(named.size(), fromMap ? 0 : 2);
        QCOMPARE(plain.size(), fromMap ? 2 : 0);
        if (!fromMap)
            QCOMPARE(named.at(0).at(0).toString(), QStringLiteral("fts1.h5"));
    }
}

QTEST_MAIN(TstFtsViewer)
#include "tst_ftsviewer.moc"
