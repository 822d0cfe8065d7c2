// The main window's viewer entries: the viewer buttons of the table, the
// deletion of checked products with their viewers, the manual, the close
// sequence with open viewers, and, on registered spectrometer products of
// both satellites, the point menu of their pins and the KML export.

#include "FtsRoadSupport.h"

#include "DocumentOpener.h"
#include "FormCAIViewer.h"
#include "FtsPointSource.h"

#include "StandInOpener.h"

#include "TalirData/T1L1BFTSProductInfo.h"

#include <QDomDocument>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using TalirData::ProductInfo;

class TstViewerEntries : public QObject
{
    Q_OBJECT

private:
    QString dir() const { return QStringLiteral(TEST_BUILD_DIR); }
    QString base() const { return dir() + QStringLiteral("/base"); }
    std::unique_ptr<MainWindow> start() { return AppTest::startShown(); }
    QString type1Name(int pass) const { return Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), pass); }
    ProductInfo *addType1(MainWindow &w, int pass)
    {
        return ViewerTest::registerType1(w.library(), dir() + QStringLiteral("/products/") + type1Name(pass));
    }
    QPushButton *viewerButton(MainWindow &w, ProductInfo *p) { return FtsRoad::viewerButton(w, p); }
    void showOnMap(MainWindow &w, const QVector<ProductInfo *> &list) { FtsRoad::showOnMap(w, list); }
    // A right click on the pin of a product's sounding, at the sounding's
    // coordinates; the point menu then shows.
    bool rightClickPin(MainWindow &w, ProductInfo *p, int sounding)
    {
        const TalirData::FTSPointDataAccessor *points = FtsPointSource::of(p);
        if (!points || sounding >= points->latList.size())
            return false;
        const QPoint at = FtsRoad::pinCentre(w, points->latList.at(sounding), points->lonList.at(sounding));
        if (!w.layersCtrl()->rect().contains(at))
            return false;
        QTest::mouseClick(w.layersCtrl(), Qt::RightButton, Qt::NoModifier, at);
        return w.pointMenu()->isVisible();
    }
    // The table's visible row of a product, and whether it lies wholly in
    // view.
    QModelIndex tableIndex(MainWindow &w, ProductInfo *p, int column = 0)
    {
        auto *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(view->model());
        return proxy->mapFromSource(w.tableModel().index(w.tableModel().productList.indexOf(p), column));
    }
    bool inView(MainWindow &w, ProductInfo *p)
    {
        auto *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        return view->viewport()->rect().contains(view->visualRect(tableIndex(w, p)));
    }
    // Gives the table's viewport the height h, taken from or given to the
    // map above it.
    void setTableHeight(MainWindow &w, int h)
    {
        auto *view = w.findChild<QTableView *>(QStringLiteral("listTableView"));
        auto *splitter = qobject_cast<QSplitter *>(w.centralWidget());
        QVERIFY(splitter);
        QList<int> sizes = splitter->sizes();
        const int delta = h - view->viewport()->height();
        sizes[0] -= delta;
        sizes[2] += delta;
        splitter->setSizes(sizes);
        QCoreApplication::processEvents();
        QCOMPARE(view->viewport()->height(), h);
    }
    // The outcome of the next document opener of context, once it is known
    // and what it reports has been shown.
    static bool openerOutcome(QObject *context)
    {
        auto *opener = context->findChild<DocumentOpener *>();
        if (!opener)
            return false;
        QSignalSpy finished(opener, &DocumentOpener::finished);
        if (!finished.wait(10000))
            return false;
        QCoreApplication::processEvents();
        return finished.at(0).at(0).toBool();
    }
    // Chooses "view" in the point menu with a click on it.
    bool clickView(MainWindow &w)
    {
        QMenu *menu = w.pointMenu();
        if (!menu->isVisible())
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions().at(0)).center());
        return !menu->isVisible();
    }

private slots:
    void initTestCase();
    void init();
    void viewerButtonRaisesOne();
    void viewerButtonFailures();
    void deletion();
    void deletionQuestions();
    void deletionListsHiddenRows();
    void deletionListsManyInDetails();
    void lastRowButtonOpensItsViewer_data();
    void lastRowButtonOpensItsViewer();
    void refusedCompositeOneBox();
    void manualShipped();
    void manualOpens();
    void manualRefusals_data();
    void manualRefusals();
    void closeWithViewers_data();
    void closeWithViewers();
    void pointMenu();
    void pointViewerFollowsRedraws();
    void kmlExport();
    void kmlUnwritable_data();
    void kmlUnwritable();
};

