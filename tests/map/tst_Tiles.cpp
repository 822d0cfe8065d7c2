// Tiles from a local tree and from a web server on the loopback address, the
// shared downloader, and the tile cache's order and replacement.

#include "TestTileServer.h"

#include "map/MapInfo.h"
#include "map/Tile.h"
#include "map/TileCache.h"
#include "map/TileDownload.h"
#include "map/TileFetcher.h"

#include <QBuffer>
#include <QDir>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace TalirMap;

namespace {

// Samples two opposite corners and the centre instead of scanning the picture. The width test
// comes first, so no pixel is read when the width is not 256.
bool isGrey(const QImage &image)
{
    const QRgb grey = Tile::noImageColor().rgb();
    return image.width() == 256 && image.pixel(0, 0) == grey && image.pixel(255, 255) == grey
        && image.pixel(128, 128) == grey;
}

// The load is finished when LoadTileLocal returns, so callers can read the result without a spy or
// an event loop.
std::shared_ptr<Tile> localTile(int x, int y, int z, const QString &dir, const QString &ext = QStringLiteral(".png"))
{
    auto tile = std::make_shared<Tile>(256);
    tile->LoadTileLocal(x, y, z, dir, ext);
    return tile;
}

// A tile whose picture has arrived, at any key.
std::shared_ptr<Tile> foundTile(int x, int y, int z)
{
    // The static is encoded on the first call and then reused, which matters because
    // cacheEvictsOldestFirst asks for 1025 tiles.
    static const QByteArray png = [] {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    auto tile = std::make_shared<Tile>(256);
    // LoadTileWeb gives the tile its key; the direct finishedSlot call then hands it status 200
    // and the picture, so no event loop has to run.
    tile->LoadTileWeb(x, y, z, QString(), QString());
    tile->finishedSlot(200, png);
    return tile;
}

} // namespace

// Qt Test runs the private slots in declaration order after initTestCase, and calls a slot once
// per row when a _data slot of the same name exists.
class TestTiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void address();
    void localTiles_data();
    void localTiles();

    void webTiles_data();
    void webTiles();
    void webRequestNamesTheApplication();
    void oneNetworkManagerForAllTiles();
    void pendingDownloadIsJoinedNotRepeated();
    void deletedTileLeavesDownloadAlone();

    void cacheReplacesSameKey();
    void cacheEvictsOldestFirst();
    void cacheDropsMissingTiles();
    void cacheKeepsPendingTiles();

private:
    QString m_dir;
    // One server serves the whole run, so its state carries over between tests. The tests that
    // expect a request count of 1 use keys no other test requests, and a test that uses /slow sets
    // slowDelayMs itself.
    TestTileServer m_server;
};

void TestTiles::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR) + QStringLiteral("/tree");
    // Clears what an earlier run left behind; a stray 3/5/3.png would break the missing-file
    // cases.
    QDir(m_dir).removeRecursively();
    // Folders are zoom, then column, and the file is the row: 3/5/2.png is the tile x 5, y 2, z 3.
    QVERIFY(QDir().mkpath(m_dir + QStringLiteral("/3/5")));
    QImage good(256, 256, QImage::Format_RGB32);
    good.fill(QColor(10, 120, 30));
    QVERIFY(good.save(m_dir + QStringLiteral("/3/5/2.png")));
    QFile junk(m_dir + QStringLiteral("/3/5/4.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing flushes the bytes to disk before a test reads the file.
    junk.close();
    QVERIFY(m_server.start());
}

void TestTiles::address()
{
    const MapInfo info;
    // The arguments run x, y, z but the address puts z first: 14, 6, 4 becomes 4/14/6. Only the
    // path is compared, so the host in the default map settings can change freely.
    const QString url = Tile::tileAddress(14, 6, 4, info.mapPath, info.tileExt);
    QCOMPARE(QUrl(url).path(), QStringLiteral("/xyz/std/4/14/6.png"));
    QCOMPARE(Tile::tileAddress(0, 10, 2, QStringLiteral("/maps/x"), QStringLiteral(".jpg")),
             QStringLiteral("/maps/x/2/0/10.jpg"));
}

void TestTiles::localTiles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("exist");
    QTest::newRow("picture") << 2 << true;
    QTest::newRow("missing file") << 3 << false;
    // A file that is there but does not decode counts as missing.
    QTest::newRow("undecodable file") << 4 << false;
}

void TestTiles::localTiles()
{
    QFETCH(int, row);
    QFETCH(bool, exist);
    const auto tile = localTile(5, row, 3, m_dir);
    QCOMPARE(tile->getTileInfo().getExist(), exist);
    // The key must survive a failed load, since the cache finds missing tiles by it.
    QCOMPARE(tile->getTileInfo().tileY(), row);
    QCOMPARE(isGrey(*tile->getImage()), !exist);
    if (exist)
        QCOMPARE(tile->getImage()->pixel(100, 100), qRgb(10, 120, 30));
}

