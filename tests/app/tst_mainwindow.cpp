// The main window: start-up with broken settings, the base map and zoom
// chosen at start, the library table with its filters, the message boxes,
// the overlay of every product type, the map display job and the close
// sequence.

#include "AppEntry.h"
#include "AppTestSupport.h"
#include "MainWindow.h"
#include "WheelGuard.h"

#include "GridImageFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"
#include "../map/TestTileServer.h"

#include "TalirData/T2L2CAIAERPProductInfo.h"
#include "TalirData/T2L2CAICLDDProductInfo.h"
#include "map/LayersCtrl.h"
#include "map/Tile.h"
#include "map/TileGrid.h"
#include "widgets/FormPaletteImage.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using AppTest::TestProduct;
using TalirData::ProductType;

namespace {

// Runs a whole MainWindow under Qt Test against a small base directory that init() writes before
// each test function and data row. The start itself is checked through AppEntry::run and its exit
// code; the other window tests take a window from start(), put records straight into its library
// with addProduct and then work its buttons, dialogs and map. Since that bypasses registration,
// the table shows new records only after viewProdTable or the filter button. BoxRecorder catches
// message boxes, so it has to exist before the step that raises them. The settings objects behind
// UserAppIni and MapColorSetting are shared with the window, which lets a test change them in
// memory or read what the start made of the files.
const QString kAbort = QStringLiteral("を正しく読みこめませんでした。\n アプリケーションを中断します。\n\n");

// One notch of the mouse wheel at `at` in w, as the window system delivers
// it: a spontaneous event to w's window, which hands it to the widget under
// the pointer, from where it travels up to a widget that takes it. Down is
// towards the user (the view scrolls on).
void wheelNotch(QWidget *w, QPoint at, bool down = true)
{
    // The event goes to the top window, so the point is first mapped from w to that window's
    // coordinates. The window finds the widget under the pointer from this position, which is why
    // w has to be visible at that point and not scrolled out of view.
    QWidget *top = w->window();
    const QPoint local = w->mapTo(top, at);
    // Qt counts the wheel angle in eighths of a degree and a usual notch is 15 degrees, so 15 * 8
    // = 120 is one notch. A negative y scrolls on, a positive one scrolls back.
    QWheelEvent wheel(QPointF(local), QPointF(top->mapToGlobal(local)), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent without the road of sendEvent, which would make it one of the
    // program's own.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // The receiver is the QWindow and not the widget. windowHandle() is null until the window has
    // been created, so callers show the window first. Pending events are then processed, so that
    // callers can compare scroll bars and values right after the call.
    qApp->notify(top->windowHandle(), &wheel);
    QCoreApplication::processEvents();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Reset by the test at the moment from which paints matter; installing the filter does not set
    // it back.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on to the widget. True would swallow it, and the overlay would
        // not be painted at all while it is watched.
        return false;
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot ending in
// _data first to fill the rows for its namesake. initTestCase runs once and init before each
// function and row. The helpers stand outside the slots section because a slot there would be run
// as a test of its own.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // TEST_BUILD_DIR has to be a string literal, since it is joined to "/base" at compile time.
    // The tests share this one directory and rely on its rebuild: closeSavesState expects no
    // appStat.ini at first, although startsAndQuits leaves one behind.
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    // Boxes raised during the start are seen only by a BoxRecorder made before this call. Callers
    // test the pointer with QVERIFY before they use it.
    std::unique_ptr<MainWindow> start() { return AppTest::startInitialised(); }
    // A library record added to the window's library, which owns it.
    TestProduct *addProduct(MainWindow &w, ProductType type, const QString &satellite, const QString &sensor,
                            const QString &name)
    {
        // The storage path is built from the name and is relative to the current directory, so two
        // records of one name would share their files. The directory is not created here; a test
        // that needs image files makes it with mkpath. A record without files serves as a product
        // that fails to draw.
        auto *p = new TestProduct(type, name);
        p->satelliteName = satellite;
        p->sensorName = sensor;
        p->storagePath = QStringLiteral("library/") + name;
        // The record goes to the end of the list, and several tests take the position in the list
        // as the table row. The returned pointer is only borrowed: it is valid as long as the
        // library keeps the record.
        w.library().GetProductList()->append(p);
        return p;
    }
    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        // The search goes through the whole tree below w and needs both the class and the object
        // name to match, otherwise the result is null. A widget renamed in the form therefore
        // shows up here as a null pointer.
        return w.findChild<T *>(QLatin1String(name));
    }
    QVector<TalirData::ProductInfo *> overlappingProducts(MainWindow &w);
    // An NDVI product whose image file holds 0.5 in every cell.
    TestProduct *addNdviWithImage(MainWindow &w, const QString &name)
    {
        // The record is in the library before its file is written. A null result thus means only
        // that the file could not be written, and callers check it so that a disk problem is not
        // taken for a drawing error.
        TestProduct *p = addProduct(w, TalirData::T1L3CAI_NDVI, QStringLiteral("TALIR"), QStringLiteral("CAI"), name);
        p->code = QStringLiteral("NDVI");
        QDir().mkpath(p->storagePath);
        return Fixture::writeGridImage(p->storagePath + QStringLiteral("/image.bin"), Fixture::gridArray<float>(0.5f))
            ? p
            : nullptr;
    }

private slots:
    void initTestCase();
    void init();
    void startupFailures_data();
    void startupFailures();
    void argumentMustBeADirectory();
    void startsAndQuits();
    void baseMapChoice_data();
    void baseMapChoice();
    void zoomFromFilesIsBounded_data();
    void zoomFromFilesIsBounded();
    void unreadListEntriesAreToldOnce();
    void messageBoxTitles();
    void filters_data();
    void filters();
    void periodAndPathFilters();
    void tableSelectorsAndButtons();
    void wheelOverTableScrolls();
    void wheelGuard_data();
    void wheelGuard();
    void selectAll();
    void registrationMessages_data();
    void registrationMessages();
    void overlayByType_data();
    void overlayByType();
    void mapJobReportsAndDrawsTheRest();
    void colourBarMenu();
    void mapJobDefersRedraws();
    void mapJobEqualsOneProductAfterAnother();
    void mapJobCancelledAfterSomeProducts_data();
    void mapJobCancelledAfterSomeProducts();
    void colourDialogBuiltOnFirstUse();
    void clearAndSwitchMap();
    void closeSavesState();
    void webTileNotice();
};

void TestMainWindow::initTestCase()
{
    // A queued call that carries the icon type copies its argument by the registered type name.
    // Without the registration Qt drops such a call with a warning.
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QDir().mkpath(QStringLiteral(TEST_BUILD_DIR));
}

void TestMainWindow::init()
{
    // A failed check in init() makes Qt Test skip the test function, so no test runs on a
    // half-written base directory.
    QVERIFY(AppTest::makeBaseDir(base()));
}

void TestMainWindow::startupFailures_data()
{
    QTest::addColumn<QString>("file");   // relative to config/
    QTest::addColumn<QByteArray>("text"); // null: remove the file
    QTest::addColumn<QString>("file2");
    QTest::addColumn<QByteArray>("text2");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("detail"); // what follows the warning's usual text
    // A default-constructed QByteArray is null, which differs from one that is merely empty: null
    // stands for removing the file, empty text would write a file of no bytes.
    const QByteArray gone;
    QTest::newRow("userApp.ini missing") << "userApp.ini" << gone << "" << gone << "userApp.ini" << "";
    QTest::newRow("no base map") << "userApp.ini" << QByteArray("[Map]\nmapNum=0\n") << "" << gone << "userApp.ini" << "";
    // One map is listed, but its tile path does not exist. The start is expected to end exactly as
    // with mapNum=0, so what counts is the number of usable maps and not the number of entries.
    QTest::newRow("no usable base map")
        << "userApp.ini" << QByteArray("[Map]\nmapNum=1\n[Map_0]\nname=gone\nmapPath=no/such/tiles\n") << "" << gone
        << "userApp.ini" << "";
    // Here two files go at once, the settings and the defaults. The warning is expected to name
    // mapColorSetting.ini and not the default file.
    QTest::newRow("map colours and default missing")
        << "mapColorSettingDefault.ini" << gone << "mapColorSetting.ini" << gone << "mapColorSetting.ini" << "";
    QTest::newRow("map colours broken")
        << "mapColorSetting.ini" << QByteArray("[TRB0]\nRGBview=true\nRGB_R=1,0,255\n") << "" << gone
        << "mapColorSetting.ini" << "";
    QTest::newRow("viewer colours and default missing")
        << "viewerColorSettingDefault.ini" << gone << "" << gone << "viewerColorSettingDefault.ini" << "";
    // The file written and the file named differ: the broken text is in viewerColorSetting.ini,
    // while the expected warning names viewerColorSettingDefault.ini as in the row above. That is
    // what the separate column `named` is for.
    QTest::newRow("viewer colours broken")
        << "viewerColorSetting.ini" << QByteArray("[TRB0]\nRGB_R=1,2\n") << "" << gone
        << "viewerColorSettingDefault.ini" << "";
    QTest::newRow("product settings missing") << "productSetting.ini" << gone << "" << gone << "productSetting.ini"
                                              << "";
    // A broken product settings file: the message names the group, the key
    // and the value.
    QTest::newRow("product settings lack a key")
        << "productSetting.ini" << QByteArray("[TRB0]\nintervalDeg=0.5\n") << "" << gone << "productSetting.ini"
        << QStringLiteral("グループ：T1L2FTSSWIR\n キー：intervalDeg\n 値：（値がありません）\n");
    // A value that is present is quoted in the message, "abc" with its quotation marks, while the
    // absent one of the row above is told by a phrase without them. The rest of the file is valid,
    // so CLDD/intervalDeg is the only entry to complain about.
    QTest::newRow("product settings value no number")
        << "productSetting.ini" << Fixture::productSettingText({{"CLDD/intervalDeg", "abc"}})
        << "" << gone << "productSetting.ini" << QStringLiteral("グループ：CLDD\n キー：intervalDeg\n 値：\"abc\"\n");
    // Zero is a proper number, so this row passes the conversion and is refused by the range check
    // alone.
    QTest::newRow("product settings value out of range")
        << "productSetting.ini" << Fixture::productSettingText({{"TRB0/intervalDeg", "0"}})
        << "" << gone << "productSetting.ini" << QStringLiteral("グループ：TRB0\n キー：intervalDeg\n 値：\"0\"\n");
    // In QSettings' ini format an unquoted comma turns the value into a list of strings. The
    // message is still expected to show it as the file has it, 0.1,0.2.
    QTest::newRow("product settings value a list")
        << "productSetting.ini" << Fixture::productSettingText({{"TTGP/intervalDeg", "0.1,0.2"}})
        << "" << gone << "productSetting.ini"
        << QStringLiteral("グループ：TTGP\n キー：intervalDeg\n 値：\"0.1,0.2\"\n");
}

// Each unusable settings file stops the start with exit code 1 after one
// warning that names it.
void TestMainWindow::startupFailures()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, file2);
    QFETCH(QByteArray, text2);
    QFETCH(QString, named);
    QFETCH(QString, detail);
    const QString config = base() + QStringLiteral("/config/");
    // A row changes one or two files. An empty name in the second pair means that there is no
    // second file.
    for (const auto &f : {qMakePair(file, text), qMakePair(file2, text2)}) {
        if (f.first.isEmpty())
            continue;
        // isNull and not isEmpty: only the null text means removal.
        if (f.second.isNull())
            QFile::remove(config + f.first);
        else
            QVERIFY(AppTest::writeText(config + f.first, f.second));
    }
    // The warning is raised inside run(), so the recorder has to be in place before it.
    BoxRecorder boxes;
    QCOMPARE(AppEntry::run({QStringLiteral("plumar"), base()}), 1);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
    QCOMPARE(boxes.boxes.at(0).text, QLatin1Char('[') + named + QLatin1Char(']') + kAbort + detail);
    // A start that failed must not leave a state file, since the next start would read it.
    QVERIFY(!QFileInfo::exists(config + QStringLiteral("appStat.ini")));
}

