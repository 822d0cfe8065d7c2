/*
 * Draws a colour bar with value markers and, outside map bar mode, lets the user move, recolour,
 * add and delete stops. The stops in m_colorList are the source of everything shown: calcX turns a
 * stop's value into a bar column, makePalette fills m_colorTable between those columns, and
 * MakeLegendImage copies the table into the picture that paintEvent draws. A mouse edit changes
 * the list first and then calls rebuildAndRepaint, which runs the whole chain again.
 */
#include "widgets/FormPaletteImage.h"

#include "ui_FormPaletteImage.h"

#include "TalirData/CommonUtil.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace CstmForm {

namespace {

// The palette a new legend shows until its owner hands in its own.
QVector<tag_ColorCode> defaultStops()
{
    return {
        {QColor(0, 0, 255), 100.0},
        {QColor(0, 255, 255), 200.0},
        {QColor(0, 255, 0), 300.0},
        {QColor(255, 255, 0), 400.0},
        {QColor(255, 0, 0), 500.0},
    };
}

// The value written under a marker: exponent form for large values, one
// decimal otherwise.
QString stopLabel(double value)
{
    // 2000000 becomes 2e+06, while 999999 is still written as 999999.0.
    if (value > 999999)
        return QString::number(value, 'e', 0);
    return QString::number(value, 'f', 1);
}

} // namespace

FormPaletteImage::FormPaletteImage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_FormPaletteImage)
    , m_legendImage(kColumns, 20, QImage::Format_ARGB32_Premultiplied)
    , m_colorList(defaultStops())
{
    ui->setupUi(this);
    // The bar stays black until MakeLegendImage first runs, as the constructor does not build the
    // table.
    m_legendImage.fill(Qt::black);
}

FormPaletteImage::~FormPaletteImage()
{
    delete ui;
}

void FormPaletteImage::init(QVector<tag_ColorCode> colorList)
{
    m_colorList = colorList;
    MakeLegendImage(1);
}

// Mode 1 first rebuilds the colour table from the stops; other modes copy the table as it is. No
// repaint is requested, so a visible widget needs one from the caller.
void FormPaletteImage::MakeLegendImage(int mode)
{
    if (m_legendImage.isNull())
        return;
    if (mode == 1)
        makePalette();
    const int width = m_legendImage.width();
    for (int c = 0; c < width; ++c) {
        const int entry = std::min(int(c * double(kColumns) / width), kColumns - 1);
        const QRgb rgb = qRgb(m_colorTable[entry][0], m_colorTable[entry][1], m_colorTable[entry][2]);
        for (int row = 0; row < m_legendImage.height(); ++row)
            m_legendImage.setPixel(c, row, rgb);
    }
}

// Moves the lower end and keeps the inner stops at their relative positions. Stops 0, 25, 100 with
// a new minimum of 20 become 20, 40, 100, since 20 + 0.25 * 80 = 40. A value not below the last
// stop, or NaN, changes nothing and returns false.
bool FormPaletteImage::SetMinVal(double val)
{
    const int n = m_colorList.size();
    if (n < 2)
        return false;
    const double first = m_colorList.first().value;
    const double last = m_colorList.last().value;
    if (!(val < last))
        return false;
    // A palette without span (first equal to last) has no relative positions
    // to keep; its inner stops then start at the new end.
    const double span = last - first;
    for (int i = 1; i < n - 1; ++i) {
        const double ratio = span > 0 ? (m_colorList[i].value - first) / span : 0.0;
        m_colorList[i].value = val + ratio * (last - val);
    }
    m_colorList.first().value = val;
    return true;
}

// The counterpart with the lower end fixed: stops 0, 25, 100 with a new maximum of 200 become 0,
// 50, 200.
bool FormPaletteImage::SetMaxVal(double val)
{
    const int n = m_colorList.size();
    if (n < 2)
        return false;
    const double first = m_colorList.first().value;
    const double last = m_colorList.last().value;
    if (!(val > first))
        return false;
    const double span = last - first;
    for (int i = 1; i < n - 1; ++i) {
        const double ratio = span > 0 ? (m_colorList[i].value - first) / span : 0.0;
        m_colorList[i].value = first + ratio * (val - first);
    }
    m_colorList.last().value = val;
    return true;
}

QVector<tag_ColorCode> FormPaletteImage::GetColorList() const
{
    return m_colorList;
}

