// The main window on a real X server: a private Xvfb with a window manager,
// started by the test itself. Pictures of what a user sees are written to
// TEST_BUILD_DIR/screens.

#include "AppEntry.h"
#include "AppTestSupport.h"
#include "DialogColorSetting.h"
#include "DialogNewProduct.h"
#include "FormDetailFilter.h"
#include "MainWindow.h"

#include "FormCAIViewer.h"
#include "FtsRoadSupport.h"
#include "ProgressRun.h"
#include "T1L1BCAIFixture.h"
#include "XvfbServer.h"

#include "map/LayersCtrl.h"
#include "map/Tile.h"
#include "map/TileGrid.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Every X error that Qt reports, whatever test runs.
QStringList g_xcbErrors;
QtMessageHandler g_previous = nullptr;

void recordMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("QXcbConnection: XCB error")))
        g_xcbErrors << text;
    if (g_previous)
        g_previous(type, context, text);
}

// Waits until a window is on screen and a moment longer, as a person does
// before clicking into it.
void settle(QWidget *w)
{
    AppTest::settle(w, 100);
}

// A click with the pointer on the widget, as a person makes it.
void pointAndClick(QWidget *w)
{
    QCursor::setPos(w->mapToGlobal(w->rect().center()));
    QTest::qWait(50);
    QTest::mouseClick(w, Qt::LeftButton);
}

// The window manager's close of w's window, as its close button sends it:
// a WM_DELETE_WINDOW message from another X client.
bool closeFromWindowManager(QWidget *w)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *reply
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(w->window()->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    // A round trip, so that the server has sent the message on before this
    // client goes.
    xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool sent = focus != nullptr;
    std::free(focus);
    xcb_disconnect(c);
    return sent;
}

// Clicks button b of the next message box shown.
void clickWhenAsked(QMessageBox::StandardButton b)
{
    AppTest::whenShown<QMessageBox>([b](QMessageBox *box) {
        settle(box);
        pointAndClick(box->button(b));
    });
}

} // namespace

class TestXWindows : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString inbox() const { return QStringLiteral(TEST_BUILD_DIR "/inbox"); }
    QString screens() const { return QStringLiteral(TEST_BUILD_DIR "/screens"); }
    void shoot(QWidget *w, const QString &name) { QVERIFY(AppTest::savePicture(w, screens(), name)); }
    void shootScreen(const QString &name) { QVERIFY(AppTest::savePicture(nullptr, screens(), name)); }

private slots:
    void initTestCase();
    void init();
    void registrationRoadHasNoXcbError();
    void detailPopupPlacement_data();
    void detailPopupPlacement();
    void filterFrameFoldsWhole();
    void colourDialogShowsWholeNames();
    void firstStartGeometry_data();
    void firstStartGeometry();
    void mapAfterEveryProjectionSwitch_data();
    void mapAfterEveryProjectionSwitch();
    void windowManagerCloseWaitsForTheJob();
    void cleanupTestCase();

private:
    // The ready base directory of the build (settings, default colours and
    // offline tiles) laid out afresh, without a state file.
    void readyBaseDir();
    QMap<int, QImage> m_sheets;
    QMap<int, int> m_sheetCells;
    std::unique_ptr<MainWindow> m_mapWindow;
};

void TestXWindows::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    g_previous = qInstallMessageHandler(recordMessages);
    AppEntry::prepareApplication();
    QDir(screens()).removeRecursively();
    QVERIFY(QDir().mkpath(screens()));
}

void TestXWindows::init()
{
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    g_xcbErrors.clear();
}

