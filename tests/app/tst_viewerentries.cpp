// The main window's viewer entries: the viewer buttons of the table, the
// deletion of checked products with their viewers, the manual, the close
// sequence with open viewers, and, through a stand-in spectrometer product
// that hands out a point set, the point menu and the KML export.

#include "ViewerTestSupport.h"

#include "FormCAIViewer.h"
#include "FormFTSViewer.h"
#include "FtsPointSource.h"
#include "MainWindow.h"

#include "FtsFixture.h"

#include "map/LayersCtrl.h"
#include "map/PointLayer.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using TalirData::ProductInfo;

namespace {

// A spectrometer level 1B record whose point set is filled by the test.
class StandInFts : public AppTest::TestProduct, public FtsPointProvider
{
public:
    explicit StandInFts(const QString &name)
        : AppTest::TestProduct(TalirData::T1L1BFTS, name)
    {
        satelliteName = QStringLiteral("TALIR");
        sensorName = QStringLiteral("FTS");
        Level = TalirData::LevelType::L1B;
    }
    TalirData::FTSPointDataAccessor *pointSet() override { return &points; }
    TalirData::FTSPointDataAccessor points;
};

// Receives the addresses handed to the desktop for "file".
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TstViewerEntries : public QObject
{
    Q_OBJECT

private:
    QString dir() const { return QStringLiteral(TEST_BUILD_DIR); }
    QString base() const { return dir() + QStringLiteral("/base"); }
    std::unique_ptr<MainWindow> start()
    {
        std::unique_ptr<MainWindow> w(new MainWindow());
        if (!w->init())
            return nullptr;
        w->show();
        return w;
    }
    QString type1Name(int pass) const { return Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), pass); }
    ProductInfo *addType1(MainWindow &w, int pass)
    {
        return ViewerTest::registerType1(w.library(), dir() + QStringLiteral("/products/") + type1Name(pass));
    }
    // A stand-in FTS product with the soundings of an FTS-1 fixture file.
    StandInFts *addFts(MainWindow &w, const QString &name, int soundings = 3)
    {
        Fixture::Fts1L1BSpec spec;
        spec.observations = soundings;
        auto *p = new StandInFts(name);
        p->fileFullName = dir() + QStringLiteral("/products/") + name;
        p->storagePath = w.library().saveBaseDir + QStringLiteral("/") + name;
        p->points = ViewerTest::fts1PointSet(spec, p->fileFullName, p->storagePath);
        w.library().GetProductList()->append(p);
        if (p->points.soundingNum != soundings)
            return nullptr;
        return p;
    }
    // The viewer button of the table row of a product.
    QPushButton *viewerButton(MainWindow &w, ProductInfo *p)
    {
        auto *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(view->model());
        const int row = w.tableModel().productList.indexOf(p);
        if (!proxy || row < 0)
            return nullptr;
        return qobject_cast<QPushButton *>(
            view->indexWidget(proxy->mapFromSource(w.tableModel().index(row, ProductListView::COL_VIEWER))));
    }
    void showOnMap(MainWindow &w, const QVector<ProductInfo *> &list)
    {
        for (ProductInfo *p : list)
            p->isChecked = true;
        w.viewProdTable(false);
        w.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    }

private slots:
    void initTestCase();
    void init();
    void viewerButtonRaisesOne();
    void viewerButtonFailures();
    void deletion();
    void deletionQuestions();
    void manualShipped();
    void manualOpens();
    void manualRefusals_data();
    void manualRefusals();
    void closeWithViewers();
    void pointMenu();
    void pointViewerFollowsRedraws();
    void kmlExport();
};

void TstViewerEntries::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QDir().mkpath(dir() + QStringLiteral("/products"));
}

void TstViewerEntries::init()
{
    QVERIFY(AppTest::makeBaseDir(base(), ViewerTest::userAppWithPlots()));
}

// Pressing a viewer button twice raises the first viewer.
void TstViewerEntries::viewerButtonRaisesOne()
{
    auto w = start();
    QVERIFY(w);
    ProductInfo *a = addType1(*w, 101);
    QVERIFY(a);
    w->viewProdTable(false);
    QPushButton *button = viewerButton(*w, a);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("画像表示"));
    button->click();
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QPointer<FormCAIViewer> first = w->viewers().caiViewers().at(0);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), a->fileName);
    QCOMPARE(first->parentWidget(), w.get());
    QVERIFY(first->isWindow());
    viewerButton(*w, a)->click();
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QCOMPARE(w->viewers().caiViewers().at(0), first.data());

    // Its closing takes it out of the list; it goes once control is back.
    first->close();
    QVERIFY(w->viewers().caiViewers().isEmpty());
    QTRY_VERIFY(!first);
    viewerButton(*w, a)->click();
    QCOMPARE(w->viewers().caiViewers().size(), 1);
}

