#ifndef APPENTRY_H
#define APPENTRY_H

#include <QString>
#include <QStringList>

// The program's start: font, base directory, translation, the main window
// and the event loop. main() creates the application object and hands its
// arguments over.
class AppEntry
{
public:
    // The program's exit code: 1 when the base directory or the main
    // window's initialisation fails, else the event loop's.
    static int run(const QStringList &arguments);

    // What the application object needs before the first window: the
    // application font, and the guard that keeps closing modal windows free
    // of X errors.
    static void prepareApplication();

    // With exactly one argument, makes it (made absolute) the current
    // directory. False, with the reason in error, when it names no
    // existing directory.
    static bool setBaseDirectory(const QStringList &arguments, QString *error);
};

#endif // APPENTRY_H
