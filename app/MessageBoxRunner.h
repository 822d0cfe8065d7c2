#ifndef MESSAGEBOXRUNNER_H
#define MESSAGEBOXRUNNER_H

#include <functional>

class QMessageBox;

// Runs the program's message boxes. Every box of the main window and its
// dialogs goes through exec(), so that a replacement handler (set by the
// tests) can read and answer a box instead of the user.
class MessageBoxRunner
{
public:
    using Handler = std::function<int(QMessageBox &)>;

    // The box's result: the handler's when one is set, else QMessageBox::exec.
    static int exec(QMessageBox &box);
    // Replaces the handler; an empty one restores the modal exec.
    static void setHandler(Handler handler);

private:
    static Handler &handler();
};

#endif // MESSAGEBOXRUNNER_H