void TstViewerEntries::viewerButtonFailures()
{
    auto w = start();
    QVERIFY(w);
    ProductInfo *a = addType1(*w, 102);
    QVERIFY(a);
    auto *l2 = new AppTest::TestProduct(TalirData::T1L2FTSSWIR_C01S, QStringLiteral("l2.h5"));
    l2->sensorName = QStringLiteral("FTS");
    w->library().GetProductList()->append(l2);
    auto *fts = new AppTest::TestProduct(TalirData::T1L1BFTS, QStringLiteral("fts.h5"));
    fts->sensorName = QStringLiteral("FTS");
    w->library().GetProductList()->append(fts);
    w->viewProdTable(false);
    QVERIFY(!viewerButton(*w, l2));
    QCOMPARE(viewerButton(*w, fts)->text(), QStringLiteral("グラフ表示"));

    BoxRecorder boxes;
    w->btnView_clicked(w->tableModel().productList.indexOf(l2));
    // An FTS product without a point set opens no viewer.
    viewerButton(*w, fts)->click();
    QVERIFY(QFile::rename(a->fileFullName, a->fileFullName + QStringLiteral(".aside")));
    viewerButton(*w, a)->click();
    QVERIFY(QFile::rename(a->fileFullName + QStringLiteral(".aside"), a->fileFullName));
    QCOMPARE(boxes.texts(),
             (QStringList{QStringLiteral("プロダクトファイルを正常に読み込めませんでした。\n 再度プロダクトを登録してください。\n\n"),
                          QStringLiteral("観測点がないプロダクトです。\n\n"),
                          QStringLiteral("プロダクトファイルの読み込みに失敗しました。\n\n") + a->fileFullName}));
    QVERIFY(w->viewers().caiViewers().isEmpty());
    QVERIFY(w->viewers().ftsViewers().isEmpty());
    QVERIFY(!AppTest::visibleTopLevel<FormFTSViewer>());
}

// Three checked products, the second to go failing: its record is gone
// although the list was not written; the first to go is deleted, the last
// kept; their viewers close and the map is drawn again with what is left.
void TstViewerEntries::deletion()
{
    auto w = start();
    QVERIFY(w);
    ProductInfo *a = addType1(*w, 111);
    ProductInfo *b = addType1(*w, 112);
    ProductInfo *c = addType1(*w, 113);
    QVERIFY(a && b && c);
    const QString nameA = a->fileName, nameB = b->fileName, nameC = c->fileName;
    const QString storageC = c->storagePath;
    showOnMap(*w, {a, b, c});
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 3);
    for (ProductInfo *p : {a, b, c})
        viewerButton(*w, p)->click();
    QCOMPARE(w->viewers().caiViewers().size(), 3);
    QPointer<FormCAIViewer> viewerA = w->viewers().caiViewers().at(0);

    const QString list = w->library().listFilePath();
    QStringList closed;
    connect(w.get(), &MainWindow::sigCloseFTSCAIViewer, this, [&](const QString &name) {
        closed << name;
        if (name == nameB) {
            QFile::remove(list);
            QDir().mkpath(list);
        }
    });
    BoxRecorder boxes;
    boxes.answer(QMessageBox::Yes);
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QDir(list).removeRecursively();

    QCOMPARE(closed, (QStringList{nameC, nameB}));
    QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("3件のプロダクトをライブラリから削除しますが、よろしいでしょうか？"));
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("確認"));
    QCOMPARE(boxes.textsOf(QMessageBox::Warning),
             QStringList{QStringLiteral("プロダクトファイルの登録削除に失敗しました。\n　処理を中断します。\n\n") + QStringLiteral("ファイル名:")
                         + nameB + QLatin1Char('\n')});
    QCOMPARE(AppTest::libraryNames(*w), QStringList{nameA});
    QVERIFY(!QFileInfo::exists(storageC));
    QCOMPARE(w->tableModel().productList.size(), 1);
    QCOMPARE(w->tableModel().productList.at(0)->fileName, nameA);
    QCOMPARE(w->drawnList().size(), 1);
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 1);
    QVERIFY(w->tableModel().productList.at(0)->isOnMap);
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QCOMPARE(w->viewers().caiViewers().at(0), viewerA.data());
}

