#ifndef FORMFTSVIEWER_H
#define FORMFTSVIEWER_H

#include "widgets/ColorRecords.h"

#include "TalirData/FTSPointDataAccessor.h"

#include <hdf5.h>

#include <QGridLayout>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class PlotWidget;
class QStandardItemModel;
class QwtPlotCurve;
class Ui_FormFTSViewer;

namespace CstmForm {
class CamViewer;
}
namespace TalirData {
class ProductInfo;
}

// Shows one spectrometer level 1B product (types 0, 16 and 17): a table of
// its soundings, the spectra of the selected sounding as one plot per band
// and polarisation, and the camera pictures taken near it. Opened from the
// library table (one viewer per product) or from the map's point menu (the
// point viewer, which reports row changes so that the map follows). Works on
// a copy of the product's point set; the product file is opened for each
// row change. GUI thread only.
class FormFTSViewer : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(FormFTSViewer)

public:
    // Builds the form and shows the window at once.
    explicit FormFTSViewer(QWidget *parent = nullptr);
    ~FormFTSViewer() override;

    // Shows the product's soundings with row selected: 0, or RESULT_NG when
    // the product has no point set, no sounding to list or row is not one
    // of the table's rows (the caller warns and deletes the viewer).
    int init(TalirData::ProductInfo *product, int row, bool fromMap);
    // The same for a point set (copied).
    int initPoints(const TalirData::FTSPointDataAccessor &points, int row, bool fromMap);

    int selectRowView(int row);
    int specView(int sounding);
    int showSpecView(const hid_t &fileId, int sounding, int band, int &column0, int &column1, fts_flag_ps ps,
                     QVector<PlotWidget *> &plots, QVector<QwtPlotCurve *> &curves, const QString &colour);
    void viewFTSTable(const int &count, const QVector<QString> &times, const QVector<float> &lat,
                      const QVector<float> &lon);
    void initFTSL1BCamImgPath();
    void initFTS2L1BCamImgPath();
    void clearPlot();
    void clearCamViewList();
    void resizeWidget();

    // The number of table rows: the soundings that have a time, a latitude
    // and a longitude entry.
    static int tableRows(const TalirData::FTSPointDataAccessor &points);

    QString fileName() const { return m_points.fileName; }
    bool isFromMap() const { return m_fromMap; }
    const TalirData::FTSPointDataAccessor &points() const { return m_points; }
    QStandardItemModel *tableModel() const { return m_model; }
    const QMap<int, QStringList> &pictures() const { return m_pictures; }
    const QList<CstmForm::CamViewer *> &camViews() const { return m_camViews; }
    PlotWidget *plot(int band, fts_flag_ps ps) const;
    QwtPlotCurve *curve(int band, fts_flag_ps ps) const;
    QGridLayout &plotGrid() { return m_plotGrid; }

public slots:
    void FTSTable_Row_clicked(const QModelIndex &index);
    void slotClose(QString name);

signals:
    void selectedRow_changed(int row);
    void closed_FTSViewer(QString fileName);
    void closed_FTSViewer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void announceClose();
    // The picture pane's state for the pictures shown (or none).
    void showPicturePane();
    void fitTableWidth();
    void fitGraphArea();

    TalirData::FTSPointDataAccessor m_points;
    bool m_fromMap = false;
    Ui_FormFTSViewer *ui;
    QStandardItemModel *m_model = nullptr;
    QGridLayout m_plotGrid;
    QVector<QwtPlotCurve *> m_curvesP;
    QVector<QwtPlotCurve *> m_curvesS;
    QVector<PlotWidget *> m_plotsP;
    QVector<PlotWidget *> m_plotsS;
    QMap<int, QStringList> m_pictures;
    QList<CstmForm::CamViewer *> m_camViews;
    int m_rows = 0;
    // The graph area's smallest size from the settings.
    QSize m_graphMinimum;
};

#endif // FORMFTSVIEWER_H
