#include "widgets/DialogColorValSetting.h"

#include "ui_DialogColorValSetting.h"

#include <QDoubleValidator>
#include <QLocale>
#include <QMessageBox>

namespace CstmForm {

namespace {
// Decimal places a field accepts: enough for the finest palette steps (the
// aerosol values run in hundredths) and for every value that the settings
// files keep with six significant digits down to 1e-6.
constexpr int kDecimals = 6;
} // namespace

DialogColorValSetting::DialogColorValSetting(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogColorValSetting)
{
    ui->setupUi(this);
    // The validators judge in the C locale, the one the texts are read back
    // in (QString::toDouble), so that a typed decimal separator never reads
    // as 0.
    for (QLineEdit *edit : {ui->txtMin, ui->txtMax}) {
        auto *validator = new QDoubleValidator(edit);
        validator->setDecimals(kDecimals);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
    }
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(minimumSizeHint());
    setMaximumSize(minimumSizeHint());
}

DialogColorValSetting::~DialogColorValSetting()
{
    delete ui;
}

QString DialogColorValSetting::valueText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void DialogColorValSetting::SetVal(double minVal, double maxVal)
{
    ui->txtMin->setText(valueText(minVal));
    ui->txtMax->setText(valueText(maxVal));
}

QString DialogColorValSetting::GetMinVal() const
{
    return ui->txtMin->text();
}

QString DialogColorValSetting::GetMaxVal() const
{
    return ui->txtMax->text();
}

bool DialogColorValSetting::checkVal() const
{
    if (ui->txtMin->text().isEmpty())
        return false;
    if (ui->txtMax->text().isEmpty())
        return false;
    return ui->txtMax->text().toDouble() > ui->txtMin->text().toDouble();
}

void DialogColorValSetting::on_btnOK_clicked()
{
    if (checkVal()) {
        accept();
        return;
    }
    QMessageBox::warning(this, tr("警告"),
                         tr("設定値が空白または値が不正です。     \n切り捨て最小値 < 切り捨て最大値で入力してください。\n"),
                         QMessageBox::Ok);
}

void DialogColorValSetting::on_btnCancel_clicked()
{
    reject();
}

} // namespace CstmForm
