// A record whose storage path is empty (a type that keeps none, or a broken
// list line) names no file: for every type and every display item its
// image file names are empty, its metadata is read from nowhere, and the
// map draws nothing for it, where the same record with a storage path does
// name its files.

#include "AppTestSupport.h"
#include "MainWindow.h"
#include "MapColorSetting.h"
#include "ProductOverlay.h"

#include "LibraryFixture.h"

#include "TalirData/T1L3CAITRCLProductInfo.h"
#include "TalirData/T2L2CAIProductInfo.h"
#include "TalirData/T2L2FTSTIRTTGPProductInfo.h"
#include "map/LayersCtrl.h"

#include <QtTest>

#include <memory>

using TalirData::ProductInfo;

namespace {

// Every file name the record offers: its band images and the files of its
// display items.
QStringList filesOf(ProductInfo &p)
{
    QStringList files;
    for (int b = 0; b <= 10; ++b)
        files << p.GetImageBinFileName(b);
    for (const QString &item : p.dispItemList) {
        if (auto *l2 = dynamic_cast<TalirData::T2L2CAIProductInfo *>(&p))
            files << l2->getOutputFilePath(item);
        if (auto *ttgp = dynamic_cast<TalirData::T2L2FTSTIRTTGPProductInfo *>(&p))
            files << ttgp->getOutputFilePath(item);
    }
    return files;
}

// The display items of a record: its list, or its one item.
QVector<QString> itemsOf(const ProductInfo &p)
{
    return p.dispItemList.isEmpty() ? QVector<QString>{p.dispItem} : p.dispItemList;
}

} // namespace

class TstEmptyStorage : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }

private slots:
    void initTestCase();
    void noFileOfAnyType_data();
    void noFileOfAnyType();
};

void TstEmptyStorage::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QVERIFY(AppTest::makeBaseDir(base()));
}

void TstEmptyStorage::noFileOfAnyType_data()
{
    QTest::addColumn<int>("type");
    for (int type = 0; type <= 25; ++type)
        QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type))) << type;
}

void TstEmptyStorage::noFileOfAnyType()
{
    QFETCH(int, type);
    std::unique_ptr<ProductInfo> p = Fixture::productOfType(type);
    QVERIFY(p);
    p->fileName = QStringLiteral("X_1.h5");

    // With a storage path every name lies in it.
    p->storagePath = QStringLiteral("library/2010/03/05/X_1");
    for (const QString &file : filesOf(*p))
        QVERIFY2(file.isEmpty() || file.startsWith(p->storagePath + QLatin1Char('/')), qPrintable(file));

    // Without one there is none.
    p->storagePath.clear();
    for (const QString &file : filesOf(*p))
        QVERIFY2(file.isEmpty(), qPrintable(file));
    // Level 1 records keep metadata: read from nowhere, it is not read.
    const bool keepsMetadata = type <= 1 || (type >= 13 && type <= 19);
    QCOMPARE(p->ReadMetaData(), keepsMetadata ? -403 : 0);

    // The map: no overlay names a file of a record without storage path;
    // the spectrometer level 1B products draw their soundings, no file.
    if (type == 0 || type == 16 || type == 17)
        return;
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    const MapColorSetting *colors = MapColorSetting::getData();
    QVERIFY(colors);
    for (const QString &item : itemsOf(*p)) {
        p->dispItem = item;
        p->storagePath.clear();
        ProductOverlay none(*p, 0, *w->layersCtrl(), *colors);
        QVERIFY2(!none.plan(), qPrintable(item));
        // The same item of a record with a storage path names its file
        // (the types that show nothing on the map aside).
        p->storagePath = QStringLiteral("library/2010/03/05/X_1");
        ProductOverlay some(*p, 0, *w->layersCtrl(), *colors);
        QCOMPARE(some.plan(), type != 15 && type != 18);
    }
}

QTEST_MAIN(TstEmptyStorage)
#include "tst_emptystorage.moc"