// An argument that names no directory is an error, not a run on the files
// of the launch directory.
void TestMainWindow::argumentMustBeADirectory()
{
    // The loop tries a path that does not exist and one that exists but is a file. Comparing the
    // current directory after each shows that a refused argument has not moved the process, on
    // whose directory relative paths depend.
    const QString before = QDir::currentPath();
    for (const QString &arg : {QString(base() + QStringLiteral("/no such dir")), QString(base() + QStringLiteral("/config/userApp.ini"))}) {
        BoxRecorder boxes;
        QCOMPARE(AppEntry::run({QStringLiteral("plumar"), arg}), 1);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.boxes.at(0).text.contains(arg));
        QCOMPARE(QDir::currentPath(), before);
    }
    // Two arguments leave the launch directory the base directory.
    QString error;
    // The first of the two extra arguments is a directory that exists. Had it been taken, the
    // current path would now be the root and the next comparison would fail.
    QVERIFY(AppEntry::setBaseDirectory({QStringLiteral("plumar"), QStringLiteral("/"), QStringLiteral("x")}, &error));
    QCOMPARE(QDir::currentPath(), before);
}

void TestMainWindow::startsAndQuits()
{
    // Starts from a directory other than the base, so that the comparison after the run shows that
    // the program itself changed to the base directory.
    QDir::setCurrent(QStringLiteral(TEST_BUILD_DIR));
    BoxRecorder boxes;
    // run() returns only once the window has been closed, so the closing has to be arranged
    // beforehand. The timer fires in the program's own event loop and looks for the window among
    // the top-level widgets, because the test holds no pointer to it.
    QTimer::singleShot(200, []() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow *>(w))
                w->close();
        }
    });
    QCOMPARE(AppEntry::run({QStringLiteral("plumar"), base()}), 0);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(QDir::currentPath(), base());
    QVERIFY(QFileInfo::exists(base() + QStringLiteral("/config/appStat.ini")));
}

void TestMainWindow::baseMapChoice_data()
{
    QTest::addColumn<QString>("settingsNo");
    QTest::addColumn<QString>("stateNo"); // empty: no state file
    QTest::addColumn<bool>("localTreeExists");
    QTest::addColumn<int>("expected");
    // A star behind a menu text stands for the checked entry; it comes from AppTest::menuTexts and
    // is no part of the action's text.
    QTest::addColumn<QStringList>("menu");
    QTest::newRow("settings") << "1" << "" << true << 1 << QStringList{"Local/Test", "Web/Test*"};
    QTest::newRow("state wins") << "0" << "1" << true << 1 << QStringList{"Local/Test", "Web/Test*"};
    QTest::newRow("settings number outside") << "7" << "" << true << 0 << QStringList{"Local/Test*", "Web/Test"};
    // The state file comes before the settings even when its number is unusable: 5 replaces the
    // settings' 1, lies outside the two maps and falls to 0. It does not go back to 1.
    QTest::newRow("state number outside") << "1" << "5" << true << 0 << QStringList{"Local/Test*", "Web/Test"};
    // The selection counts in the list of maps, not in the menu. The local map has no tiles and
    // vanishes from the menu, yet it keeps its place in mapInfoList, so the web map stays number 1
    // although it is the only entry shown.
    QTest::newRow("selected local tree missing") << "0" << "" << false << 1 << QStringList{"Web/Test*"};
}

void TestMainWindow::baseMapChoice()
{
    QFETCH(QString, settingsNo);
    QFETCH(QString, stateNo);
    QFETCH(bool, localTreeExists);
    QFETCH(int, expected);
    QFETCH(QStringList, menu);
    QByteArray ini = AppTest::testUserAppIni();
    // The replacement finds its place by the exact text selectMapNo=0. If the text of
    // testUserAppIni() changes there, nothing is replaced and the rows with another settings
    // number fail.
    ini.replace("selectMapNo=0", "selectMapNo=" + settingsNo.toUtf8());
    QVERIFY(AppTest::makeBaseDir(base(), ini));
    // The tree is removed and the state file written only after makeBaseDir, which sets the
    // directory up afresh.
    if (!localTreeExists)
        QDir(base() + QStringLiteral("/tiles/test")).removeRecursively();
    if (!stateNo.isEmpty())
        AppTest::writeText(base() + QStringLiteral("/config/appStat.ini"), "[map]\nmapselectno=" + stateNo.toUtf8() + "\n");
    BoxRecorder boxes;
    auto w = start();
    QVERIFY(w);
    QCOMPARE(UserAppIni::getData()->selectMapNo, expected);
    // The grid is checked apart from the setting: the number in memory and the map really loaded
    // must agree.
    QCOMPARE(w->tileGrid()->getMapInfo()->name, UserAppIni::getData()->mapInfoList.at(expected).name);
    QCOMPARE(AppTest::menuTexts(w->findChild<QMenu *>(QStringLiteral("menuMap"))), menu);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestMainWindow::zoomFromFilesIsBounded_data()
{
    QTest::addColumn<QString>("stateZoom");
    QTest::addColumn<int>("expected");
    // The map of the test settings allows the levels 2 to 5 and starts at 3. A saved 0 is raised
    // to 2, a saved 50 lowered to 5, and 4 lies inside and stays. Without a saved level the 3 of
    // the settings is taken.
    QTest::newRow("settings value") << "" << 3;
    QTest::newRow("saved 0 below the map's minimum") << "0" << 2;
    QTest::newRow("saved far above") << "50" << 5;
    QTest::newRow("saved inside") << "4" << 4;
}

void TestMainWindow::zoomFromFilesIsBounded()
{
    QFETCH(QString, stateZoom);
    QFETCH(int, expected);
    if (!stateZoom.isEmpty())
        AppTest::writeText(base() + QStringLiteral("/config/appStat.ini"), "[map]\nzoomlevel=" + stateZoom.toUtf8() + "\n");
    auto w = start();
    QVERIFY(w);
    QCOMPARE(w->tileGrid()->getZoomLevel(), expected);
    // The bounded level is expected in the map's settings in memory as well, not only in the grid,
    // so that both hold the same value.
    QCOMPARE(UserAppIni::getData()->mapInfoList.at(0).defZoomLevel, expected);
}

// Entries of the list that cannot be read are counted in one warning at
// start; the list keeps them.
void TestMainWindow::unreadListEntriesAreToldOnce()
{
    const QString list = base() + QStringLiteral("/library/product_list.csv");
    // Below the header stand a line with three fields only and a line with all its commas that is
    // refused as well, which makes the two of the message. The empty line at the end is not
    // counted as a record.
    const QByteArray text = "header\n1,only,three\n27,x,,,,,5,-999,-999,-999,6,,library/x,/x,\n\n";
    QVERIFY(QDir().mkpath(base() + QStringLiteral("/library")));
    QVERIFY(AppTest::writeText(list, text));
    // Made before start(), because the warning appears while the window is being set up.
    BoxRecorder boxes;
    auto w = start();
    QVERIFY(w);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
    QCOMPARE(boxes.boxes.at(0).text,
             QStringLiteral("登録情報のうち2件を読み込めませんでした。\n"
                            " 読み込めなかった登録情報は一覧に表示しませんが、登録リストにそのまま残します。\n\n"));
    // Opened without the text flag, so that the line ends are compared as they are in the file.
    // The start must not have written the list back without the two lines.
    QFile f(list);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), text);
}

