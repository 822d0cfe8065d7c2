// One job at a time. While a job of the progress runner runs, no other
// window of the program takes input and the window whose job runs does not
// close: every job that the main window and the viewers start, held by its
// worker at a point of its work, against the second actions a user may try
// meanwhile, sent the way the window system delivers them. A second action
// tried while the job is held does not run, the job leaves what it would
// have left alone, and the same input once the job has ended does run.
// What is not input but would act during a job waits until it has ended,
// and no signal mapper of the table goes while it delivers a click.

#include "AppTestSupport.h"
#include "FtsRoadSupport.h"
#include "ViewerTestSupport.h"

#include "DialogColorSetting.h"
#include "DialogViewerColor.h"
#include "FormCAIViewer.h"
#include "FormFTSViewer.h"
#include "MainWindow.h"

#include "ProgressRun.h"
#include "T1L1BCAIFixture.h"

#include "map/LayersCtrl.h"
#include "map/PointLayer.h"
#include "widgets/CaiViewer.h"
#include "widgets/ProgressThreadDialog.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalMapper>
#include <QTableView>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using TalirData::ProductInfo;

namespace {

enum Job { Registration, MapDisplay, CaiViewerLoad, ViewerColourApply, DeletionRedraw };
enum Action { ColourSave, PointRowChange, PointViewerClose, ViewerApply, TableButtons, CloseJobWindow };

const char *const kJobNames[] = {"registration", "map display", "CAI viewer load", "viewer colour apply",
                                 "deletion's redraw"};
const char *const kActionNames[] = {"colour setting save", "point viewer row change", "point viewer close",
                                    "viewer 反映", "table buttons", "close of the job's window"};

// The per-item value at which each job's worker is held: the registration
// once the product has joined the library, the map jobs once the first of
// their two products is drawn, the loads once the file is open.
int holdAt(Job job)
{
    switch (job) {
    case Registration: return 80;
    case MapDisplay:
    case DeletionRedraw: return 1;
    default: return 20;
    }
}

// The composite that the viewer's colour dialog applies: other bands than
// the viewer opens with, so that applying it reads the file again.
tag_RGBColor appliedComposite()
{
    tag_RGBColor c;
    c.R = tag_BandRange{4, 0, 120};
    c.G = tag_BandRange{3, 0, 120};
    c.B = tag_BandRange{2, 0, 120};
    return c;
}

} // namespace

class TstJobs : public QObject
{
    Q_OBJECT

private:
    QString dir() const { return QStringLiteral(TEST_BUILD_DIR); }
    QString productPath(int pass) const
    {
        return dir() + QStringLiteral("/products/") + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), pass);
    }

    // What every case starts from: the main window shown with two imager
    // products A and B and a spectrometer product F in the library, A and F
    // drawn on the map, the point viewer open on a sounding of F, a CAI
    // viewer of A with its colour dialog open, the colour setting dialog
    // open, and nothing checked.
    struct Scene {
        std::unique_ptr<MainWindow> w;
        ProductInfo *a = nullptr;
        ProductInfo *b = nullptr;
        ProductInfo *f = nullptr;
        QPointer<FormCAIViewer> viewerA;
        QPointer<FormFTSViewer> pointViewer;
        DialogColorSetting *colours = nullptr;
    };
    void build(Scene &s, BoxRecorder &boxes);

    static QPushButton *button(QWidget &w, const char *name)
    {
        return w.findChild<QPushButton *>(QLatin1String(name));
    }
    static QVector<bool> checkedFlags(MainWindow &w)
    {
        QVector<bool> out;
        for (ProductInfo *p : qAsConst(w.tableModel().productList))
            out << p->isChecked;
        return out;
    }
    // A click on row `row` of the point viewer's table.
    static void clickPointRow(FormFTSViewer &v, int row)
    {
        QTableView *table = FtsRoad::table(v);
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        AppTest::windowClick(table->viewport(), cell.center());
    }

