// The progress runner: a job on a worker thread under a modal progress
// dialog, its progress values, cancel and the cancelling state.

#include "widgets/MultiProgressDialog.h"
#include "widgets/ProgressThreadDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>
#include <QMessageBox>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <atomic>

using CstmForm::MultiProgressDialog;
using CstmForm::ProgressThreadDialog;

namespace {

QStringList g_log;
QMutex g_logMutex;

void collect(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    QMutexLocker lock(&g_logMutex);
    g_log << msg;
}

// Waits on the worker until cond holds, at most a few seconds.
template <typename F>
bool waitFor(F cond, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// Runs f on the GUI thread once the dialog of runner is visible.
template <typename F>
void whenVisible(ProgressThreadDialog &runner, F f)
{
    auto *timer = new QTimer(runner.dialog());
    QObject::connect(timer, &QTimer::timeout, runner.dialog(), [timer, &runner, f]() {
        if (runner.dialog()->isVisible()) {
            timer->stop();
            timer->deleteLater();
            f();
        }
    });
    timer->start(5);
}

QPushButton *cancelButton(ProgressThreadDialog &runner)
{
    return runner.dialog()->findChild<QPushButton *>(QStringLiteral("cancelPushButton"));
}

// Something on the GUI thread that a job asks for a message box.
class Receiver : public QObject
{
    Q_OBJECT
public:
    Qt::HANDLE shownOn = nullptr;
    QString text;
public slots:
    void showMessage(const QString &message)
    {
        shownOn = QThread::currentThreadId();
        text = message;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), message);
        QTimer::singleShot(20, &box, &QMessageBox::accept);
        box.exec();
    }
signals:
    void requestMessage(const QString &message);
};

} // namespace

class TstProgressRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form();
    void progressFromWorker();
    void jobThatReturnsAtOnce();
    void cancelButton();
    void escape_data();
    void escape();
    void closeRequestWithoutCancel();
    void messageBoxFromWorker();
    void otherWindowsWaitForTheJob();
    void whenIdleWaitsForTheJob();
};

void TstProgressRunner::init()
{
    g_log.clear();
    qInstallMessageHandler(collect);
}

void TstProgressRunner::cleanup()
{
    qInstallMessageHandler(nullptr);
}

void TstProgressRunner::form()
{
    QWidget parent;
    ProgressThreadDialog single(MultiProgressDialog::INDIVIDUAL_ONLY, false, &parent);
    MultiProgressDialog *d = single.dialog();
    QCOMPARE(d->objectName(), QStringLiteral("CstmForm__MultiProgressDialog"));
    QCOMPARE(d->windowTitle(), QStringLiteral("処理中"));
    QCOMPARE(d->findChild<QLabel *>("messageLabel")->text(), QStringLiteral("しばらくお待ちください・・・"));
    QVERIFY(d->findChild<QProgressBar *>("totalProgressBar")->isHidden());
    QVERIFY(d->findChild<QLabel *>("totalLabel")->isHidden());
    QVERIFY(d->findChild<QLabel *>("individualLabel")->isHidden());
    QVERIFY(!d->findChild<QProgressBar *>("individualProgressBar")->isHidden());
    QVERIFY(d->findChild<QPushButton *>("cancelPushButton")->isHidden());
    QCOMPARE(d->windowModality(), Qt::ApplicationModal);
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowContextHelpButtonHint));

    ProgressThreadDialog both(MultiProgressDialog::TOTAL_AND_INDIVIDUAL, true, &parent);
    QVERIFY(!both.dialog()->findChild<QProgressBar *>("totalProgressBar")->isHidden());
    QCOMPARE(both.dialog()->findChild<QLabel *>("totalLabel")->text(), QStringLiteral("全体"));
    QCOMPARE(both.dialog()->findChild<QLabel *>("individualLabel")->text(), QStringLiteral("個別"));
    QVERIFY(!both.dialog()->findChild<QPushButton *>("cancelPushButton")->isHidden());
    QCOMPARE(both.dialog()->minimumSize(), both.dialog()->maximumSize());
}

