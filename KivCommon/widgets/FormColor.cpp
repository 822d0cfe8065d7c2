/*
 * Keeps one colour in the background brush of lblColor, where SetColor writes it and Getcolor
 * reads it back, with no second copy to keep in step.
 */
#include "widgets/FormColor.h"

#include "ui_FormColor.h"

#include <QColorDialog>

namespace CstmForm {

FormColor::FormColor(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_FormColor)
{
    ui->setupUi(this);
}

FormColor::~FormColor()
{
    delete ui;
}

void FormColor::SetColor(QColor color)
{
    ui->lblColor->setAutoFillBackground(true);
    QPalette pal = ui->lblColor->palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(color, Qt::SolidPattern));
    ui->lblColor->setPalette(pal);
}

QColor FormColor::Getcolor() const
{
    return ui->lblColor->palette().brush(QPalette::Window).color();
}

void FormColor::on_btnColorEdit_clicked()
{
    const QColor color = QColorDialog::getColor(Getcolor(), this, QString());
    // A cancelled dialog returns an invalid colour, and the swatch then stays as it is.
    if (color.isValid())
        SetColor(color);
}

} // namespace CstmForm
