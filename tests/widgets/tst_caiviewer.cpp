// The CAI image view: loaders (lengths, mirroring, channel order, sample
// types), the image pixel under a widget point at the image's edges, what
// the render draws there, dragging, wheel zoom about the cursor and the
// scale limits.

#include "widgets/CaiViewer.h"

#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using CstmForm::CaiViewer;

namespace {

void wheel(QWidget *w, QPoint at, int delta)
{
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A float image whose pixel (x, y) has red x + 1, green y + 1 and blue 0.5,
// shown with the ranges 0..width (red) and 0..height (green), so that every
// column and row has its own colour level.
void loadGradient(CaiViewer &v, int w, int h)
{
    QVector<float> r(w * h), g(w * h), b(w * h, 0.5f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            r[y * w + x] = float(x + 1);
            g[y * w + x] = float(y + 1);
        }
    }
    QVERIFY(v.LoadData_float(w, h, r, g, b));
    v.setDispMinMax(0, w, 0, h, 0, 1);
}

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A left-button drag from one widget point to another.
void drag(QWidget *w, QPoint from, QPoint to)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A move without a button pressed.
void hover(QWidget *w, QPoint at)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QRgb shown(const CaiViewer &v, int x, int y)
{
    return v.displayImage().pixel(x, y);
}

} // namespace

class TstCaiViewer : public QObject
{
    Q_OBJECT

private slots:
    void loaders();
    void loaderLengths_data();
    void loaderLengths();
    void valuesByType();
    void pixelUnderPoint_data();
    void pixelUnderPoint();
    void renderEdges();
    void cursorReports();
    void dragMovesOffset();
    void wheelKeepsPixel();
    void zoomOutStops();
    void scaleLimits();
    void nothingLoaded();
};

// Red comes from the first vector; 16-bit rows are mirrored, float rows not.
void TstCaiViewer::loaders()
{
    CaiViewer v;
    QVector<short> r{10, 20, 30}, g{11, 21, 31}, b{12, 22, 32};
    QVERIFY(v.LoadData_short(3, 1, r, g, b));
    QCOMPARE(v.GetImageWidth(), 3);
    QCOMPARE(v.GetImageHeight(), 1);
    unsigned short ur, ug, ub;
    QVERIFY(v.getPixelValue(0, 0, ur, ug, ub));
    QCOMPARE(int(ur), 30);
    QCOMPARE(int(ug), 31);
    QCOMPARE(int(ub), 32);
    QVERIFY(v.getPixelValue(2, 0, ur, ug, ub));
    QCOMPARE(int(ur), 10);

    QVector<float> fr{10, 20, 30, 40, 50, 60}, fg{1, 2, 3, 4, 5, 6}, fb{7, 8, 9, 10, 11, 12};
    QVERIFY(v.LoadData_float(3, 2, fr, fg, fb));
    float r0, g0, b0;
    QVERIFY(v.getPixelValue(0, 0, r0, g0, b0));
    QCOMPARE(r0, 10.0f);
    QCOMPARE(g0, 1.0f);
    QCOMPARE(b0, 7.0f);
    // Rows keep their order.
    QVERIFY(v.getPixelValue(2, 1, r0, g0, b0));
    QCOMPARE(r0, 60.0f);
    QCOMPARE(b0, 12.0f);
}

void TstCaiViewer::loaderLengths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("red short") << 2 << 2 << 3 << 4 << 4;
    QTest::newRow("green long") << 2 << 2 << 4 << 5 << 4;
    QTest::newRow("blue empty") << 2 << 2 << 4 << 4 << 0;
    QTest::newRow("width 0") << 0 << 2 << 0 << 0 << 0;
    QTest::newRow("negative height") << 2 << -2 << 4 << 4 << 4;
    // 65536 x 65536 overflows an int: the counts do not match.
    QTest::newRow("size overflows") << 65536 << 65536 << 0 << 0 << 0;
}

// A refused load keeps the image shown before.
void TstCaiViewer::loaderLengths()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    CaiViewer v;
    QVector<float> r0{1}, g0{2}, b0{3};
    QVERIFY(v.LoadData_float(1, 1, r0, g0, b0));
    QVector<float> r(red, 1.0f), g(green, 1.0f), b(blue, 1.0f);
    QVERIFY(!v.LoadData_float(width, height, r, g, b));
    QVector<short> rs(red), gs(green), bs(blue);
    QVERIFY(!v.LoadData_short(width, height, rs, gs, bs));
    QCOMPARE(v.GetImageWidth(), 1);
    float fr, fg, fb;
    QVERIFY(v.getPixelValue(0, 0, fr, fg, fb));
    QCOMPARE(fb, 3.0f);
}