// Registration as a person makes it: read a directory, register it, register
// one file and then the same file again (the overwrite question). Every
// dialog and box is shown on screen and clicked; none may leave an X error,
// and the main window takes clicks again afterwards.
void TestXWindows::registrationRoadHasNoXcbError()
{
    QVERIFY(AppTest::makeBaseDir(base()));
    QDir(inbox()).removeRecursively();
    QVERIFY(QDir().mkpath(inbox() + QStringLiteral("/sub")));
    QVERIFY(Fixture::writeT1L1BCAI(inbox() + QLatin1Char('/') + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 1)));
    QVERIFY(Fixture::writeT1L1BCAI(inbox() + QStringLiteral("/sub/") + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 2)));
    const QString single = QStringLiteral(TEST_BUILD_DIR "/") + Fixture::t1l1bcaiFileName(QStringLiteral("20100306"), 3);
    QVERIFY(Fixture::writeT1L1BCAI(single));

    MainWindow w;
    QVERIFY(w.init());
    w.show();
    settle(&w);

    AppTest::whenShown<DialogNewProduct>([this](DialogNewProduct *d) {
        settle(d);
        d->findChild<QTabWidget *>(QStringLiteral("tabFileDirectory"))->setCurrentIndex(1);
        d->findChild<QLineEdit *>(QStringLiteral("txtDirePath"))->setText(inbox());
        pointAndClick(d->findChild<QPushButton *>(QStringLiteral("btnRead")));
        clickWhenAsked(QMessageBox::Yes);
        pointAndClick(d->findChild<QPushButton *>(QStringLiteral("btnRegist")));
    });
    w.findChild<QAction *>(QStringLiteral("actionNewProduct"))->trigger();
    QCOMPARE(w.library().GetProductList()->size(), 2);

    for (int round = 0; round < 2; ++round) {
        AppTest::whenShown<DialogNewProduct>([single, round](DialogNewProduct *d) {
            settle(d);
            d->findChild<QLineEdit *>(QStringLiteral("txtFilePath"))->setText(single);
            clickWhenAsked(QMessageBox::Yes);
            // The second time the file is registered already: overwrite it.
            if (round == 1)
                QTimer::singleShot(300, []() { clickWhenAsked(QMessageBox::Yes); });
            pointAndClick(d->findChild<QPushButton *>(QStringLiteral("btnRegist")));
        });
        w.findChild<QAction *>(QStringLiteral("actionNewProduct"))->trigger();
    }
    QCOMPARE(w.library().GetProductList()->size(), 3);

    // No window stays blocked: a click through the window system reaches the
    // main window's buttons.
    QTest::qWait(300);
    QVERIFY(!QApplication::activeModalWidget());
    for (auto *p : *w.library().GetProductList())
        QVERIFY(!p->isChecked);
    AppTest::windowClick(w.findChild<QPushButton *>(QStringLiteral("btnSelectAll")));
    for (auto *p : *w.library().GetProductList())
        QVERIFY(p->isChecked);

    QGuiApplication::sync();
    QTest::qWait(200);
    QVERIFY2(g_xcbErrors.isEmpty(), qPrintable(g_xcbErrors.join(QLatin1Char('\n'))));
    w.close();
}


void TestXWindows::readyBaseDir()
{
    QVERIFY2(AppTest::makeReadyBaseDir(base(), QStringLiteral(PROJECT_BINARY_DIR "/base")),
             "the build lays out the base directory");
}

void TestXWindows::detailPopupPlacement_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("default size, right edge") << "right";
    QTest::newRow("default size, left edge") << "left";
    QTest::newRow("default size, bottom edge") << "bottom";
    QTest::newRow("maximised") << "max";
}

