// The commit of a file through a temporary file beside it: the target is
// replaced only when every byte reached the disk and the temporary file
// took its place; a failed write or a failed rename reports the failure,
// leaves the target as it was and leaves no temporary file behind.

#include "TalirData/FileCommit.h"

#include "FileSizeLimit.h"
#include "H5Fixture.h"
#include "LibraryFixture.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using Fixture::entriesOf;
using Fixture::readBytes;
using Fixture::writeBytes;
using TalirData::FileCommitError;
using TalirData::commitFile;

class TstFileCommit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replacesTheTarget();
    void failedRenameKeepsTheTarget_data();
    void failedRenameKeepsTheTarget();
    void fullDiskKeepsTheTarget();
    void missingDirectory();

private:
    QString m_dir;
};

void TstFileCommit::init()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR "/") + QString::fromLatin1(QTest::currentTestFunction());
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

void TstFileCommit::replacesTheTarget()
{
    const QString path = m_dir + "/file.bin";
    QVERIFY(writeBytes(path, "old"));
    FileCommitError error;
    QVERIFY(commitFile(path, "new bytes", 9, &error));
    QCOMPARE(readBytes(path), QByteArray("new bytes"));
    QCOMPARE(entriesOf(m_dir), QStringList{"file.bin"});
    // An empty file is a file too.
    QVERIFY(commitFile(path, nullptr, 0));
    QCOMPARE(readBytes(path), QByteArray());
    QCOMPARE(entriesOf(m_dir), QStringList{"file.bin"});
}

void TstFileCommit::failedRenameKeepsTheTarget_data()
{
    QTest::addColumn<QString>("target");
    // Where the temporary file cannot take the target's place: a directory
    // of that name (the file would be missing), or a file that may not be
    // replaced (the old one would stay).
    QTest::newRow("a directory") << "directory";
    QTest::newRow("an immutable file") << "immutable";
}

void TstFileCommit::failedRenameKeepsTheTarget()
{
    QFETCH(QString, target);
    const QString path = m_dir + "/file.bin";
    if (target == "directory") {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(writeBytes(path + "/inside", "kept"));
    } else {
        QVERIFY(writeBytes(path, "old"));
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
            QSKIP("chattr +i is not available here");
    }
    struct Unlock {
        QString path;
        ~Unlock() { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path}); }
    } unlock{target == "immutable" ? path : QString()};

    FileCommitError error;
    QVERIFY(!commitFile(path, "new bytes", 9, &error));
    QVERIFY(!error.text.isEmpty());
    QVERIFY(!error.noSpace);
    // The target as it was, and no temporary file beside it.
    if (target == "directory") {
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readBytes(path + "/inside"), QByteArray("kept"));
    } else {
        QCOMPARE(readBytes(path), QByteArray("old"));
    }
    QCOMPARE(entriesOf(m_dir), QStringList{"file.bin"});
}

void TstFileCommit::fullDiskKeepsTheTarget()
{
    const QString path = m_dir + "/file.bin";
    QVERIFY(writeBytes(path, "old"));
    FileCommitError error;
    bool ok = true;
    {
        const Fixture::FileSizeLimit full(100);
        QVERIFY(full.isSet());
        ok = commitFile(path, QByteArray(5000, 'x').constData(), 5000, &error);
    }
    QVERIFY(!ok);
    QVERIFY(error.noSpace);
    QCOMPARE(readBytes(path), QByteArray("old"));
    QCOMPARE(entriesOf(m_dir), QStringList{"file.bin"});
}

void TstFileCommit::missingDirectory()
{
    FileCommitError error;
    QVERIFY(!commitFile(m_dir + "/none/file.bin", "x", 1, &error));
    QVERIFY(!error.text.isEmpty());
    QCOMPARE(entriesOf(m_dir), QStringList());
}

QTEST_GUILESS_MAIN(TstFileCommit)
#include "tst_filecommit.moc"
