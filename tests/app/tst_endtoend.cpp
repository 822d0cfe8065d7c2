// The whole road a person takes, on the real main window and the ready base
// directory of the build (its settings, default colour files and offline
// tile trees): register a file and a directory, filter, show a product with
// its colour bar, switch base maps and colour-bar entries, clear, close,
// start again and find everything as it was left.
//
// With PLUMAR_SCREENSHOT_DIR set, the window is saved as PNG pictures at the
// main steps (run under Xvfb to see what a person sees).

#include "AppTestSupport.h"
#include "DialogColorSetting.h"
#include "DialogNewProduct.h"
#include "MainWindow.h"

#include "Cai2Fixture.h"
#include "T1L1BCAIFixture.h"
#include "T2L1ACAIFixture.h"
#include "T2L1BCAIFixture.h"
#include "T2L2AERPFixture.h"
#include "T2L2CLDDFixture.h"

#include "map/LayersCtrl.h"
#include "map/TileGrid.h"
#include "widgets/MultiProgressDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using AppTest::BoxRecorder;

namespace {

QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A picture of one character in the application font.
QImage glyph(const QString &ch)
{
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f = QApplication::font();
    f.setPixelSize(36);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, ch);
    return img;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString inbox() const { return QStringLiteral(TEST_BUILD_DIR "/inbox"); }
    void shot(QWidget &w, const char *name) { AppTest::saveScreenshot(w, QLatin1String(name)); }
    void registerPath(MainWindow &w, BoxRecorder &boxes, const QString &path, bool copy)
    {
        const char *name = QFileInfo(path).isDir() ? "02-register-directory" : "01-register-file";
        AppTest::registerThroughDialog(w, boxes, path, copy, [this, name](DialogNewProduct *d) { shot(*d, name); });
    }
    static QStringList names(MainWindow &w) { return AppTest::libraryNames(w); }
    // A scratch base directory with the ready base directory's settings,
    // its tiles shared by a link, an empty library and an empty inbox; the
    // current directory.
    void prepareBase();

private slots:
    void japaneseGlyphsRender();
    void wholeRoad();
    void secondSatelliteImager();
};

// Japanese labels need a font with their glyphs: two different characters
// must give two different pictures (missing glyphs draw the same box).
void TestEndToEnd::japaneseGlyphsRender()
{
    const QImage a = glyph(QStringLiteral("地"));
    const QImage b = glyph(QStringLiteral("図"));
    QVERIFY(a != b);
    QVERIFY(a != glyph(QStringLiteral(" ")));
}

void TestEndToEnd::prepareBase()
{
    // The ready base directory of the build, its tiles shared by a link.
    QVERIFY2(AppTest::makeReadyBaseDir(base(), QStringLiteral(PROJECT_BINARY_DIR "/base")),
             "the build lays out the base directory");
    QDir(inbox()).removeRecursively();
}

