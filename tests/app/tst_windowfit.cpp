// Windows on a real X server (a private Xvfb with a window manager, started
// by the test; with --bare-x without one) whose screen is 900 pixels high,
// with the IPA Gothic font:
// the CAI viewer and its colour dialog at 800 x 600 and 1024 x 768 show
// every row of the dialog whole, and every new window (viewers, dialogs)
// opens wholly on the screen that shows the window it belongs to. Pictures
// of what a user sees are written to TEST_BUILD_DIR/screens (screens-bare
// without a window manager).

#include "DialogColorSetting.h"
#include "DialogNewProduct.h"
#include "DialogVersion.h"
#include "DialogViewerColor.h"
#include "FormCAIViewer.h"
#include "FtsRoadSupport.h"

#include "XvfbServer.h"

#include "widgets/CaiViewer.h"
#include "widgets/FormRGBBand.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using AppTest::BoxRecorder;
using AppTest::settle;
using TalirData::ProductInfo;

namespace {

// Without a window manager (--bare-x).
bool g_bareX = false;

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every part of w in view: not cut by the widgets around it.
bool wholeInView(QWidget *w)
{
    if (!w->isVisible())
        return false;
    for (QWidget *around = w->parentWidget(); around; around = around->parentWidget()) {
        if (!around->rect().contains(QRect(w->mapTo(around, QPoint(0, 0)), w->size())))
            return false;
        if (around->isWindow())
            break;
    }
    return true;
}

} // namespace

class TstWindowFit : public QObject
{
    Q_OBJECT

private:
    QString dir() const { return QStringLiteral(TEST_BUILD_DIR); }
    QString screens() const { return dir() + (g_bareX ? QStringLiteral("/screens-bare") : QStringLiteral("/screens")); }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    void shoot(QWidget *w, const QString &name) { QVERIFY(AppTest::savePicture(w, screens(), name)); }
    void shootScreen(const QString &name) { QVERIFY(AppTest::savePicture(nullptr, screens(), name)); }
    // The picture of the screen for the current row of the placements.
    void shootPlaced()
    {
        shootScreen(QStringLiteral("placed_")
                    + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    }
    // The frame of w lies wholly on the screen, the window manager's frame
    // included.
    void onScreen(QWidget *w, const char *what)
    {
        QTRY_VERIFY2(available().contains(w->frameGeometry()),
                     qPrintable(QStringLiteral("%1 at %2 on %3")
                                    .arg(QLatin1String(what), describe(w->frameGeometry()), describe(available()))));
    }
    // The rows of a viewer colour dialog: nothing cut, every text whole.
    void dialogWhole(DialogViewerColor &d);
    // A main window on the ready base directory, at frame position at.
    std::unique_ptr<MainWindow> mainWindowAt(QPoint at, QSize size = QSize(800, 640));

private slots:
    void initTestCase();
    void caiViewerAndColourDialog_data();
    void caiViewerAndColourDialog();
    void secondSatelliteBands();
    void newWindowsOnTheParentsScreen_data();
    void newWindowsOnTheParentsScreen();
    void ftsViewerOpensWhereItWas_data();
    void ftsViewerOpensWhereItWas();
    void deletionQuestionShowsTheNames_data();
    void deletionQuestionShowsTheNames();
};

void TstWindowFit::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QVERIFY2(AppTest::prepareJapaneseDesktop(), "the IPA fonts are installed");
    QDir(screens()).removeRecursively();
    QVERIFY(QDir().mkpath(screens()));
    QVERIFY(QDir().mkpath(dir() + QStringLiteral("/products")));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().height(), 900);
}

std::unique_ptr<MainWindow> TstWindowFit::mainWindowAt(QPoint at, QSize size)
{
    if (!AppTest::makeReadyBaseDir(dir() + QStringLiteral("/base"), QStringLiteral(PROJECT_BINARY_DIR "/base")))
        return nullptr;
    std::unique_ptr<MainWindow> w = AppTest::startShown();
    if (!w)
        return nullptr;
    w->resize(size);
    settle(w.get());
    w->move(at);
    if (!QTest::qWaitFor([&]() { return w->frameGeometry().topLeft() == at; }, 2000))
        qWarning() << "main window not at" << at;
    QTest::qWait(100);
    return w;
}