void FormPaletteImage::SetMapBarFlag(bool flag)
{
    m_mapBar = flag;
    if (m_mapBar)
        applyMapBarLook();
}

void FormPaletteImage::SetCode(QString code)
{
    // Shown at the next paint, and only in map bar mode.
    m_code = code;
}

int FormPaletteImage::calcX(int index) const
{
    const int n = m_colorList.size();
    if (index < 0 || index >= n || n < 2)
        return 0;
    const double first = m_colorList.first().value;
    const double span = m_colorList.last().value - first;
    // Without a span every marker stands at the left end; stops out of order
    // are held at the ends of the bar so that no column leaves the table.
    if (!(span > 0))
        return 0;
    // With stops from 100 to 500, the value 200 gives 100 * 255 / 400 = 63.75 and so column 63.
    const double x = (m_colorList[index].value - first) * 255.0 / span;
    if (!(x > 0))
        return 0;
    if (x >= kColumns - 1)
        return kColumns - 1;
    return int(x);
}

// Returns the stop whose marker lies within 3 pixels of x, or -1. Where markers overlap, the
// lowest index wins. End stops are returned too, because a double click may recolour them;
// mousePressEvent sorts them out itself.
int FormPaletteImage::judgeSelectPoint(int x, int y) const
{
    if (y < m_markerTop || y > m_markerTop + 38)
        return -1;
    for (int i = 0; i < m_colorList.size(); ++i) {
        const int cx = m_legendLeft + calcX(i);
        if (x >= cx - 3 && x <= cx + 3)
            return i;
    }
    return -1;
}

void FormPaletteImage::addColorList(int pos, QColor color)
{
    const int n = m_colorList.size();
    if (n < 2 || n >= kMaxStops)
        return;
    for (int i = 0; i + 1 < n; ++i) {
        const int a = calcX(i);
        const int b = calcX(i + 1);
        // Half open, so a position on a stop belongs to the pair that starts there, and a pair
        // sharing one column never matches. At or beyond the last stop no pair fits and nothing is
        // added.
        if (a <= pos && pos < b) {
            const double value = TalirData::CommonUtil::calcLinearT<double>(
                a, b, pos, m_colorList[i].value, m_colorList[i + 1].value);
            m_colorList.insert(i + 1, tag_ColorCode{color, value});
            return;
        }
    }
}

void FormPaletteImage::makePalette()
{
    if (m_colorList.size() < 2)
        return;
    for (int i = 0; i + 1 < m_colorList.size(); ++i) {
        const int a = calcX(i);
        const int b = calcX(i + 1);
        // Stops out of order give no ramp; their columns keep what other pairs or an earlier build
        // wrote.
        if (a > b)
            continue;
        const QColor from = m_colorList[i].color;
        const QColor to = m_colorList[i + 1].color;
        const int fromRgb[3] = {from.red(), from.green(), from.blue()};
        const int toRgb[3] = {to.red(), to.green(), to.blue()};
        // Column b is also the first column of the next pair, which writes it again, so the ramp
        // is laid out to end at b - 1.
        for (int p = a; p <= b; ++p) {
            for (int ch = 0; ch < 3; ++ch) {
                // A pair on neighbouring columns has no ramp: its first column
                // keeps the start colour, its second the end colour.
                if (b == a + 1 && p == a)
                    m_colorTable[p][ch] = static_cast<unsigned char>(fromRgb[ch]);
                else
                    m_colorTable[p][ch] = TalirData::CommonUtil::calcLinear<int>(a, b - 1, p, fromRgb[ch], toRgb[ch]);
            }
        }
    }
}

void FormPaletteImage::DrawLegend(QPainter &painter)
{
    // Stored for the mouse handlers, which must judge by the layout that was painted last.
    m_legendLeft = width() - 286;
    m_legendTop = height() - 45;
    m_markerTop = height() - 35;

    painter.drawImage(m_legendLeft, m_legendTop, m_legendImage);
    painter.setPen(Qt::black);

    QString prefix;
    if (m_mapBar) {
        painter.setPen(Qt::white);
        applyMapBarLook();
        painter.drawText(QRect(m_legendLeft - 10, m_legendTop - 12, 60, 60), Qt::AlignHCenter | Qt::AlignTop, m_code);
    } else {
        prefix = QStringLiteral("△\n");
    }

    for (int i = 0; i < m_colorList.size(); ++i) {
        // The rectangle is 45 wide and starts 22 left of the marker, so the centred text sits on
        // its column.
        const QRect rect(m_legendLeft + calcX(i) - 22, m_legendTop + 20, 45, 35);
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, prefix + stopLabel(m_colorList[i].value));
    }
}