void TstViewerEntries::deletionQuestions()
{
    auto w = start();
    QVERIFY(w);
    ProductInfo *a = addType1(*w, 121);
    QVERIFY(a);
    w->viewProdTable(false);
    BoxRecorder boxes;
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("削除対象のプロダクトが選択されていません。\nプロダクトを選択してください。")});
    a->isChecked = true;
    boxes.answer(QMessageBox::No);
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(AppTest::libraryNames(*w).size(), 1);
}

// The shipped settings name the shipped manual, a UTF-8 HTML file of the
// base directory with a section per window and menu.
void TstViewerEntries::manualShipped()
{
    QSettings shipped(QStringLiteral(PROJECT_SOURCE_DIR "/base/config/userApp.ini"), QSettings::IniFormat);
    const QString key = shipped.value(QStringLiteral("Common/instructionManualPath")).toString();
    QCOMPARE(key, QStringLiteral("manual/PLUMAR_manual.html"));
    QFile manual(QStringLiteral(PROJECT_SOURCE_DIR "/base/") + key);
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QByteArray bytes = manual.readAll();
    const QString text = QString::fromUtf8(bytes);
    QCOMPARE(text.toUtf8(), bytes);
    QVERIFY(text.contains(QStringLiteral("<meta charset=\"UTF-8\">")));
    for (const char *heading : {"メインウィンドウ", "ライブラリへ登録", "kmlファイル出力", "ライブラリから削除", "マニュアル",
                                "CAI 画像表示ウィンドウ", "FTS/FTS-2 観測データ表示ウィンドウ", "カラ―設定", "詳細条件"})
        QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
    // The build lays it out with the rest of the base directory.
    QVERIFY(QFileInfo(QStringLiteral(PROJECT_BINARY_DIR "/base/") + key).isFile());
}

// The manual is handed to the desktop as a local file address, also when
// its name holds a blank and "#".
void TstViewerEntries::manualOpens()
{
    const QString relative = QStringLiteral("manual dir/PLUMAR #1.html");
    QVERIFY(AppTest::makeBaseDir(base(), AppTest::testUserAppIni().replace("instructionManualPath=manual.pdf",
                                                                           "instructionManualPath=" + relative.toUtf8())));
    QVERIFY(AppTest::writeText(base() + QLatin1Char('/') + relative, "<html></html>"));
    auto w = start();
    QVERIFY(w);
    UrlSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
    BoxRecorder boxes;
    w->findChild<QAction *>(QStringLiteral("actionManual"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(sink.urls.size(), 1);
    const QUrl url = sink.urls.at(0);
    QCOMPARE(url.scheme(), QStringLiteral("file"));
    QVERIFY(!url.hasFragment());
    QCOMPARE(url.toLocalFile(), base() + QLatin1Char('/') + relative);
    QVERIFY(url.toString().startsWith(QStringLiteral("file:///")));
    QVERIFY(!url.toString().startsWith(QStringLiteral("file:////")));
}

void TstViewerEntries::manualRefusals_data()
{
    QTest::addColumn<QByteArray>("key"); // the instructionManualPath line, empty: none
    QTest::addColumn<QString>("path");   // what the warning names, under the base directory
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray("instructionManualPath=manual.pdf") << "manual.pdf" << false;
    QTest::newRow("a directory") << QByteArray("instructionManualPath=config") << "config" << false;
    QTest::newRow("no key: the base directory") << QByteArray() << "" << false;
    // Offscreen there is no desktop to open a file with.
    QTest::newRow("cannot be opened") << QByteArray("instructionManualPath=manual.pdf") << "manual.pdf" << true;
}

void TstViewerEntries::manualRefusals()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QVERIFY(AppTest::makeBaseDir(base(), AppTest::testUserAppIni().replace("instructionManualPath=manual.pdf", key)));
    if (exists)
        QVERIFY(AppTest::writeText(base() + QStringLiteral("/manual.pdf"), "%PDF"));
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    w->findChild<QAction *>(QStringLiteral("actionManual"))->trigger();
    const QString named = base() + QLatin1Char('/') + path;
    QCOMPARE(boxes.texts(), QStringList{(exists ? QStringLiteral("取扱説明書を開くことができませんでした。\n")
                                                : QStringLiteral("取扱説明書が存在しません。\n"))
                                        + named});
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
}

// Closing the main window closes every viewer, keeps the geometry of the
// point viewer and saves the state.
void TstViewerEntries::closeWithViewers()
{
    auto w = start();
    QVERIFY(w);
    ProductInfo *a = addType1(*w, 131);
    ProductInfo *b = addType1(*w, 132);
    StandInFts *f = addFts(*w, QStringLiteral("fts-close.h5"));
    QVERIFY(a && b && f);
    showOnMap(*w, {f});
    for (ProductInfo *p : {a, b, static_cast<ProductInfo *>(f)})
        viewerButton(*w, p)->click();
    QCOMPARE(w->viewers().caiViewers().size(), 2);
    QCOMPARE(w->viewers().ftsViewers().size(), 1);
    QPointer<FormCAIViewer> cai = w->viewers().caiViewers().at(1);
    QPointer<FormFTSViewer> table = w->viewers().ftsViewers().at(0);
    table->resize(900, 700);
    w->FTSPointSelected(0, 1, QPoint(50, 50));
    w->pointMenu()->actions().at(0)->trigger();
    QPointer<FormFTSViewer> point = w->viewers().pointViewer();
    QVERIFY(point);
    point->setGeometry(40, 50, 850, 640);
    const QByteArray pointGeometry = point->saveGeometry();

    QVERIFY(w->close());
    QVERIFY(!cai && !table && !point);
    QVERIFY(w->viewers().caiViewers().isEmpty());
    QVERIFY(w->viewers().ftsViewers().isEmpty());
    QVERIFY(!w->viewers().pointViewer());
    QSettings state(base() + QStringLiteral("/config/appStat.ini"), QSettings::IniFormat);
    QCOMPARE(state.value(QStringLiteral("geometry/ftsViwer")).toByteArray(), pointGeometry);
    QVERIFY(QApplication::topLevelWidgets().size() >= 0);
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible() || qobject_cast<QMenu *>(top), top->metaObject()->className());
}