void TstWindowFit::dialogWhole(DialogViewerColor &d)
{
    onScreen(&d, "colour dialog");
    CstmForm::FormRGBBand *form = d.rgbForm();
    QVERIFY(wholeInView(form));
    for (const char *name : {"btnEditR", "btnEditG", "btnEditB", "btnDefault", "cmbBandR", "cmbBandG", "cmbBandB",
                             "lblMinR", "lblMaxR", "lblMinG", "lblMaxG", "lblMinB", "lblMaxB"}) {
        QWidget *part = form->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(part && wholeInView(part), name);
    }
    for (const char *name : {"btnOK", "btnClose"}) {
        QWidget *part = d.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(part && wholeInView(part), name);
    }
    // Texts fit their widgets: the buttons' and the two headings (rich
    // text) in the dialog's font.
    for (QPushButton *button : d.findChildren<QPushButton *>()) {
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(text + 8 <= button->width(), qPrintable(button->text()));
    }
    for (const char *name : {"label_22", "label_24"}) {
        auto *label = form->findChild<QLabel *>(QLatin1String(name));
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(label->text());
        doc.setDocumentMargin(0);
        QVERIFY2(doc.idealWidth() <= label->width() && wholeInView(label), name);
    }
    for (QComboBox *combo : form->findChildren<QComboBox *>())
        QVERIFY2(combo->sizeHint().width() <= combo->width(), qPrintable(combo->objectName()));
}

void TstWindowFit::caiViewerAndColourDialog_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

// The CAI viewer at a small desktop's sizes with its colour dialog: the
// dialog takes the room its rows need, its edit buttons whole.
void TstWindowFit::caiViewerAndColourDialog()
{
    QFETCH(QSize, size);
    QVERIFY(AppTest::makeBaseDir(dir() + QStringLiteral("/base"), ViewerTest::userAppWithPlots()));
    TalirData::ProductMng library;
    QVERIFY(library.init(QStringLiteral("tlkParameter"), QStringLiteral("library")));
    ProductInfo *product = ViewerTest::registerType1(
        library, dir() + QStringLiteral("/products/") + Fixture::t1l1bcaiFileName(), ViewerTest::ringsType1());
    QVERIFY(product);

    FormCAIViewer v;
    v.resize(size);
    QVERIFY(v.SetProduct(product));
    CstmForm::WindowPlacement::place(&v, nullptr);
    v.show();
    settle(&v);
    QCOMPARE(v.size(), size);
    onScreen(&v, "viewer");
    // The status bar whole.
    for (QLabel *label : {v.cursorLabel(), v.valueLabel(), v.sizeLabel(), v.zoomLabel()})
        QVERIFY2(wholeInView(label), qPrintable(label->text()));
    v.findChild<QAction *>(QStringLiteral("actionZoomIn"))->trigger();
    v.on_CursorPosChanged(160, 120);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    shoot(&v, QStringLiteral("cai_viewer_") + name);

    v.findChild<QAction *>(QStringLiteral("actionSetting"))->trigger();
    DialogViewerColor &d = v.colorDialog();
    settle(&d);
    dialogWhole(d);
    if (QTest::currentTestFailed())
        return;
    // Fixed at the size it shows at, and no larger than its rows need.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QCOMPARE(d.size(), d.minimumSize());
    QVERIFY(d.width() <= d.minimumSizeHint().width() + 40);
    shoot(&d, QStringLiteral("cai_viewer_colour_") + name);
    shootScreen(QStringLiteral("cai_viewer_screen_") + name);
    d.hide();
}

// The CAI-2 L1B band list, band10 included, in the dialog's combos.
void TstWindowFit::secondSatelliteBands()
{
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    settle(&owner);
    DialogViewerColor d;
    const tag_RGBColor c{{7, 0, 150}, {9, 0, 150}, {10, 0, 150}};
    d.SetColor(c, c, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    CstmForm::WindowPlacement::place(&d, &owner);
    d.show();
    settle(&d);
    QCOMPARE(d.rgbForm()->findChild<QComboBox *>(QStringLiteral("cmbBandB"))->currentText(), QStringLiteral("band10"));
    dialogWhole(d);
    shoot(&d, QStringLiteral("cai2_colour_bands"));
}

void TstWindowFit::newWindowsOnTheParentsScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("at"); // the main window's frame, 800 x 640
    QTest::addColumn<bool>("centred"); // it fits centred over the main window
    const QStringList windows{"CAI viewer", "FTS viewer", "CAI colour dialog", "colour setting dialog",
                              "version dialog", "registration dialog"};
    const struct {
        const char *name;
        QPoint at;
        bool centred;
    } places[] = {{"low right", QPoint(470, 250), false},
                  {"high left, partly off", QPoint(-300, -20), false},
                  {"centre", QPoint(240, 120), true}};
    for (const QString &window : windows)
        for (const auto &p : places)
            QTest::addRow("%s, %s", qPrintable(window), p.name) << window << p.at << p.centred;
}