void TestMainWindow::messageBoxTitles()
{
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    // Qt Test fails the function if the announced message does not come, so this line also checks
    // that the critical message is written.
    QTest::ignoreMessage(QtCriticalMsg, "質問は本関数対象外");
    QCOMPARE(w->execMsgDialog(QMessageBox::Question, QStringLiteral("q")), 0);
    w->execMsgDialog(QMessageBox::Information, QStringLiteral("i"));
    w->execMsgDialog(QMessageBox::Warning, QStringLiteral("w"));
    w->execMsgDialog(QMessageBox::Critical, QStringLiteral("c"));
    w->execMsgDialog(QMessageBox::NoIcon, QStringLiteral("n"));
    QStringList titles;
    for (const auto &b : boxes.boxes)
        titles << b.title + QLatin1Char(':') + b.text;
    // Four titles for five calls: the question returned 0 and opened no box.
    QCOMPARE(titles, (QStringList{"情報:i", "警告:w", "異常:c", "メッセージ:n"}));
}

void TestMainWindow::filters_data()
{
    QTest::addColumn<QString>("uncheck"); // object name of the check box to clear, or empty
    QTest::addColumn<QStringList>("shown");
    // The order is that of the library. The record named "common" is missing even here, because a
    // product of the common band is left out whatever the boxes say.
    const QStringList all{"t1cai", "t2fts", "other", "t2cai"};
    QTest::newRow("all on") << "" << all;
    QTest::newRow("first satellite off") << "chckBoxSat1" << QStringList{"t2fts", "other", "t2cai"};
    // Both TALIR2 records go, the FTS-2 one and the CAI-2 one. The record of the satellite OTHER
    // stays in each row, since none of the four boxes speaks for its satellite or sensor.
    QTest::newRow("second satellite off") << "chckBoxSat2" << QStringList{"t1cai", "other"};
    QTest::newRow("CAI off") << "chkBoxCai" << QStringList{"t2fts", "other"};
    QTest::newRow("FTS off") << "chkBoxFts" << QStringList{"t1cai", "other", "t2cai"};
}

void TestMainWindow::filters()
{
    QFETCH(QString, uncheck);
    QFETCH(QStringList, shown);
    auto w = start();
    QVERIFY(w);
    addProduct(*w, TalirData::T1L1BCAI, "TALIR", "CAI", "t1cai");
    addProduct(*w, TalirData::T2L1BFTS_SWIR, "TALIR2", "FTS2", "t2fts");
    // addProduct returns the record, so that the band can be set on the same line.
    addProduct(*w, TalirData::T2L1BFTS_COM, "TALIR2", "FTS2", "common")->band = TalirData::BandType::COMMON;
    addProduct(*w, TalirData::UNKNOWN, "OTHER", "X", "other");
    addProduct(*w, TalirData::T2L1BCAI, "TALIR2", "CAI2", "t2cai");
    if (!uncheck.isEmpty())
        child<QCheckBox>(*w, uncheck.toLatin1().constData())->setChecked(false);
    QTest::mouseClick(child<QPushButton>(*w, "btnFilter"), Qt::LeftButton);
    QStringList got;
    // Read from the table's model and not from the library, which still holds all five records
    // after filtering.
    for (auto *p : w->tableModel().productList)
        got << p->fileName;
    QCOMPARE(got, shown);
}

void TestMainWindow::periodAndPathFilters()
{
    auto w = start();
    QVERIFY(w);
    auto *a = addProduct(*w, TalirData::T1L1BCAI, "TALIR", "CAI", "a");
    // The period set below runs from 01:00 to 23:00 UTC on 1 January. Record a ends at 01:00 sharp
    // and counts as inside, b lies wholly on the next day.
    a->startDate = QStringLiteral("2020/01/01 00:00:00.000");
    a->endDate = QStringLiteral("2020/01/01 01:00:00.000");
    a->pass = 12;
    a->Level = TalirData::LevelType::L1B;
    auto *b = addProduct(*w, TalirData::T2L2FTSSWIR_SWFP, "TALIR2", "FTS2", "b");
    b->startDate = QStringLiteral("2020/01/02 00:00:00.000");
    b->endDate = QStringLiteral("2020/01/02 01:00:00.000");
    b->pass = 7;
    b->Level = TalirData::LevelType::L2;
    // Dates in the ISO form, as a time list may give them: one inside the
    // period, one after it.
    auto *inside = addProduct(*w, TalirData::T1L2CAI_CLDM, "TALIR", "CAI", "inside");
    inside->startDate = QStringLiteral("2020/01/01T22:00:00.000Z");
    inside->endDate = QStringLiteral("2020/01/01T22:30:00.000Z");
    auto *after = addProduct(*w, TalirData::T1L2CAI_CLDM, "TALIR", "CAI", "after");
    after->startDate = QStringLiteral("2020/01/01T23:30:00.000Z");
    after->endDate = QStringLiteral("2020/01/01T23:40:00.000Z");
    // These two get the level of a, so that in the level check at the end b is the only record
    // that is not L1B.
    inside->Level = after->Level = TalirData::LevelType::L1B;

    FormDetailFilter *f = w->detailFilter();
    f->findChild<QGroupBox *>(QStringLiteral("grpDate"))->setChecked(true);
    // A product whose observation ends exactly at the period start is shown.
    f->findChild<QDateTimeEdit *>(QStringLiteral("timeEditSatrtDate"))
        ->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(1, 0, 0), Qt::UTC));
    f->findChild<QDateTimeEdit *>(QStringLiteral("timeEditEndDate"))
        ->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(23, 0, 0), Qt::UTC));
    // getCondition() takes the state of the dialog over into the window, and
    // getFilterlingProduct() applies what was taken over. Without the first call the second would
    // still work with the old condition.
    w->getCondition();
    QCOMPARE(w->getFilterlingProduct(), (QVector<TalirData::ProductInfo *>{a, inside}));

    f->findChild<QGroupBox *>(QStringLiteral("grpDate"))->setChecked(false);
    f->findChild<QGroupBox *>(QStringLiteral("grpPass"))->setChecked(true);
    // The field takes several path numbers separated by commas. Record a has path 12 and is found
    // in "3,12"; b belongs to the second satellite and its 7 is not in "8". The period group was
    // switched off before, so that the paths alone decide.
    f->findChild<QLineEdit *>(QStringLiteral("lineEditT1"))->setText(QStringLiteral("3,12"));
    f->findChild<QLineEdit *>(QStringLiteral("lineEditT2"))->setText(QStringLiteral("8"));
    w->getCondition();
    QCOMPARE(w->getFilterlingProduct(), (QVector<TalirData::ProductInfo *>{a}));

    f->findChild<QGroupBox *>(QStringLiteral("grpPass"))->setChecked(false);
    f->findChild<QGroupBox *>(QStringLiteral("levelGroupBox"))->setChecked(true);
    // Clearing the box for level 1 takes away the three L1B records. The path group is off again,
    // otherwise b would fail on its path 7.
    f->findChild<QCheckBox *>(QStringLiteral("chkL1"))->setChecked(false);
    w->getCondition();
    QCOMPARE(w->getFilterlingProduct(), (QVector<TalirData::ProductInfo *>{b}));
}

void TestMainWindow::tableSelectorsAndButtons()
{
    auto w = start();
    QVERIFY(w);
    auto *cai = addProduct(*w, TalirData::T1L1BCAI, "TALIR", "CAI", "cai");
    auto *fts = addProduct(*w, TalirData::T2L1BFTS_SWIR, "TALIR2", "FTS2", "fts");
    auto *cld = addProduct(*w, TalirData::T1L2CAI_CLDM, "TALIR", "CAI", "cldm");
    cld->dispItemList = {QStringLiteral("test1"), QStringLiteral("test2"), QStringLiteral("test3")};
    cld->dispItem = QStringLiteral("test1");
    // The cell widgets are made when the table is filled, so the item lists of the records have to
    // be set before this call.
    w->viewProdTable(true);
    QTableView *view = child<QTableView>(*w, "listTableView");
    QVERIFY(view->verticalHeader()->isHidden());
    QVERIFY(view->alternatingRowColors());
    // indexWidget() returns null for a cell without a widget; the checks below use this to show
    // that a cell has no button or no box.
    auto cell = [&](int row, int col) { return view->indexWidget(view->model()->index(row, col)); };
    QCOMPARE(qobject_cast<QPushButton *>(cell(0, 12))->text(), QStringLiteral("画像表示"));
    // The label depends on the product type: the CAI record in row 0 offers an image, the FTS
    // record in row 1 a graph, and the cloud mask in row 2 has no button.
    QCOMPARE(qobject_cast<QPushButton *>(cell(1, 12))->text(), QStringLiteral("グラフ表示"));
    QVERIFY(!cell(2, 12));
    QVERIFY(!cell(0, 11));
    auto *combo = qobject_cast<QComboBox *>(cell(2, 11));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    // Setting the index from the program does not send textActivated, which Qt keeps for a choice
    // made by the user. The signal is therefore sent by hand, as the record follows the choice
    // through it.
    combo->setCurrentIndex(2);
    emit combo->textActivated(combo->currentText());
    QCOMPARE(cld->dispItem, QStringLiteral("test3"));
    Q_UNUSED(cai)
    Q_UNUSED(fts)
}