void TstViewerEntries::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    AppTest::failOnUnexpectedBoxes();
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
    // A first-satellite spectrometer record whose point set holds nothing.
    auto *fts = new TalirData::T1L1BFTSProductInfo;
    fts->fileName = FtsRoad::fts1Name(102);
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

// Checks restored from the last session on rows scrolled out of view:
// the question names every product it would delete, in the order the table
// shows them, under its text.
void TstViewerEntries::deletionListsHiddenRows()
{
    QStringList names;
    {
        auto first = start();
        QVERIFY(first);
        for (int pass = 151; pass <= 155; ++pass) {
            ProductInfo *p = addType1(*first, pass);
            QVERIFY(p);
            names << p->fileName;
        }
        first->viewProdTable(false);
        first->library().GetProductList()->at(3)->isChecked = true;
        first->library().GetProductList()->at(4)->isChecked = true;
        QVERIFY(first->close());
    }
    AppTest::resetSettings();
    auto w = start();
    QVERIFY(w);
    QList<ProductInfo *> products;
    for (const QString &name : qAsConst(names))
        products << FtsRoad::product(*w, name);
    QVERIFY(!products.contains(nullptr));
    QVERIFY(products.at(3)->isChecked && products.at(4)->isChecked);
    // Two rows in view; the user ticks the first.
    auto *view = w->findChild<QTableView *>(QStringLiteral("listTableView"));
    setTableHeight(*w, 2 * view->rowHeight(0));
    view->scrollToTop();
    QVERIFY(inView(*w, products.at(0)));
    QVERIFY(!inView(*w, products.at(3)) && !inView(*w, products.at(4)));
    QVERIFY(w->tableModel().setData(w->tableModel().index(w->tableModel().productList.indexOf(products.at(0)), 0),
                                    Qt::Checked, Qt::CheckStateRole));

    BoxRecorder boxes;
    boxes.answer(QMessageBox::No);
    QPushButton *remove = w->findChild<QPushButton *>(QStringLiteral("btnDell"));
    remove->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("確認"));
    QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("3件のプロダクトをライブラリから削除しますが、よろしいでしょうか？"));
    QCOMPARE(boxes.boxes.at(0).informative, (QStringList{names.at(0), names.at(3), names.at(4)}.join('\n')));
    QCOMPARE(boxes.boxes.at(0).detailed, QString());
    QCOMPARE(AppTest::libraryNames(*w), names);

    // Sorted the other way, the list follows the table.
    view->sortByColumn(ProductListView::COL_FILENAME, Qt::DescendingOrder);
    boxes.answer(QMessageBox::Yes);
    remove->click();
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes.at(1).informative, (QStringList{names.at(4), names.at(3), names.at(0)}.join('\n')));
    QCOMPARE(AppTest::libraryNames(*w), (QStringList{names.at(1), names.at(2)}));
}

// More products than a question lists under its text: all of them in its
// scrolling details area, open when the box shows.
void TstViewerEntries::deletionListsManyInDetails()
{
    auto w = start();
    QVERIFY(w);
    const int n = MainWindow::kListedItems + 2;
    QStringList names;
    for (int i = 0; i < n; ++i) {
        auto *p = new AppTest::TestProduct(TalirData::T1L1BCAI, QStringLiteral("many%1.h5").arg(i, 2, 10, QLatin1Char('0')));
        p->isChecked = true;
        w->library().GetProductList()->append(p);
        names << p->fileName;
    }
    w->viewProdTable(true);
    BoxRecorder boxes;
    boxes.answer(QMessageBox::No);
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).text, QStringLiteral("%1件のプロダクトをライブラリから削除しますが、よろしいでしょうか？").arg(n));
    QCOMPARE(boxes.boxes.at(0).detailed, names.join('\n'));
    QVERIFY(boxes.boxes.at(0).detailsOpen);
    QCOMPARE(boxes.boxes.at(0).informative, QString());
    QCOMPARE(AppTest::libraryNames(*w), names);
}

void TstViewerEntries::lastRowButtonOpensItsViewer_data()
{
    QTest::addColumn<double>("shown"); // the share of the row in view
    QTest::newRow("half") << 0.5;
    QTest::newRow("a third") << 0.33;
}