void TstProgressRunner::progressFromWorker()
{
    QWidget parent;
    ProgressThreadDialog runner(MultiProgressDialog::TOTAL_AND_INDIVIDUAL, true, &parent);
    runner.setMinMaxTotalProgressValue(0, 3);
    runner.setMinMaxIndividualProgressValue(0, 100);
    auto *bar = runner.dialog()->findChild<QProgressBar *>("individualProgressBar");
    auto *total = runner.dialog()->findChild<QProgressBar *>("totalProgressBar");
    QVector<int> seen;
    QVector<int> seenTotal;
    connect(bar, &QProgressBar::valueChanged, this, [&seen](int v) { seen << v; });
    connect(total, &QProgressBar::valueChanged, this, [&seenTotal](int v) { seenTotal << v; });
    QStringList messages;
    auto *label = runner.dialog()->findChild<QLabel *>("messageLabel");

    // The message reaches the label on the GUI thread while the job waits.
    std::atomic_bool messageShown{false};
    auto *poll = new QTimer(runner.dialog());
    connect(poll, &QTimer::timeout, this, [&]() {
        if (label->text() == QStringLiteral("file 1") && !messageShown) {
            messages << label->text();
            messageShown = true;
        }
    });
    poll->start(2);

    Qt::HANDLE jobThread = nullptr;
    bool shownFirst = false;
    runner.runExec([&]() {
        jobThread = QThread::currentThreadId();
        shownFirst = runner.dialog()->wasShown();
        runner.setIndividualProgressValue(10);
        runner.setTotalProgressValue(1);
        runner.changeShowMessage(QStringLiteral("file 1"));
        runner.setIndividualProgressValue(50);
        waitFor([&]() { return messageShown.load(); });
        runner.setIndividualProgressValue(90);
    });
    poll->stop();
    QVERIFY(jobThread != QThread::currentThreadId());
    QVERIFY(shownFirst);
    // The worker's values arrive in their order, between the start (the
    // minimum) and the end (the maximum).
    QCOMPARE(seen, (QVector<int>{10, 50, 90, 100}));
    QCOMPARE(seenTotal, (QVector<int>{1, 3}));
    QCOMPARE(messages, QStringList{QStringLiteral("file 1")});
    QVERIFY(!runner.wasCanceled());
    QVERIFY(!runner.dialog()->isVisible());
}

void TstProgressRunner::jobThatReturnsAtOnce()
{
    QWidget parent;
    ProgressThreadDialog runner(MultiProgressDialog::INDIVIDUAL_ONLY, true, &parent);
    runner.setMinMaxIndividualProgressValue(0, 7);
    std::atomic_bool ran{false};
    runner.runExec([&ran]() { ran = true; });
    QVERIFY(ran);
    QCOMPARE(runner.dialog()->findChild<QProgressBar *>("individualProgressBar")->value(), 7);
    // One exec line, and no stream of wait lines while the worker waits.
    QMutexLocker lock(&g_logMutex);
    QCOMPARE(g_log.filter(QStringLiteral("progressDialog->exec():")).size(), 1);
    QCOMPARE(g_log.filter(QStringLiteral("progressDialog->exec():")).first(), QStringLiteral("progressDialog->exec(): 1"));
    QVERIFY(g_log.filter(QStringLiteral("wait...")).size() <= 1);
}