// The wheel over the table's display item boxes scrolls the table and
// changes no product's display item, wherever the pointer passes; a box
// the user has clicked takes the wheel itself.
void TestMainWindow::wheelOverTableScrolls()
{
    auto w = start();
    QVERIFY(w);
    QStringList layers;
    for (int i = 1; i <= 10; ++i)
        layers << QStringLiteral("リトリーバル層%1").arg(i);
    QVector<TestProduct *> products;
    // Forty rows make the table taller than its view, and ten layers per row give each box room to
    // turn, so a wheel event that reached a box would be noticed.
    for (int i = 0; i < 40; ++i) {
        auto *p = addProduct(*w, TalirData::T2L2FTSSWIR_SWPR, "TALIR2", "FTS2", QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
        p->dispItemList = layers.toVector();
        p->dispItem = layers.at(0);
        products << p;
    }
    w->viewProdTable(true);
    w->show();
    w->activateWindow();
    // Keyboard focus exists only in an active window. Without the wait the focus checks below
    // could fail for reasons that lie in the window system.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTableView *view = child<QTableView>(*w, "listTableView");
    QScrollBar *bar = view->verticalScrollBar();
    // Three notches follow and each has to move the bar, so the bar needs room beyond the first
    // few rows.
    QVERIFY(bar->maximum() > 3);
    const auto combo = [&](int row) {
        return qobject_cast<QComboBox *>(view->indexWidget(view->model()->index(row, ProductListView::COL_DISPITEM)));
    };
    QVERIFY(combo(0));
    QVERIFY(!combo(0)->hasFocus());
    // The display item column in view.
    view->scrollTo(view->model()->index(0, ProductListView::COL_DISPITEM));
    QCOMPARE(bar->value(), 0);
    // Lets the table settle its layout, so that the position taken from the first box is the one
    // on the screen.
    QCoreApplication::processEvents();

    // The pointer stays where it is while the rows pass under it.
    const QPoint at = combo(0)->mapTo(view->viewport(), combo(0)->rect().center());
    for (int notch = 1; notch <= 3; ++notch) {
        const int before = bar->value();
        // Looked up again for each notch, since another row lies under the fixed point after
        // scrolling. The widget found may be a box or a child inside one, hence the check of the
        // parent as well.
        QWidget *under = view->viewport()->childAt(at);
        QVERIFY(qobject_cast<QComboBox *>(under) || (under && qobject_cast<QComboBox *>(under->parentWidget())));
        wheelNotch(view->viewport(), at);
        QVERIFY2(bar->value() > before, qPrintable(QStringLiteral("notch %1").arg(notch)));
    }
    // Goes over all forty rows and not only those the pointer passed. The row number serves as
    // index into products, because the table lists the records in the order in which they were
    // added.
    for (int row = 0; row < products.size(); ++row) {
        QCOMPARE(combo(row)->currentText(), layers.at(0));
        QCOMPARE(products.at(row)->dispItem, layers.at(0));
    }

    // Clicked, a box turns with the wheel and tells its product; the table
    // stays.
    QComboBox *picked = combo(bar->value());
    QVERIFY(picked);
    // Stands for the click of the user: the focus is what decides whether a box may take the
    // wheel.
    picked->setFocus(Qt::MouseFocusReason);
    QVERIFY(picked->hasFocus());
    // The table scrolls by whole rows, so the value of the bar is also the number of the first
    // visible row. That row supplies the box picked above and is the index of its product.
    const int row = bar->value();
    const int before = bar->value();
    wheelNotch(picked, picked->rect().center());
    QCOMPARE(bar->value(), before);
    QCOMPARE(picked->currentText(), layers.at(1));
    QCOMPARE(products.at(row)->dispItem, layers.at(1));
    w->close();
}

void TestMainWindow::wheelGuard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");
    // Three kinds of box, each with and without the focus, give six rows.
    for (const char *kind : {"combo box", "spin box", "date field"}) {
        QTest::addRow("%s, not clicked", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, clicked", kind) << QString::fromLatin1(kind) << true;
    }
}

// Any guarded box in a scrolling view: without the focus the wheel scrolls
// the view and leaves the value; with it the value turns.
void TestMainWindow::wheelGuard()
{
    QFETCH(QString, kind);
    QFETCH(bool, focused);
    QScrollArea area;
    // The page passes to the scroll area with setWidget() below, and the boxes are children of the
    // page, so everything goes with `area` at the end of the function.
    auto *page = new QWidget;
    // The page is 2000 high in a view of 200, so there is always something left to scroll.
    page->setFixedSize(300, 2000);
    QWidget *box = nullptr;
    // Captures box by reference, so the lambda may be written before the box exists. It reads the
    // value in a form that can be compared for all three kinds; what is neither combo box nor date
    // field has to be the spin box.
    const auto value = [&]() -> QString {
        if (auto *c = qobject_cast<QComboBox *>(box))
            return c->currentText();
        if (auto *d = qobject_cast<QDateTimeEdit *>(box))
            return d->dateTime().toString(Qt::ISODate);
        return QString::number(qobject_cast<QSpinBox *>(box)->value());
    };
    if (kind == QLatin1String("combo box")) {
        auto *c = new QComboBox(page);
        c->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        box = c;
    } else if (kind == QLatin1String("spin box")) {
        auto *spin = new QSpinBox(page);
        spin->setRange(0, 100);
        // In the middle of the range, so that a step in either direction changes the value. At 0 a
        // notch down would change nothing and look like a guarded box.
        spin->setValue(50);
        box = spin;
    } else {
        auto *d = new QDateTimeEdit(QDateTime(QDate(2010, 6, 30), QTime(12, 0), Qt::UTC), page);
        // The wheel turns one section of a date field. Fixing the day makes a notch change the
        // date whatever section is current by default.
        d->setCurrentSection(QDateTimeEdit::DaySection);
        box = d;
    }
    // Placed by hand within the visible top of the page, because the wheel event finds its target
    // by position.
    box->setGeometry(20, 40, 150, 24);
    WheelGuard::protect(box);
    // What has the focus when the box has not been clicked.
    auto *other = new QLineEdit(page);
    other->setGeometry(20, 5, 150, 24);
    area.setWidget(page);
    area.resize(340, 200);
    area.show();
    area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    (focused ? box : other)->setFocus(Qt::MouseFocusReason);
    // Confirms the starting point before the wheel turns; the result would mean nothing if the
    // focus had gone elsewhere.
    QCOMPARE(box->hasFocus(), focused);
    const QString before = value();
    wheelNotch(box, box->rect().center());
    // Exactly one of two things may happen. Without the focus the view scrolls and the value
    // stays, with it the value turns and the view stays; the next line checks the other half.
    QCOMPARE(area.verticalScrollBar()->value() > 0, !focused);
    QCOMPARE(value() != before, focused);
    // The wheel gave no box the focus.
    QCOMPARE(box->hasFocus(), focused);
}

void TestMainWindow::selectAll()
{
    auto w = start();
    QVERIFY(w);
    auto *a = addProduct(*w, TalirData::T1L1BCAI, "TALIR", "CAI", "a");
    auto *b = addProduct(*w, TalirData::T1L1BCAI, "TALIR", "CAI", "b");
    w->viewProdTable(true);
    QTest::mouseClick(child<QPushButton>(*w, "btnSelectAll"), Qt::LeftButton);
    // The buttons have to reach the records themselves and not only the boxes in the table, as the
    // map job and countChecked() go by the records.
    QVERIFY(a->isChecked && b->isChecked);
    QCOMPARE(w->countChecked(), 2);
    QTest::mouseClick(child<QPushButton>(*w, "btnUnselectAll"), Qt::LeftButton);
    QVERIFY(!a->isChecked && !b->isChecked);
}

void TestMainWindow::registrationMessages_data()
{
    QTest::addColumn<int>("code");
    // The part between the fixed opening and the file path. Most texts end with the label for the
    // file name; the one for -400 ends with an empty line, and the path follows without a label.
    QTest::addColumn<QString>("reason");
    QTest::newRow("-100") << -100 << "ファイル名が不正です。\n ファイル名：";
    QTest::newRow("-200") << -200 << "ディレクトリの作成に失敗しました。\n空き容量を確認してください。\n ファイル名：";
    QTest::newRow("-300") << -300 << "プロダクトファイルの読み込みに失敗しました。\n ファイル名：";
    QTest::newRow("-301") << -301 << "登録ファイルの書き込みに失敗しました。\n空き容量を確認してください。\n ファイル名：";
    QTest::newRow("-400") << -400
                          << "プロダクトファイルのコピーに失敗しました。\n指定したファイルが存在するか確認してください。\n"
                             "または空き容量が十分か確認してください。\n\n";
    QTest::newRow("-401") << -401 << "プロダクトリストファイルの読み込みに失敗しました。\n ファイル名：";
    // A code for which only the file name is told, without an explanation. RESULT_NG below behaves
    // alike, while codes without a text of their own print their number.
    QTest::newRow("-403") << -403 << "\n ファイル名：";
    QTest::newRow("-404") << -404 << "プロダクト情報ファイルの書き込みに失敗しました。\n ファイル名：";
    QTest::newRow("RESULT_NG") << int(RESULT_NG) << "\n ファイル名：";
    QTest::newRow("a code without a text") << -201 << "エラーコード：-201\n ファイル名：";
    QTest::newRow("another") << -7 << "エラーコード：-7\n ファイル名：";
}

void TestMainWindow::registrationMessages()
{
    QFETCH(int, code);
    QFETCH(QString, reason);
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    w->viewRegiNGMsgBox(code, QStringLiteral("/data/p.h5"));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
    QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("プロダクトファイルの登録に失敗しました。\n 登録処理を中断します。\n\n")
                                         + reason + QStringLiteral("/data/p.h5\n"));
    // A cancel inside the library is silent.
    w->viewRegiNGMsgBox(-500, QStringLiteral("/data/p.h5"));
    // Still the one box from before: the code -500 added none.
    QCOMPARE(boxes.boxes.size(), 1);
}

