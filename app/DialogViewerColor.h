#ifndef DIALOGVIEWERCOLOR_H
#define DIALOGVIEWERCOLOR_H

#include "widgets/ColorRecords.h"

#include <QDialog>
#include <QVector>

class Ui_DialogViewerColor;

namespace CstmForm {
class FormRGBBand;
}

// The small non-modal dialog of a CAI viewer window in which the user picks
// the bands and cut-offs of the shown composite and applies them. The
// editing is the embedded RGB band form's; the dialog checks the values and
// hands the composite to its viewer by signal.
class DialogViewerColor : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(DialogViewerColor)

public:
    explicit DialogViewerColor(QWidget *parent = nullptr);
    ~DialogViewerColor() override;

    // Offers the bands and shows current; the form's default button
    // restores initial.
    void SetColor(const tag_RGBColor &current, const tag_RGBColor &initial, const QVector<int> &bands);

    CstmForm::FormRGBBand *rgbForm() const;

signals:
    void on_ColorChanged(RGBColor color);

private slots:
    void on_btnOK_clicked();
    void on_btnClose_clicked();

private:
    Ui_DialogViewerColor *ui;
};

#endif // DIALOGVIEWERCOLOR_H
