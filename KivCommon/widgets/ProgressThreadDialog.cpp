#include "widgets/ProgressThreadDialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QVector>
#include <QWindow>

#include <exception>
#include <utility>

namespace CstmForm {

namespace {

ProgressThreadDialog *g_running = nullptr;

// What whenIdle() holds back while a job runs, in the order it came.
struct Held {
    QPointer<QObject> context;
    std::function<void()> f;
};

QVector<Held> &held()
{
    static QVector<Held> h;
    return h;
}

} // namespace

// While a job runs, a close that reaches a window which the modal dialog
// blocks is refused. Qt drops the window system's input to such a window
// before it gets there; a close handed to the window itself is held to the
// same rule here. The dialog, and what opens above it (a message box that
// the job asks for), stay free.
class ProgressThreadDialog::WindowGuard : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        QWindow *modal = QGuiApplication::modalWindow();
        if (!modal || window == modal || modal->isAncestorOf(window, QWindow::IncludeTransients))
            return false;
        event->ignore();
        return true;
    }
};

ProgressThreadDialog::FuncThread::FuncThread(MultiProgressDialog *dialog, QObject *parent)
    : QThread(parent)
    , m_dialog(dialog)
{
}

ProgressThreadDialog::FuncThread::~FuncThread() = default;

void ProgressThreadDialog::FuncThread::setFunc(std::function<void()> func)
{
    m_func = std::move(func);
}

void ProgressThreadDialog::FuncThread::run()
{
    // The job starts only once the dialog is on screen, so that its first
    // values never race the dialog's own set-up.
    if (!m_dialog->wasShown())
        qDebug() << "wait...";
    while (!m_dialog->wasShown())
        QThread::usleep(10);
    try {
        m_func();
    } catch (const std::exception &e) {
        qCritical() << "job ended by an exception:" << e.what();
    } catch (...) {
        qCritical() << "job ended by an exception";
    }
}

ProgressThreadDialog::ProgressThreadDialog(MultiProgressDialog::DISPMODE mode, const bool &showCancel,
                                           QWidget *parent)
    : QObject(nullptr)
{
    m_dialog = new MultiProgressDialog(mode, tr("処理中"), tr("しばらくお待ちください・・・"), parent);
    connect(this, &ProgressThreadDialog::emitTotalProgressValue, m_dialog, &MultiProgressDialog::setTotalProgressValue);
    connect(this, &ProgressThreadDialog::emitIndividualProgressValue, m_dialog,
            &MultiProgressDialog::setIndividualProgressValue);
    connect(this, &ProgressThreadDialog::minMaxTotalProgressValue, m_dialog,
            &MultiProgressDialog::setMinMaxTotalProgressValue);
    connect(this, &ProgressThreadDialog::minMaxIndividualProgressValue, m_dialog,
            &MultiProgressDialog::setMinMaxIndividualProgressValue);
    connect(this, &ProgressThreadDialog::windowTitle, m_dialog, &MultiProgressDialog::setWindowTitle);
    connect(this, &ProgressThreadDialog::emitShowMessage, m_dialog, &MultiProgressDialog::setMessage);
    // Modal to the whole program, not only to parent: while the worker runs,
    // no other window may change what the job reads or fills.
    m_dialog->setWindowModality(Qt::ApplicationModal);

    m_thread = new FuncThread(m_dialog, parent);
    connect(m_thread, &QThread::started, this, &ProgressThreadDialog::startThread);
    connect(m_thread, &QThread::finished, this, &ProgressThreadDialog::endThread);

    m_dialog->setCancelButton(showCancel);
    m_dialog->setMinimumSize(m_dialog->minimumSizeHint());
    m_dialog->setMaximumSize(m_dialog->minimumSizeHint());
}

ProgressThreadDialog::~ProgressThreadDialog()
{
    m_dialog->deleteLater();
    if (m_thread->isFinished()) {
        delete m_thread;
    } else {
        qCritical() << "Can't delete th memory!";
        // The thread may outlive this object; it must not call back into it.
        disconnect(m_thread, nullptr, this, nullptr);
    }
}

ProgressThreadDialog *ProgressThreadDialog::running()
{
    return g_running;
}

void ProgressThreadDialog::whenIdle(QObject *context, std::function<void()> f)
{
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context,
        [guard, f]() {
            if (g_running)
                held().append(Held{guard, f});
            else
                f();
        },
        Qt::QueuedConnection);
}

void ProgressThreadDialog::runExec(std::function<void()> job)
{
    // The runner whose job ran when this one's started.
    ProgressThreadDialog *const outer = g_running;
    g_running = this;
    std::unique_ptr<WindowGuard> guard;
    if (!outer && qApp) {
        guard = std::make_unique<WindowGuard>();
        qApp->installEventFilter(guard.get());
    }

    m_ended = false;
    m_thread->setFunc(std::move(job));
    m_thread->start(QThread::InheritPriority);
    const int result = m_dialog->exec();
    qDebug() << "progressDialog->exec():" << result;

    m_dialog->setWindowTitle(tr("キャンセル中"));
    m_dialog->setMessage(tr("処理を終了しています。"));
    m_dialog->setCancelButton(false);
    m_dialog->setMinimumSize(m_dialog->minimumSizeHint());
    m_dialog->setMaximumSize(m_dialog->minimumSizeHint());

    // endThread() is what ends the job's last modal loop; until it has run,
    // the dialog stays up in its cancelling state.
    while (!m_ended) {
        m_dialog->move(m_dialog->pos());
        m_dialog->exec();
    }
    m_thread->wait();
    QThread::usleep(10);

    g_running = outer;
    if (!g_running) {
        // What waited for the job goes back to the event loop, in order.
        const QVector<Held> waiting = std::exchange(held(), QVector<Held>());
        for (const Held &h : waiting) {
            if (h.context)
                whenIdle(h.context, h.f);
        }
    }
}

bool ProgressThreadDialog::wasCanceled() const
{
    return m_dialog->wasCanceled();
}

void ProgressThreadDialog::setMinMaxTotalProgressValue(int minVal, int maxVal)
{
    emit minMaxTotalProgressValue(minVal, maxVal);
}

void ProgressThreadDialog::setMinMaxIndividualProgressValue(int minVal, int maxVal)
{
    emit minMaxIndividualProgressValue(minVal, maxVal);
}

void ProgressThreadDialog::setWindowTitle(QString title)
{
    emit windowTitle(title);
}

void ProgressThreadDialog::setTotalProgressValue(int par)
{
    emit emitTotalProgressValue(par);
}

void ProgressThreadDialog::setIndividualProgressValue(int par)
{
    emit emitIndividualProgressValue(par);
}

void ProgressThreadDialog::changeShowMessage(QString message)
{
    emit emitShowMessage(message);
}

void ProgressThreadDialog::startThread()
{
    m_dialog->setTotalProgressValue(m_dialog->minimumTotalProgressValue());
    m_dialog->setIndividualProgressValue(m_dialog->minimumIndividualProgressValue());
}

void ProgressThreadDialog::endThread()
{
    m_dialog->setTotalProgressValue(m_dialog->maxmumTotalProgressValue());
    m_dialog->setIndividualProgressValue(m_dialog->maxmumIndividualProgressValue());
    m_ended = true;
    m_dialog->finishLoop(QDialog::Accepted);
}

} // namespace CstmForm
