// The commit of a file through a temporary file beside it: the target is
// replaced only when every byte reached the disk and the temporary file
// took its place; a failed write or a failed rename reports the failure,
// leaves the target as it was and leaves no temporary file behind.

#include "TalirData/FileCommit.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using TalirData::FileCommitError;
using TalirData::commitFile;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The entries of a directory, hidden ones included.
QStringList entries(const QString &dir)
{
    QStringList out = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

} // namespace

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
    QVERIFY(write(path, "old"));
    FileCommitError error;
    QVERIFY(commitFile(path, "new bytes", 9, &error));
    QCOMPARE(readAll(path), QByteArray("new bytes"));
    QCOMPARE(entries(m_dir), QStringList{"file.bin"});
    // An empty file is a file too.
    QVERIFY(commitFile(path, nullptr, 0));
    QCOMPARE(readAll(path), QByteArray());
    QCOMPARE(entries(m_dir), QStringList{"file.bin"});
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
        QVERIFY(write(path + "/inside", "kept"));
    } else {
        QVERIFY(write(path, "old"));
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
        QCOMPARE(readAll(path + "/inside"), QByteArray("kept"));
    } else {
        QCOMPARE(readAll(path), QByteArray("old"));
    }
    QCOMPARE(entries(m_dir), QStringList{"file.bin"});
}

void TstFileCommit::fullDiskKeepsTheTarget()
{
    const QString path = m_dir + "/file.bin";
    QVERIFY(write(path, "old"));
    FileCommitError error;
    bool ok = true;
    {
        const Fixture::FileSizeLimit full(100);
        QVERIFY(full.isSet());
        ok = commitFile(path, QByteArray(5000, 'x').constData(), 5000, &error);
    }
    QVERIFY(!ok);
    QVERIFY(error.noSpace);
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entries(m_dir), QStringList{"file.bin"});
}

void TstFileCommit::missingDirectory()
{
    FileCommitError error;
    QVERIFY(!commitFile(m_dir + "/none/file.bin", "x", 1, &error));
    QVERIFY(!error.text.isEmpty());
    QCOMPARE(entries(m_dir), QStringList());
}

QTEST_GUILESS_MAIN(TstFileCommit)
#include "tst_filecommit.moc"