// productViewOnMap per product type: the files it draws, the kind of colour
// and whether the colour bar gets the product's palette. The files are real
// image files read by the real layer controller.
void TestMainWindow::overlayByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("files"); // float files unless the name ends in ".u8"/".s8"/".s16"
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<bool>("palette");
    const QStringList none;
    // The test sets TRB0 to one band with a palette, so only the file of band 1 is needed and the
    // colour bar is filled.
    QTest::newRow("TRB0 palette") << 1 << "TRB0" << none << "" << QStringList{"band1_image.bin"} << true << true;
    QTest::newRow("C01S") << 2 << "C01S" << none << "" << QStringList{"retrieved0.bin"} << true << true;
    QTest::newRow("C03S") << 4 << "C03S" << none << "" << QStringList{"retrieved0.bin"} << true << true;
    // The number in the file name is the position of the display item in the list: "b" is at index
    // 1, hence retrieved1.bin.
    QTest::newRow("P02T item 2") << 6 << "P02T" << QStringList{"a", "b"} << "b" << QStringList{"retrieved1.bin"} << true << true;
    // With an empty list the item has no position and a search yields -1. The file retrieved-1.bin
    // is there on purpose: the product must be refused because of the missing item and not because
    // a file is absent.
    QTest::newRow("P01T no item") << 5 << "P01T" << none << "" << QStringList{"retrieved-1.bin"} << false << false;
    QTest::newRow("CLDM third item") << 7 << "CLDM" << QStringList{"x", "y", "z"} << "z" << QStringList{"image2.bin.u8"} << true << false;
    QTest::newRow("XCO2 L3") << 8 << "C01S" << none << "" << QStringList{"XCO2.bin"} << true << true;
    QTest::newRow("XCH4 L3") << 9 << "C02S" << none << "" << QStringList{"XCH4.bin"} << true << true;
    // The test picks the bands 4, 2 and 1 for TRCL. A composite has no palette, so title and codes
    // stay untouched.
    QTest::newRow("TRCL always RGB") << 10 << "TRCL" << none << "" << QStringList{"band1_image.bin", "band2_image.bin", "band3_image.bin", "band4_image.bin"} << true << false;
    // The position counts from 0, so item "5" at index 4 reads image4.bin.
    QTest::newRow("TRCF sea band") << 11 << "TRCF" << QStringList{"1", "2", "3", "4", "5"} << "5" << QStringList{"image4.bin"} << true << true;
    QTest::newRow("NDVI") << 12 << "NDVI" << none << "" << QStringList{"image.bin"} << true << true;
    QTest::newRow("CAI-2 L1A forward") << 13 << "CAI2" << none << "" << QStringList{"band1_image.bin.s16", "band2_image.bin.s16", "band3_image.bin.s16", "band4_image.bin.s16", "band5_image.bin.s16"} << true << false;
    QTest::newRow("CAI-2 L1A backward") << 14 << "CAI2" << none << "" << QStringList{"band6_image.bin.s16", "band7_image.bin.s16", "band8_image.bin.s16"} << true << false;
    // The file exists, but this type draws nothing; the refusal comes from the type.
    QTest::newRow("CAI-2 L1A other") << 15 << "CAI2" << none << "" << QStringList{"band1_image.bin"} << false << false;
    QTest::newRow("CAI-2 L1B") << 19 << "CL1B" << none << "" << QStringList{"band1_image.bin", "band2_image.bin", "band3_image.bin"} << true << false;
    // Types 20 and 21 are objects of their classes (their item lists are the
    // classes' own).
    QTest::newRow("CLDD backward NDVI") << 20 << "CLDD" << none << QString::fromUtf8("NDVI(後方視)") << QStringList{"result3_bwd.bin.u8"} << true << false;
    // "NDVI" alone is not an entry of the class's list, which has the name with the viewing
    // direction. The item has to match in full, even though the file is there.
    QTest::newRow("CLDD item missing") << 20 << "CLDD" << none << "NDVI" << QStringList{"result3_bwd.bin.u8"} << false << false;
    QTest::newRow("CLDD of another class") << -20 << "CLDD" << QStringList{QString::fromUtf8("NDVI(後方視)")} << QString::fromUtf8("NDVI(後方視)") << QStringList{"result3_bwd.bin.u8"} << false << false;
    QTest::newRow("AERP PM2.5") << 21 << "AERP" << none << "PM2.5" << QStringList{"pm25.bin"} << true << true;
    QTest::newRow("AERP AOT 1600 ocean") << 21 << "AERP" << none << QString::fromUtf8("エアロソル光学的厚さ(波長1600)(海)") << QStringList{"AOT1600_Ocean.bin"} << true << true;
    QTest::newRow("AERP item missing") << 21 << "AERP" << none << "PM10" << QStringList{"pm25.bin"} << false << false;
    QTest::newRow("AERP of another class") << -21 << "AERP" << QStringList{"PM2.5"} << "PM2.5" << QStringList{"pm25.bin"} << false << false;
    QTest::newRow("FTS-2 common") << 18 << "COM" << none << "" << QStringList{} << false << false;
    QTest::newRow("SWPR XCO") << 22 << "SWPR" << QStringList{"XCO2", "XCH4", "XCO"} << "XCO" << QStringList{"XCO.bin"} << true << true;
    // XH2O.bin exists but the item is not in this record's list, so nothing is drawn. The next row
    // differs only in the list and is drawn.
    QTest::newRow("SWFP item missing") << 23 << "SWFP" << QStringList{"XCO2", "XCH4"} << "XH2O" << QStringList{"XH2O.bin"} << false << false;
    QTest::newRow("SWFP XH2O") << 23 << "SWFP" << QStringList{"XCO2", "XCH4", "XCO", "XH2O"} << "XH2O" << QStringList{"XH2O.bin"} << true << true;
    QTest::newRow("TCAP slicing") << 24 << "TCAP" << QStringList{"t", "s", "w"} << "s" << QStringList{"slicing.bin.s8"} << true << false;
    QTest::newRow("unknown") << 26 << "X" << none << "" << QStringList{} << false << false;
}

void TestMainWindow::overlayByType()
{
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(QStringList, items);
    QFETCH(QString, item);
    QFETCH(QStringList, files);
    QFETCH(bool, drawn);
    QFETCH(bool, palette);
    auto w = start();
    QVERIFY(w);
    // The map settings of the shipped default file: set TRB0 and CAI-2 L1A
    // forward to the kind this row checks.
    MapColorSetting *colors = MapColorSetting::getData();
    // This is the object the drawing reads, so the changes below take effect without a settings
    // file being written.
    QVERIFY(colors);
    colors->TRB0.RGBview = false;
    colors->TRB0.colorPalette.band = 1;
    // The palette runs from 0 to 100 and the float images hold 50, so the cells fall inside it.
    colors->TRB0.colorPalette.colorCodes = {{QColor(Qt::blue), 0.0}, {QColor(Qt::red), 100.0}};
    colors->CAI2L1AF.RGBview = true;
    // In each triple the band comes first, then the ends of its range. The bands 3, 2 and 1 are
    // among the files of the forward row, whose value 100 lies between 0 and 255.
    colors->CAI2L1AF.rgbColor = tag_RGBColor{{3, 0, 255}, {2, 0, 255}, {1, 0, 255}};
    colors->TRCL = tag_RGBColor{{4, 0, 100}, {2, 0, 100}, {1, 0, 100}};

    // A negative type: a record of that type that is not of its class.
    TalirData::ProductInfo *p = nullptr;
    // Only these two types get an object of their own class, because their drawing depends on it.
    // A row with -20 or -21 fails both comparisons and comes to the last branch, where abs()
    // restores the type on a plain TestProduct.
    if (type == TalirData::T2L2CAI_CLDD)
        p = new TalirData::T2L2CAICLDDProductInfo;
    else if (type == TalirData::T2L2CAI_AERP)
        p = new TalirData::T2L2CAIAERPProductInfo;
    else
        p = new TestProduct(ProductType(std::abs(type)), QStringLiteral("product"));
    p->code = code;
    // An empty list is not assigned, since it would wipe out the items that the two classes bring
    // with them.
    if (!items.isEmpty())
        p->dispItemList = items.toVector();
    p->dispItem = item;
    p->storagePath = QStringLiteral("library/product");
    QDir().mkpath(p->storagePath);
    w->library().GetProductList()->append(p);
    for (const QString &f : files) {
        // Cuts the suffix for the cell type off: section 0 to 1 keeps everything before the second
        // dot, so "band1_image.bin.s16" becomes "band1_image.bin" and "image.bin" stays whole.
        const QString path = p->storagePath + QLatin1Char('/') + f.section(QLatin1Char('.'), 0, 1);
        bool ok = false;
        if (f.endsWith(QLatin1String(".u8")))
            ok = Fixture::writeGridImage(path, Fixture::gridArray<uint8_t>(16));
        else if (f.endsWith(QLatin1String(".s8")))
            ok = Fixture::writeGridImage(path, Fixture::gridArray<int8_t>(16));
        else if (f.endsWith(QLatin1String(".s16")))
            ok = Fixture::writeGridImage(path, Fixture::gridArray<int16_t>(100));
        else
            ok = Fixture::writeGridImage(path, Fixture::gridArray<float>(50.0f));
        QVERIFY(ok);
    }
    QVector<tag_ColorCode> codes;
    // A value that no product supplies. If it is still there after the call, the title was left
    // alone, which is what a product without a palette has to do.
    QString title = QStringLiteral("before");
    int index = 0;
    QCOMPARE(w->productViewOnMap(p, index, codes, title), drawn);
    // A product that is not drawn must not leave an empty layer behind.
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), drawn ? 1 : 0);
    if (palette) {
        QCOMPARE(title, code);
        QVERIFY(!codes.isEmpty());
        QVERIFY(w->colorBarMap().contains(code));
    } else {
        QCOMPARE(title, QStringLiteral("before"));
        QVERIFY(codes.isEmpty());
        QVERIFY(w->colorBarMap().isEmpty());
    }
}

