#ifndef CSTMFORM_FORMCOLORPALETTESETTING_H
#define CSTMFORM_FORMCOLORPALETTESETTING_H

#include "widgets/ColorRecords.h"

#include <QVector>
#include <QWidget>

namespace CstmForm {

class Ui_FormColorPaletteSetting;

// Edits one palette: the stops in an editable legend, the cut-off range (the
// first and last stop's value) through the value range dialog, and a default
// button that restores the host's default palette. The band is the host's.
class FormColorPaletteSetting : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(FormColorPaletteSetting)

public:
    explicit FormColorPaletteSetting(QWidget *parent = nullptr);
    ~FormColorPaletteSetting() override;

    void setDefButn(bool show);
    void SetParam(tag_ColorPalette current, tag_ColorPalette defaults);
    // Band 0 and the legend's stops.
    tag_ColorPalette GetParamFromForm() const;

    // The palette that stands in for one of fewer than two stops: opaque
    // blue at 0 and opaque red at 100.
    static QVector<tag_ColorCode> fallbackStops();

private slots:
    void on_pushButton_clicked();
    void on_btnEdit_clicked();

private:
    void showStops(const QVector<tag_ColorCode> &stops);

    Ui_FormColorPaletteSetting *ui;
    QVector<tag_ColorCode> m_defaultStops;
};

} // namespace CstmForm

#endif // CSTMFORM_FORMCOLORPALETTESETTING_H
