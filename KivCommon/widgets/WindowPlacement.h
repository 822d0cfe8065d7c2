#ifndef CSTMFORM_WINDOWPLACEMENT_H
#define CSTMFORM_WINDOWPLACEMENT_H

#include <QMargins>
#include <QRect>

class QWidget;

namespace CstmForm {

// Places the program's new windows wholly on the screen that shows the
// window they belong to. Left alone, a window opens centred over its parent
// whatever the screen's edges (a viewer opened from a main window low on
// the screen runs past its bottom edge), and a window built without parent
// opens on whatever screen the window system picks.
class WindowPlacement
{
public:
    // Places window (a top-level widget, shown or not) on the screen that
    // shows owner (the window it belongs to; without one, the window's own
    // screen). A window that has no place of its own yet (never moved, no
    // geometry restored) is first centred over owner; then it is moved, and
    // where it is larger than the screen's available area made smaller (not
    // below its minimum size), so that its frame lies within that area. The
    // frame that the window manager adds is taken from the window itself
    // once it has one, else from owner.
    static void place(QWidget *window, const QWidget *owner);

    // A window frame moved to lie within available, and cut to the size of
    // available where it is larger. An empty available area leaves it.
    static QRect fitted(const QRect &frame, const QRect &available);

private:
    static QMargins frameMargins(const QWidget *window);
};

} // namespace CstmForm

#endif // CSTMFORM_WINDOWPLACEMENT_H
