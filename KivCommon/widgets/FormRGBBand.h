#ifndef CSTMFORM_FORMRGBBAND_H
#define CSTMFORM_FORMRGBBAND_H

#include "widgets/ColorRecords.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;

namespace CstmForm {

class Ui_FormRGBBand;

// Edits one RGB composite: per channel a band from the host's list and a
// cut-off range changed through the value range dialog; a default button
// restores the default setting the host handed in. Shows no message itself.
class FormRGBBand : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(FormRGBBand)

public:
    explicit FormRGBBand(QWidget *parent = nullptr);
    ~FormRGBBand() override;

    // Fill the three band lists once; later calls are ignored.
    void SetBandList(QStringList bands);
    void SetBandList(QVector<int> bands);
    void SetBandIni(const tag_RGBColor &current, const tag_RGBColor &defaults);
    void setBand(tag_RGBColor color);
    tag_RGBColor GetBandFromForm() const;
    bool CheckVal() const;

    // The rows stand at fixed places: a layout that holds the form gives it
    // at least the room they take, so that no row is cut.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private slots:
    void on_btnDefault_clicked();
    void on_btnEditR_clicked();
    void on_btnEditG_clicked();
    void on_btnEditB_clicked();

private:
    void editRange(QLabel *minLabel, QLabel *maxLabel);

    Ui_FormRGBBand *ui;
    tag_RGBColor m_default = {};
};

} // namespace CstmForm

#endif // CSTMFORM_FORMRGBBAND_H