private slots:
    void initTestCase();
    void init();
    void secondActionWaits_data();
    void secondActionWaits();
    void heldBackUntilTheJobEnds();
    void mapperOutlivesItsClick();
    void loadingViewerClosesAfterItsLoad();
};

void TstJobs::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QDir().mkpath(dir() + QStringLiteral("/products"));
}

void TstJobs::init()
{
    QVERIFY(AppTest::makeBaseDir(dir() + QStringLiteral("/base"), ViewerTest::userAppWithPlots()));
}

void TstJobs::build(Scene &s, BoxRecorder &boxes)
{
    s.w = AppTest::startShown();
    QVERIFY(s.w);
    MainWindow &w = *s.w;
    // Wide enough for the table's viewer buttons.
    w.resize(1500, 900);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    s.a = ViewerTest::registerType1(w.library(), productPath(301));
    s.b = ViewerTest::registerType1(w.library(), productPath(302));
    s.f = FtsRoad::registerFts1(w, boxes, 303, FtsRoad::fts1Spec(4));
    QVERIFY(s.a && s.b && s.f);
    // The registration dialog's question.
    boxes.boxes.clear();

    FtsRoad::showOnMap(w, {s.a, s.f});
    QCOMPARE(w.drawnList(), (QVector<ProductInfo *>{s.a, s.f}));
    w.FTSPointSelected(1, 1, QPoint(10, 10));
    w.pointMenu()->actions().at(0)->trigger();
    w.pointMenu()->hide();
    QCoreApplication::processEvents();
    s.pointViewer = w.viewers().pointViewer();
    QVERIFY(s.pointViewer);
    QCOMPARE(w.viewers().pointRow(), 1);

    for (ProductInfo *p : *w.library().GetProductList())
        p->isChecked = false;
    w.viewProdTable(false);
    FtsRoad::viewerButton(w, s.a)->click();
    QCOMPARE(w.viewers().caiViewers().size(), 1);
    s.viewerA = w.viewers().caiViewers().at(0);
    s.viewerA->findChild<QAction *>(QStringLiteral("actionSetting"))->trigger();
    DialogViewerColor &colourA = s.viewerA->colorDialog();
    QVERIFY(colourA.isVisible());
    colourA.SetColor(appliedComposite(), s.viewerA->currentComposite(), s.viewerA->bandList());

    w.findChild<QAction *>(QStringLiteral("actionColorSetting"))->trigger();
    s.colours = &w.colorDialog();
    QVERIFY(s.colours->isVisible());
    for (QWidget *window : {static_cast<QWidget *>(&w), static_cast<QWidget *>(s.viewerA.data()),
                            static_cast<QWidget *>(&colourA), static_cast<QWidget *>(s.colours),
                            static_cast<QWidget *>(s.pointViewer.data())})
        QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
}

void TstJobs::secondActionWaits_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("action");
    for (int job = Registration; job <= DeletionRedraw; ++job) {
        for (int action = ColourSave; action <= CloseJobWindow; ++action)
            QTest::addRow("%s, %s", kJobNames[job], kActionNames[action]) << job << action;
    }
}