// The detail filter opens within the screen, below its button where it fits
// and above it otherwise, never over the button, with a frame of its own;
// both date fields take typed digits.
void TestXWindows::detailPopupPlacement()
{
    QFETCH(QString, where);
    readyBaseDir();
    MainWindow w;
    QVERIFY(w.init());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (where == QLatin1String("max")) {
        w.showMaximized();
        settle(&w);
        QTRY_VERIFY(w.frameGeometry().width() >= screen.width() - 2);
    } else {
        w.resize(800, 640);
        w.show();
        settle(&w);
        // At the bottom the window runs past the screen's edge, so that its
        // filter row sits low.
        const QRect frame = w.frameGeometry();
        const QPoint at = where == QLatin1String("right") ? QPoint(screen.right() - frame.width() + 1, screen.top())
            : where == QLatin1String("left")              ? screen.topLeft()
                                                          : QPoint(screen.left() + 200, screen.bottom() - 520);
        w.move(at);
        QTRY_COMPARE(w.frameGeometry().topLeft(), at);
    }
    QTest::qWait(100);

    QPushButton *button = w.findChild<QPushButton *>(QStringLiteral("btnDetail"));
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    FormDetailFilter *f = w.detailFilter();
    settle(f);
    QVERIFY(f->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), f);

    const QRect popup = f->frameGeometry();
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    QVERIFY2(screen.contains(popup), qPrintable(QStringLiteral("popup %1,%2 %3x%4").arg(popup.x()).arg(popup.y())
                                                    .arg(popup.width()).arg(popup.height())));
    QVERIFY(!popup.intersects(anchor));
    const bool fitsBelow = anchor.bottom() + popup.height() <= screen.bottom();
    if (fitsBelow)
        QCOMPARE(popup.top(), anchor.bottom() + 1);
    else
        QCOMPARE(popup.bottom(), anchor.top() - 1);
    QVERIFY2((where == QLatin1String("bottom")) == !fitsBelow, qPrintable(QStringLiteral("button at %1,%2").arg(anchor.x()).arg(anchor.y())));
    // The form shows whole: at least 600 by 120 and no less than it needs.
    QVERIFY(popup.width() >= 600 && popup.height() >= 120);
    QVERIFY(popup.width() >= f->minimumSizeHint().width() && popup.height() >= f->minimumSizeHint().height());
    // Its frame: the outermost pixels are darker than the window beneath.
    const QImage picture = f->grab().toImage();
    const int inside = qGray(picture.pixel(picture.width() / 2, 4));
    for (const QPoint edge : {QPoint(picture.width() / 2, 0), QPoint(0, picture.height() / 2),
                              QPoint(picture.width() - 1, picture.height() / 2)})
        QVERIFY(qGray(picture.pixel(edge)) < inside - 20);

    // Typed digits in both date fields.
    f->findChild<QGroupBox *>(QStringLiteral("grpDate"))->setChecked(true);
    auto *startField = f->findChild<QDateTimeEdit *>(QStringLiteral("timeEditSatrtDate"));
    auto *endField = f->findChild<QDateTimeEdit *>(QStringLiteral("timeEditEndDate"));
    startField->setDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 20, 30), Qt::UTC));
    endField->setDateTime(QDateTime(QDate(2024, 6, 15), QTime(10, 20, 30), Qt::UTC));
    AppTest::typeIntoDatePart(startField, 0, QStringLiteral("2019"));
    AppTest::typeIntoDatePart(endField, 1, QStringLiteral("11"));
    QCOMPARE(startField->dateTime().date(), QDate(2019, 6, 15));
    QCOMPARE(endField->dateTime().date(), QDate(2024, 11, 15));
    QCOMPARE(f->getCondition().periodStart, QStringLiteral("2019/06/15 10:20:30.000"));
    shootScreen(QStringLiteral("popup-") + where);

    QTest::keyClick(f, Qt::Key_Escape);
    QTRY_VERIFY(!f->isVisible());
    w.close();
}

