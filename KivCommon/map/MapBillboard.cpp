#include "map/MapBillboard.h"

#include "map/TileGrid.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>

namespace TalirMap {

namespace {
// Room between the widest cursor line and the box's outline, each side.
constexpr int kReadoutPadding = 4;
const QColor kBoxColour(51, 51, 51);
const QColor kOutlineColour(170, 170, 170);

QString cursorLine(const QString &lat, const QString &lon)
{
    return QStringLiteral("( Lat , Lon ) ( ") + lat + QStringLiteral(" , ") + lon + QStringLiteral(" )");
}
} // namespace

MapBillboard::MapBillboard(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_scaleRow(new QHBoxLayout())
{
}

QLabel *MapBillboard::makeLabel(QString text)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, QColor(QStringLiteral("#CCCCCC")));
    label->setPalette(pal);
    label->setStyleSheet(QStringLiteral("background:#00000000"));
    return label;
}

bool MapBillboard::showsScale() const
{
    if (!m_grid)
        return false;
    const MapType type = m_grid->getMapInfo()->mapType;
    return type == MT_WEB_MERCATOR || type == MT_LATLON;
}

int MapBillboard::leadingDigitFloor(int km)
{
    if (km <= 0)
        return 0;
    int unit = 1;
    while (km / unit >= 10)
        unit *= 10;
    return km - km % unit;
}

void MapBillboard::makeScaleImage()
{
    if (!m_barLabel)
        m_barLabel = new QLabel(QString(), this);
    if (!showsScale()) {
        m_barLabel->clear();
        return;
    }
    const double p = m_grid->GetPixelPer1Deg();
    const double span = p != 0.0 ? m_scaleLength * (1.0 / p) : 0.0;
    const int km = (span > 0.0 && span < 2.0e9) ? int(span) : 0;
    m_scaleValue = leadingDigitFloor(km);
    m_barWidth = km != 0 ? m_scaleValue * m_scaleLength / km : 0;

    QImage bar(qMax(m_barWidth, 0), 10, QImage::Format_ARGB32);
    bar.fill(QColor(238, 238, 238));
    m_barLabel->setPixmap(QPixmap::fromImage(bar));
    m_barLabel->setStyleSheet(QStringLiteral("background:#00000000"));
    m_barLabel->setAlignment(Qt::AlignCenter);
}

void MapBillboard::InitWidgets(TileGrid *pBaseMap)
{
    m_grid = pBaseMap;
    makeScaleImage();
    m_column->addWidget(m_barLabel);

    m_scaleRow->setAlignment(Qt::AlignLeft);
    m_zeroLabel = makeLabel(QStringLiteral("       0"));
    m_valueLabel = makeLabel(QString::number(m_scaleValue));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_unitLabel = makeLabel(QStringLiteral("km"));
    m_scaleRow->addWidget(m_zeroLabel);
    m_scaleRow->addWidget(m_valueLabel);
    m_scaleRow->addWidget(m_unitLabel);
    m_column->addLayout(m_scaleRow);
    m_barLabel->repaint();

    m_cursorLabel = makeLabel(noPositionText());
    m_column->addWidget(m_cursorLabel);

    // Opaque, so that the light text stays legible over bright maps and
    // over the gray margin around the world alike. The box paints its
    // background itself (paintEvent) instead of having it filled: Qt moves
    // an opaque child by copying pixels on the X server, and a move before
    // the window's first flush makes the X11 backing store copy with a
    // graphics context it has not created yet (XCB error BadGC).
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, kBoxColour);
    setPalette(pal);
    repaint();
}

QString MapBillboard::cursorText(double lat, double lon)
{
    return cursorLine(QString::number(lat, 'f', 4), QString::number(lon, 'f', 4));
}

QString MapBillboard::noPositionText()
{
    return QStringLiteral("( - , - )");
}

void MapBillboard::cursorPosTrackingSlot(double lat, double lon)
{
    if (!m_cursorLabel)
        return;
    m_cursorLabel->setText(cursorText(lat, lon));
}

void MapBillboard::cursorPosClearSlot()
{
    if (!m_cursorLabel)
        return;
    m_cursorLabel->setText(noPositionText());
}

int MapBillboard::readoutWidth() const
{
    // The longest lines, "-dd.dddd" and "-ddd.dddd", with every digit in
    // turn: digits need not be of one width. Measured in the font in use
    // now, so that the box follows the application's font.
    const QFontMetrics metrics(m_cursorLabel ? m_cursorLabel->font() : font());
    int widest = 0;
    for (int d = 0; d <= 9; ++d) {
        const QChar digit(QLatin1Char(char('0' + d)));
        const QString lat = QStringLiteral("-") + QString(2, digit) + QStringLiteral(".") + QString(4, digit);
        const QString lon = QStringLiteral("-") + QString(3, digit) + QStringLiteral(".") + QString(4, digit);
        widest = qMax(widest, metrics.horizontalAdvance(cursorLine(lat, lon)));
    }
    const QMargins margins = m_column->contentsMargins();
    return widest + margins.left() + margins.right() + 2 * kReadoutPadding;
}

QSize MapBillboard::fittedSize(QSize least) const
{
    return least.expandedTo(QSize(readoutWidth(), m_column->minimumSize().height()));
}

void MapBillboard::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The box, and a light outline that sets it off from dark maps.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(kOutlineColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MapBillboard::updateScaleLabel()
{
    makeScaleImage();
    if (!m_zeroLabel || !m_valueLabel || !m_unitLabel)
        return;
    if (!showsScale()) {
        m_zeroLabel->hide();
        m_valueLabel->hide();
        m_unitLabel->hide();
        return;
    }
    m_zeroLabel->show();
    m_valueLabel->show();
    m_unitLabel->show();
    m_valueLabel->setText(QString(31, QLatin1Char(' ')) + QString::number(m_scaleValue));
}

} // namespace TalirMap