void TstProgressRunner::cancelButton()
{
    QWidget parent;
    ProgressThreadDialog runner(MultiProgressDialog::INDIVIDUAL_ONLY, true, &parent);
    std::atomic_bool cancelSeen{false};
    std::atomic_bool jobReturned{false};
    std::atomic_bool release{false};
    QString titleWhileCancelling;
    QString messageWhileCancelling;
    bool cancelHiddenWhileCancelling = false;
    QPoint before;
    QPoint after;

    whenVisible(runner, [&]() {
        before = runner.dialog()->pos();
        QTest::mouseClick(::cancelButton(runner), Qt::LeftButton);
        // Once the dialog is back in its cancelling state, look at it and
        // let the job finish.
        whenVisible(runner, [&]() {
            titleWhileCancelling = runner.dialog()->windowTitle();
            messageWhileCancelling = runner.dialog()->findChild<QLabel *>("messageLabel")->text();
            cancelHiddenWhileCancelling = ::cancelButton(runner)->isHidden();
            after = runner.dialog()->pos();
            release = true;
        });
    });
    runner.runExec([&]() {
        QVERIFY(waitFor([&]() { return runner.wasCanceled(); }));
        cancelSeen = true;
        // The job keeps going until the test has looked at the dialog.
        waitFor([&]() { return release.load(); });
        jobReturned = true;
    });
    QVERIFY(cancelSeen);
    QVERIFY(jobReturned);
    QCOMPARE(titleWhileCancelling, QStringLiteral("キャンセル中"));
    QCOMPARE(messageWhileCancelling, QStringLiteral("処理を終了しています。"));
    QVERIFY(cancelHiddenWhileCancelling);
    QCOMPARE(after, before);
    QMutexLocker lock(&g_logMutex);
    QCOMPARE(g_log.filter(QStringLiteral("progressDialog->exec():")), QStringList{"progressDialog->exec(): 0"});
}

void TstProgressRunner::escape_data()
{
    QTest::addColumn<bool>("showCancel");
    QTest::newRow("cancel button shown") << true;
    QTest::newRow("cancel button hidden") << false;
}

void TstProgressRunner::escape()
{
    // With the cancel button, Escape is the cancel button; without it,
    // Escape does nothing, and the dialog never claims to be cancelling a
    // job that goes on.
    QFETCH(bool, showCancel);
    QWidget parent;
    ProgressThreadDialog runner(MultiProgressDialog::INDIVIDUAL_ONLY, showCancel, &parent);
    std::atomic_bool escaped{false};
    std::atomic_bool looked{false};
    QString titleAfterEscape;
    bool visibleAfterEscape = false;
    whenVisible(runner, [&]() {
        QTest::keyClick(runner.dialog(), Qt::Key_Escape);
        escaped = true;
        QTimer::singleShot(30, runner.dialog(), [&]() {
            titleAfterEscape = runner.dialog()->windowTitle();
            visibleAfterEscape = runner.dialog()->isVisible();
            looked = true;
        });
    });
    bool canceledInJob = false;
    runner.runExec([&]() {
        waitFor([&]() { return looked.load(); });
        canceledInJob = runner.wasCanceled();
    });
    QVERIFY(escaped);
    QCOMPARE(canceledInJob, showCancel);
    QVERIFY(visibleAfterEscape);
    QCOMPARE(titleAfterEscape, showCancel ? QStringLiteral("キャンセル中") : QStringLiteral("処理中"));
}

void TstProgressRunner::closeRequestWithoutCancel()
{
    QWidget parent;
    ProgressThreadDialog runner(MultiProgressDialog::INDIVIDUAL_ONLY, false, &parent);
    std::atomic_bool looked{false};
    bool stillUp = false;
    whenVisible(runner, [&]() {
        runner.dialog()->close();
        stillUp = runner.dialog()->isVisible() && runner.dialog()->windowTitle() == QStringLiteral("処理中");
        looked = true;
    });
    runner.runExec([&]() { waitFor([&]() { return looked.load(); }); });
    QVERIFY(stillUp);
    QVERIFY(!runner.wasCanceled());
}

void TstProgressRunner::messageBoxFromWorker()
{
    // A job asks the GUI thread for a message box through a queued signal;
    // the box is shown over the progress dialog while the job waits.
    QWidget parent;
    Receiver receiver;
    connect(&receiver, &Receiver::requestMessage, &receiver, &Receiver::showMessage, Qt::BlockingQueuedConnection);
    ProgressThreadDialog runner(MultiProgressDialog::INDIVIDUAL_ONLY, false, &parent);
    runner.runExec([&]() { emit receiver.requestMessage(QStringLiteral("ファイルを登録できません")); });
    QCOMPARE(receiver.shownOn, QThread::currentThreadId());
    QCOMPARE(receiver.text, QStringLiteral("ファイルを登録できません"));
}

