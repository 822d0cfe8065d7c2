// The map's read-out in the main window on a real X server (a private Xvfb
// with a window manager, started by the test), with the IPA Gothic font, at
// 800 x 600, 1024 x 768 and the whole screen, in every projection at zoom 2
// with the world's edge in view where the map is wider than the world or a
// polar disc: the pointer moved by the window system over a position of the
// map, over none (the margin, beyond a polar disc) and off the window.
// The box shows its whole line; pictures of the bottom right corner of the
// map go to TEST_BUILD_DIR/screens, one sheet per window size.

#include "AppTestSupport.h"
#include "MainWindow.h"

#include "XvfbServer.h"

#include "map/GeoTool.h"
#include "map/LayersCtrl.h"
#include "map/MapBillboard.h"
#include "map/TileGrid.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QtTest>

#include <memory>

class TstMapReadout : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString screens() const { return QStringLiteral(TEST_BUILD_DIR "/screens"); }

    // Display points of the grid over a position of the map and over none,
    // looked for from the bottom right corner (where the read-out is), not
    // under the boxes over the map (which keep the pointer's moves).
    static void findPoints(TalirMap::TileGrid &grid, QWidget &layers, QPoint &on, bool &haveOn, QPoint &off,
                           bool &haveOff)
    {
        haveOn = false;
        haveOff = false;
        for (int y = grid.height() - 10; y >= 10 && !(haveOn && haveOff); y -= 6) {
            for (int x = grid.width() - 10; x >= 10 && !(haveOn && haveOff); x -= 6) {
                if (layers.childAt(layers.mapFrom(&grid, QPoint(x, y))))
                    continue;
                QPoint world;
                double lat = 0.0, lon = 0.0;
                const bool position
                    = grid.getWorldPos(QPoint(x, y), world) && grid.getGeoTool()->image2geo(world.x(), world.y(), lat, lon);
                if (position && !haveOn) {
                    on = QPoint(x, y);
                    haveOn = true;
                } else if (!position && !haveOff) {
                    off = QPoint(x, y);
                    haveOff = true;
                }
            }
        }
    }

    // The bottom right corner of the map area as a cell of the sheet.
    void addToSheet(QWidget *map, const QString &caption)
    {
        QCoreApplication::processEvents();
        const QImage shot = map->grab().toImage();
        const QSize cell(440, 150);
        const QRect corner(QPoint(shot.width() - cell.width(), shot.height() - cell.height() + 20),
                           cell - QSize(0, 20));
        const int n = m_cells++;
        QPainter painter(&m_sheet);
        const QPoint at((n % 2) * cell.width(), (n / 2) * cell.height());
        painter.fillRect(QRect(at, cell), Qt::white);
        painter.drawImage(at + QPoint(0, 20), shot.copy(corner));
        painter.setPen(Qt::black);
        painter.drawText(QRect(at, QSize(cell.width(), 20)), Qt::AlignCenter, caption);
    }

private slots:
    void initTestCase();
    void readout_data();
    void readout();
    void cleanupTestCase();

private:
    // One main window for the rows of one size.
    std::unique_ptr<MainWindow> m_window;
    QSize m_shown;
    QImage m_sheet;
    int m_cells = 0;
    QString m_sheetName;
};

void TstMapReadout::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QVERIFY2(AppTest::prepareJapaneseDesktop(), "the IPA fonts are installed");
    QDir(screens()).removeRecursively();
    QVERIFY(QDir().mkpath(screens()));
}

void TstMapReadout::readout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QGeoCoordinate>("centre");
    // Whether the map shows ground without a position: beyond the polar
    // discs always, beside the Mercator world (1024 pixels wide at zoom 2)
    // on the whole screen; the latitude/longitude world is 2048 pixels wide.
    QTest::addColumn<bool>("edge");
    const struct {
        const char *name;
        QGeoCoordinate centre;
    } maps[] = {{"Mercator/Offline", QGeoCoordinate(-75, 165)},
                {"LatLon/Offline", QGeoCoordinate(-80, 170)},
                {"Polar North/Offline", QGeoCoordinate(15, 135)},
                {"Polar South/Offline", QGeoCoordinate(-15, 45)}};
    // The two small screens, and the whole screen, where at zoom 2 the world
    // of the Mercator and latitude/longitude maps is narrower than the map.
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1000)})
        for (const auto &m : maps)
            QTest::addRow("%dx%d %s", size.width(), size.height(), m.name)
                << size << QString::fromLatin1(m.name) << m.centre
                << (QByteArray(m.name).startsWith("Polar") || (QByteArray(m.name).startsWith("Mercator") && size.width() > 1024));
}