// Folded, the filter frame keeps only its fold button; unfolded, every
// filter shows whole again.
void TestXWindows::filterFrameFoldsWhole()
{
    readyBaseDir();
    MainWindow w;
    QVERIFY(w.init());
    w.resize(800, 640);
    w.show();
    settle(&w);
    QWidget *frame = w.findChild<QWidget *>(QStringLiteral("filterFrame1"));
    QPushButton *fold = w.findChild<QPushButton *>(QStringLiteral("btnLayoutFilter"));
    const QStringList filters{"satGroupBox_3", "SensorGroupBox_3", "btnDetail", "btnFilter"};
    const auto wholeInside = [&]() {
        for (const QString &name : filters) {
            QWidget *c = frame->findChild<QWidget *>(name);
            if (!c->isVisible())
                return false;
            const QRect r(c->mapTo(frame, QPoint(0, 0)), c->size());
            if (!frame->rect().contains(r))
                return false;
        }
        return true;
    };
    QVERIFY(wholeInside());
    shoot(&w, QStringLiteral("filter-open"));

    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(fold, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(fold->text(), QStringLiteral("+"));
        QCOMPARE(frame->height(), 15);
        for (const QString &name : filters)
            QVERIFY2(!frame->findChild<QWidget *>(name)->isVisible(), qPrintable(name));
        QVERIFY(fold->isVisible());
        if (round == 0)
            shoot(&w, QStringLiteral("filter-folded"));

        QTest::mouseClick(fold, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(fold->text(), QStringLiteral("-"));
        QCOMPARE(frame->height(), 70);
        QVERIFY(wholeInside());
    }
    shoot(&w, QStringLiteral("filter-unfolded"));
    w.close();
}

// The colour dialog's product tables show every code and name whole, in
// the selected row too; the pages sit beside them; the dialog fits the screen.
void TestXWindows::colourDialogShowsWholeNames()
{
    readyBaseDir();
    MainWindow w;
    QVERIFY(w.init());
    w.show();
    settle(&w);
    w.findChild<QAction *>(QStringLiteral("actionColorSetting"))->trigger();
    DialogColorSetting &d = w.colorDialog();
    settle(&d);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(d.frameGeometry().width() <= screen.width());
    QVERIFY(d.width() > 1000); // the names need more than the form's 1000 pixels here
    QCOMPARE(d.minimumSize(), d.maximumSize());

    auto *outer = d.findChild<QTabWidget *>(QStringLiteral("tabColorWidget"));
    auto *mapTabs = d.findChild<QTabWidget *>(QStringLiteral("tabMapColor"));
    const struct {
        const char *table;
        int outerTab;
        int mapTab;
    } tabs[] = {{"tableWidget", 0, 0}, {"tableFTS", 0, 1}, {"tableViewCAI", 1, 0}};
    for (const auto &t : tabs) {
        outer->setCurrentIndex(t.outerTab);
        mapTabs->setCurrentIndex(t.mapTab);
        auto *table = d.findChild<QTableWidget *>(QLatin1String(t.table));
        const QFontMetrics fm(table->font());
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                const QString text = table->item(row, column)->text();
                // The cell's room less the selected cell's border of 2 pixels a side.
                const int room = table->visualItemRect(table->item(row, column)).width() - 4;
                QVERIFY2(fm.horizontalAdvance(text) <= room,
                         qPrintable(QStringLiteral("%1 row %2: %3 in %4").arg(QLatin1String(t.table)).arg(row).arg(text).arg(room)));
            }
        }
        QWidget *pages = table->parentWidget()->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(pages->x() >= table->x() + table->width());
        QVERIFY(pages->mapTo(&d, QPoint(pages->width(), 0)).x() <= d.width());
        table->setCurrentCell(table->rowCount() - 1, 1);
        shoot(&d, QStringLiteral("colour-") + QLatin1String(t.table));
    }
    outer->setCurrentIndex(0);
    mapTabs->setCurrentIndex(1);
    d.findChild<QTableWidget *>(QStringLiteral("tableFTS"))->setCurrentCell(7, 1);
    shoot(&d, QStringLiteral("colour-tableFTS-SWPR"));
    d.hide();
    w.close();
}

void TestXWindows::firstStartGeometry_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("first start") << false;
    QTest::newRow("saved geometry") << true;
}

// Without a state file the window opens at about 80 % of the available
// screen, centred; a saved geometry wins.
void TestXWindows::firstStartGeometry()
{
    QFETCH(bool, saved);
    readyBaseDir();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect earlier(120, 90, 900, 700);
    if (saved) {
        MainWindow first;
        QVERIFY(first.init());
        first.show();
        settle(&first);
        first.setGeometry(earlier);
        QTRY_COMPARE(first.geometry(), earlier);
        QVERIFY(first.close());
        AppTest::resetSettings();
    }
    MainWindow w;
    QVERIFY(w.init());
    w.show();
    settle(&w);
    QTest::qWait(200);
    if (saved) {
        QCOMPARE(w.geometry(), earlier);
    } else {
        const QRect g = w.geometry();
        QVERIFY2(qAbs(g.width() - screen.width() * 4 / 5) <= 2 && qAbs(g.height() - screen.height() * 4 / 5) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(g.width()).arg(g.height())));
        QVERIFY((g.center() - screen.center()).manhattanLength() <= 4);
        QVERIFY(screen.contains(w.frameGeometry()));
        // Room for the table: more than the three rows of the minimum size.
        QTableView *table = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        QVERIFY(table->height() > 3 * 30 + 60);
        shootScreen(QStringLiteral("first-start"));
    }
    w.close();
}