void TestTiles::webTiles_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("exist");
    QTest::newRow("good tile") << "/tiles" << true;
    QTest::newRow("404") << "/missing" << false;
    QTest::newRow("body is no picture") << "/junk" << false;
    QTest::newRow("redirect followed") << "/moved" << true;
    QTest::newRow("no answer within the time limit") << "/slow" << false;
}

void TestTiles::webTiles()
{
    QFETCH(QString, prefix);
    QFETCH(bool, exist);
    TileFetcher fetcher;
    // The three times must stay in this order: the 400 ms limit, the 3000 ms answer, the 5000 ms
    // wait. If the limit failed to act, the picture would still arrive within the wait and the
    // /slow row would fail on getExist.
    fetcher.setTimeout(400);
    m_server.slowDelayMs = 3000;
    // Declared after the fetcher, so it is destroyed first and the fetcher outlives it.
    Tile tile(256, &fetcher);
    QSignalSpy finished(&tile, &Tile::finishWebImage);
    tile.LoadTileWeb(3, 2, 2, m_server.baseUrl() + prefix, QStringLiteral(".png"));
    QVERIFY(tile.isPending());
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!tile.isPending());
    QCOMPARE(tile.getTileInfo().getExist(), exist);
    QCOMPARE(isGrey(*tile.getImage()), !exist);
    if (exist)
        QCOMPARE(QColor(tile.getImage()->pixel(10, 10)), TestTileServer::tileColor(3, 2));
    // The fetcher must forget a download however it ended, by picture, error or timeout.
    QCOMPARE(fetcher.pendingCount(), 0);
}

void TestTiles::webRequestNamesTheApplication()
{
    TileFetcher fetcher;
    Tile tile(256, &fetcher);
    QSignalSpy finished(&tile, &Tile::finishWebImage);
    tile.LoadTileWeb(1, 1, 1, m_server.baseUrl() + QStringLiteral("/tiles"), QStringLiteral(".png"));
    QVERIFY(finished.wait(5000));
    QCOMPARE(m_server.lastUserAgent(), TileFetcher::userAgent());
    // The first check only shows that header and function agree; this one fixes the form, with
    // three dotted numbers, so a version such as 1.2 would fail.
    QVERIFY(QRegularExpression(QStringLiteral("^PLUMAR/\\d+\\.\\d+\\.\\d+$"))
                .match(QString::fromLatin1(m_server.lastUserAgent()))
                .hasMatch());
}

