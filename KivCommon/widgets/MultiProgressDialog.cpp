/*
 * Shows a job's progress and gathers the user's ways out of the dialog into one cancel path. The
 * button, Escape and a close request all end in cancelPushButtonClicked(), the last two only while
 * the button is offered, whereas finishLoop() ends exec() without marking a cancellation. The two
 * atomic flags are written on the GUI thread and polled from the worker. Neither is reset after
 * construction, so a cancellation still holds when exec() is entered again.
 */
#include "widgets/MultiProgressDialog.h"

#include "ui_MultiProgressDialog.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace CstmForm {

MultiProgressDialog::MultiProgressDialog(DISPMODE mode, const QString &title, const QString &message,
                                         QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_MultiProgressDialog)
{
    ui->setupUi(this);
    setWindowTitle(title);
    ui->messageLabel->setText(message);
    connect(ui->cancelPushButton, &QPushButton::clicked, this, &MultiProgressDialog::cancelPushButtonClicked);
    if (mode == INDIVIDUAL_ONLY) {
        ui->totalProgressBar->hide();
        ui->totalLabel->hide();
        ui->individualLabel->hide();
    }
    m_canceled = false;
    // setWindowFlags() hides a widget that is already visible, so the flags are settled before the
    // first show.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

MultiProgressDialog::~MultiProgressDialog()
{
    delete ui;
}

void MultiProgressDialog::setMessage(const QString &message)
{
    ui->messageLabel->setText(message);
}

void MultiProgressDialog::setCancelButton(bool show)
{
    ui->cancelPushButton->setVisible(show);
}

bool MultiProgressDialog::isCancelButtonShown() const
{
    // isHidden() rather than isVisible(), which would also be false while the dialog itself is not
    // on screen.
    return !ui->cancelPushButton->isHidden();
}

int MultiProgressDialog::minimumTotalProgressValue() const
{
    return ui->totalProgressBar->minimum();
}

int MultiProgressDialog::maxmumTotalProgressValue() const
{
    return ui->totalProgressBar->maximum();
}

int MultiProgressDialog::minimumIndividualProgressValue() const
{
    return ui->individualProgressBar->minimum();
}

int MultiProgressDialog::maxmumIndividualProgressValue() const
{
    return ui->individualProgressBar->maximum();
}

void MultiProgressDialog::setTotalProgressValue(int par)
{
    ui->totalProgressBar->setValue(par);
    ui->totalProgressBar->repaint();
}

void MultiProgressDialog::setIndividualProgressValue(int par)
{
    ui->individualProgressBar->setValue(par);
    ui->individualProgressBar->repaint();
}

void MultiProgressDialog::setMinMaxTotalProgressValue(int minVal, int maxVal)
{
    // The bar keeps its range ordered at each step: going from 0..100 to 200..300 passes through
    // 200..200.
    ui->totalProgressBar->setMinimum(minVal);
    ui->totalProgressBar->setMaximum(maxVal);
}

void MultiProgressDialog::setMinMaxIndividualProgressValue(int minVal, int maxVal)
{
    ui->individualProgressBar->setMinimum(minVal);
    ui->individualProgressBar->setMaximum(maxVal);
}

void MultiProgressDialog::reject()
{
    // Escape and the window manager's close act as the cancel button, and only
    // while it is offered: without it, closing the dialog would announce a
    // cancellation that the job never sees.
    if (isCancelButtonShown())
        cancelPushButtonClicked();
}

void MultiProgressDialog::finishLoop(int result)
{
    done(result);
}

void MultiProgressDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_shown = true;
}

void MultiProgressDialog::closeEvent(QCloseEvent *event)
{
    // A close request goes through the same rule as Escape.
    reject();
    // Keeps Qt from closing the window itself; when reject() has cancelled, the dialog is hidden
    // already.
    event->ignore();
}

void MultiProgressDialog::cancelPushButtonClicked()
{
    // Set before the signal, so that slots of canceled() already see wasCanceled() as true.
    m_canceled = true;
    emit canceled();
    // The base version is named because the override would call back into this method without end.
    QDialog::reject();
}

} // namespace CstmForm