// A right click on a pin offers "view" in an 80 x 30 menu; the point viewer
// opens on that sounding, and its row and the pin follow each other.
void TstViewerEntries::pointMenu()
{
    auto w = start();
    QVERIFY(w);
    ProductInfo *a = addType1(*w, 141);
    StandInFts *f = addFts(*w, QStringLiteral("fts-menu.h5"), 4);
    QVERIFY(a && f);
    showOnMap(*w, {a, f});
    QCOMPARE(w->layersCtrl()->GetPointItemCount(), 1);
    TalirLayer::PointLayer *pins = w->layersCtrl()->GetPointItems(1);
    QVERIFY(pins);

    w->FTSPointSelected(1, 2, QPoint(120, 140));
    QMenu *menu = w->pointMenu();
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->size(), QSize(80, 30));
    QCOMPARE(menu->pos(), QPoint(120, 140));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("view"));
    menu->actions().at(0)->trigger();
    menu->hide();
    FormFTSViewer *viewer = w->viewers().pointViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isFromMap());
    QCOMPARE(viewer->findChild<QTableView *>(QStringLiteral("tblFTSView"))->currentIndex().row(), 2);
    QCOMPARE(pins->GetSelectIndex(), 2);

    // The row follows to the map.
    viewer->findChild<QTableView *>(QStringLiteral("tblFTSView"))->selectRow(0);
    QCOMPARE(pins->GetSelectIndex(), 0);
    QCOMPARE(w->viewers().pointRow(), 0);

    // A right click elsewhere does not change the open viewer's point.
    w->FTSPointSelected(1, 3, QPoint(10, 10));
    menu->hide();
    QCOMPARE(w->viewers().pointRow(), 0);
    QCOMPARE(w->selectedPointIndex(), 3);

    // Closing the viewer takes the mark off.
    viewer->close();
    QCOMPARE(pins->GetSelectIndex(), -1);
    QVERIFY(!w->viewers().pointViewer());

    // A point beyond the product's soundings opens nothing.
    BoxRecorder boxes;
    w->FTSPointSelected(1, 9, QPoint(10, 10));
    menu->actions().at(0)->trigger();
    menu->hide();
    QVERIFY(!w->viewers().pointViewer());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("プロダクトファイルを正常に読み込めませんでした。\n 再度プロダクトを登録してください。\n\n")});
}

