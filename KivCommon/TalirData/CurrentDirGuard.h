#ifndef TALIRDATA_CURRENTDIRGUARD_H
#define TALIRDATA_CURRENTDIRGUARD_H

#include <QString>

namespace TalirData {

// Makes a directory the process's current directory for the lifetime of the
// guard and makes the one before it current again on every way out (a
// return, a failure, an exception). The tool kit writes camera pictures into
// the current directory; nothing else may rely on it meanwhile.
class CurrentDirGuard
{
public:
    // Remembers the current directory and enters dir (an absolute path).
    explicit CurrentDirGuard(const QString &dir);
    // Restores the remembered directory unless restore() did.
    ~CurrentDirGuard();
    CurrentDirGuard(const CurrentDirGuard &) = delete;
    CurrentDirGuard &operator=(const CurrentDirGuard &) = delete;

    // True when dir is the current directory now: the remembered one is
    // known and the switch succeeded.
    bool entered() const { return m_entered; }
    // Makes the remembered directory current again; false when it could
    // not be (the process then works in a directory it did not choose).
    bool restore();

private:
    QString m_previous;
    bool m_entered = false;
    bool m_restored = false;
};

} // namespace TalirData

#endif // TALIRDATA_CURRENTDIRGUARD_H