void TestXWindows::mapAfterEveryProjectionSwitch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QGeoCoordinate>("centre");
    const QStringList maps{"Mercator/Offline", "LatLon/Offline", "Polar North/Offline", "Polar South/Offline"};
    const struct {
        QGeoCoordinate c;
        const char *name;
    } centres[] = {{QGeoCoordinate(90, 0), "pole"}, {QGeoCoordinate(0, 180), "180"}, {QGeoCoordinate(0, 0), "equator"}};
    for (int zoom : {2, 5})
        for (const QString &from : maps)
            for (const QString &to : maps) {
                if (from == to)
                    continue;
                for (const auto &c : centres)
                    QTest::addRow("%s to %s, zoom %d, %s", qPrintable(from), qPrintable(to), zoom, c.name)
                        << from << to << zoom << c.c;
            }
}

// The main window's map after a change of base map through its menu: no
// part of the map area is left without a tile.
void TestXWindows::mapAfterEveryProjectionSwitch()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, zoom);
    QFETCH(QGeoCoordinate, centre);
    // One window for every switch; the test object owns it, so that it is
    // gone with the test run however a row ends, before the application
    // and its X server.
    std::unique_ptr<MainWindow> &w = m_mapWindow;
    if (!w) {
        readyBaseDir();
        w.reset(new MainWindow());
        QVERIFY(w->init());
        w->show();
        settle(w.get());
    }
    QMenu *maps = w->findChild<QMenu *>(QStringLiteral("menuMap"));
    const auto choose = [&](const QString &name) {
        for (QAction *a : maps->actions())
            if (a->text() == name)
                a->trigger();
        QCOMPARE(w->tileGrid()->getMapInfo()->name, name);
    };
    choose(from);
    TalirMap::TileGrid *grid = w->tileGrid();
    AppTest::wheelToZoom(grid, zoom);
    // Where a click on the reference map puts the centre.
    w->layersCtrl()->UpdateMapSlot(centre);
    choose(to);
    QCOMPARE(grid->getZoomLevel(), zoom);
    QCoreApplication::processEvents();

    // Everything the tiles leave unpainted keeps the marker colour.
    QImage bare(grid->size(), QImage::Format_RGB32);
    bare.fill(QColor(255, 0, 255));
    grid->render(&bare, QPoint(), QRegion(), QWidget::RenderFlags());
    int empty = 0;
    QRect box;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            if (bare.pixel(x, y) == qRgb(255, 0, 255)) { ++empty; box |= QRect(x, y, 1, 1); }
    QPoint cp; grid->getGeoTool()->geo2image(zoom, grid->GetCenterCoord(), cp);
    QVERIFY2(empty == 0, qPrintable(QStringLiteral("%1 pixels without a tile in %2,%3 %4x%5; size %6x%7 centre %8,%9 offset %10,%11 cols %12 rows %13").arg(empty).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).arg(grid->width()).arg(grid->height()).arg(cp.x()).arg(cp.y()).arg(grid->drawOffset().x()).arg(grid->drawOffset().y()).arg(grid->tileColumns()).arg(grid->tileRows())));

    // One sheet per zoom: every switch as a small picture with its name.
    const QImage shot = w->findChild<QWidget *>(QStringLiteral("mapFrame"))->grab().toImage();
    const QSize cell(320, 200);
    QImage &sheet = m_sheets[zoom];
    if (sheet.isNull()) {
        sheet = QImage(cell.width() * 6, (cell.height() + 16) * 6, QImage::Format_RGB32);
        sheet.fill(Qt::white);
    }
    const int n = m_sheetCells[zoom]++;
    QPainter painter(&sheet);
    const QPoint at((n % 6) * cell.width(), (n / 6) * (cell.height() + 16));
    painter.drawImage(QRect(at + QPoint(2, 16), cell - QSize(4, 4)), shot);
    QFont small = painter.font();
    small.setPixelSize(10);
    painter.setFont(small);
    painter.drawText(QRect(at, QSize(cell.width(), 16)), Qt::AlignCenter, QString::fromLatin1(QTest::currentDataTag()));
    painter.end();
    if (m_sheetCells[zoom] == 36) {
        QVERIFY(sheet.save(screens() + QStringLiteral("/switch-zoom%1.png").arg(zoom)));
        if (zoom == 5) {
            w->close();
            w.reset();
        }
    }
}

