// The FTS viewers on a real X server (a private Xvfb with a window manager,
// started by the test): registered spectrometer products of both
// satellites with their camera pictures, drawn on the offline base map; the
// table viewer from the viewer button and the point viewer from a right
// click on a pin, both through the window system. Pictures of what a user
// sees are written to TEST_BUILD_DIR/screens.

#include "AppEntry.h"
#include "FtsPointSource.h"
#include "FtsRoadSupport.h"

#include "XvfbServer.h"

#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using TalirData::ProductInfo;

class TstFtsScreens : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString screens() const { return QStringLiteral(TEST_BUILD_DIR "/screens"); }
    static void settle(QWidget *w) { AppTest::settle(w, 150); }
    void shoot(QWidget *w, const QString &name) { QVERIFY(AppTest::savePicture(w, screens(), name)); }

private slots:
    void initTestCase();
    void viewersOfBothSatellites_data();
    void viewersOfBothSatellites();
};

void TstFtsScreens::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    AppEntry::prepareApplication();
    QDir(screens()).removeRecursively();
    QVERIFY(QDir().mkpath(screens()));
}

void TstFtsScreens::viewersOfBothSatellites_data()
{
    QTest::addColumn<int>("kind"); // 0 first satellite, 'S' second satellite SWIR
    QTest::addColumn<int>("pin");  // the sounding right-clicked on the map
    QTest::newRow("fts1") << 0 << 2;
    QTest::newRow("fts2") << int('S') << 1;
}

void TstFtsScreens::viewersOfBothSatellites()
{
    QFETCH(int, kind);
    QFETCH(int, pin);
    // The ready base directory of the build: shipped settings and offline
    // tiles.
    QVERIFY2(AppTest::makeReadyBaseDir(base(), QStringLiteral(PROJECT_BINARY_DIR "/base")),
             "the build lays out the base directory");
    std::unique_ptr<MainWindow> w = AppTest::startShown();
    QVERIFY(w);
    w->setGeometry(20, 20, 1200, 900);
    settle(w.get());
    BoxRecorder boxes;
    // Pictures large enough to look at, the second satellite's through its
    // common part.
    ProductInfo *p = nullptr;
    if (kind == 0) {
        Fixture::Fts1L1BSpec spec = FtsRoad::fts1Spec();
        spec.pictures = Fixture::fts1PictureSeries(2, 320, 240, QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)), 6);
        p = FtsRoad::registerFts1(*w, boxes, 301, spec);
    } else {
        Fixture::Fts2L1BSpec com = FtsRoad::comSpec();
        com.pictures.clear();
        for (int k = 0; k < 3; ++k)
            com.pictures.push_back(
                Fixture::Fts2Picture::fromPicture(10 + k, Fixture::makeNumberedPicture(k, 320, 240)));
        QVERIFY(FtsRoad::registerFts2(*w, boxes, 301, com));
        p = FtsRoad::registerFts2(*w, boxes, 301, FtsRoad::fts2Spec('S'));
    }
    QVERIFY(p);
    QCOMPARE(boxes.textsOf(QMessageBox::Warning), QStringList());

    // The table viewer, from the viewer button, on its third row.
    QTest::qWait(100);
    AppTest::windowClick(FtsRoad::viewerButton(*w, p));
    QTRY_COMPARE(w->viewers().ftsViewers().size(), 1);
    FormFTSViewer *table = w->viewers().ftsViewers().at(0);
    table->setGeometry(60, 60, 1100, 760);
    settle(table);
    FtsRoad::table(*table)->selectRow(2);
    QCOMPARE(FtsRoad::shownPictures(*table), QVector<int>{kind == 0 ? 1 : 2});
    QTest::qWait(100);
    shoot(table, QStringLiteral("%1_table_viewer").arg(QLatin1String(QTest::currentDataTag())));
    table->close();
    QTRY_VERIFY(w->viewers().ftsViewers().isEmpty());

    // The point viewer, from a right click on a pin and "view".
    FtsRoad::showOnMap(*w, {p});
    QTest::qWait(300);
    w->layersCtrl()->viewLayerSlot();
    const TalirData::FTSPointDataAccessor *points = FtsPointSource::of(p);
    const QPoint at = FtsRoad::pinCentre(*w, points->latList.at(pin), points->lonList.at(pin));
    QVERIFY(w->layersCtrl()->rect().contains(at));
    AppTest::windowClick(w->layersCtrl(), at, Qt::RightButton);
    QMenu *menu = w->pointMenu();
    QTRY_VERIFY(menu->isVisible());
    settle(menu);
    QCOMPARE(menu->size(), QSize(80, 30));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(menu->actions().at(0)).center());
    QTRY_VERIFY(w->viewers().pointViewer());
    FormFTSViewer *viewer = w->viewers().pointViewer();
    viewer->setGeometry(100, 120, 1000, 700);
    settle(viewer);
    QCOMPARE(FtsRoad::table(*viewer)->currentIndex().row(), pin);
    QCOMPARE(FtsRoad::pinShown(*w, points->latList.at(pin), points->lonList.at(pin)), 1);
    shoot(viewer, QStringLiteral("%1_point_viewer").arg(QLatin1String(QTest::currentDataTag())));

    // A right click on the next pin marks it while its menu is up; the menu
    // left with Escape, the map marks the viewer's sounding alone again.
    const int next = pin + 1;
    w->raise();
    w->activateWindow();
    QTest::qWait(200);
    AppTest::windowClick(w->layersCtrl(), FtsRoad::pinCentre(*w, points->latList.at(next), points->lonList.at(next)),
                         Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    settle(menu);
    QCOMPARE(FtsRoad::pinShown(*w, points->latList.at(next), points->lonList.at(next)), 1);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QTRY_COMPARE(FtsRoad::pinShown(*w, points->latList.at(next), points->lonList.at(next)), 0);
    QCOMPARE(FtsRoad::pinShown(*w, points->latList.at(pin), points->lonList.at(pin)), 1);
    QCOMPARE(w->viewers().pointViewer(), viewer);
    QCOMPARE(FtsRoad::table(*viewer)->currentIndex().row(), pin);
    w->raise();
    w->activateWindow();
    QTest::qWait(300);
    shoot(w.get(), QStringLiteral("%1_map_marked").arg(QLatin1String(QTest::currentDataTag())));

    QVERIFY(w->close());
    QVERIFY(!w->viewers().pointViewer());
}

PLUMAR_XVFB_TEST_MAIN(TstFtsScreens)
#include "tst_ftsscreens.moc"
