#include "PlotWidget.h"

#include "ScaleDrawLat.h"
#include "ScaleDrawLon.h"
#include "UserAppIni.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPen>
#include <QResizeEvent>

#include <qwt_event_pattern.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>

namespace {

// Room between neighbouring tick labels of the bottom axis, in average
// character widths of the axis font.
constexpr double kLabelGapChars = 1.0;
// The most major ticks an axis takes (Qwt's own default).
constexpr int kMostMajorTicks = 8;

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
    // Below its own hint, which grows with the ticks the axes have at
    // first: the ticks follow the size the viewer's window gives.
    setMinimumSize(minimumPlotSize());
    // A zoom, pan or magnification gives new labels: the ticks follow.
    for (const int axis : {int(QwtPlot::xBottom), int(QwtPlot::yLeft)})
        connect(axisWidget(axis), &QwtScaleWidget::scaleDivChanged, this, &PlotWidget::fitTicks);
}

QSize PlotWidget::minimumPlotSize()
{
    return QSize(180, 150);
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
    fitTicks();
}

double PlotWidget::labelExtent(const QwtScaleDraw &draw, const QFont &font, double value, bool horizontal)
{
    // Along a horizontal axis its width; along a vertical one the room
    // between neighbouring labels that keeps them apart: their line height,
    // or for labels turned by an angle, as the left axis's are, the line
    // height over the angle's cosine (rotated labels lie side by side, not
    // one over the other, and their bounding boxes overlap long before the
    // text does).
    if (horizontal)
        return draw.labelSize(font, value).width();
    const double height = draw.label(value).textSize(font).height();
    const double cosine = std::fabs(std::cos(draw.labelRotation() * M_PI / 180.0));
    return cosine > 0.1 ? height / cosine : draw.labelSize(font, value).height();
}

int PlotWidget::majorTicksFor(int axis, int length) const
{
    // The most major ticks whose labels, as the scale engine places them,
    // do not run together.
    const QwtScaleEngine *engine = axisScaleEngine(axis);
    const QwtScaleDraw *draw = axisScaleDraw(axis);
    const QwtScaleDiv &current = axisScaleDiv(axis);
    const double lo = std::min(current.lowerBound(), current.upperBound());
    const double hi = std::max(current.lowerBound(), current.upperBound());
    const QFont font = axisWidget(axis)->font();
    // Labels side by side along the bottom axis keep a space between them
    // as words do; the left axis's, one beside the other, are kept apart by
    // the leading of their lines.
    const double gap = axis == QwtPlot::xBottom ? kLabelGapChars * QFontMetricsF(font).averageCharWidth() : 0.0;
    if (length <= 0 || !(hi > lo))
        return 1;
    const auto extent = [&](double v) { return labelExtent(*draw, font, v, axis == QwtPlot::xBottom); };
    for (int ticks = kMostMajorTicks; ticks > 1; --ticks) {
        const QwtScaleDiv div = engine->divideScale(lo, hi, ticks, axisMaxMinor(axis), 0.0);
        QList<double> values = div.ticks(QwtScaleDiv::MajorTick);
        std::sort(values.begin(), values.end());
        bool fits = true;
        for (int k = 1; fits && k < values.size(); ++k) {
            const double distance = (values.at(k) - values.at(k - 1)) / (hi - lo) * length;
            fits = distance >= (extent(values.at(k)) + extent(values.at(k - 1))) / 2.0 + gap;
        }
        if (fits)
            return ticks;
    }
    return 1;
}

void PlotWidget::fitTicks()
{
    if (m_fittingTicks)
        return;
    m_fittingTicks = true;
    const bool replot = autoReplot();
    setAutoReplot(false);
    setAxisMaxMajor(QwtPlot::xBottom, majorTicksFor(QwtPlot::xBottom, canvas()->width()));
    setAxisMaxMajor(QwtPlot::yLeft, majorTicksFor(QwtPlot::yLeft, canvas()->height()));
    updateAxes();
    setAutoReplot(replot);
    if (replot)
        this->replot();
    m_fittingTicks = false;
}

void PlotWidget::resizeEvent(QResizeEvent *event)
{
    QwtPlot::resizeEvent(event);
    fitTicks();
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
