// The application settings file and the application state file.

#include "AppTestSupport.h"

#include "map/MapInfo.h"
#include "map/TileGrid.h"

#include <QSettings>
#include <QWidget>
#include <QtTest>

#include <memory>

using AppTest::TestProduct;

// Exercises the settings record (UserAppIni) and the state record (StateInfo) against real ini
// files in a scratch base directory under the build tree. Each case first lays that directory out
// again, so no case depends on what another left there. The user file is read for maps, paths and
// plot values. The state file is saved from a window, a grid and a product list, then loaded into
// fresh ones. Both records are reached through static getData() calls, so the files must be in
// place before the first call of a case.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    // Writes the text as the user settings of a newly laid out base directory and reads them back.
    // The result may be null and is not the caller's to delete. A pointer from an earlier call
    // should not be used after this one.
    UserAppIni *readUserApp(const QByteArray &text)
    {
        AppTest::makeBaseDir(base(), text);
        return UserAppIni::getData();
    }

private slots:
    void userAppMissingFileGivesNull();
    void userAppMapsAndPaths();
    void userAppDefaults();
    void userAppShippedFileReads();
    void stateWithoutFileKeepsBuiltInValues();
    void stateRoundTrip();
    void stateWithoutMapKeys();
    void stateRestoresOnlyExistingPositions();
};

void TestSettings::userAppMissingFileGivesNull()
{
    AppTest::makeBaseDir(base());
    // The layout can leave a userApp.ini behind, so it is removed to get the missing-file case.
    QFile::remove(base() + QStringLiteral("/config/userApp.ini"));
    QVERIFY(!UserAppIni::getData());
    // QSettings creates its file as soon as a value is written, so this shows that the failed
    // lookup wrote nothing.
    QVERIFY(!QFileInfo::exists(base() + QStringLiteral("/config/userApp.ini")));
    // The next call looks again.
    AppTest::writeText(base() + QStringLiteral("/config/userApp.ini"), AppTest::testUserAppIni());
    QVERIFY(UserAppIni::getData());
}

void TestSettings::userAppMapsAndPaths()
{
    UserAppIni *app = readUserApp(
        "[Map]\nmapNum=2\nselectMapNo=1\n"
        "[Map_0]\nname=A\nmapPath=/abs/tiles\ntileExt=.jpg\ndefZoomLevel=3\nminZoomLevel=1\nmaxZoomLevel=6\n"
        "mapType=4326\nisWeb=false\n"
        "[Map_1]\nname=B\nmapPath=https://tile.example/x\ntileExt=.png\nisWeb=true\nmapType=3857\n"
        "[Map_2]\nname=ignored\nmapPath=x\n"
        "[Common]\nsaveBaseDir=store/lib\ntlkParameterPath=param\ninstructionManualPath=doc/manual.pdf\n"
        "[PlotData]\nxtitle=\"a, b\"\nytitle=Y\nxscale=400\nyscale=notanumber\npcolor=red\nscolor=blue\n");
    QVERIFY(app);
    const QString b = UserAppIni::baseDir();
    QCOMPARE(app->selectMapNo, 1);
    // mapNum=2 bounds the reading to Map_0 and Map_1. The group Map_2 exists but lies beyond the
    // count.
    QCOMPARE(app->mapInfoList.size(), 2);
    const TalirMap::MapInfo &a = app->mapInfoList.at(0);
    QCOMPARE(a.name, QStringLiteral("A"));
    // A local path is always put under the base directory, also an absolute one.
    QCOMPARE(a.mapPath, b + QStringLiteral("//abs/tiles"));
    QCOMPARE(a.tileExt, QStringLiteral(".jpg"));
    QCOMPARE(a.defZoomLevel, 3);
    QCOMPARE(a.minZoomLevel, 1);
    QCOMPARE(a.maxZoomLevel, 6);
    QCOMPARE(int(a.mapType), 4326);
    QVERIFY(!a.isWeb);
    const TalirMap::MapInfo &w = app->mapInfoList.at(1);
    // With isWeb=true the path stays as written, without the base directory in front.
    QCOMPARE(w.mapPath, QStringLiteral("https://tile.example/x"));
    QVERIFY(w.isWeb);
    // None of the record's own defaults survives a missing key.
    QCOMPARE(w.defZoomLevel, 0);
    QCOMPARE(w.maxZoomLevel, 0);

    // Unlike the paths checked next, this one is kept as the file gives it, relative.
    QCOMPARE(app->saveBaseDir, QStringLiteral("store/lib"));
    QCOMPARE(app->tlkParameterPath, b + QStringLiteral("/param"));
    QCOMPARE(app->instructionManualPath, b + QStringLiteral("/doc/manual.pdf"));
    // The key is absent, so an empty path is joined to the base directory: base + "/" + "".
    QCOMPARE(app->T1passMapFilePath, b + QStringLiteral("/"));
    // The quotes in the ini text matter: QSettings would read an unquoted a, b as a list of two
    // strings.
    QCOMPARE(app->plotData.xtitle, QStringLiteral("a, b"));
    QCOMPARE(app->plotData.xscale, 400);
    // Text that is no number gives 0 and does not make the reading fail.
    QCOMPARE(app->plotData.yscale, 0);
    QCOMPARE(app->plotData.scolor, QStringLiteral("blue"));
}