// While a job runs, the window manager's close of a window goes nowhere:
// neither the main window, under which a CAI viewer loads, nor another
// viewer closes, nor does the colour setting dialog (a window of its own)
// ask its question. Once the job has ended the same close acts.
void TestXWindows::windowManagerCloseWaitsForTheJob()
{
    QVERIFY(AppTest::makeBaseDir(base(), ViewerTest::userAppWithPlots()));
    auto w = AppTest::startShown();
    QVERIFY(w);
    w->resize(1500, 900);
    settle(w.get());
    const QString dir = QStringLiteral(TEST_BUILD_DIR "/products/");
    QVERIFY(QDir().mkpath(dir));
    TalirData::ProductInfo *a
        = ViewerTest::registerType1(w->library(), dir + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 401));
    TalirData::ProductInfo *b
        = ViewerTest::registerType1(w->library(), dir + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 402));
    QVERIFY(a && b);
    w->viewProdTable(false);
    FtsRoad::viewerButton(*w, a)->click();
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QPointer<FormCAIViewer> viewerA = w->viewers().caiViewers().at(0);
    settle(viewerA);
    w->findChild<QAction *>(QStringLiteral("actionColorSetting"))->trigger();
    DialogColorSetting &colours = w->colorDialog();
    settle(&colours);
    AppTest::ShownBoxes shown;

    bool mainOpen = false;
    bool viewerOpen = false;
    bool asked = true;
    Fixture::HeldJob held(
        [&]() {
            QVERIFY(closeFromWindowManager(w.get()));
            QVERIFY(closeFromWindowManager(viewerA));
            QVERIFY(closeFromWindowManager(&colours));
            // The messages are in once the server has answered a round trip.
            QGuiApplication::sync();
            QTest::qWait(100);
            shootScreen(QStringLiteral("job-refuses-close"));
            mainOpen = w->isVisible();
            viewerOpen = viewerA && viewerA->isVisible();
            asked = !shown.texts.isEmpty();
        },
        20);
    FtsRoad::viewerButton(*w, b)->click();
    QVERIFY(held.wasHeld());
    QVERIFY(mainOpen);
    QVERIFY(viewerOpen);
    QVERIFY(!asked);
    QGuiApplication::sync();
    QTest::qWait(100);
    QVERIFY(w->isVisible());
    QCOMPARE(w->viewers().caiViewers().size(), 2);
    QVERIFY(shown.texts.isEmpty());

    // The dialog asks before it closes; No keeps it open.
    QVERIFY(closeFromWindowManager(&colours));
    QTRY_COMPARE_WITH_TIMEOUT(shown.texts.size(), 1, 20000);
    QVERIFY(colours.isVisible());
    colours.hide();

    QVERIFY(closeFromWindowManager(viewerA));
    QTRY_VERIFY_WITH_TIMEOUT(!viewerA, 20000);
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QVERIFY(closeFromWindowManager(w.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 20000);
    QVERIFY2(g_xcbErrors.isEmpty(), qPrintable(g_xcbErrors.join(QLatin1Char('\n'))));
}

void TestXWindows::cleanupTestCase()
{
    m_mapWindow.reset();
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it)
        it.value().save(screens() + QStringLiteral("/switch-zoom%1.png").arg(it.key()));
}

PLUMAR_XVFB_TEST_MAIN(TestXWindows)
#include "tst_xwindows.moc"
