/*
 * Passes composites between a viewer and the embedded band form: SetColor() fills the form, and OK
 * sends the edited composite back by signal once the form's check has passed. The dialog stays
 * open after that, so that several settings can be tried in a row.
 */
#include "DialogViewerColor.h"

#include "MessageBoxRunner.h"

#include "widgets/FormRGBBand.h"

#include "ui_DialogViewerColor.h"

#include <QMessageBox>

DialogViewerColor::DialogViewerColor(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogViewerColor)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint);
}

DialogViewerColor::~DialogViewerColor()
{
    delete ui;
}

CstmForm::FormRGBBand *DialogViewerColor::rgbForm() const
{
    return ui->widget;
}

void DialogViewerColor::SetColor(const tag_RGBColor &current, const tag_RGBColor &initial, const QVector<int> &bands)
{
    ui->widget->SetBandList(bands);
    ui->widget->SetBandIni(current, initial);
}

void DialogViewerColor::on_btnOK_clicked()
{
    if (ui->widget->CheckVal()) {
        // A directly connected viewer does its whole update, including reading new bands, before
        // emit returns; only then is the dialog brought back to the front.
        emit on_ColorChanged(ui->widget->GetBandFromForm());
        activateWindow();
        raise();
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("警告"),
                    tr("空白または設定値が不正です。     \n切り捨て最小値 < 切り捨て最大値で入力してください。\n"),
                    QMessageBox::Ok, this);
    MessageBoxRunner::exec(box);
}

void DialogViewerColor::on_btnClose_clicked()
{
    close();
}
