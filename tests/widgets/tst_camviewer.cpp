// The camera image view: the picture is fitted on show and at every
// customfitInView until the user's first wheel event or press.

#include "widgets/CamViewer.h"

#include <QGraphicsPixmapItem>
#include <QPixmap>
#include <QWheelEvent>
#include <QtTest>

using CstmForm::CamViewer;

namespace {

// The event goes to the viewport because a QGraphicsView, as a scroll area, takes its wheel input
// there. The cast is unchecked, so w must be a CamViewer. sendEvent delivers synchronously, so
// callers can check the result on the next line.
void wheel(QWidget *w, int delta)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(static_cast<CamViewer *>(w)->viewport(), &e);
}

QPixmap picture(int w, int h)
{
    QPixmap p(w, h);
    // A new QPixmap has undefined content until it is filled.
    p.fill(Qt::red);
    return p;
}

} // namespace

class TstCamViewer : public QObject
{
    Q_OBJECT

private slots:
    void fitsOnShow();
    void userActs_data();
    void userActs();
    void pressActs();
    void newPictureReplacesOld();
};

// A picture set before the view is shown is fitted, keeping its aspect
// ratio, when it is shown.
void TstCamViewer::fitsOnShow()
{
    CamViewer v;
    v.resize(220, 220);
    QPixmap p = picture(400, 100);
    v.setCamImage(p);
    // Setting the picture alone does not scale: the transform is still the identity until the
    // show.
    QCOMPARE(v.transform().m11(), 1.0);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const double s = v.transform().m11();
    // The width decides the fit: 220 / 400 = 0.55, a little less with the frame, while the height
    // alone would allow 220 / 100 = 2.2.
    QVERIFY2(s > 0.4 && s < 0.6, qPrintable(QString::number(s)));
    QCOMPARE(v.transform().m22(), s);
    QVERIFY(v.pictureItem()->flags() & QGraphicsItem::ItemIsMovable);
    QCOMPARE(v.backgroundBrush().style(), Qt::NoBrush);
    QCOMPARE(v.scene()->backgroundBrush().color(), QColor(Qt::black));
}

void TstCamViewer::userActs_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("factor");
    // The expected factor is 1 + 0.1 per whole notch of 120: -240 gives 1 - 0.2 = 0.8, 60 is no
    // whole notch and leaves 1.0, and -1200 would give 0, which must not be applied.
    QTest::newRow("one notch") << 120 << 1.1;
    QTest::newRow("half a notch") << 60 << 1.0;
    QTest::newRow("two notches back") << -240 << 0.8;
    QTest::newRow("ten notches back: no scaling") << -1200 << 1.0;
}

// Any wheel event is the user's action: no refit afterwards, whether or not
// it scaled.
void TstCamViewer::userActs()
{
    QFETCH(int, delta);
    QFETCH(double, factor);
    CamViewer v;
    v.resize(220, 220);
    QPixmap p = picture(400, 100);
    v.setCamImage(p);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const double fitted = v.transform().m11();
    wheel(&v, delta);
    QVERIFY(v.userActed());
    QVERIFY(qFuzzyCompare(v.transform().m11(), fitted * factor));
    // A refit at this size would give about 300 / 400 = 0.75 instead of the scale kept from the
    // 220 pixel view. The direct call and the second show must both leave it alone.
    v.resize(300, 300);
    v.customfitInView();
    v.hide();
    v.show();
    QVERIFY(qFuzzyCompare(v.transform().m11(), fitted * factor));
}

void TstCamViewer::pressActs()
{
    CamViewer v;
    v.resize(220, 220);
    QPixmap p = picture(100, 100);
    v.setCamImage(p);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QWidget *viewport = v.viewport();
    // Another button does not count.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(!v.userActed());
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(v.userActed());
    // The cursor is set on the picture item, not on the view. The fitted square picture nearly
    // fills the view, so the press at (100, 100) lands on it.
    QCOMPARE(v.pictureItem()->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(v.pictureItem()->cursor().shape(), Qt::ArrowCursor);
    const QTransform t = v.transform();
    v.resize(400, 400);
    v.customfitInView();
    QCOMPARE(v.transform(), t);
}

void TstCamViewer::newPictureReplacesOld()
{
    CamViewer v;
    v.resize(200, 200);
    QPixmap a = picture(50, 50);
    QPixmap b = picture(80, 20);
    v.setCamImage(a);
    v.setCamImage(b);
    QCOMPARE(v.scene()->items().size(), 1);
    QCOMPARE(v.pictureItem()->pixmap().size(), QSize(80, 20));
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    // The fit also enlarges: 80 pixels in a 200 pixel view allow a scale of up to 2.5.
    QVERIFY(v.transform().m11() > 1.5);
}

QTEST_MAIN(TstCamViewer)
#include "tst_camviewer.moc"