// A new window opens on the main window's screen wholly, centred over the
// main window where that fits.
void TstWindowFit::newWindowsOnTheParentsScreen()
{
    QFETCH(QString, window);
    QFETCH(QPoint, at);
    QFETCH(bool, centred);
    std::unique_ptr<MainWindow> w = mainWindowAt(at);
    QVERIFY(w);
    BoxRecorder boxes;
    QWidget *opened = nullptr;
    QRect modalFrame;
    QPoint modalCentre;
    // A modal dialog is looked at while it is shown, then closed.
    const auto look = [&](QDialog *d) {
        settle(d);
        if (!QTest::qWaitFor([&]() { return available().contains(d->frameGeometry()); }, 2000))
            qWarning() << "dialog off the screen";
        modalFrame = d->frameGeometry();
        modalCentre = d->frameGeometry().center();
        shootPlaced();
        d->reject();
    };
    if (window == QLatin1String("CAI viewer") || window == QLatin1String("CAI colour dialog")) {
        ProductInfo *p = ViewerTest::registerType1(
            w->library(), dir() + QStringLiteral("/products/") + Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 171));
        QVERIFY(p);
        w->viewProdTable(false);
        FtsRoad::viewerButton(*w, p)->click();
        QCOMPARE(w->viewers().caiViewers().size(), 1);
        opened = w->viewers().caiViewers().at(0);
        if (window == QLatin1String("CAI colour dialog")) {
            // The viewer where the main window is, its dialog placed from it.
            settle(opened);
            opened->move(w->frameGeometry().topLeft());
            QTest::qWait(200);
            opened->findChild<QAction *>(QStringLiteral("actionSetting"))->trigger();
            opened = &qobject_cast<FormCAIViewer *>(opened)->colorDialog();
        }
    } else if (window == QLatin1String("FTS viewer")) {
        ProductInfo *p = FtsRoad::registerFts1(*w, boxes, 171);
        QVERIFY(p);
        FtsRoad::viewerButton(*w, p)->click();
        QCOMPARE(w->viewers().ftsViewers().size(), 1);
        opened = w->viewers().ftsViewers().at(0);
    } else if (window == QLatin1String("colour setting dialog")) {
        w->findChild<QAction *>(QStringLiteral("actionColorSetting"))->trigger();
        opened = &w->colorDialog();
    } else if (window == QLatin1String("version dialog")) {
        AppTest::whenShown<DialogVersion>([&](DialogVersion *d) { look(d); });
        w->findChild<QAction *>(QStringLiteral("actionVersion"))->trigger();
    } else {
        AppTest::whenShown<DialogNewProduct>([&](DialogNewProduct *d) { look(d); });
        w->findChild<QAction *>(QStringLiteral("actionNewProduct"))->trigger();
    }
    QRect frame = modalFrame;
    QPoint centre = modalCentre;
    if (opened) {
        settle(opened);
        onScreen(opened, qPrintable(window));
        frame = opened->frameGeometry();
        centre = frame.center();
        shootPlaced();
    }
    QVERIFY2(available().contains(frame), qPrintable(describe(frame)));
    if (centred && window != QLatin1String("CAI colour dialog")) {
        const QPoint off = centre - w->frameGeometry().center();
        QVERIFY2(std::abs(off.x()) <= 16 && std::abs(off.y()) <= 16,
                 qPrintable(QStringLiteral("%1 off the main window's centre").arg(describe(QRect(off, QSize())))));
    }
    QCOMPARE(boxes.textsOf(QMessageBox::Warning), QStringList());
    if (auto *d = qobject_cast<QDialog *>(opened))
        d->hide();
    QVERIFY(w->close());
}

