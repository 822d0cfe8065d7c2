#ifndef PLOTWIDGET_H
#define PLOTWIDGET_H

#include "widgets/ColorRecords.h"

#include <QVector>

#include <qwt_plot.h>

class QwtPlotGrid;
class QwtPlotMagnifier;
class QwtPlotPanner;
class QwtPlotZoomer;

// The plot of one spectrum (one band and polarisation of one sounding) in
// the FTS viewer: white canvas, dotted grid, axes scaled to the data, zoom
// by rubber band (right button), pan (left button) and magnification
// (middle button, wheel). The curve is attached by the viewer.
class PlotWidget : public QwtPlot
{
    Q_OBJECT
    Q_DISABLE_COPY(PlotWidget)

public:
    PlotWidget();
    ~PlotWidget() override;

    void init(QVector<double> &x, QVector<double> &y, int band, fts_flag_ps ps);
    void setAxis(QVector<double> &x, QVector<double> &y, int band, fts_flag_ps ps);
    void grid();
    void magnifier();
    void panner();

    // The least and greatest finite value; 0.0 when there is none.
    static double calcMin(QVector<double> &values);
    static double calcMax(QVector<double> &values);

private:
    QwtPlotZoomer *m_zoomer = nullptr;
    QwtPlotPanner *m_panner = nullptr;
    QwtPlotMagnifier *m_magnifier = nullptr;
    QwtPlotGrid *m_grid = nullptr;
};

#endif // PLOTWIDGET_H
