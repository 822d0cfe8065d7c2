#include "widgets/FormRGBBand.h"

#include "ui_FormRGBBand.h"

#include "widgets/DialogColorValSetting.h"
#include "widgets/WindowPlacement.h"

#include <cmath>
#include <limits>

namespace CstmForm {

namespace {

const QString kBand = QStringLiteral("band");

// A cut-off label as the whole number the record holds. The range dialog
// takes decimals and exponent forms, so a text that is no integer is read
// as a number and rounded to the nearest integer instead of becoming 0; a
// text that is no number at all gives 0.
int labelValue(const QString &text)
{
    bool ok = false;
    const int whole = text.toInt(&ok);
    if (ok)
        return whole;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::lround(value));
}

int bandValue(QString text)
{
    return text.remove(kBand).toInt();
}

void showBand(QComboBox *combo, QLabel *minLabel, QLabel *maxLabel, const tag_BandRange &range)
{
    combo->setCurrentText(kBand + QString::number(range.band));
    minLabel->setText(QString::number(range.min));
    maxLabel->setText(QString::number(range.max));
}

tag_BandRange readBand(const QComboBox *combo, const QLabel *minLabel, const QLabel *maxLabel)
{
    return tag_BandRange{bandValue(combo->currentText()), labelValue(minLabel->text()), labelValue(maxLabel->text())};
}

} // namespace

FormRGBBand::FormRGBBand(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_FormRGBBand)
{
    ui->setupUi(this);
}

FormRGBBand::~FormRGBBand()
{
    delete ui;
}

QSize FormRGBBand::minimumSizeHint() const
{
    QRect taken;
    for (const QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Before the form is first shown every child counts as hidden;
        // only one hidden on purpose takes no room.
        const bool hiddenOnPurpose = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (!child->isWindow() && !hiddenOnPurpose)
            taken |= child->geometry();
    }
    if (taken.isEmpty())
        return QWidget::minimumSizeHint();
    return QSize(taken.right() + 1, taken.bottom() + 1);
}

QSize FormRGBBand::sizeHint() const
{
    return minimumSizeHint();
}

void FormRGBBand::SetBandList(QStringList bands)
{
    if (ui->cmbBandR->count() > 0)
        return;
    ui->cmbBandR->addItems(bands);
    ui->cmbBandG->addItems(bands);
    ui->cmbBandB->addItems(bands);
}

void FormRGBBand::SetBandList(QVector<int> bands)
{
    QStringList texts;
    for (int band : bands)
        texts << kBand + QString::number(band);
    SetBandList(texts);
}

void FormRGBBand::SetBandIni(const tag_RGBColor &current, const tag_RGBColor &defaults)
{
    m_default = defaults;
    setBand(current);
}

void FormRGBBand::setBand(tag_RGBColor color)
{
    showBand(ui->cmbBandR, ui->lblMinR, ui->lblMaxR, color.R);
    showBand(ui->cmbBandG, ui->lblMinG, ui->lblMaxG, color.G);
    showBand(ui->cmbBandB, ui->lblMinB, ui->lblMaxB, color.B);
}

tag_RGBColor FormRGBBand::GetBandFromForm() const
{
    return tag_RGBColor{readBand(ui->cmbBandR, ui->lblMinR, ui->lblMaxR),
                        readBand(ui->cmbBandG, ui->lblMinG, ui->lblMaxG),
                        readBand(ui->cmbBandB, ui->lblMinB, ui->lblMaxB)};
}

bool FormRGBBand::CheckVal() const
{
    const QLabel *labels[] = {ui->lblMinR, ui->lblMaxR, ui->lblMinG, ui->lblMaxG, ui->lblMinB, ui->lblMaxB};
    for (const QLabel *label : labels) {
        if (label->text().isEmpty())
            return false;
    }
    for (int ch = 0; ch < 3; ++ch) {
        const QString minText = labels[2 * ch]->text();
        const QString maxText = labels[2 * ch + 1]->text();
        if (!(maxText.toDouble() > minText.toDouble()))
            return false;
        // The record holds whole numbers: the range must stay in order
        // after rounding too (10.2 to 10.4 would hand out an empty range).
        if (!(labelValue(maxText) > labelValue(minText)))
            return false;
    }
    return true;
}

void FormRGBBand::on_btnDefault_clicked()
{
    setBand(m_default);
}

void FormRGBBand::on_btnEditR_clicked()
{
    editRange(ui->lblMinR, ui->lblMaxR);
}

void FormRGBBand::on_btnEditG_clicked()
{
    editRange(ui->lblMinG, ui->lblMaxG);
}

void FormRGBBand::on_btnEditB_clicked()
{
    editRange(ui->lblMinB, ui->lblMaxB);
}

void FormRGBBand::editRange(QLabel *minLabel, QLabel *maxLabel)
{
    DialogColorValSetting dialog;
    dialog.SetVal(minLabel->text().toDouble(), maxLabel->text().toDouble());
    WindowPlacement::place(&dialog, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    minLabel->setText(dialog.GetMinVal());
    maxLabel->setText(dialog.GetMaxVal());
}

} // namespace CstmForm
