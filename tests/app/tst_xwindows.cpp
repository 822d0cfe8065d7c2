// The main window on a real X server: a private Xvfb with a window manager,
// started by the test itself. Pictures of what a user sees are written to
// TEST_BUILD_DIR/screens.

#include "AppEntry.h"
#include "AppTestSupport.h"
#include "DialogNewProduct.h"
#include "MainWindow.h"

#include "T1L1BCAIFixture.h"
#include "XvfbServer.h"

#include <QScreen>
#include <QTableView>
#include <QWindow>
#include <QtTest>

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
    if (!QTest::qWaitForWindowExposed(w))
        qWarning() << "not exposed:" << w;
    QTest::qWait(100);
}

// A click with the pointer on the widget, as a person makes it.
void pointAndClick(QWidget *w)
{
    QCursor::setPos(w->mapToGlobal(w->rect().center()));
    QTest::qWait(50);
    QTest::mouseClick(w, Qt::LeftButton);
}

// Clicks button b of the next message box shown.
void clickWhenAsked(QMessageBox::StandardButton b)
{
    AppTest::whenShown<QMessageBox>([b](QMessageBox *box) {
        settle(box);
        pointAndClick(box->button(b));
    });
}

// A click that goes through the window system's event road, which drops
// events to windows blocked by a modal one.
void windowClick(QWidget *w)
{
    QWindow *window = w->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, w->mapTo(w->window(), w->rect().center()));
}

} // namespace

class TestXWindows : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString inbox() const { return QStringLiteral(TEST_BUILD_DIR "/inbox"); }
    QString screens() const { return QStringLiteral(TEST_BUILD_DIR "/screens"); }
    void shoot(QWidget *w, const QString &name)
    {
        QCoreApplication::processEvents();
        QVERIFY(w->grab().save(screens() + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    void shootScreen(const QString &name)
    {
        QCoreApplication::processEvents();
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(screens() + QLatin1Char('/') + name
                                                                      + QStringLiteral(".png")));
    }

private slots:
    void initTestCase();
    void init();
    void registrationRoadHasNoXcbError();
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
    windowClick(w.findChild<QPushButton *>(QStringLiteral("btnSelectAll")));
    for (auto *p : *w.library().GetProductList())
        QVERIFY(p->isChecked);

    QGuiApplication::sync();
    QTest::qWait(200);
    QVERIFY2(g_xcbErrors.isEmpty(), qPrintable(g_xcbErrors.join(QLatin1Char('\n'))));
    w.close();
}

PLUMAR_XVFB_TEST_MAIN(TestXWindows)
#include "tst_xwindows.moc"