void TestMainWindow::mapJobReportsAndDrawsTheRest()
{
    auto w = start();
    QVERIFY(w);
    auto *good = addProduct(*w, TalirData::T1L3CAI_NDVI, "TALIR", "CAI", "ndvi");
    good->code = QStringLiteral("NDVI");
    QDir().mkpath(good->storagePath);
    QVERIFY(Fixture::writeGridImage(good->storagePath + QStringLiteral("/image.bin"), Fixture::gridArray<float>(0.5f)));
    // This record gets neither directory nor file, so it is the one that fails.
    auto *bad = addProduct(*w, TalirData::T1L3CAI_NDVI, "TALIR", "CAI", "broken");
    bad->code = QStringLiteral("NDVI");
    good->isChecked = bad->isChecked = true;
    w->viewProdTable(true);

    BoxRecorder boxes;
    QTest::mouseClick(child<QPushButton>(*w, "btnMapView"), Qt::LeftButton);
    // Waits for the box, as it may come only after the click has returned.
    QTRY_COMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("プロダクトの表示に失敗しました。\n broken"));
    QVERIFY(good->isOnMap);
    QVERIFY(!bad->isOnMap);
    // The list of drawn products holds what the job was asked to draw, in order and with the
    // failed one; isOnMap tells which of them is really to be seen.
    QCOMPARE(w->drawnList(), (QVector<TalirData::ProductInfo *>{good, bad}));
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 1);

    // Nothing checked: the warning, and the map stays as it is.
    good->isChecked = bad->isChecked = false;
    QTest::mouseClick(child<QPushButton>(*w, "btnMapView"), Qt::LeftButton);
    QCOMPARE(boxes.boxes.last().text,
             QStringLiteral("表示対象のプロダクトが選択されていません。\nプロダクトを選択してください。"));
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 1);
}

void TestMainWindow::colourBarMenu()
{
    auto w = start();
    QVERIFY(w);
    QAction *bar = w->findChild<QAction *>(QStringLiteral("menuColorBar"));
    // Two types with a palette but different codes. The code names the entry in the colour bar,
    // while the file read follows from the type: C01S reads XCO2.bin here.
    const struct {
        ProductType type;
        const char *code;
        const char *file;
    } rows[] = {{TalirData::T1L3CAI_NDVI, "NDVI", "image.bin"}, {TalirData::T1L3FTS_C01S, "C01S", "XCO2.bin"}};
    for (const auto &r : rows) {
        auto *p = addProduct(*w, r.type, "TALIR", "CAI", QLatin1String(r.code));
        p->code = QLatin1String(r.code);
        QDir().mkpath(p->storagePath);
        QVERIFY(Fixture::writeGridImage(p->storagePath + QLatin1Char('/') + QLatin1String(r.file),
                                        Fixture::gridArray<float>(1.0f)));
        p->isChecked = true;
    }
    w->viewProdTable(true);
    BoxRecorder boxes;
    QTest::mouseClick(child<QPushButton>(*w, "btnMapView"), Qt::LeftButton);
    QVERIFY(boxes.boxes.isEmpty());
    // Both codes in ascending order, the last drawn one checked.
    QVERIFY(bar->menu());
    QCOMPARE(AppTest::menuTexts(bar->menu()), (QStringList{"表示しない", "C01S*", "NDVI"}));
    // Position 0 is the entry for showing no colour bar, and the codes follow in ascending order,
    // so position 2 is NDVI.
    bar->menu()->actions().at(2)->trigger();
    bar->menu()->actions().at(0)->trigger();

    // Products without a palette: no colour bar and no menu.
    for (auto *p : *w->library().GetProductList())
        p->isChecked = false;
    auto *rgb = addProduct(*w, TalirData::T1L3CAI_TRCL, "TALIR", "CAI", "trcl");
    QDir().mkpath(rgb->storagePath);
    // The bands come from the settings in force, so the files fit whatever three bands are chosen
    // there.
    const tag_RGBColor &set = MapColorSetting::getData()->TRCL;
    for (int b : {set.R.band, set.G.band, set.B.band})
        QVERIFY(Fixture::writeGridImage(rgb->GetImageBinFileName(b), Fixture::gridArray<float>(1.0f)));
    rgb->isChecked = true;
    w->viewProdTable(true);
    QTest::mouseClick(child<QPushButton>(*w, "btnMapView"), Qt::LeftButton);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(rgb->isOnMap);
    // The earlier palettes must not live on: after a job without any palette the action has lost
    // its menu.
    QVERIFY(!bar->menu());
}

// While the map job runs, a resize of the window and a tile reply do not
// redraw the overlay that the worker fills; the overlay is fitted and drawn
// once the job has ended.
void TestMainWindow::mapJobDefersRedraws()
{
    auto w = start();
    QVERIFY(w);
    // The window starts at a size different from the one set during the job, so that the later
    // resize is a real change.
    w->resize(900, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (int i = 0; i < 3; ++i) {
        auto *p = addProduct(*w, TalirData::T1L3CAI_NDVI, "TALIR", "CAI", QStringLiteral("ndvi%1").arg(i));
        p->code = QStringLiteral("NDVI");
        QDir().mkpath(p->storagePath);
        QVERIFY(Fixture::writeGridImage(p->storagePath + QStringLiteral("/image.bin"), Fixture::gridArray<float>(0.5f)));
        p->isChecked = true;
    }
    w->viewProdTable(true);
    // Lets the paints from showing the window and filling the table pass before the counting
    // begins.
    QCoreApplication::processEvents();

    PaintCounter counter;
    w->layersCtrl()->installEventFilter(&counter);
    bool ranDuringJob = false;
    // Cannot result from counting. If the timer never fired, the comparison with 0 would fail and
    // not pass by accident.
    int paintsDuringJob = -1;
    // Queued before the click, which returns only when the job has ended. The lambda thus runs in
    // the event loop that turns while the job is working, and ranDuringJob confirms it.
    QTimer::singleShot(0, w.get(), [&]() {
        ranDuringJob = w->isJobRunning();
        // Set back here, so that only paints caused by the resize and the tile update count. The
        // nested processEvents() gives them the chance to happen before the count is read.
        counter.paints = 0;
        w->resize(1000, 760);
        w->tileGrid()->updateWebImage();
        QCoreApplication::processEvents();
        paintsDuringJob = counter.paints;
    });
    BoxRecorder boxes;
    QTest::mouseClick(child<QPushButton>(*w, "btnMapView"), Qt::LeftButton);
    QVERIFY(ranDuringJob);
    QCOMPARE(paintsDuringJob, 0);
    QVERIFY(boxes.boxes.isEmpty());
    // The overlay was not fitted during the job; by now it has to have the size of the grid again.
    QCOMPARE(w->layersCtrl()->size(), w->tileGrid()->size());
    QCoreApplication::processEvents();
    QVERIFY(counter.paints > 0);
    // counter was declared after w and is destroyed before it, so the filter is taken off while
    // both exist.
    w->layersCtrl()->removeEventFilter(&counter);
}

namespace {

// Turns colour codes into text so that QCOMPARE can compare them and print the difference. Opaque
// blue at 0 becomes "#ff0000ff@0". The number is written with six significant digits, so values
// that differ only beyond these count as equal.
QStringList paletteText(const QVector<tag_ColorCode> &codes)
{
    QStringList out;
    for (const tag_ColorCode &c : codes)
        out << c.color.name(QColor::HexArgb) + QLatin1Char('@') + QString::number(c.value);
    return out;
}

// QMap keeps its keys in ascending order, so the result does not depend on the order of drawing.
QMap<QString, QStringList> paletteTexts(const QMap<QString, QVector<tag_ColorCode>> &map)
{
    QMap<QString, QStringList> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), paletteText(it.value()));
    return out;
}

// A grid of T with `value(col, row)` inside the rectangle of cells and no
// data elsewhere.
template <typename T, typename F>
bool writeBlock(const QString &path, T none, QRect cells, F value)
{
    auto grid = Fixture::gridArray<T>(none);
    // bottom() and right() of a QRect are the last cells inside it, hence the <=. QRect(0, 400,
    // 3600, 600) covers the rows 400 to 999 and the columns 0 to 3599. The rectangle has to lie
    // within the grid, as the index is used as it comes.
    for (int row = cells.top(); row <= cells.bottom(); ++row)
        for (int col = cells.left(); col <= cells.right(); ++col)
            grid[size_t(Fixture::gridIndex(col, row))] = T(value(col, row));
    return Fixture::writeGridImage(path, grid);
}

} // namespace

