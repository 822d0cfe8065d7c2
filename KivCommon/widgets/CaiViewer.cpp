/*
 * Renders a three-channel image into a widget-sized picture and turns mouse input into panning and
 * zooming. Widget and image coordinates are tied by widget + offset = image * scale, which
 * imageCoordinate inverts for rendering, cursor reports and zooming alike. load fills a new sample
 * buffer, PreviewImage draws the visible part into m_display, and paintEvent only copies that
 * picture to the screen. Loading, setDispMinMax and SetScale change state without rendering, so a
 * PreviewImage call has to follow them; Scale, dragging and resizing make that call themselves.
 */
#include "widgets/CaiViewer.h"

#include "map/ParallelRows.h"
#include "map/T2ImageData.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace CstmForm {

namespace {

constexpr quint32 kOpaqueBlack = 0xFF000000u;

// The buffer's colour word (blue in bits 16-23, red in 0-7) as an opaque
// ARGB32 pixel; no colour (0) is black.
inline quint32 toArgb(quint32 word)
{
    if (word == 0)
        return kOpaqueBlack;
    // Swaps red and blue: 0x00FF8000 (blue 255, green 128) becomes 0xFF0080FF. Full alpha also
    // makes the pixel valid as it stands in the premultiplied display format.
    return kOpaqueBlack | ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu);
}

// The image coordinate under a widget coordinate: the nearest image pixel
// centre, by floor so that positions left of or above the image stay off
// it. Limited to a range any int holds.
inline int imageCoordinate(double widget, double offset, double scale)
{
    // At scale 2 and offset 0, widget column -2 gives floor(-1 + 0.5) = -1, which is off the
    // image; plain truncation would give 0. The limits below come before the cast, as converting a
    // double outside the int range is undefined.
    const double v = std::floor((widget + offset) / scale + 0.5);
    if (v < -1073741824.0)
        return -1073741824;
    if (v > 1073741823.0)
        return 1073741823;
    return int(v);
}

template <typename T>
constexpr TalirLayer::BitType bitTypeOf()
{
    return std::is_same<T, short>::value ? TalirLayer::BT_1603 : TalirLayer::BT_3203;
}

} // namespace

CaiViewer::CaiViewer(QWidget *parent)
    : QWidget(parent)
    , m_image(new TalirLayer::T2ImageData)
{
    m_display = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    m_display.fill(Qt::transparent);
    // Without tracking, move events arrive only while a button is held, and CursorPosChanged would
    // stay silent while the mouse hovers.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

// Defined here, where T2ImageData is a complete type, as the unique_ptr deleter needs.
CaiViewer::~CaiViewer() = default;

template <typename T>
bool CaiViewer::load(int width, int height, const QVector<T> &red, const QVector<T> &green, const QVector<T> &blue,
                     bool mirrored)
{
    if (width <= 0 || height <= 0)
        return false;
    // Multiplied in 64 bits, since 50000 x 50000 already exceeds a 32-bit int.
    const qint64 count = qint64(width) * qint64(height);
    if (red.size() != count || green.size() != count || blue.size() != count)
        return false;
    auto image = std::make_unique<TalirLayer::T2ImageData>();
    if (!image->Create(width, height, bitTypeOf<T>()))
        return false;
    unsigned char *bytes = image->GetImagePtr();
    const int lineSize = image->GetLineSize();
    const T *channel[3] = {blue.constData(), green.constData(), red.constData()};
    TalirLayer::ParallelRows::run(height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            T *row = reinterpret_cast<T *>(bytes + size_t(y) * size_t(lineSize));
            const size_t base = size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x) {
                // With width 4 and mirroring, column 0 takes sample 3 and column 3 takes sample 0.
                const size_t from = base + size_t(mirrored ? width - 1 - x : x);
                T *px = row + size_t(x) * 3;
                px[0] = channel[0][from];
                px[1] = channel[1][from];
                px[2] = channel[2][from];
            }
        }
    });
    // Display ranges set on the old buffer are not copied over, so setDispMinMax belongs after a
    // load.
    m_image = std::move(image);
    return true;
}

bool CaiViewer::LoadData_short(int width, int height, QVector<short> &red, QVector<short> &green,
                               QVector<short> &blue)
{
    return load<short>(width, height, red, green, blue, true);
}

bool CaiViewer::LoadData_float(int width, int height, QVector<float> &red, QVector<float> &green,
                               QVector<float> &blue)
{
    return load<float>(width, height, red, green, blue, false);
}

int CaiViewer::GetImageWidth() const
{
    return m_image->GetImageWidth();
}

int CaiViewer::GetImageHeight() const
{
    return m_image->GetImageHeight();
}

template <typename T, typename Out>
bool CaiViewer::samples(int x, int y, int type, Out &red, Out &green, Out &blue) const
{
    if (!m_image->IsCreated() || m_image->GetBitType() != type || !isOnImage(QPoint(x, y)))
        return false;
    T v[3];
    std::memcpy(v, m_image->GetImagePtr() + size_t(y) * size_t(m_image->GetLineSize()) + size_t(x) * sizeof v,
                sizeof v);
    // Stored blue, green, red.
    blue = static_cast<Out>(v[0]);
    green = static_cast<Out>(v[1]);
    red = static_cast<Out>(v[2]);
    return true;
}

bool CaiViewer::getPixelValue(int x, int y, unsigned short &red, unsigned short &green, unsigned short &blue) const
{
    // A stored -1 comes out as 65535 here.
    return samples<short>(x, y, TalirLayer::BT_1603, red, green, blue);
}

bool CaiViewer::getPixelValue(int x, int y, short &red, short &green, short &blue) const
{
    return samples<short>(x, y, TalirLayer::BT_1603, red, green, blue);
}