// A click on the visible part of the viewer button of the last row in view,
// shown in part at the bottom of the table, opens that row's viewer; the
// table does not move under the pointer.
void TstViewerEntries::lastRowButtonOpensItsViewer()
{
    QFETCH(double, shown);
    auto w = start();
    QVERIFY(w);
    ProductInfo *last = addType1(*w, 161);
    QVERIFY(last);
    // Rows of imager records before and after it, with buttons of their
    // own.
    for (int i = 0; i < 4; ++i)
        w->library().GetProductList()->prepend(
            new AppTest::TestProduct(TalirData::T1L1BCAI, QStringLiteral("before%1.h5").arg(i)));
    for (int i = 0; i < 3; ++i)
        w->library().GetProductList()->append(
            new AppTest::TestProduct(TalirData::T1L1BCAI, QStringLiteral("after%1.h5").arg(i)));
    w->viewProdTable(true);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto *view = w->findChild<QTableView *>(QStringLiteral("listTableView"));
    const int row = tableIndex(*w, last).row();
    QCOMPARE(row, 4);
    const int rowHeight = view->rowHeight(row);
    setTableHeight(*w, 4 * view->rowHeight(0) + qRound(shown * rowHeight));
    view->scrollToTop();
    // The viewer column in view across.
    QScrollBar *across = view->horizontalScrollBar();
    const auto columnInView = [&]() {
        const QRect c = view->visualRect(tableIndex(*w, last, ProductListView::COL_VIEWER));
        return c.left() >= 0 && c.right() < view->viewport()->width();
    };
    while (!columnInView() && across->value() < across->maximum())
        across->setValue(across->value() + 1);
    QVERIFY(columnInView());
    QCoreApplication::processEvents();
    const QRect cell = view->visualRect(tableIndex(*w, last, ProductListView::COL_VIEWER));
    QVERIFY(cell.top() < view->viewport()->height() && cell.bottom() >= view->viewport()->height());

    QPushButton *button = viewerButton(*w, last);
    QVERIFY(button);
    QVERIFY(!button->visibleRegion().isEmpty());
    const QRect visible = button->visibleRegion().boundingRect();
    QVERIFY(visible.height() < button->height());
    const int scrolled = view->verticalScrollBar()->value();
    BoxRecorder boxes;
    // Pressed and released a moment apart through the window, as a person
    // clicks: what the press sets going has happened by the release.
    QWindow *window = w->windowHandle();
    const QPoint at = button->mapTo(w.get(), visible.center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(50);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QCOMPARE(w->viewers().caiViewers().at(0)->fileName(), last->fileName);
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
}

// A second-satellite CAI-2 L1B product whose viewer composite of the
// settings mixes the two views: one box, which says why.
void TstViewerEntries::refusedCompositeOneBox()
{
    QVERIFY(AppTest::writeText(base() + QStringLiteral("/config/viewerColorSetting.ini"),
                               ViewerTest::mixedViewsViewerColours()));
    AppTest::resetSettings();
    auto w = start();
    QVERIFY(w);
    auto *p = new AppTest::TestProduct(TalirData::T2L1BCAI, QStringLiteral("cai2l1b.h5"));
    p->sensorName = QStringLiteral("CAI2");
    p->fileFullName = dir() + QStringLiteral("/products/cai2l1b.h5");
    w->library().GetProductList()->append(p);
    w->viewProdTable(false);
    BoxRecorder boxes;
    for (int click = 1; click <= 2; ++click) {
        viewerButton(*w, p)->click();
        QCOMPARE(boxes.boxes.size(), click);
        QCOMPARE(boxes.boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes.last().text,
                 QStringLiteral("プロダクトファイルの読み込みに失敗しました。\n\n") + p->fileFullName + QStringLiteral("\n\n")
                     + QStringLiteral("band1～band5 もしくは band6～band10の組み合わせで設定して下さい。"));
    }
    QVERIFY(w->viewers().caiViewers().isEmpty());
    QVERIFY(!AppTest::visibleTopLevel<FormCAIViewer>());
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

// The manual is handed to the desktop's opener as a local file address,
// also when its name holds a blank and "#"; an opener that ends well
// brings no box.
void TstViewerEntries::manualOpens()
{
    const QString relative = QStringLiteral("manual dir/PLUMAR #1.html");
    QVERIFY(AppTest::makeBaseDir(base(), AppTest::testUserAppIni().replace("instructionManualPath=manual.pdf",
                                                                           "instructionManualPath=" + relative.toUtf8())));
    QVERIFY(AppTest::writeText(base() + QLatin1Char('/') + relative, "<html></html>"));
    auto w = start();
    QVERIFY(w);
    Fixture::StandInOpener opener(0);
    QVERIFY(opener.isValid());
    BoxRecorder boxes;
    w->findChild<QAction *>(QStringLiteral("actionManual"))->trigger();
    QVERIFY(openerOutcome(w.get()));
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(opener.calls().size(), 1);
    const QString handed = opener.calls().at(0);
    QVERIFY(handed.startsWith(QStringLiteral("file:///")));
    QVERIFY(!handed.startsWith(QStringLiteral("file:////")));
    const QUrl url(handed, QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("file"));
    QVERIFY(!url.hasFragment());
    QCOMPARE(url.toLocalFile(), base() + QLatin1Char('/') + relative);
    QVERIFY(!w->findChild<DocumentOpener *>());
}

void TstViewerEntries::manualRefusals_data()
{
    QTest::addColumn<QByteArray>("key"); // the instructionManualPath line, empty: none
    QTest::addColumn<QString>("path");   // what the warning names, under the base directory
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("exitCode");   // of the stand-in opener; kNone: no opener at all
    QTest::addColumn<double>("pause");   // before the opener ends, in seconds
    const int none = Fixture::StandInOpener::kNone;
    QTest::newRow("missing") << QByteArray("instructionManualPath=manual.pdf") << "manual.pdf" << false << 0 << 0.0;
    QTest::newRow("a directory") << QByteArray("instructionManualPath=config") << "config" << false << 0 << 0.0;
    QTest::newRow("no key: the base directory") << QByteArray() << "" << false << 0 << 0.0;
    // xdg-open without a browser: "no method available", exit code 3.
    QTest::newRow("no application to open it") << QByteArray("instructionManualPath=manual.pdf") << "manual.pdf"
                                                << true << 3 << 0.0;
    QTest::newRow("the opener fails after a while") << QByteArray("instructionManualPath=manual.pdf") << "manual.pdf"
                                                    << true << 4 << 0.5;
    QTest::newRow("no opener on the path") << QByteArray("instructionManualPath=manual.pdf") << "manual.pdf" << true
                                           << none << 0.0;
}

void TstViewerEntries::manualRefusals()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QFETCH(int, exitCode);
    QFETCH(double, pause);
    QVERIFY(AppTest::makeBaseDir(base(), AppTest::testUserAppIni().replace("instructionManualPath=manual.pdf", key)));
    if (exists)
        QVERIFY(AppTest::writeText(base() + QStringLiteral("/manual.pdf"), "%PDF"));
    auto w = start();
    QVERIFY(w);
    Fixture::StandInOpener opener(exitCode, pause);
    QVERIFY(opener.isValid());
    BoxRecorder boxes;
    w->findChild<QAction *>(QStringLiteral("actionManual"))->trigger();
    const QString named = base() + QLatin1Char('/') + path;
    if (exists) {
        // The opener's failure is told once it is known; the window does
        // not wait for it.
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(!openerOutcome(w.get()));
        QCOMPARE(opener.calls().size(), exitCode == Fixture::StandInOpener::kNone ? 0 : 1);
    } else {
        QVERIFY(!w->findChild<DocumentOpener *>());
        QVERIFY(opener.calls().isEmpty());
    }
    QCOMPARE(boxes.texts(), QStringList{(exists ? QStringLiteral("取扱説明書を開くことができませんでした。\n")
                                                : QStringLiteral("取扱説明書が存在しません。\n"))
                                        + named});
    QCOMPARE(boxes.boxes.at(0).title, QStringLiteral("警告"));
}

void TstViewerEntries::closeWithViewers_data()
{
    QTest::addColumn<int>("point"); // the point viewer: 0 none, 1 shown, 2 hidden
    QTest::newRow("point viewer shown") << 1;
    QTest::newRow("point viewer hidden") << 2;
    QTest::newRow("no point viewer") << 0;
}

// Closing the main window closes every viewer and saves the state with the
// geometry of the last FTS viewer: the point viewer when it is shown, else
// the last table viewer.
void TstViewerEntries::closeWithViewers()
{
    QFETCH(int, point);
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    ProductInfo *a = addType1(*w, 131);
    ProductInfo *b = addType1(*w, 132);
    ProductInfo *f = FtsRoad::registerFts1(*w, boxes, 131);
    ProductInfo *s = FtsRoad::registerFts2(*w, boxes, 131, FtsRoad::fts2Spec('S'));
    ProductInfo *t = FtsRoad::registerFts2(*w, boxes, 131, FtsRoad::fts2Spec('T', 6, -35.0));
    QVERIFY(a && b && f && s && t);
    showOnMap(*w, {f, t});
    for (ProductInfo *p : {a, b, f, s})
        viewerButton(*w, p)->click();
    QCOMPARE(w->viewers().caiViewers().size(), 2);
    QCOMPARE(w->viewers().ftsViewers().size(), 2);
    QPointer<FormCAIViewer> cai = w->viewers().caiViewers().at(1);
    QPointer<FormFTSViewer> first = w->viewers().ftsViewers().at(0);
    QPointer<FormFTSViewer> last = w->viewers().ftsViewers().at(1);
    QCOMPARE(last->fileName(), s->fileName);
    first->setGeometry(30, 40, 820, 610);
    last->setGeometry(60, 70, 900, 700);
    QByteArray saved = last->saveGeometry();
    QPointer<FormFTSViewer> pointViewer;
    if (point != 0) {
        QVERIFY(rightClickPin(*w, t, 2));
        QVERIFY(clickView(*w));
        pointViewer = w->viewers().pointViewer();
        QVERIFY(pointViewer);
        QCOMPARE(pointViewer->fileName(), t->fileName);
        pointViewer->setGeometry(40, 50, 850, 640);
        if (point == 1)
            saved = pointViewer->saveGeometry();
        else
            pointViewer->hide();
    }

    QVERIFY(w->close());
    QVERIFY(!cai && !first && !last && !pointViewer);
    QVERIFY(w->viewers().caiViewers().isEmpty());
    QVERIFY(w->viewers().ftsViewers().isEmpty());
    QVERIFY(!w->viewers().pointViewer());
    QSettings state(base() + QStringLiteral("/config/appStat.ini"), QSettings::IniFormat);
    QCOMPARE(state.value(QStringLiteral("geometry/ftsViwer")).toByteArray(), saved);
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible() || qobject_cast<QMenu *>(top), top->metaObject()->className());
    QCOMPARE(boxes.textsOf(QMessageBox::Warning), QStringList());

    // The next start opens its FTS viewers from the geometry of the last
    // one, placed on the screen: the test's screen of 800 x 600 is smaller
    // than both, so that the viewer opens at its top left corner at its
    // smallest size. (Where it was, on a screen that holds it: tst_windowfit.)
    const QString name = f->fileName;
    w.reset();
    AppTest::resetSettings();
    w = start();
    QVERIFY(w);
    viewerButton(*w, FtsRoad::product(*w, name))->click();
    QCOMPARE(w->viewers().ftsViewers().size(), 1);
    FormFTSViewer *next = w->viewers().ftsViewers().at(0);
    QCOMPARE(next->frameGeometry().topLeft(), next->screen()->availableGeometry().topLeft());
    QCOMPARE(next->size(), next->minimumSize());
}