void TestSettings::userAppDefaults()
{
    // Without a [Map] group the count is 0, so the two map groups add no entry.
    UserAppIni *app = readUserApp("[Map_0]\nname=only a group\n[Map_1]\nisWeb=FALSE\n");
    QVERIFY(app);
    QVERIFY(app->mapInfoList.isEmpty());
    QCOMPARE(app->selectMapNo, 0);
    QCOMPARE(app->saveBaseDir, QString());
    QCOMPARE(app->T2passMapFilePath, UserAppIni::baseDir() + QStringLiteral("/"));

    app = nullptr;
    app = readUserApp("[Map]\nmapNum=1\n[Map_0]\nisWeb=0\n");
    QCOMPARE(app->mapInfoList.size(), 1);
    // The digit 0 reads as false here, just as the word false does.
    QVERIFY(!app->mapInfoList.at(0).isWeb);
    QCOMPARE(int(app->mapInfoList.at(0).mapType), 0);
    QCOMPARE(app->mapInfoList.at(0).mapPath, UserAppIni::baseDir() + QStringLiteral("/"));
}

// The shipped file lists the offline trees first and a public tile server,
// and every value reads as meant.
void TestSettings::userAppShippedFileReads()
{
    AppTest::makeBaseDir(base());
    // QFile::copy() refuses to overwrite, so the file from the layout must go first.
    QFile::remove(base() + QStringLiteral("/config/userApp.ini"));
    QVERIFY(QFile::copy(QStringLiteral(PROJECT_SOURCE_DIR "/base/config/userApp.ini"),
                        base() + QStringLiteral("/config/userApp.ini")));
    UserAppIni *app = UserAppIni::getData();
    QVERIFY(app);
    QVERIFY(app->mapInfoList.size() >= 5);
    // Entry i of the shipped file must carry projections[i]. Reordering its first four maps breaks
    // this loop, and the web entry is expected right behind them at index 4.
    const QVector<int> projections{3857, 4326, 32661, 32761};
    for (int i = 0; i < 4; ++i) {
        const TalirMap::MapInfo &m = app->mapInfoList.at(i);
        QVERIFY(!m.isWeb);
        QCOMPARE(int(m.mapType), projections.at(i));
        QVERIFY(m.mapPath.startsWith(UserAppIni::baseDir() + QStringLiteral("/tiles/")));
        QVERIFY(m.minZoomLevel <= m.defZoomLevel && m.defZoomLevel <= m.maxZoomLevel);
    }
    const TalirMap::MapInfo &osm = app->mapInfoList.at(4);
    QVERIFY(osm.isWeb);
    QCOMPARE(osm.mapPath, QStringLiteral("https://tile.openstreetmap.org"));
    QCOMPARE(osm.tileExt, QStringLiteral(".png"));
    QCOMPARE(app->saveBaseDir, QStringLiteral("library"));
    // The selection is an index into the map list, so it has to hit an existing entry.
    QVERIFY(app->selectMapNo >= 0 && app->selectMapNo < app->mapInfoList.size());
    QVERIFY(!app->plotData.xtitle.isEmpty());
    QVERIFY(app->plotData.xscale > 0 && app->plotData.yscale > 0);
}

void TestSettings::stateWithoutFileKeepsBuiltInValues()
{
    AppTest::makeBaseDir(base());
    StateInfo *s = StateInfo::getData();
    QCOMPARE(StateInfo::getData(), s);
    QVector<TalirData::ProductInfo *> none;
    QByteArray geometry("untouched");
    // A null window and an empty product list are accepted. With no state file even the caller's
    // byte array keeps its content.
    s->LoadStatFile(nullptr, none, geometry);
    QCOMPARE(s->centerLat, 0.0);
    QCOMPARE(s->centerLon, 0.0);
    QCOMPARE(s->zoomLevel, -1);
    QCOMPARE(s->mapSelectNo, -1);
    QCOMPARE(geometry, QByteArray("untouched"));
}

