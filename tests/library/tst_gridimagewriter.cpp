// The image writer that compresses and writes the grids of a product on the
// thread pool: when several writes fail for different causes, the failure
// it reports is that of the earliest image, whichever ends first, so that a
// full disk is never hidden behind a later failure of another kind.

#include "TalirData/GridImageWriter.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QtTest>

using TalirData::GridImageWriter;
using TalirData::ImageWriteResult;

class TstGridImageWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstFailureIsReported_data();
    void firstFailureIsReported();

private:
    QString m_dir;
};

void TstGridImageWriter::init()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR "/") + QString::fromLatin1(QTest::currentTestFunction()) + "-"
        + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

void TstGridImageWriter::firstFailureIsReported_data()
{
    // The images in the order they are handed over: "full" fails for a full
    // disk, "missing" for a missing directory, "good" is written.
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<int>("inFlight");
    QTest::addColumn<int>("first"); // the image whose failure is reported
    QTest::newRow("full disk first") << QStringList{"good", "full", "missing", "good"} << 0 << 1;
    QTest::newRow("full disk first, one at a time") << QStringList{"full", "missing"} << 1 << 0;
    QTest::newRow("missing directory first") << QStringList{"missing", "full", "good"} << 0 << 0;
    QTest::newRow("every write good") << QStringList{"good", "good"} << 0 << -1;
}

void TstGridImageWriter::firstFailureIsReported()
{
    QFETCH(QStringList, images);
    QFETCH(int, inFlight);
    QFETCH(int, first);
    // A full disk for the grids (a grid without data still compresses to
    // some kilobytes), room for nothing else.
    const Fixture::FileSizeLimit full(512);
    QVERIFY(full.isSet());
    QStringList paths;
    ImageWriteResult result;
    {
        GridImageWriter writer(inFlight);
        for (int i = 0; i < images.size(); ++i) {
            const QString &kind = images.at(i);
            const QString path = kind == "missing" ? m_dir + "/none/" + QString::number(i) + ".bin"
                                                   : m_dir + "/" + QString::number(i) + ".bin";
            paths << path;
            // The good ones are tiny and fit under the limit.
            QVector<float> grid(kind == "good" ? 4 : 3600 * 1800, float(i));
            if (kind != "good")
                for (int k = 0; k < grid.size(); ++k)
                    grid[k] = float((qint64(k) * 7919) % 1000);
            writer.submit(std::move(grid), path);
        }
        result = writer.finish();
    }
    if (first < 0) {
        QVERIFY(result.ok);
        return;
    }
    QVERIFY(!result.ok);
    QCOMPARE(result.path, paths.at(first));
    QCOMPARE(result.noSpace, images.at(first) == "full");
    QVERIFY(!result.error.isEmpty());
    // The good images are written whatever failed before them.
    for (int i = 0; i < images.size(); ++i)
        if (images.at(i) == "good")
            QVERIFY2(QFileInfo(paths.at(i)).size() > 0, qPrintable(paths.at(i)));
}

QTEST_GUILESS_MAIN(TstGridImageWriter)
#include "tst_gridimagewriter.moc"
