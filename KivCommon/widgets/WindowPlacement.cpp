#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace CstmForm {

QRect WindowPlacement::fitted(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame;
    QRect r(frame.topLeft(), frame.size().boundedTo(available.size()));
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

QMargins WindowPlacement::frameMargins(const QWidget *window)
{
    if (!window || !window->isVisible())
        return QMargins();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

void WindowPlacement::place(QWidget *window, const QWidget *owner)
{
    if (!window)
        return;
    window = window->window();
    const QWidget *ref = owner ? owner->window() : nullptr;
    if (ref == window)
        ref = nullptr;

    QScreen *screen = ref && ref->isVisible() ? QGuiApplication::screenAt(ref->frameGeometry().center()) : nullptr;
    if (!screen && ref)
        screen = ref->screen();
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();

    // The size the window will show at: a window with a layout grows to
    // what its layout needs when it is shown.
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();

    QMargins frame = frameMargins(window);
    if (frame.isNull())
        frame = frameMargins(ref);
    QRect outer = window->geometry().marginsAdded(frame);
    if (!window->testAttribute(Qt::WA_Moved))
        outer.moveCenter(ref && ref->isVisible() ? ref->frameGeometry().center() : available.center());

    const QRect fit = fitted(outer, available);
    const QSize inner = QSize(fit.width() - frame.left() - frame.right(), fit.height() - frame.top() - frame.bottom())
                            .expandedTo(window->minimumSize());
    // The window itself is placed, within the frame as it is known here: a
    // window shown a moment ago may not have been told its frame yet, and
    // would take a frame position for its own.
    const QRect placed(fit.topLeft() + QPoint(frame.left(), frame.top()), inner);
    if (placed != window->geometry() || !window->testAttribute(Qt::WA_Moved))
        window->setGeometry(placed);
}

} // namespace CstmForm
