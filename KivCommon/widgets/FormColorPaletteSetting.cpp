/*
 * Connects a palette legend with two labels that hold the ends of its range. Stops come in through
 * SetParam, pass through usable and reach legend and labels together in showStops;
 * GetParamFromForm reads them back from the legend. The default button repeats that path with the
 * stored defaults.
 */
#include "widgets/FormColorPaletteSetting.h"

#include "ui_FormColorPaletteSetting.h"

#include "widgets/DialogColorValSetting.h"
#include "widgets/FormPaletteImage.h"
#include "widgets/WindowPlacement.h"

namespace CstmForm {

namespace {
// A palette of fewer than two stops has no range to show or edit.
QVector<tag_ColorCode> usable(const QVector<tag_ColorCode> &stops)
{
    return stops.size() < 2 ? FormColorPaletteSetting::fallbackStops() : stops;
}
} // namespace

FormColorPaletteSetting::FormColorPaletteSetting(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_FormColorPaletteSetting)
{
    ui->setupUi(this);
    ui->widgetPalett->MakeLegendImage(1);
}

FormColorPaletteSetting::~FormColorPaletteSetting()
{
    delete ui;
}

QVector<tag_ColorCode> FormColorPaletteSetting::fallbackStops()
{
    return {{QColor(0, 0, 255), 0.0}, {QColor(255, 0, 0), 100.0}};
}

void FormColorPaletteSetting::setDefButn(bool show)
{
    ui->pushButton->setVisible(show);
}

void FormColorPaletteSetting::SetParam(tag_ColorPalette current, tag_ColorPalette defaults)
{
    m_defaultStops = usable(defaults.colorCodes);
    showStops(usable(current.colorCodes));
}

tag_ColorPalette FormColorPaletteSetting::GetParamFromForm() const
{
    return tag_ColorPalette{0, ui->widgetPalett->GetColorList()};
}

void FormColorPaletteSetting::on_pushButton_clicked()
{
    showStops(usable(m_defaultStops));
    repaint();
}

void FormColorPaletteSetting::on_btnEdit_clicked()
{
    DialogColorValSetting dialog;
    dialog.SetVal(ui->lblMin->text().toDouble(), ui->lblMax->text().toDouble());
    WindowPlacement::place(&dialog, window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    ui->lblMin->setText(dialog.GetMinVal());
    ui->lblMax->setText(dialog.GetMaxVal());
    const double minVal = ui->lblMin->text().toDouble();
    const double maxVal = ui->lblMax->text().toDouble();
    // Each end refuses to pass the other, so a range wholly above the
    // current one takes its maximum first; the legend then ends where the
    // labels say.
    FormPaletteImage *legend = ui->widgetPalett;
    const QVector<tag_ColorCode> stops = legend->GetColorList();
    // With stops from 0 to 100 and a new range of 200 to 300, SetMinVal(200) would fail against
    // the old maximum of 100. A range wholly below, such as -300 to -200, needs the other order,
    // because there the new maximum would fail against the old minimum.
    if (!stops.isEmpty() && minVal >= stops.last().value) {
        legend->SetMaxVal(maxVal);
        legend->SetMinVal(minVal);
    } else {
        legend->SetMinVal(minVal);
        legend->SetMaxVal(maxVal);
    }
    // SetMinVal and SetMaxVal change only the stops, so the picture is rebuilt here.
    legend->MakeLegendImage(1);
    repaint();
}

// Needs at least one stop, as first() and last() are read without a test; the callers pass their
// lists through usable.
void FormColorPaletteSetting::showStops(const QVector<tag_ColorCode> &stops)
{
    ui->widgetPalett->init(stops);
    ui->lblMin->setText(DialogColorValSetting::valueText(stops.first().value));
    ui->lblMax->setText(DialogColorValSetting::valueText(stops.last().value));
    ui->widgetPalett->MakeLegendImage(1);
}

} // namespace CstmForm