void TstJobs::secondActionWaits()
{
    QFETCH(int, job);
    QFETCH(int, action);
    BoxRecorder boxes;
    AppTest::ShownBoxes shown;
    Scene s;
    build(s, boxes);
    if (QTest::currentTestFailed())
        return;
    MainWindow &w = *s.w;
    DialogViewerColor &colourA = s.viewerA->colorDialog();
    int applied = 0;
    connect(&colourA, &DialogViewerColor::on_ColorChanged, this, [&applied]() { ++applied; });
    const QString registered = productPath(304);
    // B is the product that the deletion takes, its record with it.
    const QString nameB = s.b->fileName;
    QVERIFY(Fixture::writeT1L1BCAI(registered, ViewerTest::knownType1()));
    // The window whose job it is: the viewer's own load, else the main window
    // (a viewer opened from the table loads under it).
    QWidget *jobWindow = job == ViewerColourApply ? static_cast<QWidget *>(s.viewerA.data()) : &w;

    // The second action, the way the user's input arrives, while the worker
    // is held; whether it ran by then.
    bool ran = true;
    QString what;
    const auto tryAction = [&]() {
        const int viewers = w.viewers().caiViewers().size();
        const QVector<bool> checked = checkedFlags(w);
        const int boxCount = boxes.boxes.size();
        switch (Action(action)) {
        case ColourSave:
            AppTest::windowClick(button(*s.colours, "btnSave"));
            ran = !shown.texts.isEmpty();
            break;
        case PointRowChange:
            clickPointRow(*s.pointViewer, 3);
            ran = w.viewers().pointRow() != 1 || FtsRoad::table(*s.pointViewer)->currentIndex().row() != 1;
            break;
        case PointViewerClose:
            AppTest::windowClose(s.pointViewer);
            ran = !s.pointViewer || !s.pointViewer->isVisible() || !w.viewers().pointViewer();
            break;
        case ViewerApply:
            AppTest::windowClick(button(colourA, "btnOK"));
            // The click that started the viewer's own load reaches this
            // counter only after the viewer, once the load has ended.
            ran = applied != 0;
            break;
        case TableButtons:
            for (const QString &name : {s.a->fileName, nameB}) {
                ProductInfo *p = FtsRoad::product(w, name);
                if (QPushButton *viewer = p ? FtsRoad::viewerButton(w, p) : nullptr)
                    AppTest::windowClick(viewer);
            }
            for (const char *name : {"btnSelectAll", "btnMapView", "btnDell"})
                AppTest::windowClick(button(w, name));
            ran = w.viewers().caiViewers().size() != viewers || checkedFlags(w) != checked
                || boxes.boxes.size() != boxCount;
            break;
        case CloseJobWindow:
            ran = AppTest::windowClose(jobWindow) || !jobWindow->isVisible();
            break;
        }
        // Whatever the input set going shows by now.
        QCoreApplication::processEvents();
        what = QStringLiteral("running job: %1").arg(CstmForm::ProgressThreadDialog::running() != nullptr);
    };
    Fixture::HeldJob held(tryAction, holdAt(Job(job)));

    // The job, started as the user starts it.
    switch (Job(job)) {
    case Registration:
        AppTest::registerThroughDialog(w, boxes, registered, false);
        break;
    case MapDisplay:
        s.a->isChecked = s.f->isChecked = true;
        w.viewProdTable(false);
        AppTest::windowClick(button(w, "btnMapView"));
        break;
    case CaiViewerLoad:
        AppTest::windowClick(FtsRoad::viewerButton(w, s.b));
        break;
    case ViewerColourApply:
        AppTest::windowClick(button(colourA, "btnOK"));
        break;
    case DeletionRedraw:
        s.b->isChecked = true;
        w.viewProdTable(false);
        boxes.answer(QMessageBox::Yes);
        AppTest::windowClick(button(w, "btnDell"));
        break;
    }
    QVERIFY(held.wasHeld());
    QVERIFY2(!ran, qPrintable(what));
    QVERIFY(!CstmForm::ProgressThreadDialog::running());
    // One job, whose dialog showed once.
    QCOMPARE(held.dialogsShown(), 1);
    QVERIFY2(shown.texts.isEmpty(), qPrintable(shown.texts.join(QLatin1Char('\n'))));
    QVERIFY2(boxes.textsOf(QMessageBox::Warning).isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

    // What the job leaves.
    switch (Job(job)) {
    case Registration: {
        const QString name = QFileInfo(registered).fileName();
        QVERIFY(AppTest::libraryNames(w).contains(name));
        QVERIFY(FtsRoad::product(w, name));
        QVERIFY(w.tableModel().productList.contains(FtsRoad::product(w, name)));
        break;
    }
    case MapDisplay:
    case DeletionRedraw:
        QCOMPARE(w.drawnList(), (QVector<ProductInfo *>{s.a, s.f}));
        QVERIFY(s.a->isOnMap && s.f->isOnMap);
        QCOMPARE(w.layersCtrl()->GetLayerItemCount(), 1);
        QCOMPARE(w.layersCtrl()->GetPointItemCount(), 1);
        QVERIFY(w.layersCtrl()->GetPointItems(1));
        QCOMPARE(w.layersCtrl()->GetPointItems(1)->GetSelectIndex(), w.viewers().pointRow());
        if (job == DeletionRedraw)
            QVERIFY(!AppTest::libraryNames(w).contains(nameB));
        break;
    case CaiViewerLoad: {
        QCOMPARE(w.viewers().caiViewers().size(), 2);
        FormCAIViewer *viewerB = w.viewers().caiViewers().at(1);
        QCOMPARE(viewerB->fileName(), s.b->fileName);
        QVERIFY(viewerB->isVisible());
        QCOMPARE(viewerB->imageView()->GetImageWidth(), 8);
        QCOMPARE(viewerB->sizeLabel()->text(), QStringLiteral("size: 8 x 6"));
        // Its button raises it, through the mapper that delivered the click.
        FtsRoad::viewerButton(w, s.b)->click();
        QCOMPARE(w.viewers().caiViewers().size(), 2);
        break;
    }
    case ViewerColourApply: {
        QCOMPARE(applied, 1);
        const tag_RGBColor now = s.viewerA->currentComposite();
        QCOMPARE(QVector<int>({now.R.band, now.G.band, now.B.band}), QVector<int>({4, 3, 2}));
        QCOMPARE(s.viewerA->bandList(), QVector<int>({1, 2, 3, 4}));
        QVERIFY(!s.viewerA->isLoading());
        break;
    }
    }
    // The second action did not wait to run afterwards either: the input
    // went nowhere.
    QCOMPARE(w.viewers().pointRow(), 1);
    QVERIFY(s.pointViewer && w.viewers().pointViewer() == s.pointViewer);
    QVERIFY(jobWindow->isVisible());
    QCOMPARE(applied, job == ViewerColourApply ? 1 : 0);

    // The same input, once the job has ended, does run.
    switch (Action(action)) {
    case ColourSave:
        AppTest::windowClick(button(*s.colours, "btnSave"));
        QCOMPARE(shown.texts.size(), 1);
        QVERIFY(shown.texts.at(0).contains(QStringLiteral("カラ―設定変更しますか？")));
        break;
    case PointRowChange:
        clickPointRow(*s.pointViewer, 3);
        QCOMPARE(w.viewers().pointRow(), 3);
        QCOMPARE(w.layersCtrl()->GetPointItems(1)->GetSelectIndex(), 3);
        break;
    case PointViewerClose:
        QVERIFY(AppTest::windowClose(s.pointViewer));
        QVERIFY(!w.viewers().pointViewer());
        break;
    case ViewerApply:
        AppTest::windowClick(button(colourA, "btnOK"));
        QCOMPARE(applied, job == ViewerColourApply ? 2 : 1);
        break;
    case TableButtons:
        AppTest::windowClick(button(w, "btnSelectAll"));
        QCOMPARE(checkedFlags(w), QVector<bool>(w.tableModel().productList.size(), true));
        break;
    case CloseJobWindow:
        // The colour setting dialog would ask first.
        s.colours->hide();
        QVERIFY(AppTest::windowClose(jobWindow));
        QVERIFY(!jobWindow->isVisible());
        break;
    }
}

// A slot that is not input but comes up while a job runs waits until the
// job has ended. Here the point menu's clean-up: a right click marked
// another sounding of the point viewer's product, and the menu closes while
// a job runs; the pin goes back to the viewer's sounding only afterwards.
void TstJobs::heldBackUntilTheJobEnds()
{
    BoxRecorder boxes;
    Scene s;
    build(s, boxes);
    if (QTest::currentTestFailed())
        return;
    MainWindow &w = *s.w;
    TalirLayer::PointLayer *pins = w.layersCtrl()->GetPointItems(1);
    QVERIFY(pins);
    QCOMPARE(pins->GetSelectIndex(), 1);
    w.FTSPointSelected(1, 2, QPoint(10, 10));
    pins->SetSelectIndex(2);
    QVERIFY(w.pointMenu()->isVisible());

    int markWhileHeld = -2;
    Fixture::HeldJob held(
        [&]() {
            w.pointMenu()->hide();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            markWhileHeld = pins->GetSelectIndex();
        },
        20);
    FtsRoad::viewerButton(w, s.b)->click();
    QVERIFY(held.wasHeld());
    QCOMPARE(markWhileHeld, 2);
    QCOMPARE(w.viewers().caiViewers().size(), 2);
    QTRY_COMPARE(pins->GetSelectIndex(), 1);
    QVERIFY(boxes.boxes.isEmpty());
}

// The table's viewer button runs the viewer's load inside the click that
// its mapper delivers; a redraw of the table meanwhile (as a redraw of the
// map ends) replaces the mappings, and the mapper outlives its click.
void TstJobs::mapperOutlivesItsClick()
{
    auto w = AppTest::startShown();
    QVERIFY(w);
    w->resize(1500, 900);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ProductInfo *a = ViewerTest::registerType1(w->library(), productPath(311));
    ProductInfo *b = ViewerTest::registerType1(w->library(), productPath(312));
    QVERIFY(a && b);
    w->viewProdTable(false);
    QPointer<QPushButton> first = FtsRoad::viewerButton(*w, a);
    // The window's mappers, the one that delivers the click among them.
    QVector<QPointer<QSignalMapper>> mappers;
    for (QSignalMapper *m : w->findChildren<QSignalMapper *>())
        mappers << m;
    QVERIFY(!mappers.isEmpty());
    Fixture::HeldJob held([&]() { w->viewProdTable(false); }, 20);
    AppTest::windowClick(first);
    QVERIFY(held.wasHeld());
    for (const QPointer<QSignalMapper> &m : qAsConst(mappers))
        QVERIFY(m);
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QCOMPARE(w->viewers().caiViewers().at(0)->fileName(), a->fileName);
    // The new buttons map to their rows: b's opens b's viewer.
    QPushButton *second = FtsRoad::viewerButton(*w, b);
    QVERIFY(second && second != first);
    second->click();
    QCOMPARE(w->viewers().caiViewers().size(), 2);
    QCOMPARE(w->viewers().caiViewers().at(1)->fileName(), b->fileName);
    QTRY_VERIFY(!first);
}

// A viewer asked to close while its own load runs (the product is about to
// go) closes once the load has ended; a close of its window meanwhile is
// refused.
void TstJobs::loadingViewerClosesAfterItsLoad()
{
    auto w = AppTest::startShown();
    QVERIFY(w);
    ProductInfo *a = ViewerTest::registerType1(w->library(), productPath(321));
    QVERIFY(a);
    w->viewProdTable(false);
    FtsRoad::viewerButton(*w, a)->click();
    QCOMPARE(w->viewers().caiViewers().size(), 1);
    QPointer<FormCAIViewer> viewer = w->viewers().caiViewers().at(0);
    viewer->colorDialog().SetColor(appliedComposite(), viewer->currentComposite(), viewer->bandList());

    bool refused = false;
    bool open = false;
    Fixture::HeldJob held(
        [&]() {
            QCloseEvent close;
            QCoreApplication::sendEvent(viewer.data(), &close);
            refused = !close.isAccepted();
            emit w->sigCloseFTSCAIViewer(a->fileName);
            QCoreApplication::processEvents();
            open = viewer && viewer->isVisible() && w->viewers().caiViewers().contains(viewer.data());
        },
        20);
    emit viewer->colorDialog().on_ColorChanged(appliedComposite());
    QVERIFY(held.wasHeld());
    QVERIFY(refused);
    QVERIFY(open);
    QTRY_VERIFY(!viewer);
    QVERIFY(w->viewers().caiViewers().isEmpty());
}

QTEST_MAIN(TstJobs)
#include "tst_jobs.moc"
