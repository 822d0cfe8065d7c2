/*
 * Checks how the map and viewer colour settings are read, defaulted, cached and saved. Tests enter
 * a fresh directory, write a settings file where needed, and then either parse it straight into a
 * local object or go through the getData() singletons. Saved files are inspected both as raw keys
 * and by reading them back into a second object. Messages expected from a failing read are
 * announced beforehand, since Qt Test fails a test whose announced message never comes.
 */
#include "SettingsFixture.h"

#include <QSettings>
#include <QtTest>

using namespace SettingsFixture;

Q_DECLARE_METATYPE(QVector<double>)

namespace {

// Parses a file into out without touching the singletons. The codec is set before any value is
// read, so that it applies to the whole file.
bool readMap(const QString &path, MapColorSetting &out)
{
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    return MapColorSetting::readIniFile(&out, s);
}

// The smallest map file that reads: the one RGB group without a mode flag.
const QByteArray kMinimalMap = "[TRCL]\nRGB_R=\"3,0,255\"\nRGB_G=\"2,0,255\"\nRGB_B=\"1,0,255\"\n";

// The values are quoted because QSettings splits an unquoted value at its commas into a list.
const QByteArray kViewer = "[TRB0]\nRGB_R=\"3,0,150\"\nRGB_G=\"2,0,150\"\nRGB_B=\"1,0,150\"\n"
                           "[CAI2L1AF]\nRGB_R=\"3,0,1500\"\nRGB_G=\"2,0,1500\"\nRGB_B=\"1,0,1500\"\n"
                           "[CAI2L1AB]\nRGB_R=\"8,0,1500\"\nRGB_G=\"7,0,1500\"\nRGB_B=\"6,0,1500\"\n"
                           "[CAI2L1B]\nRGB_R=\"3,0,150\"\nRGB_G=\"2,0,150\"\nRGB_B=\"1,0,150\"\n";

// Every stop gets its own hue and its own alpha, so swapped stops or a lost alpha show up. The hue
// must stay below 360, which leaves room for six stops: i = 5 gives 300.
tag_ColorPalette palette(int band, const QVector<double> &values)
{
    tag_ColorPalette p{band, {}};
    for (int i = 0; i < values.size(); ++i)
        p.colorCodes.append({QColor::fromHsv(i * 60, 255, 255, 255 - i), values[i]});
    return p;
}

} // namespace

class TstColorSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, so no loaded instance reaches the next one,
    // even after a failure.
    void cleanup() { resetSingletons(); }

    // The shipped defaults read with both readers, every value holding a
    // comma is quoted, and every palette has two or more ascending stops.
    void shippedDefaultsAreSound()
    {
        enter("shipped", true);
        MapColorSetting *map = MapColorSetting::getData();
        QVERIFY(map);
        // With no user file both calls give the default instance, and ins stays null.
        QCOMPARE(map, MapColorSetting::getDefaultData());
        QVERIFY(!MapColorSetting::ins);
        QCOMPARE(map->TRCF.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        QVector<tag_ColorPalette> palettes;
        for (auto member : allPalettes())
            palettes << map->*member;
        for (const tag_ColorPalette &p : map->TRCF)
            palettes << p;
        for (const tag_ColorPalette &p : palettes) {
            QVERIFY(p.colorCodes.size() >= 2);
            // Strictly ascending: two stops at the same value fail too.
            for (int i = 1; i < p.colorCodes.size(); ++i)
                QVERIFY(p.colorCodes[i].value > p.colorCodes[i - 1].value);
        }
        for (auto member : allSets())
            QVERIFY((map->*member).RGBview);
        QVERIFY(map->CLDM_cloudColor.isValid());
        QVERIFY(map->TCAP_cloudColor.isValid());
        QVERIFY(ViewColorSetting::getData());
        QCOMPARE(ViewColorSetting::getData()->CAI2L1AB.R.band, 8);

        for (const char *name : {"mapColorSettingDefault.ini", "viewerColorSettingDefault.ini"}) {
            const QList<QByteArray> lines = readBytes(shippedFile(name)).split('\n');
            for (const QByteArray &line : lines) {
                const int eq = line.indexOf('=');
                // Skips group headers, blank lines and values without a comma, which need no
                // quotes.
                if (eq < 0 || !line.contains(','))
                    continue;
                const QByteArray value = line.mid(eq + 1);
                QVERIFY2(value.startsWith('"') && value.endsWith('"'), line.constData());
            }
        }
    }

    void rgbChannelText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVector<int>>("range");
        QTest::newRow("three fields") << QByteArray("\"4,10,200\"") << true << QVector<int>{4, 10, 200};
        // An empty field reads as 0, and so does one that is not a number, as in the row with x
        // and y.
        QTest::newRow("empty middle") << QByteArray("\"1,,3\"") << true << QVector<int>{1, 0, 3};
        // Fields after the third are ignored; fewer than three make the channel unusable.
        QTest::newRow("four fields") << QByteArray("\"1,2,3,4\"") << true << QVector<int>{1, 2, 3};
        QTest::newRow("not numbers") << QByteArray("\"x,5,y\"") << true << QVector<int>{0, 5, 0};
        // QSettings returns this one as a list and not as a string, yet the result must be the
        // same.
        QTest::newRow("unquoted") << QByteArray("4,10,200") << true << QVector<int>{4, 10, 200};
        QTest::newRow("two fields") << QByteArray("\"1,2\"") << false << QVector<int>{};
        QTest::newRow("empty") << QByteArray("") << false << QVector<int>{};
    }

    void rgbChannelText()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, ok);
        QFETCH(QVector<int>, range);
        enter("rgbtext", false);
        const QString path = configPath("mapColorSetting.ini");
        // Red and green are valid throughout, so the outcome depends on the blue value alone.
        writeText(path, "[TRCL]\nRGB_R=\"3,0,255\"\nRGB_G=\"2,0,255\"\nRGB_B=" + value + "\n");
        MapColorSetting data;
        // The message speaks of a missing section also when the key is there but has too few
        // fields.
        if (!ok)
            QTest::ignoreMessage(QtDebugMsg, "Exception : not exist section :RGB_B");
        QCOMPARE(readMap(path, data), ok);
        if (ok)
            QCOMPARE((QVector<int>{data.TRCL.B.band, data.TRCL.B.min, data.TRCL.B.max}), range);
    }

    void colourSetModes_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("rgb");
        const QByteArray keys = "RGB_R=\"1,0,9\"\nRGB_G=\"2,0,9\"\nRGB_B=\"3,0,9\"\n";
        QTest::newRow("palette without RGB keys") << QByteArray("RGBview=false\ncolorNum=2\nColor1=\"#ff000000,1\"\nColor2=\"#ffffffff,2\"\n") << true << false;
        // An empty group: without a flag the set is a palette.
        QTest::newRow("no flag") << QByteArray() << true << false;
        // The RGB keys are present in this row and the next, so the flag, and not the presence of
        // keys, must select the palette.
        QTest::newRow("flag 0") << "RGBview=0\n" + keys << true << false;
        QTest::newRow("flag False") << "RGBview=False\n" + keys << true << false;
        QTest::newRow("flag TRUE") << "RGBview=TRUE\n" + keys << true << true;
        // Text other than 0 or false, in any case of letters tried here, selects RGB.
        QTest::newRow("flag other text") << "RGBview=yes\n" + keys << true << true;
        QTest::newRow("RGB without green") << QByteArray("RGBview=true\nRGB_R=\"1,0,9\"\nRGB_B=\"3,0,9\"\n") << false << true;
    }

    // A colour set reads the half its flag selects; a missing RGB channel
    // fails the whole file, and getData then hands out nothing.
    void colourSetModes()
    {
        QFETCH(QByteArray, group);
        QFETCH(bool, ok);
        QFETCH(bool, rgb);
        // The defaults are in place, so the null expected for a broken user file shows that
        // getData() does not fall back to them.
        enter("sets", true);
        writeText(configPath("mapColorSetting.ini"), kMinimalMap + "[CAI2L1B]\n" + group);
        if (!ok) {
            QTest::ignoreMessage(QtDebugMsg, "Exception : not exist section :RGB_G");
            QTest::ignoreMessage(QtDebugMsg, "err read iniFile");
        }
        MapColorSetting *data = MapColorSetting::getData();
        QCOMPARE(data != nullptr, ok);
        // Holds in both outcomes: the user instance when the file reads, null when it does not.
        QCOMPARE(MapColorSetting::ins, data);
        if (!data)
            return;
        QCOMPARE(data->CAI2L1B.RGBview, rgb);
        // The palette rows have two stops either way: the two written in the file, or the two-stop
        // fallback when the group has no colour keys.
        if (rgb)
            QVERIFY(sameRGB(data->CAI2L1B.rgbColor, {{1, 0, 9}, {2, 0, 9}, {3, 0, 9}}));
        else
            QCOMPARE(data->CAI2L1B.colorPalette.colorCodes.size(), 2);
    }

    void paletteReads()
    {
        enter("palettes", false);
        const QString path = configPath("mapColorSetting.ini");
        writeText(path, kMinimalMap +
                  "[NDVI]\nband=3\ncolorNum=1\nColor1=\"#ff123456,5\"\n"
                  "[C01SL2]\ncolorNum=3\nColor1=\"#ff010203,400\"\nColor2=\"#80ffffff,380\"\n"
                  "[C03SL2]\ncolorNum=2\nColor1=red,7\nColor2=\"navy,9\"\n"
                  "[C02SL2]\ncolorNum=2\nColor1=#ff00ff00\nColor2=\"lime,1e+06\"\n"
                  "[P01T]\ncolorNum=2\nColor1=\"nonsense,1\"\nColor2=\"#ffffff,x\"\n"
                  "[TRCF_LAND_BAND2]\nband=9\ncolorNum=1\nColor1=\"#ff00ff00,0.5\"\n"
                  "[TRCF_SEA_BAND4]\ncolorNum=3\nColor1=\"#ff000000,0\"\nColor2=\"#ff808080,0.5\"\nColor3=\"#ffffffff,1\"\n");
        MapColorSetting data;
        QVERIFY(readMap(path, data));
        // One stop: the blue-to-red pair, the band as read.
        QCOMPARE(data.NDVI.band, 3);
        QVERIFY(samePalette(data.NDVI, {3, {{QColor(0, 0, 255), 0}, {QColor(255, 0, 0), 100}}}));
        // File order, not sorted; a missing key is opaque red at 100; a
        // colour name of any form Qt accepts.
        QCOMPARE(data.C01SL2.band, 0);
        QVERIFY(samePalette(data.C01SL2, {0, {{QColor(1, 2, 3), 400}, {QColor(255, 255, 255, 128), 380},
                                              {QColor(255, 0, 0), 100}}}));
        // A stop without a value field stands at 0.
        QVERIFY(samePalette(data.C02SL2, {0, {{QColor(0, 255, 0), 0}, {QColor(0, 255, 0), 1e6}}}));
        QVERIFY(samePalette(data.C03SL2, {0, {{QColor(255, 0, 0), 7}, {QColor(0, 0, 128), 9}}}));
        // A colour name that cannot be read leaves an invalid colour, but the stop itself is kept;
        // the value "x" of the next stop becomes 0.
        QVERIFY(!data.P01T.colorCodes[0].color.isValid());
        QCOMPARE(data.P01T.colorCodes[1].value, 0.0);
        // A palette group without keys gets the fallback too.
        QVERIFY(samePalette(data.SWFP_XH2O, {0, {{QColor(0, 0, 255), 0}, {QColor(255, 0, 0), 100}}}));
        // Reflectance groups: the band is the group's number; a group of
        // fewer than two stops (or none at all) takes the two-stop fallback,
        // so no editor or layer receives a palette without a range.
        QCOMPARE(data.TRCF.size(), 8);
        // The file says band=9 for this group; the 2 of the group name wins.
        QVERIFY(samePalette(data.TRCF[2], {2, {{QColor(0, 0, 255), 0}, {QColor(255, 0, 0), 100}}}));
        QVERIFY(samePalette(data.TRCF[1], {1, {{QColor(0, 0, 255), 0}, {QColor(255, 0, 0), 100}}}));
        // Keys 1 to 4 are the land bands and 5 to 8 the sea bands, so sea band 4 is found at 4 + 4
        // = 8.
        QCOMPARE(data.TRCF[8].band, 4);
        QCOMPARE(data.TRCF[8].colorCodes.size(), 3);
        QCOMPARE(data.TRCF[8].colorCodes[1].value, 0.5);
        QVERIFY(!data.CLDM_cloudColor.isValid());
    }

    // Every member edited, saved into the user file, read back equal.
    void saveAndReadBack()
    {
        enter("roundtrip", true);
        MapColorSetting *data = MapColorSetting::getData();
        QVERIFY(data);
        // Numbers the palettes so that each gets different values; two members stored under the
        // same group would then be noticed.
        int n = 0;
        for (auto member : allPalettes()) {
            ++n;
            // Values that six significant digits hold exactly.
            data->*member = palette(n % 3, {-n * 1.5, n * 0.25, n * 100.0 + 0.5});
        }
        // The band has to match the group, because reading takes it from the group's number. Key 7
        // is sea band 7 - 4 = 3.
        for (int key = 1; key <= 8; ++key)
            data->TRCF[key] = palette(key <= 4 ? key : key - 4, {0, 0.125 * key});
        // The RGB half is left empty here, and the palette half in the next line; sameSet()
        // compares just the half in use.
        data->TRB0 = {false, {}, palette(4, {1, 2, 3})};
        data->CAI2L1AF = {true, {{4, -3, 7}, {3, 1, 65535}, {1, 0, 1}}, {}};
        data->CAI2L1AB = {false, {}, palette(10, {0.5, 1e6})};
        // Replaces the RGB half alone and relies on the shipped default having this set in RGB
        // mode.
        data->CAI2L1B.rgbColor = {{9, 0, 10}, {8, 0, 20}, {7, 0, 30}};
        data->TRCL = {{4, 5, 6}, {3, 2, 1}, {2, 0, 9}};
        data->CLDM_cloudColor = QColor(1, 2, 3, 4);
        data->CLDD_cloudColor = QColor(Qt::white);
        data->TCAP_cloudColor = QColor(200, 100, 0, 128);
        QVERIFY(data->SaveIniFile());

        // A separate local object, so the values must come from the file and not from the edited
        // instance.
        MapColorSetting back;
        QVERIFY(readMap(configPath("mapColorSetting.ini"), back));
        QCOMPARE(compareMaps(*data, back), QString());
        // The default file was not touched.
        QCOMPARE(readBytes(configPath("mapColorSettingDefault.ini")),
                 readBytes(shippedFile("mapColorSettingDefault.ini")));
    }

    void writtenTextForms()
    {
        enter("forms", false);
        const QString path = configPath("mapColorSetting.ini");
        writeText(path, kMinimalMap + "[TRB0]\nRGBview=true\nRGB_R=\"1,0,9\"\nRGB_G=\"2,0,9\"\nRGB_B=\"3,0,9\"\n");
        MapColorSetting data;
        QVERIFY(readMap(path, data));
        data.TRB0.RGBview = false;
        // Chosen to exceed six significant digits: 12.3456789 is written as 12.3457 and 1234567 as
        // 1.23457e+06. Alpha 16 comes first in the text, as hexadecimal 10.
        data.TRB0.colorPalette = {0, {{QColor("red"), 12.3456789}, {QColor(0, 0, 255, 16), 1234567}}};
        data.NDVI = {0, {{QColor("red"), 0.25}, {QColor("blue"), 100}}};
        QVERIFY(data.SaveIniFile());

        // Reads the plain keys back, so the text itself is checked and not just what the reader
        // makes of it.
        QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value("TRB0/RGBview").toString(), QString("false"));
        QCOMPARE(raw.value("TRB0/Color1").toString(), QString("#ffff0000,12.3457"));
        QCOMPARE(raw.value("TRB0/Color2").toString(), QString("#100000ff,1.23457e+06"));
        QCOMPARE(raw.value("NDVI/Color1").toString(), QString("#ffff0000,0.25"));
        QCOMPARE(raw.value("TRB0/colorNum").toInt(), 2);
        // Band 0 is not written, and a missing band reads as 0 again, as checked below.
        QVERIFY(!raw.contains("TRB0/band"));
        QVERIFY(!raw.contains("NDVI/band"));
        // The RGB keys of the earlier mode stay, ignored while RGBview is false.
        QCOMPARE(raw.value("TRB0/RGB_G").toString(), QString("2,0,9"));
        QCOMPARE(raw.value("TRCF_SEA_BAND3/band").toString(), QString("3"));
        // Values with commas are quoted in the file.
        QVERIFY(readBytes(path).contains("Color1=\"#ffff0000,12.3457\""));

        MapColorSetting back;
        QVERIFY(readMap(path, back));
        QCOMPARE(back.TRB0.RGBview, false);
        QCOMPARE(back.TRB0.colorPalette.band, 0);
        // The rounding is permanent: the value comes back as written, not as it was set.
        QCOMPARE(back.TRB0.colorPalette.colorCodes[0].value, 12.3457);
    }

    // Without a user file the default instance is handed out and edited;
    // the first save creates the user file, which the next call reads into
    // an instance of its own. The default file never changes.
    void fallsBackToDefaultUntilFirstSave()
    {
        enter("fallback", true);
        const QByteArray shipped = readBytes(configPath("mapColorSettingDefault.ini"));
        MapColorSetting *first = MapColorSetting::getData();
        QVERIFY(first);
        QCOMPARE(first, MapColorSetting::insDefault);
        first->NDVI = palette(0, {-0.5, 0, 0.5});
        // Editing the instance writes nothing; the user file appears with the save.
        QVERIFY(!QFile::exists(configPath("mapColorSetting.ini")));
        QVERIFY(first->SaveIniFile());
        QVERIFY(QFile::exists(configPath("mapColorSetting.ini")));
        QCOMPARE(readBytes(configPath("mapColorSettingDefault.ini")), shipped);

        // The user file exists now, so this call loads it into ins, while the pointer held in
        // first stays valid.
        MapColorSetting *user = MapColorSetting::getData();
        QVERIFY(user);
        QVERIFY(user != first);
        QCOMPARE(user, MapColorSetting::ins);
        QVERIFY(samePalette(user->NDVI, first->NDVI));
        QCOMPARE(MapColorSetting::getDefaultData(), first);

        // The viewer settings follow the same course, with their own pair of files.
        ViewColorSetting *view = ViewColorSetting::getData();
        QVERIFY(view);
        QCOMPARE(view, ViewColorSetting::insDefault);
        view->CAI2L1B = {{6, 1, 2}, {7, 3, 4}, {8, 5, 6}};
        QVERIFY(view->SaveIniFile());
        ViewColorSetting *viewUser = ViewColorSetting::getData();
        QVERIFY(viewUser != view);
        QVERIFY(sameRGB(viewUser->CAI2L1B, view->CAI2L1B));
        QCOMPARE(readBytes(configPath("viewerColorSettingDefault.ini")),
                 readBytes(shippedFile("viewerColorSettingDefault.ini")));
    }

    void missingAndBrokenFiles()
    {
        enter("broken", false);
        // With neither a user file nor a default there is nothing to hand out, and no instance may
        // be left behind.
        QVERIFY(!MapColorSetting::getData());
        QVERIFY(!ViewColorSetting::getData());
        QVERIFY(!MapColorSetting::insDefault);

        // A broken user file: nothing is kept, and the next call reads again.
        writeText(configPath("mapColorSetting.ini"), "[TRCL]\nRGB_R=\"1,2\"\n");
        QTest::ignoreMessage(QtDebugMsg, "err read iniFile");
        QVERIFY(!MapColorSetting::getData());
        QVERIFY(!MapColorSetting::ins);
        // Repairs the file in the same process; this works only because the failed read left ins
        // null.
        writeText(configPath("mapColorSetting.ini"), kMinimalMap);
        QVERIFY(MapColorSetting::getData());
        // Once loaded, the same instance is returned again and not a new one.
        QCOMPARE(MapColorSetting::getData(), MapColorSetting::ins);
        // The default file is still missing.
        QVERIFY(!MapColorSetting::getDefaultData());

        // A default file with one of its twelve channels is rejected as a whole.
        writeText(configPath("viewerColorSettingDefault.ini"), "[TRB0]\nRGB_R=\"3,0,150\"\n");
        QTest::ignoreMessage(QtDebugMsg, "ERR");
        QVERIFY(!ViewColorSetting::getData());
        QVERIFY(!ViewColorSetting::insDefault);
    }

    void saveFailureIsReported()
    {
        enter("savefail", true);
        // Both settings are loaded before the directories are created, so the reads succeed and
        // just the saves fail.
        MapColorSetting *map = MapColorSetting::getData();
        ViewColorSetting *view = ViewColorSetting::getData();
        QVERIFY(map);
        QVERIFY(view);
        // A directory where the user files should be cannot be written.
        QDir().mkpath(configPath("mapColorSetting.ini"));
        // A directory in the file's place blocks writing for any user, whereas removed write
        // permission would not stop root.
        QDir().mkpath(configPath("viewerColorSetting.ini"));
        QVERIFY(!map->SaveIniFile());
        QVERIFY(!view->SaveIniFile());
    }

    void viewerReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << kViewer << true;
        // The very last channel of the last group goes missing, so a reader that stopped checking
        // earlier would let it pass.
        QByteArray noBlue = kViewer;
        // The search text must match kViewer exactly; otherwise nothing is replaced and the row
        // would hold a complete file.
        noBlue.replace("[CAI2L1B]\nRGB_R=\"3,0,150\"\nRGB_G=\"2,0,150\"\nRGB_B=\"1,0,150\"\n",
                       "[CAI2L1B]\nRGB_R=\"3,0,150\"\nRGB_G=\"2,0,150\"\n");
        QTest::newRow("last group lacks RGB_B") << noBlue << false;
        QByteArray emptyRed = kViewer;
        emptyRed.replace("[TRB0]\nRGB_R=\"3,0,150\"", "[TRB0]\nRGB_R=");
        QTest::newRow("empty RGB_R") << emptyRed << false;
        QByteArray longer = kViewer;
        longer.replace("[CAI2L1AF]\nRGB_R=\"3,0,1500\"", "[CAI2L1AF]\nRGB_R=\"5,6,7,8,9\"");
        QTest::newRow("five fields") << longer << true;
    }

    void viewerReads()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        // Valid defaults are present, so null in the failing rows means that a broken user file is
        // not covered up by them.
        enter("viewer", true);
        writeText(configPath("viewerColorSetting.ini"), text);
        if (!ok)
            QTest::ignoreMessage(QtDebugMsg, "ERR");
        ViewColorSetting *view = ViewColorSetting::getData();
        QCOMPARE(view != nullptr, ok);
        if (!view)
            return;
        // Comparing with a QByteArray compares the characters; two plain char pointers would
        // compare addresses.
        if (QTest::currentDataTag() == QByteArray("five fields"))
            QVERIFY(sameRange(view->CAI2L1AF.R, {5, 6, 7}));
        QVERIFY(sameRGB(view->CAI2L1AB, {{8, 0, 1500}, {7, 0, 1500}, {6, 0, 1500}}));
    }

    void viewerSaveWritesTwelveKeys()
    {
        enter("viewersave", true);
        ViewColorSetting *view = ViewColorSetting::getData();
        QVERIFY(view);
        view->TRB0 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        QVERIFY(view->SaveIniFile());
        QSettings raw(configPath("viewerColorSetting.ini"), QSettings::IniFormat);
        // Four groups of three channels. A further key, such as a mode flag, would fail this.
        QCOMPARE(raw.allKeys().size(), 12);
        QCOMPARE(raw.value("TRB0/RGB_B").toString(), QString("7,8,9"));
        ViewColorSetting back;
        QSettings s(configPath("viewerColorSetting.ini"), QSettings::IniFormat);
        QVERIFY(ViewColorSetting::readIniFile(&back, s));
        // Compares all four groups, so the three that were not edited must have been saved as
        // well.
        for (auto member : {&ViewColorSetting::TRB0, &ViewColorSetting::CAI2L1AF, &ViewColorSetting::CAI2L1AB,
                            &ViewColorSetting::CAI2L1B})
            QVERIFY(sameRGB(back.*member, view->*member));
    }
};

// No window system is needed: QColor and QSettings work with the core application that this macro
// creates.
QTEST_GUILESS_MAIN(TstColorSettings)
#include "tst_ColorSettings.moc"
