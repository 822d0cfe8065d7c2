/*
 * Drives the palette legend as a user would and checks its stop values, its painted columns and
 * its answers to the mouse. A test gets a painted widget from make, sends events to columns chosen
 * with marker or bar, and reads the outcome back through values, calcX or the pixels of render.
 * Columns count from 0 at the bar's left edge to 255 at the last stop. A ModalDriver has to be
 * created before the event that opens a colour dialog, because the dialog is expected to be
 * finished when send returns.
 */
#include "ModalDriver.h"

#include "widgets/FormPaletteImage.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

#include <cmath>

using CstmForm::FormPaletteImage;

// The macro specialises a Qt template and so has to stand outside the anonymous namespace. The
// tables of moveEnds and brokenPalettesStayInsideTheBar carry columns of this type.
Q_DECLARE_METATYPE(QVector<double>)

namespace {

// The legend in its editor size (as the palette form places it): the bar's
// left edge is at x 34, its top at y 25 and the marker band starts at y 35.
constexpr int kWidth = 320;
constexpr int kHeight = 70;
constexpr int kLeft = kWidth - 286;
// Vertical places count from the bottom edge, so a taller widget shifts the legend down; labels
// uses the same 45 with its height of 120.
constexpr int kTop = kHeight - 45;
constexpr int kMarkerTop = kHeight - 35;

// Colours follow the position, not the value, and repeat after five, so the first stop is blue and
// the second cyan whatever the numbers are. No ordering is enforced, which lets the broken
// palettes through.
QVector<tag_ColorCode> stops(const QVector<double> &values)
{
    static const QColor colors[] = {Qt::blue, Qt::cyan, Qt::green, Qt::yellow, Qt::red};
    QVector<tag_ColorCode> list;
    for (int i = 0; i < values.size(); ++i)
        list.append({colors[i % 5], values[i]});
    return list;
}

QVector<double> values(const FormPaletteImage &w)
{
    QVector<double> v;
    for (const tag_ColorCode &c : w.GetColorList())
        v << c.value;
    return v;
}

// Paints the widget, which also places the legend inside it.
QImage render(FormPaletteImage &w)
{
    // Grabbing paints even a widget that was never shown. The RGB32 format carries no
    // transparency, so pixels compare equal to plain opaque colours.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor barColor(const QImage &img, int column)
{
    return img.pixelColor(kLeft + column, kTop + 10);
}

void send(QWidget &w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // A release reports the buttons still held afterwards, hence none. Moves keep the button set,
    // so they look like a drag whether or not a press came before, and the widget has to remember
    // by itself if one is under way.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

QPoint marker(int column) { return QPoint(kLeft + column, kMarkerTop + 5); }
// Two rows below the bar's top is above the marker band, which starts ten rows down, so a click
// here means the bar and not a stop.
QPoint bar(int column) { return QPoint(kLeft + column, kTop + 2); }

// Lets a modal driver's poll run when no dialog is expected.
void settle() { QTest::qWait(50); }

} // namespace

class TstFormPaletteImage : public QObject
{
    Q_OBJECT

private:
    // An empty list selects the built-in legend, so a palette without stops cannot be made here
    // and has to go through init afterwards. The size is set before painting, since painting
    // places the legend that later mouse events are aimed at.
    std::unique_ptr<FormPaletteImage> make(const QVector<double> &v = {})
    {
        auto w = std::make_unique<FormPaletteImage>();
        w->resize(kWidth, kHeight);
        if (v.isEmpty())
            w->MakeLegendImage(1);
        else
            w->init(stops(v));
        render(*w);
        return w;
    }

private slots:
    void initTestCase()
    {
        // The program's font: pixel size 11.
        QFont font = QApplication::font();
        font.setPixelSize(11);
        QApplication::setFont(font);
    }

    void defaultStopsDrawAndPlace()
    {
        auto w = make();
        QCOMPARE(values(*w), (QVector<double>{100, 200, 300, 400, 500}));
        // Columns are the value's share of the span times 255, cut down to a whole number: 200
        // gives 100 / 400 * 255 = 63.75, so 63.
        const int expected[] = {0, 63, 127, 191, 255};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->calcX(i), expected[i]);
        const QImage img = render(*w);
        QCOMPARE(barColor(img, 0), QColor(0, 0, 255));
        // The first ramp fills columns 0 to 62 and reaches cyan on its own last column. Column 31
        // is halfway, 31 / 62 * 255 = 127.5, cut to 127; column 63 then opens the next ramp with
        // the same cyan.
        QCOMPARE(barColor(img, 31), QColor(0, 127, 255));
        QCOMPARE(barColor(img, 62), QColor(0, 255, 255));
        QCOMPARE(barColor(img, 63), QColor(0, 255, 255));
        QCOMPARE(barColor(img, 255), QColor(255, 0, 0));
        // Every row of a column has the same colour.
        for (int c = 0; c < 256; c += 17)
            QCOMPARE(img.pixelColor(kLeft + c, kTop), img.pixelColor(kLeft + c, kTop + 19));
    }

    void twoStopsDrawOneRamp()
    {
        auto w = make({0, 100});
        // Replaces the blue and cyan that make assigned, so the expected colours also show that a
        // second init takes effect.
        w->init({{Qt::red, 0}, {Qt::blue, 100}});
        const QImage img = render(*w);
        QCOMPARE(barColor(img, 0), QColor(255, 0, 0));
        QCOMPARE(barColor(img, 127), QColor(127, 0, 127));
        QCOMPARE(barColor(img, 254), QColor(0, 0, 255));
        QCOMPARE(barColor(img, 255), QColor(0, 0, 255));
    }

    void labels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        // The switch to exponent form happens at 1000000, and the negative row shows that it looks
        // at the signed value, not at the magnitude.
        QTest::newRow("large") << 1000000.0 << "1e+06";
        QTest::newRow("below large") << 999999.0 << "999999.0";
        QTest::newRow("decimal") << 12.34 << "12.3";
        QTest::newRow("negative") << -2500000.0 << "-2500000.0";
    }