// Values only of the loaded type and on the image; 16-bit values signed or
// as their bit pattern.
void TstCaiViewer::valuesByType()
{
    CaiViewer v;
    QVector<short> r{-999, 5}, g{0, 0}, b{32767, -32768};
    QVERIFY(v.LoadData_short(2, 1, r, g, b));
    short sr, sg, sb;
    QVERIFY(v.getPixelValue(1, 0, sr, sg, sb));
    QCOMPARE(int(sr), -999);
    QCOMPARE(int(sb), 32767);
    unsigned short ur, ug, ub;
    QVERIFY(v.getPixelValue(1, 0, ur, ug, ub));
    QCOMPARE(int(ur), 64537);
    float f1, f2, f3;
    QVERIFY(!v.getPixelValue(0, 0, f1, f2, f3));
    for (const QPoint p : {QPoint(-1, 0), QPoint(2, 0), QPoint(0, 1), QPoint(0, -1)})
        QVERIFY2(!v.getPixelValue(p.x(), p.y(), sr, sg, sb), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));

    QVector<float> fr{1}, fg{2}, fb{3};
    QVERIFY(v.LoadData_float(1, 1, fr, fg, fb));
    QVERIFY(!v.getPixelValue(0, 0, sr, sg, sb));
    QVERIFY(!v.getPixelValue(0, 0, ur, ug, ub));
    QVERIFY(v.getPixelValue(0, 0, f1, f2, f3));
}

void TstCaiViewer::pixelUnderPoint_data()
{
    QTest::addColumn<int>("dragX");   // drag to the right by this many pixels
    QTest::addColumn<double>("zoom"); // wheel notches are not used: SetScale
    QTest::addColumn<QPoint>("widget");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("top left") << 0 << 1.0 << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("dragged 1: left of the image") << 1 << 1.0 << QPoint(0, 0) << QPoint(-1, 0);
    QTest::newRow("dragged 1: first column") << 1 << 1.0 << QPoint(1, 0) << QPoint(0, 0);
    QTest::newRow("scale 4: first column ends") << 0 << 4.0 << QPoint(1, 0) << QPoint(0, 0);
    QTest::newRow("scale 4: next column") << 0 << 4.0 << QPoint(2, 0) << QPoint(1, 0);
    QTest::newRow("scale 4 dragged 3: left") << 3 << 4.0 << QPoint(0, 0) << QPoint(-1, 0);
    QTest::newRow("scale 4 dragged 3: first") << 3 << 4.0 << QPoint(1, 0) << QPoint(0, 0);
}

// The nearest image pixel by floor: points left of the image stay off it.
void TstCaiViewer::pixelUnderPoint()
{
    QFETCH(int, dragX);
    QFETCH(double, zoom);
    QFETCH(QPoint, widget);
    QFETCH(QPoint, pixel);
    CaiViewer v;
    v.resize(40, 40);
    v.show();
    loadGradient(v, 30, 30);
    v.SetScale(zoom);
    drag(&v, QPoint(10, 10), QPoint(10 + dragX, 10));
    QCOMPARE(v.imagePixelAt(widget), pixel);
}

// After a drag of one pixel to the right the first column is drawn once
// (at widget column 1), and widget column 0 is off the image: black.
void TstCaiViewer::renderEdges()
{
    CaiViewer v;
    v.resize(20, 10);
    v.show();
    loadGradient(v, 5, 4);
    v.PreviewImage(false);
    const QRgb column0 = shown(v, 0, 0);
    QVERIFY(column0 != shown(v, 1, 0));
    QCOMPARE(qAlpha(column0), 255);
    // Past the image: opaque black.
    QCOMPARE(shown(v, 5, 0), qRgb(0, 0, 0));
    QCOMPARE(shown(v, 0, 4), qRgb(0, 0, 0));

    drag(&v, QPoint(5, 5), QPoint(6, 6));
    QCOMPARE(shown(v, 0, 3), qRgb(0, 0, 0));
    QCOMPARE(shown(v, 1, 0), qRgb(0, 0, 0));
    QCOMPARE(shown(v, 1, 1), column0);
    QVERIFY(shown(v, 2, 1) != column0);
}