void TstMapReadout::readout()
{
    QFETCH(QSize, size);
    QFETCH(QString, map);
    QFETCH(QGeoCoordinate, centre);
    QFETCH(bool, edge);
    std::unique_ptr<MainWindow> &w = m_window;
    QSize &shown = m_shown;
    const QString sheetName = QStringLiteral("map_readout_%1x%2").arg(size.width()).arg(size.height());
    if (!w || shown != size) {
        if (!m_sheet.isNull())
            QVERIFY(m_sheet.save(screens() + QLatin1Char('/') + m_sheetName + QStringLiteral(".png")));
        m_sheet = QImage(880, 4 * 150, QImage::Format_RGB32);
        m_sheet.fill(Qt::white);
        m_cells = 0;
        m_sheetName = sheetName;
        w.reset();
        QVERIFY(AppTest::makeReadyBaseDir(base(), QStringLiteral(PROJECT_BINARY_DIR "/base")));
        w = AppTest::startShown();
        QVERIFY(w);
        w->setGeometry(QRect(QPoint(0, 0), size));
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::qWait(200);
        shown = size;
    }
    QMenu *maps = w->findChild<QMenu *>(QStringLiteral("menuMap"));
    for (QAction *a : maps->actions())
        if (a->text() == map)
            a->trigger();
    TalirMap::TileGrid *grid = w->tileGrid();
    QCOMPARE(grid->getMapInfo()->name, map);
    AppTest::wheelToZoom(grid, 2);
    w->layersCtrl()->UpdateMapSlot(centre);
    QTest::qWait(200);
    TalirMap::MapBillboard *board = w->layersCtrl()->billboard();
    QVERIFY(board->isVisible());
    QLabel *line = board->cursorLabel();
    QWidget *mapArea = w->findChild<QWidget *>(QStringLiteral("mapFrame"));
    QVERIFY(mapArea);

    // Off the window the line reads as before any position.
    QCursor::setPos(grid->mapToGlobal(grid->rect().center()));
    QTest::qWait(100);
    QCursor::setPos(w->frameGeometry().bottomRight() + QPoint(60, 60));
    QTRY_COMPARE(line->text(), QStringLiteral("( - , - )"));
    QTest::qWait(100);

    // A long line, whole in the font in use, inside the map.
    board->cursorPosTrackingSlot(48.4584, -141.3281);
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), QStringLiteral("( Lat , Lon ) ( 48.4584 , -141.3281 )"));
    const int needed = QFontMetrics(line->font()).horizontalAdvance(line->text());
    QVERIFY2(line->contentsRect().width() >= needed,
             qPrintable(QStringLiteral("%1 px for %2 px").arg(line->contentsRect().width()).arg(needed)));
    QVERIFY(w->layersCtrl()->rect().contains(board->geometry()));
    addToSheet(mapArea, map + QStringLiteral(": 48.4584, -141.3281"));

    // The pointer over a position, then over none: the margin beside the
    // world (where the map is wider than it) or beyond a polar disc.
    QPoint on, off;
    bool haveOn = false, haveOff = false;
    findPoints(*grid, *w->layersCtrl(), on, haveOn, off, haveOff);
    QVERIFY(haveOn);
    QCOMPARE(haveOff, edge);
    QCursor::setPos(grid->mapToGlobal(on));
    QTRY_VERIFY2(line->text().startsWith(QStringLiteral("( Lat , Lon ) ( "))
                     && line->text() != QStringLiteral("( Lat , Lon ) ( 48.4584 , -141.3281 )"),
                 qPrintable(line->text()));
    if (!haveOff) {
        addToSheet(mapArea, map + QStringLiteral(": pointer over the map"));
    } else {
        QCursor::setPos(grid->mapToGlobal(off));
        QTRY_COMPARE(line->text(), QStringLiteral("( - , - )"));
        addToSheet(mapArea, map + QStringLiteral(": pointer over no position"));
    }
    if (m_cells == 8)
        QVERIFY(mapArea->grab().save(screens() + QLatin1Char('/') + sheetName + QStringLiteral("_map.png")));
}

void TstMapReadout::cleanupTestCase()
{
    m_window.reset();
    if (!m_sheet.isNull())
        m_sheet.save(screens() + QLatin1Char('/') + m_sheetName + QStringLiteral(".png"));
}

PLUMAR_XVFB_TEST_MAIN(TstMapReadout)
#include "tst_mapreadout.moc"
