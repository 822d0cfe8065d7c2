#include "PlotWidget.h"

#include "ScaleDrawLat.h"
#include "ScaleDrawLon.h"
#include "UserAppIni.h"

#include <QFont>
#include <QPen>

#include <qwt_event_pattern.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoomer.h>
#include <qwt_text.h>

#include <cmath>

namespace {

// The least (or, with greater, the greatest) finite value; 0.0 for a
// vector without one, so that an empty or unreadable spectrum still gets a
// small range about zero.
double finiteBound(const QVector<double> &values, bool greater)
{
    bool found = false;
    double bound = 0.0;
    for (const double v : values) {
        if (!std::isfinite(v))
            continue;
        if (!found || (greater ? v > bound : v < bound))
            bound = v;
        found = true;
    }
    return bound;
}

} // namespace

PlotWidget::PlotWidget()
    : QwtPlot(nullptr)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PlotWidget::~PlotWidget()
{
    delete m_zoomer;
    delete m_panner;
    delete m_magnifier;
}

void PlotWidget::init(QVector<double> &x, QVector<double> &y, int band, fts_flag_ps ps)
{
    setCanvasBackground(QBrush(Qt::white, Qt::SolidPattern));
    setAxis(x, y, band, ps);
    grid();
    magnifier();
    panner();
}

double PlotWidget::calcMin(QVector<double> &values)
{
    return finiteBound(values, false);
}

double PlotWidget::calcMax(QVector<double> &values)
{
    return finiteBound(values, true);
}

void PlotWidget::setAxis(QVector<double> &x, QVector<double> &y, int band, fts_flag_ps ps)
{
    const UserAppIni *app = UserAppIni::getData();
    const QString xtitle = app ? app->plotData.xtitle : QString();
    const QString ytitle = app ? app->plotData.ytitle : QString();
    const QString suffix = ps == FTS_P ? QStringLiteral("P") : QStringLiteral("S");
    QString title = xtitle + QLatin1Char(' ') + QString::number(band);
    if (band <= 3)
        title += suffix;
    setAxisTitle(QwtPlot::xBottom, QwtText(title, QwtText::PlainText));
    setAxisTitle(QwtPlot::yLeft, QwtText(ytitle, QwtText::PlainText));

    const auto range = [this](int axis, QVector<double> &v) {
        double lo = calcMin(v);
        double hi = calcMax(v);
        if (lo == hi) {
            lo -= 0.1;
            hi += 0.1;
        }
        setAxisScale(axis, lo, hi);
    };
    range(QwtPlot::xBottom, x);
    range(QwtPlot::yLeft, y);

    setAxisScaleDraw(QwtPlot::xBottom, new ScaleDrawLon);
    setAxisScaleDraw(QwtPlot::yLeft, new ScaleDrawLat);
    const QFont font(QStringLiteral("Arial"), 9);
    setAxisFont(QwtPlot::xBottom, font);
    setAxisFont(QwtPlot::yLeft, font);
    setAxisAutoScale(QwtPlot::yRight, true);
}

void PlotWidget::grid()
{
    delete m_grid;
    m_grid = new QwtPlotGrid;
    QPen pen(Qt::black, 0.0, Qt::DotLine);
    pen.setCosmetic(true);
    m_grid->setPen(pen);
    m_grid->attach(this);
}

void PlotWidget::magnifier()
{
    delete m_magnifier;
    m_magnifier = new QwtPlotMagnifier(canvas());
    m_magnifier->setMouseButton(Qt::MiddleButton, Qt::NoModifier);
    m_magnifier->setWheelFactor(1.5);
}

void PlotWidget::panner()
{
    delete m_zoomer;
    delete m_panner;
    m_zoomer = new QwtPlotZoomer(canvas(), true);
    m_zoomer->setTrackerPen(QPen(Qt::darkRed));
    m_zoomer->setTrackerMode(QwtPicker::AlwaysOn);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect1, Qt::MiddleButton, Qt::ControlModifier);
    m_zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    m_panner = new QwtPlotPanner(canvas());
    m_panner->setMouseButton(Qt::LeftButton);
    setAutoReplot(true);
}