void TstWindowFit::ftsViewerOpensWhereItWas_data()
{
    QTest::addColumn<QRect>("left");     // where the user left the last viewer
    QTest::addColumn<bool>("wholly");    // it was wholly on the screen
    QTest::newRow("on the screen") << QRect(100, 120, 900, 700) << true;
    QTest::newRow("past the bottom right") << QRect(600, 400, 900, 700) << false;
}

// An FTS viewer opens where the last one was left, as long as that lies on
// the screen; else at its size, moved onto the screen.
void TstWindowFit::ftsViewerOpensWhereItWas()
{
    QFETCH(QRect, left);
    QFETCH(bool, wholly);
    std::unique_ptr<MainWindow> w = mainWindowAt(QPoint(100, 100));
    QVERIFY(w);
    BoxRecorder boxes;
    ProductInfo *p = FtsRoad::registerFts1(*w, boxes, 181);
    QVERIFY(p);
    FtsRoad::viewerButton(*w, p)->click();
    QCOMPARE(w->viewers().ftsViewers().size(), 1);
    QPointer<FormFTSViewer> first = w->viewers().ftsViewers().at(0);
    settle(first);
    first->setGeometry(left);
    QTRY_COMPARE(first->geometry(), left);
    first->close();
    QTRY_VERIFY(!first);

    FtsRoad::viewerButton(*w, p)->click();
    QCOMPARE(w->viewers().ftsViewers().size(), 1);
    FormFTSViewer *next = w->viewers().ftsViewers().at(0);
    settle(next);
    onScreen(next, "FTS viewer");
    if (wholly)
        QCOMPARE(next->geometry(), left);
    else
        QCOMPARE(next->size(), left.size());
    QVERIFY(w->close());
}

void TstWindowFit::deletionQuestionShowsTheNames_data()
{
    QTest::addColumn<int>("checked");
    QTest::newRow("few") << 3;
    QTest::newRow("many") << MainWindow::kListedItems + 4;
}

// The deletion question as it shows: every name to go in view at once,
// under the question or in the opened details area, which scrolls.
void TstWindowFit::deletionQuestionShowsTheNames()
{
    QFETCH(int, checked);
    std::unique_ptr<MainWindow> w = mainWindowAt(QPoint(200, 100));
    QVERIFY(w);
    QStringList names;
    for (int i = 0; i < checked; ++i) {
        auto *p = new AppTest::TestProduct(TalirData::T1L1BCAI,
                                           Fixture::t1l1bcaiFileName(QStringLiteral("20100305"), 200 + i));
        p->isChecked = true;
        w->library().GetProductList()->append(p);
        names << p->fileName;
    }
    w->viewProdTable(true);
    bool looked = false;
    AppTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        // Answered No however the looks below end.
        const std::unique_ptr<QMessageBox, void (*)(QMessageBox *)> answer(
            box, [](QMessageBox *b) { b->button(QMessageBox::No)->click(); });
        settle(box);
        looked = true;
        shoot(box, QStringLiteral("deletion_question_") + QString::fromLatin1(QTest::currentDataTag()));
        onScreen(box, "question");
        auto *details = box->findChild<QTextEdit *>();
        if (checked <= MainWindow::kListedItems) {
            QVERIFY(!details);
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            QVERIFY(label && wholeInView(label));
            QCOMPARE(label->text(), names.join(QLatin1Char('\n')));
        } else {
            QVERIFY(details && wholeInView(details));
            QCOMPARE(details->toPlainText(), names.join(QLatin1Char('\n')));
            QVERIFY(details->verticalScrollBar()->maximum() > 0);
        }
    });
    w->findChild<QPushButton *>(QStringLiteral("btnDell"))->click();
    QVERIFY(looked);
    QCOMPARE(w->library().GetProductList()->size(), checked);
    QVERIFY(w->close());
}

int main(int argc, char *argv[])
{
    // With --bare-x the server runs without a window manager, which would
    // otherwise move some windows onto the screen by itself: the windows are
    // where the program puts them.
    bool windowManager = true;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--bare-x") == 0) {
            windowManager = false;
            g_bareX = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    // A screen as high as the one on which a viewer ran past the bottom.
    Fixture::XvfbServer server;
    if (!server.start(QSize(1280, 900), windowManager))
        return 1;
    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    TstWindowFit tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_windowfit.moc"