void TestSettings::stateRoundTrip()
{
    AppTest::makeBaseDir(base());
    UserAppIni *app = UserAppIni::getData();
    QVERIFY(app);
    // The map choice is no argument of SaveStatFile(); it is set on the shared settings record and
    // expected back as mapSelectNo.
    app->selectMapNo = 1;

    // A copy, so the changed zoom level does not touch the loaded settings. The grid is given its
    // address, so it is declared first and outlives the grid.
    TalirMap::MapInfo info = app->mapInfoList.at(0);
    info.defZoomLevel = 4;
    TalirMap::TileGrid grid(400, 300, &info, nullptr);
    QGeoCoordinate centre(12.5, -45.25);
    grid.makeTileGrid(centre);

    // Owns the products; the list below carries plain pointers to them.
    std::vector<std::unique_ptr<TestProduct>> owned;
    QVector<TalirData::ProductInfo *> products;
    for (int i = 0; i < 3; ++i) {
        owned.emplace_back(new TestProduct(TalirData::T1L1BCAI));
        owned.back()->isChecked = (i != 1);
        products << owned.back().get();
    }
    QWidget window;
    window.setGeometry(40, 50, 640, 480);
    StateInfo::getData()->SaveStatFile(&window, &grid, products, QByteArray("fts-geometry"));

    // A later run reads what this one wrote.
    AppTest::resetSettings();
    // Turns true, false, true into false, true, false. Without this the flags left from the save
    // would pass even if loading restored nothing.
    for (auto &p : owned)
        p->isChecked = !p->isChecked;
    QByteArray fts;
    QWidget restored;
    StateInfo *s = StateInfo::getData();
    s->LoadStatFile(&restored, products, fts);
    // Compared with what the grid holds, not with the 12.5 and -45.25 it was asked for.
    QCOMPARE(s->centerLat, grid.GetCenterCoord().latitude());
    QCOMPARE(s->centerLon, grid.GetCenterCoord().longitude());
    QCOMPARE(s->zoomLevel, grid.getZoomLevel());
    QCOMPARE(s->mapSelectNo, 1);
    QCOMPARE(fts, QByteArray("fts-geometry"));
    QCOMPARE(restored.geometry().size(), QSize(640, 480));
    QCOMPARE(owned[0]->isChecked, true);
    QCOMPARE(owned[1]->isChecked, false);
    QCOMPARE(owned[2]->isChecked, true);

    // A shorter library saves its own length; the older key stays unread.
    products.removeLast();
    StateInfo::getData()->SaveStatFile(&window, &grid, products, QByteArray());
    QSettings file(base() + QStringLiteral("/config/appStat.ini"), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("checked/num")).toInt(), 2);
    // The first save wrote positions 0 to 2, the second only 0 and 1. The stale key shows that a
    // reader must go by num, not by which keys exist.
    QVERIFY(file.contains(QStringLiteral("checked/2")));
}

void TestSettings::stateWithoutMapKeys()
{
    AppTest::makeBaseDir(base());
    AppTest::writeText(base() + QStringLiteral("/config/appStat.ini"), "[checked]\nnum=0\n[map]\nzoomlevel=0\n");
    QVector<TalirData::ProductInfo *> none;
    QByteArray fts;
    StateInfo *s = StateInfo::getData();
    s->LoadStatFile(nullptr, none, fts);
    // A state file without centre keys gives 35.5 and 135.5, whereas no file at all leaves 0.0 and
    // 0.0.
    QCOMPARE(s->centerLat, 35.5);
    QCOMPARE(s->centerLon, 135.5);
    // The stored 0 is a real level and must not be taken for a missing one, which would show as
    // -1.
    QCOMPARE(s->zoomLevel, 0);
    QCOMPARE(s->mapSelectNo, -1);
    QVERIFY(fts.isEmpty());
}

void TestSettings::stateRestoresOnlyExistingPositions()
{
    AppTest::makeBaseDir(base());
    AppTest::writeText(base() + QStringLiteral("/config/appStat.ini"),
                       "[checked]\nnum=5\n0=true\n1=false\n2=true\n3=true\n4=true\n");
    TestProduct a(TalirData::T1L1BCAI), b(TalirData::T1L1BCAI);
    // Starts checked, so the false at position 1 has to be written to clear it.
    b.isChecked = true;
    QVector<TalirData::ProductInfo *> products{&a, &b};
    QByteArray fts;
    // Flags go by position in the list. Five are stored for two products: 0 and 1 are applied,
    // while 2 to 4 have no product and must not be used as indexes.
    StateInfo::getData()->LoadStatFile(nullptr, products, fts);
    QVERIFY(a.isChecked);
    QVERIFY(!b.isChecked);
}

// QTEST_MAIN supplies main() and the application object that the QWidget cases need. The moc
// output is included because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
