// The placement of new windows on the screen of the window they belong to:
// the fit of a frame into the screen's available area, and the placement
// of windows of every kind of start (never placed, placed before, larger
// than the screen) on the test platform's screen.

#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

class TstWindowPlacement : public QObject
{
    Q_OBJECT

private:
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void fitted_data();
    void fitted();
    void place_data();
    void place();
};

void TstWindowPlacement::fitted_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    // A screen of 1280 x 876 below a panel of 24 pixels.
    QTest::newRow("inside") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
    QTest::newRow("past the bottom") << QRect(479, 295, 822, 625) << QRect(458, 275, 822, 625);
    QTest::newRow("above the top, left of the screen") << QRect(-40, 0, 400, 300) << QRect(0, 24, 400, 300);
    QTest::newRow("wider and higher than the screen") << QRect(-10, 10, 1400, 1000) << QRect(0, 24, 1280, 876);
    QTest::newRow("exactly the screen") << QRect(0, 24, 1280, 876) << QRect(0, 24, 1280, 876);
    QTest::newRow("one pixel past the right") << QRect(881, 24, 400, 300) << QRect(880, 24, 400, 300);
}

void TstWindowPlacement::fitted()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(CstmForm::WindowPlacement::fitted(frame, QRect(0, 24, 1280, 876)), expected);
    // Without an area nothing moves.
    QCOMPARE(CstmForm::WindowPlacement::fitted(frame, QRect()), frame);
}

void TstWindowPlacement::place_data()
{
    QTest::addColumn<QRect>("owner");   // the owner's frame; empty: no owner
    QTest::addColumn<QRect>("window");  // its size, and its place when given one before
    QTest::addColumn<bool>("placed");   // it was given a place before
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("centred");  // over the owner (the screen without one)
    QTest::newRow("new, owner in the middle") << QRect(100, 100, 500, 400) << QRect(0, 0, 300, 200) << false
                                              << QSize() << true;
    QTest::newRow("new, owner low right") << QRect(500, 350, 300, 250) << QRect(0, 0, 400, 300) << false << QSize()
                                          << false;
    QTest::newRow("new, owner high left, partly off") << QRect(-200, -50, 400, 300) << QRect(0, 0, 400, 300)
                                                      << false << QSize() << false;
    QTest::newRow("new, no owner") << QRect() << QRect(0, 0, 300, 200) << false << QSize() << true;
    QTest::newRow("placed before, past the edge") << QRect(100, 100, 500, 400) << QRect(650, 500, 300, 200) << true
                                                  << QSize() << false;
    QTest::newRow("placed before, on the screen") << QRect(100, 100, 500, 400) << QRect(40, 30, 300, 200) << true
                                                  << QSize() << false;
    QTest::newRow("larger than the screen") << QRect(100, 100, 500, 400) << QRect(0, 0, 1000, 700) << false
                                            << QSize() << false;
    QTest::newRow("larger than the screen at its least") << QRect(100, 100, 500, 400) << QRect(0, 0, 1000, 700)
                                                         << false << QSize(900, 650) << false;
}

void TstWindowPlacement::place()
{
    QFETCH(QRect, owner);
    QFETCH(QRect, window);
    QFETCH(bool, placed);
    QFETCH(QSize, minimum);
    QFETCH(bool, centred);
    QWidget ownerWindow;
    if (!owner.isEmpty()) {
        ownerWindow.resize(owner.size());
        ownerWindow.move(owner.topLeft());
        ownerWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ownerWindow));
    }
    QWidget w;
    if (minimum.isValid())
        w.setMinimumSize(minimum);
    w.resize(window.size());
    if (placed)
        w.move(window.topLeft());
    CstmForm::WindowPlacement::place(&w, owner.isEmpty() ? nullptr : &ownerWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect frame = w.frameGeometry();
    const QRect screen = available();
    if (minimum.isValid() && (minimum.width() > screen.width() || minimum.height() > screen.height())) {
        // As much of it as can be on the screen, from its top left corner.
        QCOMPARE(w.size(), minimum);
        QCOMPARE(frame.topLeft(), screen.topLeft());
        return;
    }
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                    .arg(frame.width()).arg(frame.height())));
    if (window.width() <= screen.width() && window.height() <= screen.height())
        QCOMPARE(w.size(), window.size());
    if (centred) {
        const QPoint around = owner.isEmpty() ? screen.center() : ownerWindow.frameGeometry().center();
        QVERIFY((frame.center() - around).manhattanLength() <= 2);
    }
    if (placed && screen.contains(window))
        QCOMPARE(w.pos(), window.topLeft());
}

QTEST_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