// After every map job the point viewer's product is found again by its
// file name: a colour change keeps its pin marked, a redraw without it
// marks no other product's pin, and deleting it closes the viewer.
void TstViewerEntries::pointViewerFollowsRedraws()
{
    auto w = start();
    QVERIFY(w);
    StandInFts *f = addFts(*w, QStringLiteral("fts-one.h5"), 3);
    StandInFts *g = addFts(*w, QStringLiteral("fts-two.h5"), 3);
    QVERIFY(f && g);
    showOnMap(*w, {f, g});
    w->FTSPointSelected(1, 1, QPoint(10, 10));
    w->pointMenu()->actions().at(0)->trigger();
    w->pointMenu()->hide();
    QVERIFY(w->viewers().pointViewer());

    // The colour settings applied: the same product, the same point.
    w->colorSetChanged();
    QCOMPARE(w->viewers().pointProduct(), 1);
    QCOMPARE(w->layersCtrl()->GetPointItems(1)->GetSelectIndex(), 1);
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), -1);

    // Drawn again without the first product: the viewer's product is now
    // the first drawn.
    f->isChecked = false;
    w->viewProdTable(false);
    w->findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    QCOMPARE(w->drawnList().size(), 1);
    QCOMPARE(w->viewers().pointProduct(), 0);
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), 1);

    // Drawn without the viewer's product: no pin is marked, and the row
    // follows nowhere.
    g->isChecked = false;
    f->isChecked = true;
    w->viewProdTable(false);
    w->findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    QCOMPARE(w->viewers().pointProduct(), -1);
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), -1);
    BoxRecorder boxes;
    w->viewers().pointViewer()->findChild<QTableView *>(QStringLiteral("tblFTSView"))->selectRow(2);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("観測点の表示に失敗しました。")});
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), -1);

    // Deleting the viewer's product closes it.
    g->isChecked = true;
    f->isChecked = false;
    w->viewProdTable(false);
    QPointer<FormFTSViewer> viewer = w->viewers().pointViewer();
    boxes.answer(QMessageBox::Yes);
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QVERIFY(!w->viewers().pointViewer());
    QTRY_VERIFY(!viewer);
    QCOMPARE(AppTest::libraryNames(*w), QStringList{QStringLiteral("fts-one.h5")});
}

// The soundings shown on the map as one KML document; nothing on the map
// and a target that cannot be written are reported.
void TstViewerEntries::kmlExport()
{
    auto w = start();
    QVERIFY(w);
    StandInFts *f = addFts(*w, QStringLiteral("fts-kml.h5"), 3);
    StandInFts *g = addFts(*w, QStringLiteral("fts-kml-off.h5"), 2);
    QVERIFY(f && g);
    f->points.latList[1] = -999.0f;
    w->viewProdTable(false);
    BoxRecorder boxes;
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("地図上にFTS/FTS-2 L1Bプロダクトが存在しません。\nFTS/FTS-2 L1Bプロダクトを選択して地図上表示してください。")});

    showOnMap(*w, {f});
    const QString target = dir() + QStringLiteral("/export.kml");
    QFile::remove(target);
    QString title;
    QStringList filters;
    AppTest::whenShown<QFileDialog>([&](QFileDialog *d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        d->selectFile(target);
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QCOMPARE(title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(filters, QStringList{QStringLiteral("kml document(*.kml)")});
    QCOMPARE(boxes.boxes.last().text, QStringLiteral("KMLファイル出力完了"));
    QCOMPARE(boxes.boxes.last().title, QStringLiteral("情報"));
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), target});
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(lint.exitCode(), 0);
    QFile kml(target);
    QVERIFY(kml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(kml.readAll());
    QCOMPARE(text.count(QStringLiteral("<Placemark>")), 2);
    QVERIFY(text.contains(QStringLiteral("2010/01/02 03:04:05 TALIR")));
    QVERIFY(!text.contains(QStringLiteral("fts-kml-off.h5")));

    // A cancelled dialog writes nothing and says nothing.
    const int shown = boxes.boxes.size();
    AppTest::whenShown<QFileDialog>([](QFileDialog *d) { d->reject(); });
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QCOMPARE(boxes.boxes.size(), shown);

    AppTest::whenShown<QFileDialog>([&](QFileDialog *d) {
        d->selectFile(dir() + QStringLiteral("/no such dir/export.kml"));
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QCOMPARE(boxes.boxes.last().text, QStringLiteral("KMLファイル出力に失敗しました。"));
    QCOMPARE(boxes.boxes.last().title, QStringLiteral("異常"));
}

QTEST_MAIN(TstViewerEntries)
#include "tst_viewerentries.moc"
