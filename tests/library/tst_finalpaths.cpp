// One product of every type registered by copy and by link, as the sample
// writer of the build writes them: every path that the storage folders and
// the list keep is the final one, none names the staging folder a product
// was built in, and no product keeps the marker of an unlisted folder. After
// a restart the pictures of the spectrometer common part are found where
// its metadata says.

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductMng.h"
#include "TalirData/T2L1BFTSProductInfo.h"

#include "LibraryFixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <numeric>

using TalirData::ProductInfo;
using TalirData::ProductMng;

class TstFinalPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noFileNamesTheStagingFolder_data();
    void noFileNamesTheStagingFolder();

private:
    QString m_base;
    QString m_samples;
    QStringList m_files;
};

void TstFinalPaths::initTestCase()
{
    m_base = QStringLiteral(TEST_BUILD_DIR "/base");
    m_samples = QStringLiteral(TEST_BUILD_DIR "/samples");
    QVERIFY(Fixture::startBase(m_base));
    QDir(m_samples).removeRecursively();
    QCOMPARE(QProcess::execute(QStringLiteral(PROJECT_BINARY_DIR "/tools/samples/plumar_samples"),
                               {m_samples, m_base + QStringLiteral("/param")}),
             0);
    QDirIterator it(m_samples, {QStringLiteral("*.h5"), QStringLiteral("*.01")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        m_files << it.next();
    m_files.sort();
    QVERIFY(!m_files.isEmpty());
}

void TstFinalPaths::noFileNamesTheStagingFolder_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("copy") << true;
    QTest::newRow("link") << false;
}

void TstFinalPaths::noFileNamesTheStagingFolder()
{
    QFETCH(bool, copy);
    QVERIFY(!Fixture::startCase(m_base, copy ? "copy" : "link").isEmpty());
    QVector<int> types;
    {
        ProductMng lib;
        QVERIFY(lib.init(QStringLiteral("param"), QStringLiteral("lib")));
        QVERIFY(lib.ReadListFile());
        for (const QString &file : qAsConst(m_files)) {
            const int r = Fixture::registerFile(lib, file, copy);
            QVERIFY2(r == 0, qPrintable(file + QStringLiteral(": ") + QString::number(r)));
        }
        for (const QVector<ProductInfo *> *list : {&lib.products, &lib.comProducts})
            for (const ProductInfo *p : *list)
                types << int(p->ProductType);
    }
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    QVector<int> every(26);
    std::iota(every.begin(), every.end(), 0);
    QCOMPARE(types, every);

    const QByteArray staging = ProductMng::stagingPrefix().toUtf8();
    const QString marker = ProductMng::pendingMarkerName();
    QDirIterator it(QStringLiteral("lib"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY2(!path.contains(QString::fromUtf8(staging)), qPrintable(path));
        QVERIFY2(it.fileName() != marker, qPrintable(path));
        if (!it.fileInfo().isFile())
            continue;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains(staging), qPrintable(path));
        ++files;
    }
    QVERIFY(files > 26);

    // Restored from the list, the common part's pictures are the files in
    // its own folder, as its metadata names them.
    ProductMng lib;
    QVERIFY(lib.init(QStringLiteral("param"), QStringLiteral("lib")));
    QVERIFY(lib.ReadListFile());
    QVERIFY(!lib.comProducts.isEmpty());
    for (ProductInfo *p : qAsConst(lib.comProducts)) {
        auto *com = dynamic_cast<TalirData::T2L1BFTSProductInfo *>(p);
        QVERIFY(com);
        const TalirData::FTSPointDataAccessor *points = com->GetAccessor();
        QVERIFY(!points->CAMImageList.isEmpty());
        for (const QString &image : points->CAMImageList) {
            QCOMPARE(QFileInfo(image).path(), p->storagePath);
            QVERIFY2(QFileInfo::exists(image + QStringLiteral(".jpg")), qPrintable(image));
        }
    }
}

QTEST_MAIN(TstFinalPaths)
#include "tst_finalpaths.moc"