void TestTiles::oneNetworkManagerForAllTiles()
{
    TileFetcher fetcher;
    // Tiles are QObjects and cannot be copied or moved, hence the pointers.
    std::vector<std::unique_ptr<Tile>> tiles;
    for (int i = 0; i < 12; ++i) {
        tiles.push_back(std::make_unique<Tile>(256, &fetcher));
        tiles.back()->LoadTileWeb(i, 0, 4, m_server.baseUrl() + QStringLiteral("/tiles"), QStringLiteral(".png"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(tiles.begin(), tiles.end(), [](const auto &t) { return !t->isPending(); }),
                             5000);
    for (const auto &t : tiles) {
        QVERIFY(t->getTileInfo().getExist());
        QVERIFY(t->findChildren<QNetworkAccessManager *>().isEmpty());
    }
    // findChildren searches nested children too, so a second manager deeper inside the fetcher
    // would also be counted.
    QCOMPARE(fetcher.findChildren<QNetworkAccessManager *>().size(), 1);
}

void TestTiles::pendingDownloadIsJoinedNotRepeated()
{
    TileFetcher fetcher;
    m_server.slowDelayMs = 300;
    const QString prefix = m_server.baseUrl() + QStringLiteral("/slow");
    Tile first(256, &fetcher), second(256, &fetcher);
    QSignalSpy firstDone(&first, &Tile::finishWebImage);
    QSignalSpy secondDone(&second, &Tile::finishWebImage);
    first.LoadTileWeb(7, 1, 3, prefix, QStringLiteral(".png"));
    second.LoadTileWeb(7, 1, 3, prefix, QStringLiteral(".png"));
    // The event loop has not run since the two loads, so both requests are still open and must
    // share one entry.
    QCOMPARE(fetcher.pendingCount(), 1);
    QVERIFY(secondDone.wait(5000));
    // The first tile may be told before or after the second. A plain wait would time out if its
    // signal had already come, while this also accepts a count that is already 1.
    QTRY_COMPARE(firstDone.count(), 1);
    QVERIFY(first.getTileInfo().getExist());
    QVERIFY(second.getTileInfo().getExist());
    QCOMPARE(m_server.requestCount(QStringLiteral("/slow/3/7/1.png")), 1);
}

void TestTiles::deletedTileLeavesDownloadAlone()
{
    TileFetcher fetcher;
    m_server.slowDelayMs = 300;
    const QString prefix = m_server.baseUrl() + QStringLiteral("/slow");
    auto gone = std::make_unique<Tile>(256, &fetcher);
    gone->LoadTileWeb(9, 2, 4, prefix, QStringLiteral(".png"));
    // Destroys the tile before the event loop runs, so its download is certain to be unfinished.
    gone.reset();
    // The next tile of the same address joins the download still running.
    Tile next(256, &fetcher);
    QSignalSpy done(&next, &Tile::finishWebImage);
    next.LoadTileWeb(9, 2, 4, prefix, QStringLiteral(".png"));
    QVERIFY(done.wait(5000));
    QVERIFY(next.getTileInfo().getExist());
    // The picture alone would also arrive by a second request; the count of 1 proves that the
    // download was shared.
    QCOMPARE(m_server.requestCount(QStringLiteral("/slow/4/9/2.png")), 1);
}

void TestTiles::cacheReplacesSameKey()
{
    TileCache cache;
    auto a = localTile(5, 2, 3, m_dir);
    auto b = localTile(5, 2, 3, m_dir);
    std::weak_ptr<Tile> watchA = a;
    cache.push(a);
    // A second key in between makes the order visible: replacing in place would leave this tile
    // last instead of b. It counts towards the 2 although its file is missing, because push does
    // not filter.
    cache.push(localTile(1, 1, 3, m_dir));
    // Drops the test's own reference; otherwise watchA could not expire even after the cache let
    // go.
    a.reset();
    cache.push(b);
    QCOMPARE(cache.count(), 2);
    QVERIFY(watchA.expired());
    QCOMPARE(cache.getCache(5, 2, 3).get(), b.get());
    QCOMPARE(cache.tiles().last().get(), b.get());
    QVERIFY(cache.contain(b.get()));
    cache.remove(b.get());
    QVERIFY(!cache.contain(b.get()));
}

void TestTiles::cacheEvictsOldestFirst()
{
    TileCache cache;
    QCOMPARE(cache.capacity(), 1024);
    std::vector<std::weak_ptr<Tile>> watch;
    for (int i = 0; i < 1024; ++i) {
        // The cache holds the only lasting reference, so a weak pointer expires on eviction. The
        // picture must be present, as the lookup of key 0 below would drop a missing tile.
        auto t = foundTile(i, 0, 10);
        watch.push_back(t);
        cache.push(t);
    }
    QCOMPARE(cache.count(), 1024);
    // A lookup does not make the oldest tile younger.
    QVERIFY(cache.getCache(0, 0, 10));
    // Column 5000 lies outside 0 to 1023, so this is a new key that forces an eviction and not a
    // replacement.
    auto extra = foundTile(5000, 0, 10);
    cache.push(extra);
    QCOMPARE(cache.count(), 1024);
    QVERIFY(watch.front().expired());
    QVERIFY(!watch.at(1).expired());
    QCOMPARE(cache.tiles().first()->getTileInfo().tileX(), 1);
    QCOMPARE(cache.tiles().last().get(), extra.get());
}

void TestTiles::cacheDropsMissingTiles()
{
    TileCache cache;
    cache.push(localTile(5, 3, 3, m_dir)); // missing file
    cache.push(localTile(5, 4, 3, m_dir)); // undecodable file
    cache.push(localTile(5, 2, 3, m_dir)); // good
    QVERIFY(!cache.getCache(5, 3, 3));
    QVERIFY(!cache.getCache(5, 4, 3));
    // Three tiles were pushed, and the two failed lookups above removed their entries as well as
    // returning null.
    QCOMPARE(cache.count(), 1);
    QVERIFY(cache.getCache(5, 2, 3));
    QVERIFY(!cache.getCache(6, 2, 3));
    cache.clear();
    QCOMPARE(cache.count(), 0);
}

void TestTiles::cacheKeepsPendingTiles()
{
    TileFetcher fetcher;
    m_server.slowDelayMs = 300;
    TileCache cache;
    auto tile = std::make_shared<Tile>(256, &fetcher);
    tile->LoadTileWeb(3, 3, 5, m_server.baseUrl() + QStringLiteral("/slow"), QStringLiteral(".png"));
    cache.push(tile);
    // Looked up while its download runs, the tile stays and is returned.
    QCOMPARE(cache.getCache(3, 3, 5).get(), tile.get());
    // Connecting after the load is early enough here, because the result arrives through the event
    // loop, which has not run yet.
    QSignalSpy done(tile.get(), &Tile::finishWebImage);
    QVERIFY(done.wait(5000));
    QCOMPARE(cache.getCache(3, 3, 5).get(), tile.get());

    // A failed download is dropped at the next lookup and fetched again.
    auto failed = std::make_shared<Tile>(256, &fetcher);
    QSignalSpy failedDone(failed.get(), &Tile::finishWebImage);
    failed->LoadTileWeb(1, 1, 1, m_server.baseUrl() + QStringLiteral("/missing"), QStringLiteral(".png"));
    // Pushed while still pending, so the failure happens inside the cache and shows only at the
    // lookup.
    cache.push(failed);
    QVERIFY(failedDone.wait(5000));
    QVERIFY(!cache.getCache(1, 1, 1));
}

QTEST_MAIN(TestTiles)
#include "tst_Tiles.moc"
