#ifndef CSTMFORM_DIALOGCOLORVALSETTING_H
#define CSTMFORM_DIALOGCOLORVALSETTING_H

#include <QDialog>
#include <QString>

namespace CstmForm {

class Ui_DialogColorValSetting;

// The modal dialog in which the user types a cut-off minimum and maximum. It
// closes with OK only when both are filled and the maximum is the greater.
class DialogColorValSetting : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(DialogColorValSetting)

public:
    explicit DialogColorValSetting(QWidget *parent = nullptr);
    ~DialogColorValSetting() override;

    void SetVal(double minVal, double maxVal);
    // The texts as typed.
    QString GetMinVal() const;
    QString GetMaxVal() const;
    bool checkVal() const;

    // The text a value is shown with in a field or a label: the shortest
    // form that reads back as the same double, so no digit is lost on the
    // way from a label into the dialog and back.
    static QString valueText(double value);

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui_DialogColorValSetting *ui;
};

} // namespace CstmForm

#endif // CSTMFORM_DIALOGCOLORVALSETTING_H
