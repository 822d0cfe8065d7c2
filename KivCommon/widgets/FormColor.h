#ifndef CSTMFORM_FORMCOLOR_H
#define CSTMFORM_FORMCOLOR_H

#include <QColor>
#include <QWidget>

namespace CstmForm {

class Ui_FormColor;

// One colour shown as a swatch, changed through the standard colour dialog.
// The colour lives only in the swatch's palette.
class FormColor : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(FormColor)

public:
    explicit FormColor(QWidget *parent = nullptr);
    ~FormColor() override;

    void SetColor(QColor color);
    QColor Getcolor() const;

private slots:
    void on_btnColorEdit_clicked();

private:
    Ui_FormColor *ui;
};

} // namespace CstmForm

#endif // CSTMFORM_FORMCOLOR_H