// A right click on a pin offers "view" in an 80 x 30 menu; the point viewer
// opens on that sounding and marks it on the map, and its row and the pin
// follow each other, for the soundings of either satellite.
void TstViewerEntries::pointMenu()
{
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    ProductInfo *a = addType1(*w, 141);
    // Sounding 1 has no position: the pins are those of soundings 0, 2, 3,
    // each numbered by its sounding.
    Fixture::Fts1L1BSpec spec = FtsRoad::fts1Spec(4);
    spec.lat[1] = -999.0f;
    ProductInfo *f = FtsRoad::registerFts1(*w, boxes, 141, spec);
    ProductInfo *s = FtsRoad::registerFts2(*w, boxes, 141, FtsRoad::fts2Spec('S', 4));
    QVERIFY(a && f && s);
    showOnMap(*w, {a, f, s});
    QCOMPARE(w->drawnList(), (QVector<ProductInfo *>{a, f, s}));
    QCOMPARE(w->layersCtrl()->GetPointItemCount(), 2);
    TalirLayer::PointLayer *pins = w->layersCtrl()->GetPointItems(1);
    TalirLayer::PointLayer *pins2 = w->layersCtrl()->GetPointItems(2);
    QVERIFY(pins && pins2);
    const auto pinOf = [&](ProductInfo *p, int i) {
        const TalirData::FTSPointDataAccessor *points = FtsPointSource::of(p);
        return FtsRoad::pinShown(*w, points->latList.at(i), points->lonList.at(i));
    };
    QCOMPARE(pins->points().size(), 3);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(pinOf(f, i == 1 ? 0 : i) * 10 + pinOf(s, i), 0);
    boxes.boxes.clear();

    QVERIFY(rightClickPin(*w, f, 2));
    QMenu *menu = w->pointMenu();
    QCOMPARE(menu->size(), QSize(80, 30));
    const TalirData::FTSPointDataAccessor *points = FtsPointSource::of(f);
    const QPoint pin = FtsRoad::pinCentre(*w, points->latList.at(2), points->lonList.at(2));
    QCOMPARE(menu->pos(), w->layersCtrl()->mapToGlobal(pin));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("view"));
    QCOMPARE(w->selectedProdIndex(), 1);
    QCOMPARE(w->selectedPointIndex(), 2);
    QVERIFY(clickView(*w));
    FormFTSViewer *viewer = w->viewers().pointViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->isFromMap());
    QCOMPARE(viewer->fileName(), f->fileName);
    QCOMPARE(FtsRoad::table(*viewer)->currentIndex().row(), 2);
    QCOMPARE(FtsRoad::curvesDiffer(*viewer, 3), QString());
    QCOMPARE(pins->GetSelectIndex(), 2);
    QCOMPARE(pinOf(f, 2), 1);
    QCOMPARE(pinOf(f, 0), 0);

    // The row follows to the map.
    FtsRoad::table(*viewer)->selectRow(0);
    QCOMPARE(pins->GetSelectIndex(), 0);
    QCOMPARE(w->viewers().pointRow(), 0);
    QCOMPARE(pinOf(f, 0), 1);
    QCOMPARE(pinOf(f, 2), 0);

    // A right click elsewhere does not change the open viewer's point; the
    // menu left without "view", the map marks the viewer's sounding alone.
    for (ProductInfo *other : {f, s}) {
        QVERIFY(rightClickPin(*w, other, 3));
        QCOMPARE(w->selectedPointIndex(), 3);
        menu->hide();
        QCoreApplication::processEvents();
        QCOMPARE(w->viewers().pointRow(), 0);
        QCOMPARE(w->viewers().pointViewer(), viewer);
        QCOMPARE(FtsRoad::table(*viewer)->currentIndex().row(), 0);
        QCOMPARE(pinOf(f, 0), 1);
        QCOMPARE(pinOf(other, 3), 0);
    }

    // "view" on a sounding of the other satellite: the point viewer moves
    // there, and the mark with it.
    QPointer<FormFTSViewer> old = viewer;
    QVERIFY(rightClickPin(*w, s, 1));
    QVERIFY(clickView(*w));
    viewer = w->viewers().pointViewer();
    QVERIFY(viewer && viewer != old);
    QVERIFY(!old);
    QCOMPARE(viewer->fileName(), s->fileName);
    QCOMPARE(FtsRoad::table(*viewer)->currentIndex().row(), 1);
    QCOMPARE(FtsRoad::curvesDiffer(*viewer, 2), QString());
    QCOMPARE(FtsRoad::shownPictures(*viewer), QVector<int>());
    QCOMPARE(pins->GetSelectIndex(), -1);
    QCOMPARE(pins2->GetSelectIndex(), 1);
    QCOMPARE(pinOf(s, 1), 1);
    QCOMPARE(pinOf(f, 0), 0);
    FtsRoad::table(*viewer)->selectRow(3);
    QCOMPARE(pins2->GetSelectIndex(), 3);
    QCOMPARE(pinOf(s, 3), 1);

    // Closing the viewer takes the mark off.
    viewer->close();
    QCOMPARE(pins2->GetSelectIndex(), -1);
    QCOMPARE(pinOf(s, 3), 0);
    QVERIFY(!w->viewers().pointViewer());

    // A point beyond the product's soundings opens nothing and marks
    // nothing.
    QVERIFY(boxes.boxes.isEmpty());
    w->FTSPointSelected(1, 9, QPoint(10, 10));
    menu->actions().at(0)->trigger();
    menu->hide();
    QCoreApplication::processEvents();
    QVERIFY(!w->viewers().pointViewer());
    QCOMPARE(pins->GetSelectIndex(), -1);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("プロダクトファイルを正常に読み込めませんでした。\n 再度プロダクトを登録してください。\n\n")});
}