// Products whose overlays overlap, so that their order shows in the canvas:
// palettes of two codes, an RGB composite, one colour, and two products
// without files (one of them after the last palette drawn).
QVector<TalirData::ProductInfo *> TestMainWindow::overlappingProducts(MainWindow &w)
{
    QVector<TalirData::ProductInfo *> list;
    // Position in the returned list, order in the library and order of drawing are the same, since
    // each product is appended to both. The directory is made for the two products without files
    // as well, so what they lack is the image alone.
    auto add = [&](ProductType type, const char *name, const char *code) {
        TestProduct *p = addProduct(w, type, QStringLiteral("TALIR"), QStringLiteral("CAI"), QLatin1String(name));
        p->code = QLatin1String(code);
        p->isChecked = true;
        QDir().mkpath(p->storagePath);
        list.append(p);
        return p;
    };
    bool ok = true;
    auto *ndvi = add(TalirData::T1L3CAI_NDVI, "ndvi", "NDVI");
    // The values run from 0.00 to 0.99 in a diagonal pattern: column 50 in row 475 gives 525 % 100
    // = 25, thus 0.25. A flat area would hide a shift or a wrong order of the layers.
    ok = ok && writeBlock<float>(ndvi->storagePath + QStringLiteral("/image.bin"), -9999.0f, QRect(0, 400, 3600, 600),
                                 [](int c, int r) { return ((c + r) % 100) / 100.0; });
    auto *trb0 = add(TalirData::T1L1BCAI, "trb0", "TRB0");
    // Each band gets its own pattern. At column 10 in row 700 the bands hold 110, 120 and 130, so
    // mixed-up bands would change the colour.
    for (int band = 1; band <= 3; ++band)
        ok = ok && writeBlock<float>(trb0->GetImageBinFileName(band), -9999.0f, QRect(0, 700, 1800, 600),
                                     [band](int c, int r) { return (c * band + r) % 150; });
    add(TalirData::T1L3CAI_NDVI, "broken", "NDVI");
    auto *xco2 = add(TalirData::T1L3FTS_C01S, "xco2", "C01S");
    ok = ok && writeBlock<float>(xco2->storagePath + QStringLiteral("/XCO2.bin"), -9999.0f,
                                 QRect(1000, 900, 2600, 600), [](int c, int r) { return 380 + (c + 2 * r) % 40; });
    // Item "b" is at position 1, so the mask is read from image1.bin. Every other column is set
    // and the rest holds no data, which lets the layers below show through.
    auto *cldm = add(TalirData::T1L2CAI_CLDM, "cldm", "CLDM");
    cldm->dispItemList = {QStringLiteral("a"), QStringLiteral("b")};
    cldm->dispItem = QStringLiteral("b");
    ok = ok && writeBlock<uint8_t>(cldm->storagePath + QStringLiteral("/image1.bin"), 0, QRect(0, 0, 3600, 1000),
                                   [](int c, int) { return c % 2; });
    // Fails after the last palette has been drawn. The colour bar then has to keep the codes of
    // xco2 and must not be emptied.
    add(TalirData::T1L3FTS_C02S, "xch4", "C02S");
    // An empty list means that a file could not be written; callers notice it by comparing the
    // size with 6.
    return ok ? list : QVector<TalirData::ProductInfo *>();
}

// The map job loads its overlays in parallel; what it leaves is what one
// product after another leaves: the canvas with the overlays stacked in list
// order, the last palette's codes and title in the colour bar and its menu,
// the on-map flags, and the failed products reported in order.
void TestMainWindow::mapJobEqualsOneProductAfterAnother()
{
    auto w = start();
    QVERIFY(w);
    QVector<TalirData::ProductInfo *> list = overlappingProducts(*w);
    QCOMPARE(list.size(), 6);
    w->viewProdTable(true);

    // One after another, on the GUI thread.
    TalirLayer::LayersCtrl *layers = w->layersCtrl();
    QVector<tag_ColorCode> codes;
    QString title;
    QVector<bool> drawn;
    QStringList failures;
    for (int i = 0; i < list.size(); ++i) {
        // codes and title are handed from product to product, so at the end they hold those of the
        // last one drawn with a palette. A failure leaves them as they were.
        drawn.append(w->productViewOnMap(list.at(i), i, codes, title));
        if (!drawn.last())
            failures << QStringLiteral("プロダクトの表示に失敗しました。\n ") + list.at(i)->fileName;
    }
    QCOMPARE(drawn, (QVector<bool>{true, true, false, true, true, false}));
    QCOMPARE(title, QStringLiteral("C01S"));
    // A deep copy, since the job below paints into the canvas of the same controller. Without it
    // there would be no independent picture to compare with.
    const QImage sequential = layers->canvas().copy();
    const QMap<QString, QStringList> sequentialBars = paletteTexts(w->colorBarMap());
    // Two entries for four drawn products: the RGB composite and the cloud mask have no palette.
    QCOMPARE(sequentialBars.keys(), (QStringList{"C01S", "NDVI"}));
    const int sequentialCount = layers->GetLayerItemCount();
    QCOMPARE(sequentialCount, 4);

    // The job, as the button runs it.
    BoxRecorder boxes;
    QTest::mouseClick(child<QPushButton>(*w, "btnMapView"), Qt::LeftButton);
    QTRY_COMPARE(boxes.boxes.size(), failures.size());
    QCOMPARE(boxes.texts(), failures);
    QVERIFY(layers->canvas() == sequential);
    // The sequential layers are still there when the button is clicked. Four again and not eight
    // shows that the job began with an empty overlay.
    QCOMPARE(layers->GetLayerItemCount(), sequentialCount);
    QCOMPARE(paletteTexts(w->colorBarMap()), sequentialBars);
    // The window's map of palettes and the bar on the screen are checked apart, as the bar shows
    // only the last palette.
    QCOMPARE(paletteText(layers->colorBar()->GetColorList()), paletteText(codes));
    QAction *bar = w->findChild<QAction *>(QStringLiteral("menuColorBar"));
    QVERIFY(bar->menu());
    QCOMPARE(AppTest::menuTexts(bar->menu()), (QStringList{"表示しない", "C01S*", "NDVI"}));
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.at(i)->isOnMap, drawn.at(i));
    // All six, including the two that failed, in the order of the library.
    QCOMPARE(w->drawnList(), list);
}

void TestMainWindow::mapJobCancelledAfterSomeProducts_data()
{
    // Progress marks go to the drawn products only: i + 1 for product i.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QVector<char>>("drawn");
    QTest::addColumn<int>("reports");
    QTest::newRow("after the first") << 1 << QVector<char>{1, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("after two") << 2 << QVector<char>{1, 1, 0, 0, 0, 0} << 0;
    // Product 2 fails and sets no mark, so the marks are 1, 2, 4. A row for 3 would wait for a
    // value that never comes. The cancel at 4 comes after product 3 is drawn, and the failure
    // passed on the way is still reported.
    QTest::newRow("after the failed third") << 4 << QVector<char>{1, 1, 0, 1, 0, 0} << 1;
}

// A cancel after k products leaves exactly what the first k products drew.
void TestMainWindow::mapJobCancelledAfterSomeProducts()
{
    QFETCH(int, cancelAt);
    QFETCH(QVector<char>, drawn);
    QFETCH(int, reports);
    auto w = start();
    QVERIFY(w);
    QVector<TalirData::ProductInfo *> list = overlappingProducts(*w);
    QCOMPARE(list.size(), 6);
    TalirLayer::LayersCtrl *layers = w->layersCtrl();

    // The cancel is pressed when product cancelAt - 1 is drawn.
    QVector<tag_ColorCode> seqCodes;
    QString seqTitle;
    // Draws exactly the first cancelAt products one by one, which gives the picture to compare
    // with, and checks the flags of the row on the way.
    for (int i = 0; i < cancelAt; ++i)
        QCOMPARE(w->productViewOnMap(list.at(i), i, seqCodes, seqTitle), drawn.at(i) != 0);
    const QImage sequential = layers->canvas().copy();
    const int sequentialCount = layers->GetLayerItemCount();
    // The job is called directly and not through the button, so the overlay is emptied here.
    // Otherwise the layers of the comparison run would be counted along.
    layers->clearLayer();

    BoxRecorder boxes;
    // Planning and running are separate steps: the plan is made from the list, the run fills its
    // flags, title and codes, and the test reads them from the same object afterwards.
    MainWindow::MapJob job = w->planMapJob(list);
    // The message belongs to the cancelled path. The test fails if it does not appear, so a run
    // that went through to the end would be noticed.
    QTest::ignoreMessage(QtDebugMsg, "stop function: thread_MapView[1204]");
    const Fixture::ProgressRun run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &progress) { w->thread_MapView(job, progress); }, cancelAt);
    QVERIFY(run.canceled);
    // No later product may have reported progress once the cancel was given.
    QCOMPARE(run.values.last(), cancelAt);
    QCOMPARE(job.drawn, drawn);
    QCOMPARE(layers->GetLayerItemCount(), sequentialCount);
    QVERIFY(layers->canvas() == sequential);
    QCOMPARE(job.title, seqTitle);
    QCOMPARE(paletteText(job.codes), paletteText(seqCodes));
    // With 0 expected this passes at once, without waiting. The events are therefore processed and
    // the number compared again, so that a box arriving late is caught.
    QTRY_COMPARE(boxes.boxes.size(), reports);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.boxes.size(), reports);
}

// The colour dialog is built when first asked for, with the behaviour it had
// when built at start: loaded from the settings, its "適用" redrawing the
// map. A window whose dialog was never built closes without a question.
void TestMainWindow::colourDialogBuiltOnFirstUse()
{
    // Counts the colour dialogs among all top-level widgets of the process. The checks compare
    // with the number found before, so only changes count.
    auto dialogs = [] {
        int n = 0;
        for (QWidget *t : QApplication::topLevelWidgets())
            n += qobject_cast<DialogColorSetting *>(t) ? 1 : 0;
        return n;
    };
    const int before = dialogs();
    {
        // The inner scope destroys the first window before the second is started.
        auto w = start();
        QVERIFY(w);
        w->show();
        QCOMPARE(dialogs(), before);
        BoxRecorder boxes;
        QVERIFY(w->close());
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(dialogs(), before);
    }

    auto w = start();
    QVERIFY(w);
    // Changed before the dialog is opened for the first time. The one-band button checked further
    // down shows that the dialog read the settings when it was built and not at the start of the
    // window.
    MapColorSetting::getData()->TRB0.RGBview = false;
    QAction *action = w->findChild<QAction *>(QStringLiteral("actionColorSetting"));
    action->trigger();
    QCOMPARE(dialogs(), before + 1);
    DialogColorSetting &dialog = w->colorDialog();
    QVERIFY(dialog.isVisible());
    // Without a parent the dialog is a window of its own.
    QVERIFY(!dialog.parent());
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("rdbOneBand"))->isChecked());
    action->trigger();
    // The second trigger finds the existing dialog: the number does not grow, and colorDialog()
    // returns the same object.
    QCOMPARE(dialogs(), before + 1);
    QCOMPARE(&w->colorDialog(), &dialog);

    // "適用" redraws what the map shows.
    TestProduct *p = addNdviWithImage(*w, QStringLiteral("ndvi"));
    QVERIFY(p);
    // The flag is set by hand and nothing has been drawn yet. The one layer found after the click
    // must therefore come from the redraw, which goes by this flag.
    p->isOnMap = true;
    w->viewProdTable(true);
    // Arranged before the click, because the question is modal and the click would not return
    // until it is answered.
    AppTest::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    dialog.findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 1);
    QCOMPARE(w->drawnList(), (QVector<TalirData::ProductInfo *>{p}));
}

