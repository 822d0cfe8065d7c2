// Draws the pin pictures of the observation-point layer: red (selected) and
// gray (others) at 16 and 32 pixels, the tip at the bottom centre. Run by hand
// when the pictures change; the PNGs are committed under KivCommon/resources.
//
//   makepins <output directory>

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// All measures are fractions of size, so both sizes get the same shape; at 16 the head has radius
// 4.96 around (8, 5.6).
QImage drawPin(int size, const QColor &fill)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    const double cx = s / 2.0;
    const double headRadius = s * 0.31;
    const double headY = s * 0.35;
    QPainterPath pin;
    pin.moveTo(cx, s - 0.5);
    pin.cubicTo(cx - s * 0.10, s * 0.78, cx - headRadius, headY + headRadius * 0.75, cx - headRadius, headY);
    // Starts at 180 degrees, the left end of the head where the first curve stopped; the negative
    // sweep runs clockwise over the top to the right end. A positive one would pass under the
    // head.
    pin.arcTo(QRectF(cx - headRadius, headY - headRadius, 2 * headRadius, 2 * headRadius), 180.0, -180.0);
    pin.cubicTo(cx + headRadius, headY + headRadius * 0.75, cx + s * 0.10, s * 0.78, cx, s - 0.5);
    pin.closeSubpath();

    // The stroke is centred on the path: at 16 it is 1 pixel wide and reaches 0.5 beyond it, which
    // still fits above the head, whose top is at 0.64.
    painter.setPen(QPen(fill.darker(170), qMax(1.0, s / 16.0)));
    painter.setBrush(fill);
    painter.drawPath(pin);

    const double dot = headRadius * 0.42;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawEllipse(QPointF(cx, headY), dot, dot);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepins <output directory>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the directory itself with missing parents, and also succeeds when it already exists.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const struct {
        const char *name;
        QColor color;
    } colors[] = {{"red", QColor(218, 36, 36)}, {"gray", QColor(128, 128, 128)}};
    for (int size : {16, 32}) {
        for (const auto &c : colors) {
            const QString file = out.filePath(QStringLiteral("pin%1_%2.png").arg(size).arg(QLatin1String(c.name)));
            if (!drawPin(size, c.color).save(file, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