// After every map job the point viewer's product is found again by its
// file name: a colour change keeps its pin marked, a redraw without it
// marks no other product's pin, and deleting it closes the viewer.
void TstViewerEntries::pointViewerFollowsRedraws()
{
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    ProductInfo *f = FtsRoad::registerFts1(*w, boxes, 151, FtsRoad::fts1Spec(3));
    ProductInfo *g = FtsRoad::registerFts2(*w, boxes, 151, FtsRoad::fts2Spec('T', 3));
    QVERIFY(f && g);
    showOnMap(*w, {f, g});
    QVERIFY(rightClickPin(*w, g, 1));
    QVERIFY(clickView(*w));
    QVERIFY(w->viewers().pointViewer());
    QCOMPARE(w->viewers().pointProduct(), 1);

    // The colour settings saved in their dialog: the map is drawn again
    // with the same product and point marked.
    w->findChild<QAction *>(QStringLiteral("actionColorSetting"))->trigger();
    QVERIFY(w->colorDialog().isVisible());
    const auto yes = [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); };
    AppTest::whenShown<QMessageBox>(yes);
    w->colorDialog().findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
    AppTest::whenShown<QMessageBox>(yes);
    w->colorDialog().close();
    QVERIFY(!w->colorDialog().isVisible());
    QCOMPARE(w->drawnList(), (QVector<ProductInfo *>{f, g}));
    QCOMPARE(w->viewers().pointProduct(), 1);
    QCOMPARE(w->layersCtrl()->GetPointItems(1)->GetSelectIndex(), 1);
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), -1);
    QCOMPARE(FtsRoad::pinShown(*w, -20.0, 143.0), 1);

    // Drawn again without the first product: the viewer's product is now
    // the first drawn.
    f->isChecked = false;
    w->viewProdTable(false);
    w->findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    QCOMPARE(w->drawnList().size(), 1);
    QCOMPARE(w->viewers().pointProduct(), 0);
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), 1);
    QCOMPARE(FtsRoad::pinShown(*w, -20.0, 143.0), 1);

    // Drawn without the viewer's product: no pin is marked, and the row
    // follows nowhere.
    g->isChecked = false;
    f->isChecked = true;
    w->viewProdTable(false);
    w->findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    QCOMPARE(w->viewers().pointProduct(), -1);
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), -1);
    boxes.boxes.clear();
    FtsRoad::table(*w->viewers().pointViewer())->selectRow(2);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("観測点の表示に失敗しました。")});
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), -1);
    QCOMPARE(FtsRoad::pinShown(*w, 10.0, 136.0), 0);

    // Both drawn again, the viewer's row marked again; deleting the other
    // product keeps the viewer, and its mark moves with its product.
    showOnMap(*w, {f, g});
    QCOMPARE(w->viewers().pointProduct(), 1);
    QCOMPARE(w->layersCtrl()->GetPointItems(1)->GetSelectIndex(), 2);
    QCOMPARE(FtsRoad::pinShown(*w, -20.0, 146.0), 1);
    QPointer<FormFTSViewer> viewer = w->viewers().pointViewer();
    g->isChecked = false;
    boxes.answer(QMessageBox::Yes);
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QCOMPARE(AppTest::libraryNames(*w), QStringList{g->fileName});
    QCOMPARE(w->viewers().pointViewer(), viewer.data());
    QCOMPARE(w->drawnList(), QVector<ProductInfo *>{g});
    QCOMPARE(w->viewers().pointProduct(), 0);
    QCOMPARE(w->layersCtrl()->GetPointItems(0)->GetSelectIndex(), 2);
    QCOMPARE(FtsRoad::pinShown(*w, -20.0, 146.0), 1);

    // Deleting the viewer's product closes it, and its table viewer.
    g->isChecked = true;
    w->viewProdTable(false);
    viewerButton(*w, g)->click();
    QCOMPARE(w->viewers().ftsViewers().size(), 1);
    QPointer<FormFTSViewer> table = w->viewers().ftsViewers().at(0);
    const QString storage = g->storagePath;
    boxes.answer(QMessageBox::Yes);
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QVERIFY(!w->viewers().pointViewer());
    QVERIFY(w->viewers().ftsViewers().isEmpty());
    QTRY_VERIFY(!viewer && !table);
    QVERIFY(AppTest::libraryNames(*w).isEmpty());
    QVERIFY(!QFileInfo::exists(storage));
}

