#ifndef CSTMFORM_PROGRESSTHREADDIALOG_H
#define CSTMFORM_PROGRESSTHREADDIALOG_H

#include "widgets/MultiProgressDialog.h"

#include <QObject>
#include <QThread>

#include <functional>

namespace CstmForm {

// Runs one long job on a worker thread while a modal progress dialog is shown
// on the GUI thread. The job reports progress through the setters (safe from
// the worker: they only emit queued signals) and polls wasCanceled().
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
    FuncThread *m_thread = nullptr;
    MultiProgressDialog *m_dialog = nullptr;
    // Set on the GUI thread by endThread(): the job has returned.
    bool m_ended = false;
};

} // namespace CstmForm

#endif // CSTMFORM_PROGRESSTHREADDIALOG_H
