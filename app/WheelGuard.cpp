#include "WheelGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

WheelGuard *WheelGuard::instance()
{
    // One filter for every guarded box, gone with the application.
    static QPointer<WheelGuard> guard;
    if (!guard) {
        guard = new WheelGuard();
        guard->setParent(QCoreApplication::instance());
    }
    return guard.data();
}

void WheelGuard::protect(QWidget *box)
{
    if (!box)
        return;
    // A box of wheel focus would take the focus from the wheel itself.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(instance());
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *box = qobject_cast<QWidget *>(watched);
        if (box && !box->hasFocus()) {
            // Left unaccepted, the wheel goes on to the box's parent: the
            // view's viewport, which scrolls.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
