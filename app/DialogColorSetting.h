#ifndef DIALOGCOLORSETTING_H
#define DIALOGCOLORSETTING_H

#include "MapColorSetting.h"

#include <QDialog>
#include <QVector>

class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QRadioButton;
class QStackedWidget;
class Ui_DialogColorSetting;
class ViewColorSetting;

namespace CstmForm {
class FormColorPaletteSetting;
class FormRGBBand;
} // namespace CstmForm

// The dialog in which the user edits the colour settings of every product
// kind on the map and in the CAI viewer. It loads the current settings with
// their defaults into its editors, saves them into the user files on "適用"
// and announces that with apply_signal(); it asks before discarding edits.
// Created once with the main window, hidden and shown again, never rebuilt.
class DialogColorSetting : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(DialogColorSetting)

public:
    explicit DialogColorSetting(QWidget *parent = nullptr);
    ~DialogColorSetting() override;

    // Once, after all settings were read: loads every editor, sets the
    // tooltips and hides the default buttons of the display-mode pages.
    void init();
    void setBandlist();
    void setMapIniFileDataCAI();
    void setMapIniFileDataFTS();
    void setViwerInifileDataCAI();
    bool saveMapIniFile();
    bool saveViewerIniFile();

signals:
    void apply_signal();

public slots:
    // The question before discarding edits; true when the dialog closed.
    bool on_btnCamcel_clicked();

private slots:
    void on_rdbRGB_clicked();
    void on_rdbOneBand_clicked();
    void on_tableWidget_currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_tableFTS_currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_tableViewCAI_currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_btnSave_clicked();
    void on_rdbRGB_5_clicked();
    void on_rdbOneBand_5_clicked();
    void on_rdbRGB_6_clicked();
    void on_rdbOneBand_6_clicked();
    void on_rdbRGB_7_clicked();
    void on_rdbOneBand_7_clicked();
    void on_listWidgetTRCF_currentRowChanged(int currentRow);
    void on_listWidgetAERP_currentRowChanged(int currentRow);
    void on_listWidgetSWPR_currentRowChanged(int currentRow);
    void on_listWidgetSWFP_currentRowChanged(int currentRow);
    void on_listWidgetTTGP_currentRowChanged(int currentRow);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape asks the same question as the close button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The widgets of a page that shows a colour set either way.
    struct ColorSetPage {
        QRadioButton *rgbRadio;
        QRadioButton *oneBandRadio;
        QStackedWidget *stack;
        CstmForm::FormRGBBand *rgbEditor;
        QComboBox *bandSelector;
        CstmForm::FormColorPaletteSetting *paletteEditor;
        tag_ColorSet MapColorSetting::*member;
    };
    struct PaletteEditor {
        CstmForm::FormColorPaletteSetting *editor;
        tag_ColorPalette MapColorSetting::*member;
    };

    QVector<ColorSetPage> colorSetPages() const;
    QVector<CstmForm::FormColorPaletteSetting *> reflectanceEditors() const;
    QVector<PaletteEditor> aerosolEditors() const;
    QVector<PaletteEditor> spectrometerEditors() const;
    QVector<PaletteEditor> profileEditors() const;
    QVector<CstmForm::FormRGBBand *> viewerEditors() const;

    void loadColorSet(const ColorSetPage &page, const tag_ColorSet &current, const tag_ColorSet &defaults);
    void saveColorSet(const ColorSetPage &page, tag_ColorSet &target) const;
    void bringToFront();
    // Widens the product tables to their longest entries (within the
    // screen), moves the pages beside them along and sizes the dialog to fit.
    void fitProductTables();

    Ui_DialogColorSetting *ui;
};

#endif // DIALOGCOLORSETTING_H