bool CaiViewer::getPixelValue(int x, int y, float &red, float &green, float &blue) const
{
    return samples<float>(x, y, TalirLayer::BT_3203, red, green, blue);
}

void CaiViewer::setDispMinMax(double rMin, double rMax, double gMin, double gMax, double bMin, double bMax)
{
    m_image->SetDispMinMax(rMin, rMax, gMin, gMax, bMin, bMax);
}

QPoint CaiViewer::imagePixelAt(QPoint p) const
{
    return QPoint(imageCoordinate(p.x(), m_offsetX, m_scale), imageCoordinate(p.y(), m_offsetY, m_scale));
}

bool CaiViewer::isOnImage(QPoint pixel) const
{
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < m_image->GetImageWidth()
        && pixel.y() < m_image->GetImageHeight();
}

void CaiViewer::PreviewImage(bool recreate)
{
    if (width() <= 0 || height() <= 0)
        return;
    if (recreate || m_display.isNull()) {
        m_display = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_display.fill(Qt::transparent);
    }
    if (!m_image->IsCreated()) {
        m_display.fill(Qt::transparent);
        update();
        return;
    }
    const int w = m_display.width();
    const int h = m_display.height();
    const int imageW = m_image->GetImageWidth();
    const int imageH = m_image->GetImageHeight();
    // The image column of every display column, -1 off the image.
    QVector<int> columns(w);
    for (int i = 0; i < w; ++i) {
        const int c = imageCoordinate(i, m_offsetX, m_scale);
        columns[i] = c >= 0 && c < imageW ? c : -1;
    }
    // bits() detaches the picture from copies taken through displayImage(), so it is called once
    // here, before the row ranges share the pointer.
    uchar *bits = m_display.bits();
    const qsizetype stride = m_display.bytesPerLine();
    const TalirLayer::T2ImageData &image = *m_image;
    const int *column = columns.constData();
    const double offsetY = m_offsetY;
    const double scale = m_scale;
    TalirLayer::ParallelRows::run(h, [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            auto *line = reinterpret_cast<quint32 *>(bits + r * stride);
            const int row = imageCoordinate(r, offsetY, scale);
            if (row < 0 || row >= imageH) {
                std::fill(line, line + w, kOpaqueBlack);
                continue;
            }
            for (int i = 0; i < w; ++i)
                line[i] = column[i] < 0 ? kOpaqueBlack : toArgb(image.GetTgtColor(column[i], row));
        }
    });
    update();
}

void CaiViewer::SetScale(double s)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(s > 0.0))
        return;
    const double c = qBound(m_minScale, s, m_maxScale);
    if (c < m_scale) {
        const double halfW = m_display.width() / 2.0;
        const double halfH = m_display.height() / 2.0;
        // For an image 1000 wide in an 800 wide view, 0.4 gives 400 and passes, while 0.3 gives
        // 300 and is refused. Only zooming out is tested, so a small image can still be enlarged.
        if (int(m_image->GetImageWidth() * c) < halfW || int(m_image->GetImageHeight() * c) < halfH)
            return;
    }
    // Offsets count scaled pixels; scaling them too keeps the image point at the widget's top left
    // corner in place. Both lines need the old m_scale, so it is updated last.
    m_offsetX *= c / m_scale;
    m_offsetY *= c / m_scale;
    m_scale = c;
}

void CaiViewer::Scale(QPoint p, double factor)
{
    if (!m_image->IsCreated())
        return;
    // Taken before SetScale, which changes both scale and offset. Going from scale 1 to 2 at p.x =
    // 100 with offset 0, the pixel is 100, the offset becomes 200 - 100 = 100, and (100 + 100) / 2
    // is 100 again.
    const QPoint at = imagePixelAt(p);
    SetScale(factor * m_scale);
    // The image pixel that was under p comes back under p.
    m_offsetX += std::floor(at.x() * m_scale - m_offsetX + 0.5) - p.x();
    m_offsetY += std::floor(at.y() * m_scale - m_offsetY + 0.5) - p.y();
    PreviewImage(false);
    emit DispMagChanged(m_scale);
}

void CaiViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_image->IsCreated()) {
        m_dragging = true;
        m_lastPos = QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
        setCursor(Qt::SizeAllCursor);
    }
}

void CaiViewer::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    if (m_dragging) {
        // Moving the pointer 10 to the right lowers the offset by 10, which shifts the picture 10
        // to the right.
        m_offsetX += m_lastPos.x() - pos.x();
        m_offsetY += m_lastPos.y() - pos.y();
        PreviewImage(false);
        m_lastPos = pos;
        return;
    }
    const QPoint pixel = imagePixelAt(pos);
    if (isOnImage(pixel))
        emit CursorPosChanged(pixel.x(), pixel.y());
}

void CaiViewer::mouseReleaseEvent(QMouseEvent *)
{
    if (m_dragging) {
        m_dragging = false;
        setCursor(Qt::ArrowCursor);
    }
}

void CaiViewer::wheelEvent(QWheelEvent *event)
{
    const int notches = event->angleDelta().y() / 120;
    // One notch forward gives 1.1, one back 0.9. Ten back in a single event give 0, which SetScale
    // refuses.
    const double factor = notches / 10.0 + 1.0;
    Scale(QPoint(qRound(event->position().x()), qRound(event->position().y())), factor);
    event->accept();
}

void CaiViewer::paintEvent(QPaintEvent *)
{
    if (m_display.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_display);
}

void CaiViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // PreviewImage(false) would go on rendering at the old size, as it takes width and height from
    // m_display.
    PreviewImage(true);
}

} // namespace CstmForm