void TestEndToEnd::wholeRoad()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    prepareBase();

    // Three sample products: one alone, two in a directory tree.
    QVERIFY(QDir().mkpath(inbox() + QStringLiteral("/tree/sub")));
    Fixture::T1L1BCAIProduct japan;
    japan.pixels = 60;
    japan.lines = 50;
    japan.north = 45.0;
    japan.south = 30.0;
    japan.west = 128.0;
    japan.east = 146.0;
    japan.radiance = [](int band, int i) {
        const double u = (i % 60) / 59.0, v = (i / 60) / 49.0;
        const double w = 0.5 + 0.25 * std::sin(6.0 * u + band) + 0.25 * std::cos(5.0 * v - band);
        return float(band == 1 ? 100.0 + 300.0 * w : 10.0 + 130.0 * w);
    };
    const QString single = inbox() + QLatin1Char('/') + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 101);
    QVERIFY(Fixture::writeT1L1BCAI(single, japan));
    Fixture::T1L1BCAIProduct other = japan;
    other.north = 10.0;
    other.south = -5.0;
    QVERIFY(Fixture::writeT1L1BCAI(inbox() + QStringLiteral("/tree/") + Fixture::t1l1bcaiFileName(QStringLiteral("20100306"), 102), other));
    QVERIFY(Fixture::writeT1L1BCAI(inbox() + QStringLiteral("/tree/sub/") + Fixture::t1l1bcaiFileName(QStringLiteral("20100307"), 103), other));

    BoxRecorder boxes;
    QGeoCoordinate centre;
    int zoom = -1;
    QString checkedName;
    {
        MainWindow w;
        QVERIFY(w.init());
        w.resize(1100, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenu *maps = w.findChild<QMenu *>(QStringLiteral("menuMap"));
        QCOMPARE(AppTest::menuTexts(maps), (QStringList{"Mercator/Offline*", "LatLon/Offline", "Polar North/Offline",
                                           "Polar South/Offline", "Mercator/OpenStreetMap"}));
        QVERIFY(!w.tileGrid()->getMapInfo()->isWeb);
        shot(w, "00-start");

        registerPath(w, boxes, single, false);
        registerPath(w, boxes, inbox() + QStringLiteral("/tree"), true);
        QCOMPARE(w.library().GetProductList()->size(), 3);
        QCOMPARE(w.tableModel().productList.size(), 3);
        QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(), qPrintable(boxes.textsOf(QMessageBox::Warning).join('|')));

        // Filter: the first satellite off hides every product, on again shows them.
        w.findChild<QCheckBox *>(QStringLiteral("chckBoxSat1"))->setChecked(false);
        w.findChild<QPushButton *>(QStringLiteral("btnFilter"))->click();
        QCOMPARE(w.tableModel().productList.size(), 0);
        w.findChild<QCheckBox *>(QStringLiteral("chckBoxSat1"))->setChecked(true);
        w.findChild<QPushButton *>(QStringLiteral("btnFilter"))->click();
        QCOMPARE(w.tableModel().productList.size(), 3);

        // Check the product of the single file in the table, as a click on its box does.
        QTableView *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        int row = -1;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 13).data().toString() == QFileInfo(single).fileName())
                row = r;
        QVERIFY(row >= 0);
        QVERIFY(view->model()->setData(view->model()->index(row, 0), int(Qt::Checked), Qt::CheckStateRole));
        checkedName = QFileInfo(single).fileName();

        w.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
        QCOMPARE(w.layersCtrl()->GetLayerItemCount(), 1);
        QCOMPARE(w.getViewProdOnMapList().size(), 1);
        // Over the product, as a click on the reference map moves it.
        w.layersCtrl()->UpdateMapSlot(QGeoCoordinate(37.5, 137.0));
        shot(w, "03-on-map-rgb");

        // Show it as one band with its palette through the colour dialog.
        w.findChild<QAction *>(QStringLiteral("actionColorSetting"))->trigger();
        DialogColorSetting &colours = w.colorDialog();
        QVERIFY(colours.isVisible());
        colours.findChild<QRadioButton *>(QStringLiteral("rdbOneBand"))->click();
        shot(colours, "04-colour-dialog");
        AppTest::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        colours.findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
        QVERIFY(QFileInfo::exists(base() + QStringLiteral("/config/mapColorSetting.ini")));
        QAction *bar = w.findChild<QAction *>(QStringLiteral("menuColorBar"));
        QVERIFY(bar->menu());
        QCOMPARE(AppTest::menuTexts(bar->menu()), (QStringList{"表示しない", "TRB0*"}));
        AppTest::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        colours.close();
        QVERIFY(!colours.isVisible());
        shot(w, "05-on-map-palette");

        // Colour-bar entries and base maps.
        actionNamed(bar->menu(), QStringLiteral("表示しない"))->trigger();
        actionNamed(bar->menu(), QStringLiteral("TRB0"))->trigger();
        actionNamed(maps, QStringLiteral("LatLon/Offline"))->trigger();
        QCOMPARE(w.tileGrid()->getMapInfo()->name, QStringLiteral("LatLon/Offline"));
        shot(w, "06-latlon");
        actionNamed(maps, QStringLiteral("Polar North/Offline"))->trigger();
        shot(w, "07-north");
        actionNamed(maps, QStringLiteral("Mercator/Offline"))->trigger();

        // Zoom in once with the wheel and drag the map.
        TalirMap::TileGrid *grid = w.tileGrid();
        const QPoint mid(grid->width() / 2, grid->height() / 2);
        const int zoomBefore = grid->getZoomLevel();
        QWheelEvent wheel(QPointF(mid), QPointF(grid->mapToGlobal(mid)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &wheel);
        QCOMPARE(grid->getZoomLevel(), zoomBefore + 1);
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, mid);
        QTest::mouseMove(grid, mid + QPoint(-60, 40));
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, mid + QPoint(-60, 40));
        actionNamed(maps, QStringLiteral("LatLon/Offline"))->trigger();
        centre = grid->GetCenterCoord();
        zoom = grid->getZoomLevel();
        shot(w, "08-before-close");

        // Clear the map, then quit through the menu.
        boxes.answer(QMessageBox::Yes);
        w.findChild<QPushButton *>(QStringLiteral("btnMapClear"))->click();
        QCOMPARE(w.layersCtrl()->GetLayerItemCount(), 0);
        QVERIFY(w.getViewProdOnMapList().isEmpty());
        w.findChild<QAction *>(QStringLiteral("actionTerm"))->trigger();
        QVERIFY(!w.isVisible());
    }

    // Start again: library, checks, map centre, zoom and base map as left.
    AppTest::resetSettings();
    MainWindow again;
    QVERIFY(again.init());
    again.resize(1100, 800);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(names(again).size(), 3);
    QVERIFY(names(again).contains(checkedName));
    for (auto *p : *again.library().GetProductList())
        QCOMPARE(p->isChecked, p->fileName == checkedName);
    QCOMPARE(again.tileGrid()->getMapInfo()->name, QStringLiteral("LatLon/Offline"));
    QCOMPARE(again.tileGrid()->getZoomLevel(), zoom);
    QVERIFY(qAbs(again.tileGrid()->GetCenterCoord().latitude() - centre.latitude()) < 1e-6);
    QVERIFY(qAbs(again.tileGrid()->GetCenterCoord().longitude() - centre.longitude()) < 1e-6);
    QCOMPARE(AppTest::menuTexts(again.findChild<QMenu *>(QStringLiteral("menuMap"))).at(1), QStringLiteral("LatLon/Offline*"));
    // The saved palette mode still holds: the checked product shows with its colour bar.
    again.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    QCOMPARE(again.layersCtrl()->GetLayerItemCount(), 1);
    QVERIFY(again.findChild<QAction *>(QStringLiteral("menuColorBar"))->menu());
    shot(again, "09-restarted");
    QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(), qPrintable(boxes.textsOf(QMessageBox::Warning).join('|')));
    again.close();
}

