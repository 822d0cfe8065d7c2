#ifndef CSTMFORM_MULTIPROGRESSDIALOG_H
#define CSTMFORM_MULTIPROGRESSDIALOG_H

#include <QDialog>

#include <atomic>

namespace CstmForm {

class Ui_MultiProgressDialog;

// The progress dialog of the progress runner: a message line, an optional
// total bar, the per-item bar and a cancel button.
class MultiProgressDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(MultiProgressDialog)

public:
    // 0: the per-item bar alone; any other value: total and per-item bars.
    enum DISPMODE { INDIVIDUAL_ONLY = 0, TOTAL_AND_INDIVIDUAL = 1 };

    MultiProgressDialog(DISPMODE mode, const QString &title, const QString &message, QWidget *parent = nullptr);
    ~MultiProgressDialog() override;

    void setMessage(const QString &message);
    void setCancelButton(bool show);
    bool wasCanceled() const { return m_canceled.load(); }
    // Set by the dialog on the GUI thread once it is visible; read by the worker.
    bool wasShown() const { return m_shown.load(); }
    bool isCancelButtonShown() const;

    int minimumTotalProgressValue() const;
    int maxmumTotalProgressValue() const;
    int minimumIndividualProgressValue() const;
    int maxmumIndividualProgressValue() const;

public slots:
    void setTotalProgressValue(int par);
    void setIndividualProgressValue(int par);
    void setMinMaxTotalProgressValue(int minVal, int maxVal);
    void setMinMaxIndividualProgressValue(int minVal, int maxVal);
    // Escape and the window's close button act as the cancel button when it
    // is shown, and do nothing otherwise.
    void reject() override;

signals:
    void canceled();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void cancelPushButtonClicked();

private:
    friend class ProgressThreadDialog;
    // Ends a modal loop without going through the cancel rules.
    void finishLoop(int result);

    Ui_MultiProgressDialog *ui;
    std::atomic_bool m_canceled{false};
    std::atomic_bool m_shown{false};
};

} // namespace CstmForm

#endif // CSTMFORM_MULTIPROGRESSDIALOG_H
