/*
 * Switches the current directory in the constructor and back in restore(), which the destructor
 * calls if nobody has.
 */
#include "TalirData/CurrentDirGuard.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace TalirData {

CurrentDirGuard::CurrentDirGuard(const QString &dir)
{
    // Empty when the current directory no longer exists.
    m_previous = QFileInfo(QDir::currentPath()).canonicalFilePath();
    // Without a way back the switch is not made.
    if (m_previous.isEmpty() || !QDir::isAbsolutePath(dir)) {
        qDebug() << "current directory not switched to" << dir;
        return;
    }
    m_entered = QDir::setCurrent(dir);
    if (!m_entered)
        qDebug() << "current directory not switched to" << dir;
}

CurrentDirGuard::~CurrentDirGuard()
{
    if (!m_restored)
        restore();
}

bool CurrentDirGuard::restore()
{
    // Set before the attempt, so the destructor does not repeat a restore that failed.
    m_restored = true;
    if (!m_entered)
        return true;
    if (QDir::setCurrent(m_previous))
        return true;
    qDebug() << "current directory not restored to" << m_previous;
    return false;
}

} // namespace TalirData