void TstViewerEntries::kmlUnwritable_data()
{
    QTest::addColumn<QString>("target"); // below the scratch folder
    QTest::newRow("a folder that does not exist") << "no such dir/export.kml";
    QTest::newRow("a folder that is a file") << "a file/export.kml";
}

// The soundings shown on the map as one KML document, as the save dialog
// names it; nothing on the map and a target that cannot be written are
// reported.
void TstViewerEntries::kmlExport()
{
    const QString noSoundingsOnMap = QStringLiteral("地図上にFTS/FTS-2 L1Bプロダクトが存在しません。\n"
                                                    "FTS/FTS-2 L1Bプロダクトを選択して地図上表示してください。");
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    Fixture::Fts1L1BSpec spec1 = FtsRoad::fts1Spec(3);
    spec1.lat[1] = -999.0f;
    ProductInfo *f = FtsRoad::registerFts1(*w, boxes, 161, spec1);
    Fixture::Fts2L1BSpec spec2 = FtsRoad::fts2Spec('S', 3);
    spec2.times = QStringList{QStringLiteral("2019-06-01T03:04:00.678Z"), QStringLiteral("-"),
                              QStringLiteral("2019-06-01T03:04:02.678Z")};
    ProductInfo *s = FtsRoad::registerFts2(*w, boxes, 161, spec2);
    ProductInfo *g = FtsRoad::registerFts2(*w, boxes, 161, FtsRoad::fts2Spec('T', 2));
    QVERIFY(f && s && g);
    boxes.boxes.clear();
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QCOMPARE(boxes.texts(), QStringList{noSoundingsOnMap});

    showOnMap(*w, {f, s});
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

    // Read back: the style first, then a placemark per sounding with a time
    // and a position, product after product in the library's order; the
    // product not on the map gives none.
    QFile kml(target);
    QVERIFY(kml.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&kml, true));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("kml"));
    QVERIFY(doc.documentElement().namespaceURI().endsWith(QStringLiteral("/kml/2.1")));
    const QDomElement document = doc.documentElement().firstChildElement(QStringLiteral("Document"));
    QCOMPARE(document.firstChildElement().tagName(), QStringLiteral("Style"));
    QStringList placemarks;
    for (QDomElement e = document.firstChildElement(QStringLiteral("Placemark")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Placemark"))) {
        placemarks << e.firstChildElement(QStringLiteral("name")).text() + QLatin1Char('|')
                + e.firstChildElement(QStringLiteral("description")).text() + QLatin1Char('|')
                + e.firstChildElement(QStringLiteral("styleUrl")).text() + QLatin1Char('|')
                + e.firstChildElement(QStringLiteral("Point")).firstChildElement(QStringLiteral("coordinates")).text();
    }
    const QString one = QStringLiteral("productname: ") + f->fileName + QStringLiteral("\npath: 161|#kiv_tram|");
    const QString two = QStringLiteral("productname: ") + s->fileName + QStringLiteral("\npath: 161|#kiv_tram|");
    QCOMPARE(placemarks,
             (QStringList{QStringLiteral("2010/01/02 03:04:05 TALIR|") + one + QStringLiteral("130.0000,10.0000,0"),
                          QStringLiteral("2010/01/02 03:04:11 TALIR|") + one + QStringLiteral("136.0000,10.0000,0"),
                          QStringLiteral("2019/06/01 03:04:00 TALIR2|") + two + QStringLiteral("140.0000,-20.0000,0"),
                          QStringLiteral("2019/06/01 03:04:02 TALIR2|") + two + QStringLiteral("146.0000,-20.0000,0")}));

    // A cancelled dialog writes nothing and says nothing.
    const int shown = boxes.boxes.size();
    AppTest::whenShown<QFileDialog>([](QFileDialog *d) { d->reject(); });
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QCOMPARE(boxes.boxes.size(), shown);

    // Nothing on the map again: the warning, no dialog.
    showOnMap(*w, {g});
    boxes.answer(QMessageBox::Yes);
    w->findChild<QPushButton *>(QStringLiteral("btnMapClear"))->click();
    QCOMPARE(w->layersCtrl()->GetPointItemCount(), 0);
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QVERIFY(!AppTest::visibleTopLevel<QFileDialog>());
    QCOMPARE(boxes.boxes.last().text, noSoundingsOnMap);
}

// A target that cannot be written is reported as a failure.
void TstViewerEntries::kmlUnwritable()
{
    QFETCH(QString, target);
    auto w = start();
    QVERIFY(w);
    BoxRecorder boxes;
    ProductInfo *f = FtsRoad::registerFts1(*w, boxes, 162);
    QVERIFY(f);
    showOnMap(*w, {f});
    QVERIFY(AppTest::writeText(dir() + QStringLiteral("/a file"), "not a folder"));
    const QString path = dir() + QLatin1Char('/') + target;
    AppTest::whenShown<QFileDialog>([&](QFileDialog *d) {
        d->selectFile(path);
        QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
    });
    w->findChild<QAction *>(QStringLiteral("actionKml"))->trigger();
    QCOMPARE(boxes.boxes.last().text, QStringLiteral("KMLファイル出力に失敗しました。"));
    QCOMPARE(boxes.boxes.last().title, QStringLiteral("異常"));
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_MAIN(TstViewerEntries)
#include "tst_viewerentries.moc"