// A product of each second-satellite imager type, registered as a directory
// by link, drawn on the map (the common view has nothing to draw) and found
// again after a restart.
void TestEndToEnd::secondSatelliteImager()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    prepareBase();
    if (QTest::currentTestFailed())
        return;
    // The synthetic sensor parameter files the level 1A products are
    // geolocated with, where the settings name them.
    QVERIFY(Fixture::Cai2ParameterFiles().write(base() + QStringLiteral("/tlkParameter")));
    const QString dir = inbox() + QStringLiteral("/cai2");
    QVERIFY(QDir().mkpath(dir));

    Fixture::Cai2Orbit orbit;
    orbit.lonDeg = 135.0;
    orbit.equatorTime = 5000.0 - 30.0 * M_PI / 180.0 / orbit.rate;
    Fixture::T2L1ACAIProduct l1a = Fixture::T2L1ACAIProduct::make(orbit, 40, 5000.0, 1.0, 400, 200, 8);
    l1a.image = [](int band, int line, int pixel) { return short(100 + (band * 37 + line * 11 + pixel) % 1300); };
    QStringList names;
    for (const QChar view : {QChar('F'), QChar('B'), QChar('C')}) {
        names << Fixture::t2CaiL1AFileName(view);
        QVERIFY(l1a.write(dir + QLatin1Char('/') + names.last()));
    }
    Fixture::T2L1BCAIProduct l1b;
    l1b.radiance = [](int band, int i) { return float((band * 13 + i) % 150); };
    names << Fixture::t2CaiL1BFileName();
    QVERIFY(Fixture::writeT2L1BCAI(dir + QLatin1Char('/') + names.last(), l1b));
    names << Fixture::t2CaiL2FileName(QStringLiteral("CLDD"));
    QVERIFY(Fixture::writeT2L2CLDD(dir + QLatin1Char('/') + names.last()));
    names << Fixture::t2CaiL2FileName(QStringLiteral("AERP"));
    QVERIFY(Fixture::writeT2L2AERP(dir + QLatin1Char('/') + names.last()));
    const QString common = names.at(2);

    BoxRecorder boxes;
    {
        MainWindow w;
        QVERIFY(w.init());
        w.resize(1100, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        registerPath(w, boxes, dir, false);
        QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(), qPrintable(boxes.textsOf(QMessageBox::Warning).join('|')));
        QStringList registered = this->names(w);
        registered.sort();
        QStringList expected = names;
        expected.sort();
        QCOMPARE(registered, expected);

        // The table leaves the common view out: it has nothing to draw.
        QTableView *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        QCOMPARE(view->model()->rowCount(), 5);
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QVERIFY(view->model()->index(r, 13).data().toString() != common);
            QVERIFY(view->model()->setData(view->model()->index(r, 0), int(Qt::Checked), Qt::CheckStateRole));
        }
        w.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
        QCOMPARE(w.layersCtrl()->GetLayerItemCount(), 5);
        QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(), qPrintable(boxes.textsOf(QMessageBox::Warning).join('|')));
        for (auto *p : *w.library().GetProductList())
            QCOMPARE(p->isOnMap, p->fileName != common);
        // The aerosol product's palette gives the colour bar.
        QAction *bar = w.findChild<QAction *>(QStringLiteral("menuColorBar"));
        QVERIFY(bar->menu());
        QCOMPARE(AppTest::menuTexts(bar->menu()), (QStringList{"表示しない", "AERP*"}));
        w.layersCtrl()->UpdateMapSlot(QGeoCoordinate(35.5, 139.5));
        shot(w, "10-second-satellite-imager");
        w.close();
    }

    AppTest::resetSettings();
    MainWindow again;
    QVERIFY(again.init());
    QStringList restored = this->names(again);
    restored.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(restored, expected);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
