// The loop that extracts the camera pictures of spectrometer products: the
// storage directory is current only while a picture is extracted, and the
// directory before it is current again on every way out.

#include "TalirData/CurrentDirGuard.h"
#include "TalirData/FtsCameraLoop.h"
#include "widgets/ProgressThreadDialog.h"

#include "ProgressRun.h"

#include <QtTest>

#include <stdexcept>

using TalirData::CurrentDirGuard;
using TalirData::FtsCameraLoop;

class TstFtsCameraLoop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void picturesGoIntoTheStorageDirectory_data();
    void picturesGoIntoTheStorageDirectory();
    void exceptionRestoresTheDirectory();
    void failedRestoreFailsTheLoop();
    void guardWithoutTarget();

private:
    // A loop over count pictures that writes "<g>.jpg" into the current
    // directory and records where it was.
    FtsCameraLoop writingLoop(int count);
    int run(const FtsCameraLoop &loop, const QString &storage, QVector<int> *values = nullptr, int cancelAt = -1);

    QString m_base;
    QStringList m_seenIn;
    QVector<QPair<int, bool>> m_done;
};

void TstFtsCameraLoop::initTestCase()
{
    m_base = QStringLiteral(TEST_BUILD_DIR);
    QDir(m_base).removeRecursively();
    QVERIFY(QDir().mkpath(m_base));
}

void TstFtsCameraLoop::init()
{
    QVERIFY(QDir::setCurrent(m_base));
    QDir(m_base + "/work").removeRecursively();
    QVERIFY(QDir().mkpath(m_base + "/work/store"));
    QVERIFY(QDir::setCurrent(m_base + "/work"));
    m_seenIn.clear();
    m_done.clear();
}

FtsCameraLoop TstFtsCameraLoop::writingLoop(int count)
{
    FtsCameraLoop loop;
    loop.count = count;
    loop.progress = [](int g) { return 30 + 10 * g; };
    loop.extract = [this](int g) {
        m_seenIn << QDir::currentPath();
        QFile f(QString::number(g) + ".jpg");
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1 ? 0 : -1;
    };
    loop.done = [this](int g, bool written) { m_done.append({g, written}); };
    return loop;
}

int TstFtsCameraLoop::run(const FtsCameraLoop &loop, const QString &storage, QVector<int> *values, int cancelAt)
{
    int result = 1;
    const Fixture::ProgressRun r = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = loop.run(storage, d); }, cancelAt);
    if (values)
        *values = r.values;
    return result;
}

void TstFtsCameraLoop::picturesGoIntoTheStorageDirectory_data()
{
    QTest::addColumn<bool>("failStops");
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("doneCount");
    QTest::newRow("all written") << false << -1 << 0 << 3;
    QTest::newRow("a failure goes on") << false << 1 << 0 << 3;
    QTest::newRow("a failure stops") << true << 1 << -300 << 2;
}

void TstFtsCameraLoop::picturesGoIntoTheStorageDirectory()
{
    QFETCH(bool, failStops);
    QFETCH(int, failing);
    QFETCH(int, result);
    QFETCH(int, doneCount);
    FtsCameraLoop loop = writingLoop(3);
    const auto write = loop.extract;
    loop.extract = [write, failing](int g) { return g == failing ? -1 : write(g); };
    loop.failStops = failStops;
    // A relative storage path: resolved once, before the first switch.
    QVector<int> values;
    QCOMPARE(run(loop, "store", &values), result);
    QCOMPARE(values, (QVector<int>{30, 40, 50}).mid(0, doneCount));
    QCOMPARE(QDir::currentPath(), m_base + "/work");
    for (const QString &dir : qAsConst(m_seenIn))
        QCOMPARE(dir, m_base + "/work/store");
    QCOMPARE(m_done.size(), doneCount);
    for (const auto &d : qAsConst(m_done))
        QCOMPARE(d.second, d.first != failing);
    QVERIFY(QDir(m_base + "/work").entryList({"*.jpg"}).isEmpty());
}

void TstFtsCameraLoop::exceptionRestoresTheDirectory()
{
    FtsCameraLoop loop = writingLoop(2);
    loop.extract = [](int) -> int { throw std::runtime_error("out of memory"); };
    bool thrown = false;
    Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) {
        try {
            loop.run("store", d);
        } catch (const std::runtime_error &) {
            thrown = true;
        }
    });
    QVERIFY(thrown);
    QCOMPARE(QDir::currentPath(), m_base + "/work");
}

void TstFtsCameraLoop::failedRestoreFailsTheLoop()
{
    // The directory to go back to disappears while a picture is extracted:
    // the loop fails at once, the second picture is not extracted.
    QVERIFY(QDir().mkpath(m_base + "/work/gone"));
    QVERIFY(QDir::setCurrent(m_base + "/work/gone"));
    FtsCameraLoop loop = writingLoop(2);
    const auto write = loop.extract;
    loop.extract = [this, write](int g) {
        QDir(m_base + "/work/gone").removeRecursively();
        return write(g);
    };
    QCOMPARE(run(loop, m_base + "/work/store"), -300);
    QCOMPARE(m_seenIn.size(), 1);
    QVERIFY(m_done.isEmpty());
}

void TstFtsCameraLoop::guardWithoutTarget()
{
    // A directory that does not exist, or a relative one, is not entered;
    // restoring then changes nothing and succeeds.
    for (const QString &dir : {m_base + "/work/missing", QStringLiteral("store")}) {
        CurrentDirGuard guard(dir);
        QVERIFY(!guard.entered());
        QCOMPARE(QDir::currentPath(), m_base + "/work");
        QVERIFY(guard.restore());
    }
    {
        CurrentDirGuard guard(m_base + "/work/store");
        QVERIFY(guard.entered());
        QCOMPARE(QDir::currentPath(), m_base + "/work/store");
    }
    QCOMPARE(QDir::currentPath(), m_base + "/work");
}

QTEST_MAIN(TstFtsCameraLoop)
#include "tst_ftscameraloop.moc"
