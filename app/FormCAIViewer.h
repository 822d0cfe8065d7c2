#ifndef FORMCAIVIEWER_H
#define FORMCAIVIEWER_H

#include "DialogViewerColor.h"

#include "widgets/ColorRecords.h"

#include "TalirData/TalirTypes.h"

#include <hdf5.h>

#include <QMainWindow>
#include <QString>
#include <QVector>

class QCloseEvent;
class QLabel;
class Ui_FormCAIViewer;
struct CaiBandImage;
struct CaiViewerRow;

namespace CstmForm {
class CaiViewer;
class ProgressThreadDialog;
}
namespace TalirData {
class ProductInfo;
}

// The window that shows one imager product (types 1, 13, 14 and 19) at full
// resolution as an RGB composite. The three bands of the composite are read
// straight from the product's file on the progress runner's worker and
// handed to the image view on the GUI thread; the status bar shows cursor,
// pixel values, image size and magnification; the colour dialog changes the
// composite. What differs between the product types is a row of
// CaiViewerTable.
class FormCAIViewer : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(FormCAIViewer)

public:
    explicit FormCAIViewer(QWidget *parent = nullptr);
    ~FormCAIViewer() override;

    // Shows the product; false when it cannot be shown (the caller warns,
    // with failureReason() where there is one, and deletes the viewer).
    bool SetProduct(TalirData::ProductInfo *product);
    // Why the last SetProduct failed, where the product could not be read
    // for a reason of the settings (empty otherwise).
    QString failureReason() const { return m_failureReason; }
    // Reads the current composite into the image view under a progress
    // dialog of parent.
    bool loadProduct(TalirData::ProductInfo *product, QWidget *parent);
    // The job body, run on the worker: reads the bands of composite and
    // fills image only.
    bool threadLoadProduct(TalirData::ProductInfo *product, const tag_RGBColor &composite,
                           CstmForm::ProgressThreadDialog &dialog, CaiBandImage &image);

    // Connected to the image view's and the colour dialog's signals.
    void on_CursorPosChanged(int x, int y);
    void on_DispMagChanged(double magnification);
    void on_ColorChanged(RGBColor color);

    QString fileName() const { return m_fileName; }
    const tag_RGBColor &currentComposite() const { return m_rgbColor; }
    const QVector<int> &bandList() const { return m_bandList; }
    CstmForm::CaiViewer *imageView() const { return m_viewer; }
    // Whether a load of the window runs.
    bool isLoading() const { return m_loading; }
    DialogViewerColor &colorDialog() { return m_colorDialog; }
    QLabel *cursorLabel() const { return m_cursorLabel; }
    QLabel *valueLabel() const { return m_valueLabel; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    QLabel *zoomLabel() const { return m_zoomLabel; }

public slots:
    void slotClose(QString name);

signals:
    void closed_CAIViewer(QString fileName);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_actionZoomIn_triggered(bool checked);
    void on_actionZoomOut_triggered(bool checked);
    void on_actionSetting_triggered();

private:
    void showSize();
    void setDisplayRanges();
    void zoomAboutCentre(double factor);
    int critical(const QString &text);

    QString m_fileName;
    Ui_FormCAIViewer *ui;
    QWidget *m_parent;
    tag_RGBColor m_rgbColor = {};
    tag_RGBColor m_iniRgbColor = {};
    QVector<int> m_bandList;
    QLabel *m_cursorLabel;
    QLabel *m_valueLabel;
    QLabel *m_sizeLabel;
    QLabel *m_zoomLabel;
    int m_productType = TalirData::UNKNOWN;
    TalirData::ProductInfo *m_product = nullptr;
    const CaiViewerRow *m_row = nullptr;
    CstmForm::CaiViewer *m_viewer = nullptr;
    bool m_loading = false;
    QString m_failureReason;
    DialogViewerColor m_colorDialog;
};

#endif // FORMCAIVIEWER_H