void TstCaiViewer::cursorReports()
{
    CaiViewer v;
    v.resize(20, 20);
    v.show();
    loadGradient(v, 5, 4);
    QSignalSpy cursor(&v, &CaiViewer::CursorPosChanged);
    hover(&v, QPoint(4, 3));
    QCOMPARE(cursor.size(), 1);
    QCOMPARE(cursor.at(0).at(0).toInt(), 4);
    QCOMPARE(cursor.at(0).at(1).toInt(), 3);
    // Past the right and the bottom edge: nothing.
    hover(&v, QPoint(5, 3));
    hover(&v, QPoint(2, 4));
    QCOMPARE(cursor.size(), 1);
}

void TstCaiViewer::dragMovesOffset()
{
    CaiViewer v;
    v.resize(50, 50);
    v.show();
    loadGradient(v, 40, 40);
    mouse(&v, QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    QCOMPARE(v.cursor().shape(), Qt::SizeAllCursor);
    mouse(&v, QEvent::MouseMove, QPoint(30, 25), Qt::LeftButton);
    mouse(&v, QEvent::MouseButtonRelease, QPoint(30, 25), Qt::NoButton);
    QCOMPARE(v.offsetX(), -10.0);
    QCOMPARE(v.offsetY(), -5.0);
    QCOMPARE(v.cursor().shape(), Qt::ArrowCursor);
}

// One notch up raises the scale by 1.1 and keeps the image pixel under the
// cursor within one widget pixel of it; the magnification is reported.
void TstCaiViewer::wheelKeepsPixel()
{
    CaiViewer v;
    v.resize(200, 150);
    v.show();
    loadGradient(v, 300, 200);
    QSignalSpy mag(&v, &CaiViewer::DispMagChanged);
    const QPoint at(123, 77);
    for (int notch = 1; notch <= 5; ++notch) {
        const QPoint before = v.imagePixelAt(at);
        const double scale = v.scale();
        wheel(&v, at, 120);
        QVERIFY(qFuzzyCompare(v.scale(), scale * 1.1));
        QCOMPARE(mag.size(), notch);
        QVERIFY(qFuzzyCompare(mag.last().at(0).toDouble(), v.scale()));
        // Where that pixel's centre now lies on the widget.
        const double x = before.x() * v.scale() - v.offsetX();
        const double y = before.y() * v.scale() - v.offsetY();
        QVERIFY2(qAbs(x - at.x()) <= 1.0 && qAbs(y - at.y()) <= 1.0,
                 qPrintable(QStringLiteral("notch %1: %2,%3").arg(notch).arg(x).arg(y)));
    }
    // A delta below one notch changes nothing but is still reported.
    const double scale = v.scale();
    wheel(&v, at, 60);
    QCOMPARE(v.scale(), scale);
    QCOMPARE(mag.size(), 6);
}

// Zooming out stops before the image would be narrower or lower than half
// the view; the unchanged scale is still reported.
void TstCaiViewer::zoomOutStops()
{
    CaiViewer v;
    v.resize(100, 100);
    v.show();
    loadGradient(v, 100, 300);
    QSignalSpy mag(&v, &CaiViewer::DispMagChanged);
    v.Scale(QPoint(50, 50), 0.5);
    QCOMPARE(v.scale(), 0.5);
    v.Scale(QPoint(50, 50), 0.5);
    QCOMPARE(v.scale(), 0.5);
    QCOMPARE(mag.size(), 2);
    QCOMPARE(mag.at(1).at(0).toDouble(), 0.5);
    // Zooming in again is allowed.
    v.Scale(QPoint(50, 50), 1.5);
    QCOMPARE(v.scale(), 0.75);
}

void TstCaiViewer::scaleLimits()
{
    CaiViewer v;
    v.resize(100, 100);
    v.show();
    loadGradient(v, 100, 100);
    v.SetScale(250.0);
    QCOMPARE(v.scale(), 100.0);
    v.SetScale(0.0);
    v.SetScale(-2.0);
    QCOMPARE(v.scale(), 100.0);
    // A factor of 0 (ten notches down) is ignored.
    wheel(&v, QPoint(10, 10), -1200);
    QCOMPARE(v.scale(), 100.0);
}

// Before a load the view is transparent and ignores presses and zooms.
void TstCaiViewer::nothingLoaded()
{
    CaiViewer v;
    v.resize(30, 20);
    v.show();
    QSignalSpy mag(&v, &CaiViewer::DispMagChanged);
    v.PreviewImage(true);
    QCOMPARE(qAlpha(shown(v, 5, 5)), 0);
    wheel(&v, QPoint(5, 5), 120);
    QCOMPARE(mag.size(), 0);
    QCOMPARE(v.scale(), 1.0);
    mouse(&v, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    QCOMPARE(v.cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TstCaiViewer)
#include "tst_caiviewer.moc"
