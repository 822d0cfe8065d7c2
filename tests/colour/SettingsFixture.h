#ifndef TESTS_COLOUR_SETTINGSFIXTURE_H
#define TESTS_COLOUR_SETTINGSFIXTURE_H

#include "MapColorSetting.h"
#include "ViewColorSetting.h"

#include <QDir>
#include <QFile>
#include <QString>

// A base directory of its own for one test: TEST_BUILD_DIR/<name>, with the
// directory "config" and the shipped default colour files when asked for,
// made the current directory; the settings singletons start empty.
namespace SettingsFixture {

inline QString shippedFile(const QString &name)
{
    return QStringLiteral(PROJECT_SOURCE_DIR "/base/config/") + name;
}

inline void resetSingletons()
{
    if (MapColorSetting::ins != MapColorSetting::insDefault)
        delete MapColorSetting::ins;
    delete MapColorSetting::insDefault;
    MapColorSetting::ins = nullptr;
    MapColorSetting::insDefault = nullptr;
    if (ViewColorSetting::ins != ViewColorSetting::insDefault)
        delete ViewColorSetting::ins;
    delete ViewColorSetting::insDefault;
    ViewColorSetting::ins = nullptr;
    ViewColorSetting::insDefault = nullptr;
}

inline QString configPath(const QString &name)
{
    return QDir::currentPath() + QStringLiteral("/config/") + name;
}

inline void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a fresh base directory current; copies the shipped defaults into it
// when withDefaults is true.
inline QString enter(const QString &name, bool withDefaults)
{
    resetSingletons();
    const QString base = QStringLiteral(TEST_BUILD_DIR "/") + name;
    QDir(base).removeRecursively();
    QDir().mkpath(base + "/config");
    QDir::setCurrent(base);
    if (withDefaults) {
        for (const char *file : {"mapColorSettingDefault.ini", "viewerColorSettingDefault.ini"})
            QFile::copy(shippedFile(file), configPath(file));
    }
    return base;
}

} // namespace SettingsFixture

#endif // TESTS_COLOUR_SETTINGSFIXTURE_H
