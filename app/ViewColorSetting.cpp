/*
 * Reads and saves the composites through one table that pairs a settings group with the member it
 * fills, so loading and saving cover the same set. The user's file and the default file each have
 * their own cached object, filled on the first successful read. Parsing and formatting of colours
 * are left to MapColorSetting.
 */
#include "ViewColorSetting.h"

#include "MapColorSetting.h"

#include <QDebug>
#include <QFile>
#include <QSettings>

ViewColorSetting *ViewColorSetting::ins = nullptr;
ViewColorSetting *ViewColorSetting::insDefault = nullptr;

namespace {

const QString kUserFile = QStringLiteral("viewerColorSetting.ini");
const QString kDefaultFile = QStringLiteral("viewerColorSettingDefault.ini");

using RGBMember = tag_RGBColor ViewColorSetting::*;
struct NamedRGB {
    const char *group;
    RGBMember member;
};

// A composite missing from this table is neither loaded nor saved.
const NamedRGB kComposites[] = {
    {"TRB0", &ViewColorSetting::TRB0},
    {"CAI2L1AF", &ViewColorSetting::CAI2L1AF},
    {"CAI2L1AB", &ViewColorSetting::CAI2L1AB},
    {"CAI2L1B", &ViewColorSetting::CAI2L1B},
};

} // namespace

ViewColorSetting::ViewColorSetting()
    : TRB0()
    , CAI2L1AF()
    , CAI2L1AB()
    , CAI2L1B()
{
}

ViewColorSetting::~ViewColorSetting() = default;

// The caller owns the result; a partly filled object is deleted, so it never reaches a cache.
ViewColorSetting *ViewColorSetting::readFile(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    auto *data = new ViewColorSetting;
    if (readIniFile(data, settings))
        return data;
    qDebug().noquote() << "ERR";
    delete data;
    return nullptr;
}

ViewColorSetting *ViewColorSetting::getData()
{
    if (ins)
        return ins;
    const QString path = MapColorSetting::configFilePath(kUserFile);
    // ins stays null here, so a user file saved later is picked up by the next call.
    if (!QFile::exists(path))
        return getDefaultData();
    // A user file that exists but cannot be parsed gives null, not the defaults.
    ins = readFile(path);
    return ins;
}

ViewColorSetting *ViewColorSetting::getDefaultData()
{
    if (insDefault)
        return insDefault;
    const QString path = MapColorSetting::configFilePath(kDefaultFile);
    if (!QFile::exists(path))
        return nullptr;
    insDefault = readFile(path);
    return insDefault;
}

// Stops at the first bad group, leaving earlier ones already overwritten: if CAI2L1AB fails, TRB0
// and CAI2L1AF hold new values.
bool ViewColorSetting::readIniFile(ViewColorSetting *data, QSettings &settings)
{
    for (const NamedRGB &c : kComposites) {
        bool ok = true;
        data->*c.member = getRGBColor(settings, c.group, &ok);
        if (!ok)
            return false;
    }
    return true;
}

tag_RGBColor ViewColorSetting::getRGBColor(QSettings &settings, const QString &group, bool *ok)
{
    return MapColorSetting::getRGBColor(settings, group, ok);
}

void ViewColorSetting::writeRGBSet(QSettings &settings, const QString &group, const tag_RGBColor &color)
{
    MapColorSetting::writeRGBSet(settings, group, color);
}

QString ViewColorSetting::cnvCsvRGB(const tag_BandRange &range)
{
    return MapColorSetting::cnvCsvRGB(range);
}

bool ViewColorSetting::SaveIniFile()
{
    const QString path = MapColorSetting::configFilePath(kUserFile);
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    for (const NamedRGB &c : kComposites)
        writeRGBSet(settings, c.group, this->*c.member);
    // Forces the write now, so that the status read next covers it; otherwise it could happen as
    // late as the destructor, after the result was returned.
    settings.sync();
    const QSettings::Status status = settings.status();
    const char *head = status == QSettings::NoError ? "Save OK: viewerColorSetting.ini" : "Save ERR: viewerColorSetting.ini";
    qDebug().noquote() << head << path;
    qDebug().noquote() << settings.fileName();
    qDebug() << status;
    return status == QSettings::NoError;
}
