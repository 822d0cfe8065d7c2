#ifndef PLOTWIDGET_H
#define PLOTWIDGET_H

#include "widgets/ColorRecords.h"

#include <QVector>

#include <qwt_plot.h>

class QwtPlotGrid;
class QwtPlotMagnifier;
class QwtPlotPanner;
class QwtScaleDraw;
class QwtPlotZoomer;

// The plot of one spectrum (one band and polarisation of one sounding) in
// the FTS viewer: white canvas, dotted grid, axes scaled to the data, zoom
// by rubber band (right button), pan (left button) and magnification
// (middle button, wheel). The curve is attached by the viewer. The axes
// take as many major ticks as their length leaves room for between the
// labels, so that the labels never run together however small the plot.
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

    // Sets the largest number of major ticks of the bottom and left axes
    // that their lengths leave room for: each tick's label plus a gap.
    void fitTicks();
    // The smallest size at which a plot still shows its axes, titles and
    // a usable canvas.
    static QSize minimumPlotSize();
    // The room a tick label of value takes along its axis (horizontal: the
    // bottom axis); neighbouring labels at least this far apart (centre to
    // centre) do not run together.
    static double labelExtent(const QwtScaleDraw &draw, const QFont &font, double value, bool horizontal);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int majorTicksFor(int axis, int length) const;

    QwtPlotZoomer *m_zoomer = nullptr;
    QwtPlotPanner *m_panner = nullptr;
    QwtPlotMagnifier *m_magnifier = nullptr;
    QwtPlotGrid *m_grid = nullptr;
    bool m_fittingTicks = false;
};

#endif // PLOTWIDGET_H
