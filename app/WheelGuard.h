#ifndef WHEELGUARD_H
#define WHEELGUARD_H

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing combo and spin boxes that lie in a
// scrolling view. A box that the user has not clicked (that has no focus)
// passes the wheel on to the view, which scrolls; only a box with the
// focus turns its value with the wheel. A box in a table would otherwise
// change its value, and what it chooses, as the pointer passes over it
// while the user scrolls the table.
class WheelGuard : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(WheelGuard)

public:
    // Guards box: it takes the focus from a click or the keyboard, no
    // longer from the wheel, and hands the wheel on while it has none.
    static void protect(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WheelGuard() = default;
    static WheelGuard *instance();
};

#endif // WHEELGUARD_H