void TestMainWindow::clearAndSwitchMap()
{
    auto w = start();
    QVERIFY(w);
    auto *p = addProduct(*w, TalirData::T1L3CAI_NDVI, "TALIR", "CAI", "ndvi");
    p->code = QStringLiteral("NDVI");
    QDir().mkpath(p->storagePath);
    QVERIFY(Fixture::writeGridImage(p->storagePath + QStringLiteral("/image.bin"), Fixture::gridArray<float>(0.5f)));
    p->isChecked = true;
    w->viewProdTable(true);
    BoxRecorder boxes;
    QTest::mouseClick(child<QPushButton>(*w, "btnMapView"), Qt::LeftButton);
    QVERIFY(p->isOnMap);
    // The filter button's question keeps its comma; the clear button's has none.
    boxes.answer(QMessageBox::No);
    // Filtering would change the table while a product is on the map, so the button asks first.
    // With the answer No the product stays on the map.
    QTest::mouseClick(child<QPushButton>(*w, "btnFilter"), Qt::LeftButton);
    QCOMPARE(boxes.boxes.last().text, QStringLiteral("地図上に表示中の観測データをクリアしますが、よろしいでしょうか？"));
    QVERIFY(p->isOnMap);

    // The base map menu switches the grid and the selection in memory.
    QMenu *maps = w->findChild<QMenu *>(QStringLiteral("menuMap"));
    QAction *web = nullptr;
    for (QAction *a : maps->actions())
        if (a->text() == QLatin1String("Web/Test"))
            web = a;
    QVERIFY(web);
    web->trigger();
    // The name is compared without a star, as this is the map's own name and not the menu text
    // from AppTest::menuTexts.
    QCOMPARE(w->tileGrid()->getMapInfo()->name, QStringLiteral("Web/Test"));
    QCOMPARE(UserAppIni::getData()->selectMapNo, 1);

    boxes.answer(QMessageBox::No);
    QTest::mouseClick(child<QPushButton>(*w, "btnMapClear"), Qt::LeftButton);
    QCOMPARE(boxes.boxes.last().text, QStringLiteral("地図上の観測データ表示をクリアしますがよろしいでしょうか？"));
    // The product has outlived the change of the base map too, which is why the clear button still
    // has something to ask about.
    QVERIFY(p->isOnMap);
    boxes.answer(QMessageBox::Yes);
    QTest::mouseClick(child<QPushButton>(*w, "btnMapClear"), Qt::LeftButton);
    QVERIFY(!p->isOnMap);
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 0);
    // With nothing on the map the button asks nothing.
    const int asked = boxes.boxes.size();
    QTest::mouseClick(child<QPushButton>(*w, "btnMapClear"), Qt::LeftButton);
    QCOMPARE(boxes.boxes.size(), asked);
}

void TestMainWindow::closeSavesState()
{
    auto w = start();
    QVERIFY(w);
    auto *a = addProduct(*w, TalirData::T1L1BCAI, "TALIR", "CAI", "a");
    addProduct(*w, TalirData::T1L1BCAI, "TALIR", "CAI", "b");
    a->isChecked = true;
    w->show();
    // A centre at the edge of the world cannot be shown in the middle of a full window, so the
    // grid moves it. The value asked for and the value in use then differ, which the checks at the
    // end need.
    w->tileGrid()->updateTileCenter(QGeoCoordinate(85.0, 180.0));

    // The colour dialog open with the user keeping the edits: the window
    // stays open and saves nothing.
    w->findChild<QAction *>(QStringLiteral("actionColorSetting"))->trigger();
    QVERIFY(w->colorDialog().isVisible());
    // Set up before close(), which opens the question and waits for the answer.
    AppTest::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    // The overlay controller is taken down while closing. That it is still there shows that the
    // refusal came before anything was dismantled.
    QVERIFY(w->layersCtrl());
    QVERIFY(!QFileInfo::exists(base() + QStringLiteral("/config/appStat.ini")));

    // Yes closes the dialog and then the window.
    AppTest::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    QVERIFY(w->close());
    QVERIFY(!w->colorDialog().isVisible());
    // Now the controller is gone, while the grid remains and is still asked for its zoom and
    // centre below.
    QVERIFY(!w->layersCtrl());
    // Opened only after the window has closed, so that it reads the finished file.
    QSettings state(base() + QStringLiteral("/config/appStat.ini"), QSettings::IniFormat);
    // Two library records, of which only the first is checked: num is 2, checked/0 true and
    // checked/1 false. The numbers are positions in the library list.
    QCOMPARE(state.value(QStringLiteral("checked/num")).toInt(), 2);
    QCOMPARE(state.value(QStringLiteral("checked/0")).toBool(), true);
    QCOMPARE(state.value(QStringLiteral("checked/1")).toBool(), false);
    QCOMPARE(state.value(QStringLiteral("map/zoomlevel")).toInt(), w->tileGrid()->getZoomLevel());
    // The centre asked for lies at the world's corner; the one written is
    // the fitted one that the map showed.
    QCOMPARE(state.value(QStringLiteral("map/center_lat")).toDouble(), w->tileGrid()->GetCenterCoord().latitude());
    QCOMPARE(state.value(QStringLiteral("map/center_lon")).toDouble(), w->tileGrid()->GetCenterCoord().longitude());
    // The bounds lie a little below the 85 and 180 asked for, so a state file holding the
    // requested centre would fail here.
    QVERIFY(state.value(QStringLiteral("map/center_lat")).toDouble() < 84.0);
    QVERIFY(state.value(QStringLiteral("map/center_lon")).toDouble() < 179.0);
    QCOMPARE(state.value(QStringLiteral("map/mapselectno")).toInt(), 0);
    QVERIFY(state.contains(QStringLiteral("geometry/main")));
}

// A web base map whose server refuses: the status bar names the host once
// the tiles have failed, the notice goes when tiles arrive again, and comes
// back and goes again with the switch to the local map.
void TestMainWindow::webTileNotice()
{
    TestTileServer server;
    QVERIFY(server.start());
    // Read while the server is listening. The same port is used in the settings and in the
    // expected notice, so it is kept before the server begins to refuse.
    const quint16 port = server.port();
    QVERIFY(server.refuse());
    QByteArray ini = AppTest::testUserAppIni();
    // Puts the address of the test server in place of the web map's. The base directory has to be
    // written again with this text before the window starts, because the settings are read then.
    ini.replace("http://127.0.0.1:9/xyz", QStringLiteral("http://127.0.0.1:%1/tiles").arg(port).toUtf8());
    QVERIFY(AppTest::makeBaseDir(base(), ini));
    auto w = start();
    QVERIFY(w);
    w->show();
    QStatusBar *bar = child<QStatusBar>(*w, "statusBar");
    QVERIFY(bar->currentMessage().isEmpty());
    // True once no tile of the grid is waiting for an answer, whether it arrived or failed. The
    // tests wait for this first, so that the notice is judged after the last reply.
    const auto settled = [&]() {
        for (const auto &t : w->tileGrid()->gridTiles())
            if (t->isPending())
                return false;
        return true;
    };
    QMenu *maps = w->findChild<QMenu *>(QStringLiteral("menuMap"));
    const auto choose = [&](const QString &name) {
        for (QAction *a : maps->actions())
            if (a->text() == name)
                a->trigger();
    };
    const QString notice = QStringLiteral("地図タイルを取得できませんでした（接続先：127.0.0.1:%1）。ネットワーク接続を確認してください。").arg(port);

    choose(QStringLiteral("Web/Test"));
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    // The notice may come slightly after the last tile, so it gets a wait of its own.
    QTRY_COMPARE_WITH_TIMEOUT(bar->currentMessage(), notice, 10000);

    QVERIFY(server.serve());
    // Moving the centre brings in tiles that have not been loaded, and only a new request can show
    // that the server answers again.
    w->tileGrid()->updateTileCenter(QGeoCoordinate(20.0, 40.0));
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    QVERIFY(w->tileGrid()->gridTiles().first()->getTileInfo().getExist());
    QTRY_VERIFY_WITH_TIMEOUT(bar->currentMessage().isEmpty(), 10000);

    // Failing again; another message shown meanwhile is left alone by the
    // recovery.
    // Tiles already in the cache are not fetched again: the rebuild that
    // is to fail asks the server for every tile.
    QVERIFY(server.refuse());
    // The grid is first laid out around a new centre and then updated with true, which makes it
    // ask for every tile.
    w->tileGrid()->makeTileGrid(QGeoCoordinate(-20.0, 40.0));
    w->tileGrid()->updateGridTile(true);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(bar->currentMessage(), notice, 10000);
    bar->showMessage(QStringLiteral("other"));
    QVERIFY(server.serve());
    w->tileGrid()->updateTileCenter(QGeoCoordinate(-30.0, 40.0));
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    // The recovery may remove its own notice only. It is compared once the tiles have settled, as
    // the removal would be triggered by their arrival.
    QCOMPARE(bar->currentMessage(), QStringLiteral("other"));

    // The switch to the local map takes a standing notice away.
    QVERIFY(server.refuse());
    w->tileGrid()->updateTileCenter(QGeoCoordinate(30.0, 40.0));
    w->tileGrid()->updateGridTile(true);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(bar->currentMessage(), notice, 10000);
    choose(QStringLiteral("Local/Test"));
    // Compared without waiting: the notice has to be gone as soon as the menu action returns.
    QVERIFY(bar->currentMessage().isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