// While a job runs, no other window takes input: a click or a key that the
// window system delivers to one of them goes nowhere, and so does a close
// of any of them, the job's own parent included. A message box opened
// meanwhile takes input. Once the job has ended all of them do again.
void TstProgressRunner::otherWindowsWaitForTheJob()
{
    QWidget parent;
    QWidget other;
    auto *layout = new QVBoxLayout(&other);
    auto *button = new QPushButton(QStringLiteral("go"), &other);
    auto *edit = new QLineEdit(&other);
    layout->addWidget(button);
    layout->addWidget(edit);
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&clicks]() { ++clicks; });
    parent.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    const auto click = [&]() {
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(&other, button->rect().center()));
    };
    const auto close = [](QWidget &w) {
        QCloseEvent e;
        QCoreApplication::sendEvent(w.windowHandle(), &e);
        return e.isAccepted();
    };

    ProgressThreadDialog runner(MultiProgressDialog::INDIVIDUAL_ONLY, false, &parent);
    std::atomic_bool done{false};
    bool clicked = true;
    bool typed = true;
    bool closed = true;
    bool boxAnswered = false;
    whenVisible(runner, [&]() {
        QCOMPARE(ProgressThreadDialog::running(), &runner);
        click();
        QTest::keyClick(other.windowHandle(), Qt::Key_A);
        clicked = clicks != 0;
        typed = !edit->text().isEmpty();
        closed = close(other) || close(parent) || !other.isVisible() || !parent.isVisible();
        // A box opened now is above the dialog and answers its button.
        QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No, &parent);
        QTimer::singleShot(0, &box, [&box]() {
            QPushButton *yes = qobject_cast<QPushButton *>(box.button(QMessageBox::Yes));
            QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              yes->mapTo(&box, yes->rect().center()));
        });
        boxAnswered = box.exec() == QMessageBox::Yes;
        done = true;
    });
    runner.runExec([&]() { waitFor([&]() { return done.load(); }, 20000); });
    QVERIFY(!clicked);
    QVERIFY(!typed);
    QVERIFY(!closed);
    QVERIFY(boxAnswered);
    QVERIFY(!ProgressThreadDialog::running());

    click();
    QCOMPARE(clicks, 1);
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The click gave the button the focus.
    edit->setFocus();
    QTest::keyClick(other.windowHandle(), Qt::Key_A);
    QCOMPARE(edit->text(), QStringLiteral("a"));
    QVERIFY(close(other));
    QVERIFY(!other.isVisible());
}

// whenIdle() always queues; what comes up while a job runs waits until the
// job has ended and then runs in the order it came, unless its context went
// meanwhile.
void TstProgressRunner::whenIdleWaitsForTheJob()
{
    QObject context;
    QStringList ran;
    ProgressThreadDialog::whenIdle(&context, [&ran]() { ran << QStringLiteral("idle"); });
    QVERIFY(ran.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList{QStringLiteral("idle")});
    ran.clear();

    QWidget parent;
    ProgressThreadDialog runner(MultiProgressDialog::INDIVIDUAL_ONLY, false, &parent);
    auto *gone = new QObject();
    std::atomic_bool done{false};
    QStringList ranDuringJob;
    whenVisible(runner, [&]() {
        ProgressThreadDialog::whenIdle(&context, [&ran]() { ran << QStringLiteral("first"); });
        ProgressThreadDialog::whenIdle(gone, [&ran]() { ran << QStringLiteral("gone"); });
        ProgressThreadDialog::whenIdle(&context, [&ran]() { ran << QStringLiteral("second"); });
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        delete gone;
        ranDuringJob = ran;
        done = true;
    });
    runner.runExec([&]() { waitFor([&]() { return done.load(); }, 20000); });
    QVERIFY(ranDuringJob.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

QTEST_MAIN(TstProgressRunner)
#include "tst_progressrunner.moc"