void FormPaletteImage::mousePressEvent(QMouseEvent *event)
{
    if (m_mapBar)
        return;
    const int index = judgeSelectPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
    // The end stops carry the range and can be neither dragged nor deleted; SetMinVal and
    // SetMaxVal move them.
    if (index < 0 || index == 0 || index == m_colorList.size() - 1)
        return;
    m_selectIndex = index;
    if (event->button() == Qt::RightButton) {
        // Built on first use and kept; the widget owns it as its parent. The chosen stop waits in
        // m_selectIndex until the action fires.
        if (!m_deleteMenu) {
            m_deleteMenu = new QMenu(this);
            QAction *action = m_deleteMenu->addAction(tr("delete"));
            connect(action, &QAction::triggered, this, &FormPaletteImage::deleteMenu_triggered);
        }
        const QPoint global(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
        m_deleteMenu->setGeometry(QRect(global, QSize(80, 30)));
        m_deleteMenu->show();
    } else {
        m_dragging = true;
    }
}

void FormPaletteImage::mouseReleaseEvent(QMouseEvent *)
{
    if (m_mapBar)
        return;
    m_dragging = false;
}

void FormPaletteImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_mapBar)
        return;
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    const int index = judgeSelectPoint(x, y);
    if (index >= 0) {
        const QColor color = QColorDialog::getColor(tableColor(calcX(index)), this, QString());
        if (!color.isValid())
            return;
        m_colorList[index].color = color;
        rebuildAndRepaint();
        return;
    }
    if (m_colorList.size() >= kMaxStops)
        return;
    if (x < m_legendLeft || x > m_legendLeft + kColumns || y < m_legendTop || y > m_legendTop + 20)
        return;
    const int pos = x - m_legendLeft;
    const QColor color = QColorDialog::getColor(tableColor(std::min(pos, kColumns - 1)), this, QString());
    if (!color.isValid())
        return;
    addColorList(pos, color);
    rebuildAndRepaint();
}

void FormPaletteImage::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mapBar || !m_dragging)
        return;
    if (m_selectIndex <= 0 || m_selectIndex >= m_colorList.size() - 1)
        return;
    const int x = qRound(event->localPos().x()) - m_legendLeft;
    const int left = calcX(m_selectIndex - 1);
    const int right = calcX(m_selectIndex + 1);
    // Outside the neighbours' columns the value stays as it was, so dragging cannot change the
    // order of the stops.
    if (left <= x && x <= right) {
        m_colorList[m_selectIndex].value = TalirData::CommonUtil::calcLinearT<double>(
            left, right, x, m_colorList[m_selectIndex - 1].value, m_colorList[m_selectIndex + 1].value);
    }
    rebuildAndRepaint();
}

void FormPaletteImage::paintEvent(QPaintEvent *)
{
    if (m_legendImage.isNull())
        return;
    QPainter painter(this);
    DrawLegend(painter);
}

void FormPaletteImage::deleteMenu_triggered()
{
    // Tested again, because init may have replaced the list while the menu was open. Passing means
    // at least three stops, so at least two remain.
    if (m_selectIndex < 1 || m_selectIndex > m_colorList.size() - 2)
        return;
    m_colorList.removeAt(m_selectIndex);
    rebuildAndRepaint();
}

QColor FormPaletteImage::tableColor(int column) const
{
    const int c = std::max(0, std::min(column, kColumns - 1));
    return QColor(m_colorTable[c][0], m_colorTable[c][1], m_colorTable[c][2]);
}

void FormPaletteImage::applyMapBarLook()
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(51, 51, 51, 128), Qt::SolidPattern));
    // DrawLegend calls this on every paint in map bar mode. Setting the palette unconditionally
    // would request another paint each time and never come to rest.
    if (!(pal == palette()))
        setPalette(pal);
    if (!autoFillBackground())
        setAutoFillBackground(true);
}

void FormPaletteImage::rebuildAndRepaint()
{
    MakeLegendImage(1);
    repaint();
}

} // namespace CstmForm
