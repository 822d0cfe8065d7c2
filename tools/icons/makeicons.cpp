// Draws the tool bar icons of the CAI viewer window: zoom in, zoom out, pan
// and the view setting, 32 pixels square with a transparent background. Run
// by hand when the pictures change; the PNGs are committed under app/res/icon.
//
//   makeicons <output directory>

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSize = 32;
const QColor kInk(38, 70, 120);
const QColor kGlass(210, 228, 246);

QImage canvas()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A magnifying glass with a plus or a minus in its lens.
void drawMagnifier(QPainter &p, bool plus)
{
    p.setPen(QPen(kInk, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(kGlass);
    const QPointF centre(13.0, 13.0);
    p.drawEllipse(centre, 9.0, 9.0);
    p.setPen(QPen(kInk, 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.0, 20.0), QPointF(28.0, 28.0));
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 13.0), QPointF(17.5, 13.0));
    if (plus)
        p.drawLine(QPointF(13.0, 8.5), QPointF(13.0, 17.5));
}

// Four arrows pointing away from the centre.
void drawPan(QPainter &p)
{
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16.0, 5.0), QPointF(16.0, 27.0));
    p.drawLine(QPointF(5.0, 16.0), QPointF(27.0, 16.0));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int k = 0; k < 4; ++k) {
        p.save();
        p.translate(16.0, 16.0);
        p.rotate(90.0 * k);
        QPainterPath head;
        head.moveTo(0.0, -15.0);
        head.lineTo(-5.5, -8.5);
        head.lineTo(5.5, -8.5);
        head.closeSubpath();
        p.drawPath(head);
        p.restore();
    }
}

// A round sign with a lower-case i.
void drawInfo(QPainter &p)
{
    p.setPen(QPen(kInk, 2.0));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16.0, 16.0), 13.0, 13.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16.0, 9.5), 2.4, 2.4);
    p.drawRoundedRect(QRectF(13.8, 13.5, 4.4, 11.0), 1.2, 1.2);
}

bool save(const QDir &out, const char *name, const std::function<void(QPainter &)> &draw)
{
    QImage image = canvas();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    const QString file = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeicons <output directory>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const bool ok = save(out, "zoomin", [](QPainter &p) { drawMagnifier(p, true); })
        && save(out, "zoomout", [](QPainter &p) { drawMagnifier(p, false); })
        && save(out, "pan", drawPan) && save(out, "info", drawInfo);
    return ok ? 0 : 1;
}
