#ifndef CSTMFORM_PROGRESSTHREADDIALOG_H
#define CSTMFORM_PROGRESSTHREADDIALOG_H

#include "widgets/MultiProgressDialog.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace CstmForm {

// Runs one long job on a worker thread while a modal progress dialog is shown
// on the GUI thread. The job reports progress through the setters (safe from
// the worker: they only emit queued signals) and polls wasCanceled().
//
// While a job runs nothing else of the program acts: the dialog is modal to
// the whole application, so no other window takes input (a close that the
// window system sends to one of them is refused as well), and whatever is
// not input but would act meanwhile (a timer, a queued call) is handed to
// whenIdle(), which holds it until the job has ended.
class ProgressThreadDialog : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(ProgressThreadDialog)

public:
    // The worker thread: waits until the dialog is visible, then runs the job.
    class FuncThread : public QThread
    {
    public:
        FuncThread(MultiProgressDialog *dialog, QObject *parent);
        ~FuncThread() override;
        void setFunc(std::function<void()> func);
    protected:
        void run() override;
    private:
        MultiProgressDialog *m_dialog;
        std::function<void()> m_func;
    };

    ProgressThreadDialog(MultiProgressDialog::DISPMODE mode, const bool &showCancel, QWidget *parent);
    ~ProgressThreadDialog() override;

    // On the GUI thread: runs job on the worker and returns once it ended.
    void runExec(std::function<void()> job);
    // Callable from any thread.
    bool wasCanceled() const;

    // The runner whose job runs now (the innermost, should one job's loop run
    // another); null while no job runs. GUI thread.
    static ProgressThreadDialog *running();
    // Queues f to the GUI thread's event loop, where it runs once no job
    // runs: when it comes up while a job runs, it waits until that job's
    // runExec has returned. Dropped when context is destroyed first.
    static void whenIdle(QObject *context, std::function<void()> f);

    void setMinMaxTotalProgressValue(int minVal, int maxVal);
    void setMinMaxIndividualProgressValue(int minVal, int maxVal);
    void setWindowTitle(QString title);

    // The dialog, for tests and for callers that place it.
    MultiProgressDialog *dialog() const { return m_dialog; }

public slots:
    void setTotalProgressValue(int par);
    void setIndividualProgressValue(int par);
    void changeShowMessage(QString message);

signals:
    void emitTotalProgressValue(int par);
    void emitIndividualProgressValue(int par);
    void minMaxTotalProgressValue(int minVal, int maxVal);
    void minMaxIndividualProgressValue(int minVal, int maxVal);
    void windowTitle(QString title);
    void emitShowMessage(QString message);

private slots:
    void startThread();
    void endThread();

private:
    class WindowGuard;

    FuncThread *m_thread = nullptr;
    MultiProgressDialog *m_dialog = nullptr;
    // Set on the GUI thread by endThread(): the job has returned.
    bool m_ended = false;
};

} // namespace CstmForm

#endif // CSTMFORM_PROGRESSTHREADDIALOG_H