    // The label under the last stop is the expected text: the area drawn by
    // the widget equals the same area redrawn with that text. The widget is
    // made tall enough to show both lines of the label.
    void labels()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        FormPaletteImage w;
        w.resize(kWidth, 120);
        w.init(stops({value - 1, value}));
        const QImage actual = render(w);
        // The 45 pixels are centred on column 255, with 22 on either side. The rectangle runs from
        // y 95 to 130, past the widget's 120, so the comparison below is limited to the part
        // inside the image.
        const QRect labelRect(kLeft + 255 - 22, 120 - 45 + 20, 45, 35);

        QImage expected = actual.copy();
        QPainter p(&expected);
        // Wipes the text copied from the widget; otherwise a wrong label would remain under the
        // redrawn one in both images and go unnoticed.
        p.fillRect(labelRect, w.palette().window());
        p.setFont(w.font());
        p.setPen(Qt::black);
        p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("△\n") + label);
        p.end();
        const QRect area = labelRect.intersected(actual.rect());
        QCOMPARE(actual.copy(area), expected.copy(area));
    }

    void pressOnEndsSelectsNothing()
    {
        auto w = make();
        // The end stops carry the limits of the scale, so neither a left drag nor a right press
        // may act on them.
        for (int column : {0, 255}) {
            send(*w, QEvent::MouseButtonPress, marker(column));
            send(*w, QEvent::MouseMove, marker(column == 0 ? 20 : 230));
            send(*w, QEvent::MouseButtonRelease, marker(column));
            send(*w, QEvent::MouseButtonPress, marker(column), Qt::RightButton);
        }
        QCOMPARE(values(*w), (QVector<double>{100, 200, 300, 400, 500}));
        QVERIFY(!w->findChild<QMenu *>() || !w->findChild<QMenu *>()->isVisible());
    }

    void dragMovesInnerStopBetweenNeighbours()
    {
        auto w = make();
        send(*w, QEvent::MouseButtonPress, marker(63));
        // The vertical position does not matter while dragging.
        send(*w, QEvent::MouseMove, QPoint(kLeft + 100, 2));
        // The new value is interpolated between the neighbours, 100 at column 0 and 300 at column
        // 127, giving about 257.5. On the whole scale that maps to 100.39, so calcX returns 100
        // again.
        const double at100 = 100 + 100.0 / 127.0 * 200.0;
        QCOMPARE(values(*w)[1], at100);
        QCOMPARE(w->calcX(1), 100);
        // Beyond the right neighbour's column the value stays.
        send(*w, QEvent::MouseMove, marker(200));
        // Column 200 lies past the neighbour at 127. The move is ignored rather than clamped to
        // the neighbour.
        QCOMPARE(values(*w)[1], at100);
        // The bar follows the new stop position: column 100 is cyan now.
        QCOMPARE(barColor(render(*w), 100), QColor(0, 255, 255));
        send(*w, QEvent::MouseButtonRelease, marker(200));
        send(*w, QEvent::MouseMove, marker(10));
        QCOMPARE(values(*w)[1], at100);
    }

    void contextMenuDeletesInnerStop()
    {
        auto w = make();
        send(*w, QEvent::MouseButtonPress, marker(127), Qt::RightButton);
        auto *menu = w->findChild<QMenu *>();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QString("delete"));
        menu->actions().first()->trigger();
        QCOMPARE(values(*w), (QVector<double>{100, 200, 400, 500}));
        // A right press does not start a drag.
        send(*w, QEvent::MouseMove, marker(150));
        QCOMPARE(values(*w), (QVector<double>{100, 200, 400, 500}));
    }

    void doubleClickOnBarAddsInterpolatedStop()
    {
        // Four stops leave room for exactly one more, as five is the limit checked at the end.
        auto w = make({100, 200, 300, 500});
        QCOMPARE(w->calcX(2), 127);
        QColor offered;
        ModalDriver driver([&offered](QWidget *d) {
            // The proposed colour has to be read before pickColor replaces it and closes the
            // dialog.
            offered = static_cast<QColorDialog *>(d)->currentColor();
            ModalDriver::pickColor(QColor(10, 20, 30))(d);
        });
        const QColor before = barColor(render(*w), 95);
        send(*w, QEvent::MouseButtonDblClick, bar(95));
        QCOMPARE(driver.count(), 1);
        QCOMPARE(offered, before);
        // Column 95 is halfway between the stops at 63 and 127, so the new value is halfway
        // between 200 and 300, and it is inserted in order at index 2.
        QCOMPARE(values(*w), (QVector<double>{100, 200, 250, 300, 500}));
        QCOMPARE(w->GetColorList()[2].color, QColor(10, 20, 30));
        QCOMPARE(barColor(render(*w), w->calcX(2)), QColor(10, 20, 30));

        // Five stops: no dialog, no sixth stop.
        send(*w, QEvent::MouseButtonDblClick, bar(40));
        settle();
        QCOMPARE(driver.count(), 1);
        QCOMPARE(w->GetColorList().size(), 5);
    }

    void doubleClickBeyondLastStopInsertsNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("last column") << 255;
        QTest::newRow("right of the bar") << 256;
    }

    void doubleClickBeyondLastStopInsertsNothing()
    {
        QFETCH(int, column);
        auto w = make({100, 200, 500});
        ModalDriver driver(ModalDriver::pickColor(Qt::white));
        send(*w, QEvent::MouseButtonDblClick, bar(column));
        // The dialog still opens here and a colour is accepted, but with no stop further right
        // there is nothing to interpolate towards, so the list stays as it was.
        QTRY_COMPARE(driver.count(), 1);
        QCOMPARE(values(*w), (QVector<double>{100, 200, 500}));
    }

    void doubleClickOnMarkerRecolours()
    {
        auto w = make();
        {
            // The inner block ends this driver before the next one starts, so that a single driver
            // answers each dialog.
            ModalDriver cancel(ModalDriver::cancelColor());
            send(*w, QEvent::MouseButtonDblClick, marker(0));
            QCOMPARE(cancel.count(), 1);
        }
        QCOMPARE(w->GetColorList()[0].color, QColor(Qt::blue));
        ModalDriver pick(ModalDriver::pickColor(QColor(200, 100, 50)));
        send(*w, QEvent::MouseButtonDblClick, marker(0));
        // Unlike dragging and deleting, recolouring is open to the end stops too.
        send(*w, QEvent::MouseButtonDblClick, marker(255));
        QCOMPARE(pick.count(), 2);
        QCOMPARE(w->GetColorList()[0].color, QColor(200, 100, 50));
        QCOMPARE(w->GetColorList()[4].color, QColor(200, 100, 50));
        QCOMPARE(values(*w), (QVector<double>{100, 200, 300, 400, 500}));
        QCOMPARE(barColor(render(*w), 0), QColor(200, 100, 50));
    }

    void mapBarIgnoresTheMouse()
    {
        // Three stops leave room for another and 300 sits on column 127, so each gesture below
        // hits something that would react in the editor.
        auto w = make({100, 300, 500});
        w->SetMapBarFlag(true);
        w->SetCode("XCO2");
        render(*w);
        ModalDriver driver(ModalDriver::cancelColor());
        send(*w, QEvent::MouseButtonPress, marker(127));
        send(*w, QEvent::MouseMove, marker(160));
        send(*w, QEvent::MouseButtonPress, marker(127), Qt::RightButton);
        send(*w, QEvent::MouseButtonDblClick, marker(0));
        send(*w, QEvent::MouseButtonDblClick, bar(60));
        settle();
        QCOMPARE(driver.count(), 0);
        QVERIFY(!w->findChild<QMenu *>());
        QCOMPARE(values(*w), (QVector<double>{100, 300, 500}));
        QVERIFY(w->autoFillBackground());
        QCOMPARE(w->palette().color(QPalette::Window), QColor(51, 51, 51, 128));
    }

    void moveEnds_data()
    {
        QTest::addColumn<bool>("isMin");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVector<double>>("expected");
        const QVector<double> def{100, 200, 300, 400, 500};
        QTest::newRow("min at max") << true << 500.0 << false << def;
        // Inner stops keep their share of the span: 200 was a quarter of the way from 100 to 500,
        // and a quarter of 0 to 500 is 125.
        QTest::newRow("min down") << true << 0.0 << true << QVector<double>{0, 125, 250, 375, 500};
        QTest::newRow("max up") << false << 900.0 << true << QVector<double>{100, 300, 500, 700, 900};
        QTest::newRow("max at min") << false << 100.0 << false << def;
        QTest::newRow("max below min") << false << 50.0 << false << def;
    }

    void moveEnds()
    {
        QFETCH(bool, isMin);
        QFETCH(double, value);
        QFETCH(bool, accepted);
        QFETCH(QVector<double>, expected);
        auto w = make();
        QCOMPARE(isMin ? w->SetMinVal(value) : w->SetMaxVal(value), accepted);
        QCOMPARE(values(*w), expected);
    }

    // Palettes that break the ordering rule (equal ends, stops out of order,
    // fewer than two stops, spans beyond double range) are drawn and edited
    // without leaving the 256 columns and without a division by zero.
    void brokenPalettesStayInsideTheBar_data()
    {
        QTest::addColumn<QVector<double>>("input");
        QTest::newRow("equal ends") << QVector<double>{5, 5};
        QTest::newRow("three equal") << QVector<double>{5, 5, 5};
        QTest::newRow("descending") << QVector<double>{500, 300, 100};
        QTest::newRow("inner above last") << QVector<double>{0, 300, 100};
        QTest::newRow("inner below first") << QVector<double>{0, -300, 100};
        // The difference of the ends, 2e308, exceeds the largest double and becomes infinite,
        // although each value is finite.
        QTest::newRow("huge span") << QVector<double>{-1e308, 0, 1e308};
        QTest::newRow("one stop") << QVector<double>{7};
        QTest::newRow("none") << QVector<double>{};
    }

    void brokenPalettesStayInsideTheBar()
    {
        QFETCH(QVector<double>, input);
        auto w = make({100, 500});
        // Goes through init directly, since make would swap the empty list for the built-in
        // legend.
        w->init(stops(input));
        for (int i = 0; i < input.size(); ++i) {
            QVERIFY(w->calcX(i) >= 0);
            QVERIFY(w->calcX(i) <= 255);
        }
        render(*w);
        // Press and drag every marker column, double-click and right-click.
        ModalDriver driver(ModalDriver::pickColor(Qt::magenta));
        for (int column : {0, 1, 128, 255}) {
            send(*w, QEvent::MouseButtonPress, marker(column));
            // At columns 0 and 255 these moves leave the bar, to 258 on the right and -3 on the
            // left.
            send(*w, QEvent::MouseMove, marker(column + 3));
            send(*w, QEvent::MouseMove, marker(column - 3));
            send(*w, QEvent::MouseButtonRelease, marker(column));
        }
        send(*w, QEvent::MouseButtonDblClick, bar(128));
        settle();
        for (const double v : values(*w))
            QVERIFY2(std::isfinite(v) || input.contains(v), "a stop value became not finite");
        const bool minOk = w->SetMinVal(-10);
        const bool maxOk = w->SetMaxVal(1000);
        // With fewer than two stops there is no span to rescale, so both setters must refuse. For
        // the other palettes the result is left open.
        if (input.size() < 2) {
            QVERIFY(!minOk);
            QVERIFY(!maxOk);
        }
        for (const double v : values(*w))
            QVERIFY(!std::isnan(v));
        w->MakeLegendImage(1);
        render(*w);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstFormPaletteImage)
#include "tst_FormPaletteImage.moc"
