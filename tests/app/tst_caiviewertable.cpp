// The CAI viewer's reading of the three bands of a composite against the
// sizes the product class gives: sizes whose samples or bytes pass 32 bits,
// and band datasets whose extents do, are refused before any band buffer is
// made; the sizes that fit read the bands.

#include "CaiViewerTable.h"
#include "ViewColorSetting.h"

#include "H5Fixture.h"
#include "TalirData/T1L1BCAIProductInfo.h"
#include "TalirData/T2L1ACAIProductInfo.h"
#include "TalirData/T2L1BCAIProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include <QtTest>

#include <memory>

namespace {

tag_RGBColor composite(int r, int g, int b)
{
    tag_RGBColor c;
    c.R = {r, 0, 1};
    c.G = {g, 0, 1};
    c.B = {b, 0, 1};
    return c;
}

// A record of the type's class whose bands all have the size pixels x
// lines.
std::unique_ptr<TalirData::ProductInfo> record(int type, qint64 pixels, qint64 lines)
{
    std::unique_ptr<TalirData::ProductInfo> p;
    QMap<int, int> *pixelsMap = nullptr;
    QMap<int, int> *linesMap = nullptr;
    if (type == TalirData::T1L1BCAI) {
        auto *r = new TalirData::T1L1BCAIProductInfo;
        p.reset(r);
        pixelsMap = &r->m_pixelsMap;
        linesMap = &r->m_linesMap;
    } else if (type == TalirData::T2L1BCAI) {
        auto *r = new TalirData::T2L1BCAIProductInfo;
        p.reset(r);
        pixelsMap = &r->m_pixelsMap;
        linesMap = &r->m_linesMap;
    } else {
        auto *r = new TalirData::T2L1ACAIProductInfo(TalirData::ProductType(type));
        p.reset(r);
        pixelsMap = &r->m_pixelsMap;
        linesMap = &r->m_linesMap;
    }
    for (int b = 1; b <= 10; ++b) {
        pixelsMap->insert(b, int(pixels));
        linesMap->insert(b, int(lines));
    }
    return p;
}

} // namespace

class TstCaiViewerTable : public QObject
{
    Q_OBJECT

private slots:
    void sizesCountedIn64Bits_data();
    void sizesCountedIn64Bits();
};

void TstCaiViewerTable::sizesCountedIn64Bits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<qint64>("lines");
    // Extents of the band datasets in the file.
    QTest::addColumn<QVector<qint64>>("dims");
    QTest::addColumn<bool>("read");
    const QVector<qint64> small{6, 8};
    QTest::newRow("float bands that fit") << int(TalirData::T1L1BCAI) << qint64(8) << qint64(6) << small << true;
    QTest::newRow("short bands that fit") << int(TalirData::T2L1ACAI_FWD) << qint64(8) << qint64(6) << small << true;
    // 65536 x 65537 samples wrap in 32 bits to 65536, as many as the bands
    // hold: the image would be read past them.
    QTest::newRow("samples wrapping in 32 bits")
        << int(TalirData::T1L1BCAI) << qint64(65536) << qint64(65537) << QVector<qint64>{65536} << false;
    QTest::newRow("samples wrapping in 32 bits, short")
        << int(TalirData::T2L1ACAI_BWD) << qint64(65536) << qint64(65537) << QVector<qint64>{65536} << false;
    QTest::newRow("samples past 32 bits")
        << int(TalirData::T2L1BCAI) << qint64(50000) << qint64(50000) << QVector<qint64>{50000, 50000} << false;
    // 30000 x 30000 samples fit in 32 bits, their 3.6e9 bytes of floats do
    // not; 40000 x 30000 shorts make 2.4e9 bytes. (The tool kit also refuses
    // these bands, as datasets larger than their file.)
    QTest::newRow("float bytes past 32 bits")
        << int(TalirData::T1L1BCAI) << qint64(30000) << qint64(30000) << QVector<qint64>{30000, 30000} << false;
    QTest::newRow("short bytes past 32 bits")
        << int(TalirData::T2L1ACAI_FWD) << qint64(40000) << qint64(30000) << QVector<qint64>{30000, 40000} << false;
    // The product's sizes fit; its band datasets declare extents whose
    // count passes 32 bits.
    QTest::newRow("band extents past 32 bits")
        << int(TalirData::T1L1BCAI) << qint64(8) << qint64(6) << QVector<qint64>{70000, 70000} << false;
    QTest::newRow("band extents of rank 3 past 32 bits")
        << int(TalirData::T2L1ACAI_FWD) << qint64(8) << qint64(6) << QVector<qint64>{2000, 2000, 2000} << false;
    QTest::newRow("no pixels") << int(TalirData::T1L1BCAI) << qint64(0) << qint64(6) << small << false;
    QTest::newRow("negative lines") << int(TalirData::T2L1BCAI) << qint64(8) << qint64(-6) << small << false;
}

void TstCaiViewerTable::sizesCountedIn64Bits()
{
    QFETCH(int, type);
    QFETCH(qint64, pixels);
    QFETCH(qint64, lines);
    QFETCH(QVector<qint64>, dims);
    QFETCH(bool, read);
    const CaiViewerRow *row = CaiViewerTable::row(type);
    QVERIFY(row);
    const tag_RGBColor c = type == TalirData::T2L1ACAI_BWD ? composite(8, 7, 6) : composite(3, 2, 1);
    std::unique_ptr<TalirData::ProductInfo> p = record(type, pixels, lines);
    CaiBandLayout layout;
    QVERIFY(row->layout(p.get(), layout));

    const QString path = QStringLiteral(TEST_BUILD_DIR "/bands.h5");
    QVERIFY(QDir().mkpath(QStringLiteral(TEST_BUILD_DIR)));
    {
        Fixture::H5File f(path);
        const std::vector<hsize_t> extents(dims.begin(), dims.end());
        qint64 n = 1;
        for (const qint64 d : dims)
            n *= d;
        for (const int band : {c.R.band, c.G.band, c.B.band}) {
            const QString dataset = row->datasetPath(layout, band, c);
            // A dataset far larger than the file holds only its first chunk.
            if (n > 100000) {
                const std::vector<hsize_t> chunk(extents.size(), 2);
                const size_t values = size_t(1) << extents.size();
                QVERIFY(row->samples == CaiViewerRow::Float
                            ? f.writeFirstChunk<float>(dataset, extents, chunk, std::vector<float>(values, 1.0f))
                            : f.writeFirstChunk<int16_t>(dataset, extents, chunk, std::vector<int16_t>(values, 1)));
            } else if (row->samples == CaiViewerRow::Float) {
                QVERIFY(f.write<float>(dataset, extents, std::vector<float>(size_t(n), float(band))));
            } else {
                QVERIFY(f.write<int16_t>(dataset, extents, std::vector<int16_t>(size_t(n), int16_t(band))));
            }
        }
    }
    const hid_t id = TalirData::fileOpenHdf(path);
    QVERIFY(id >= 0);
    CaiBandImage image;
    const bool ok = CaiViewerTable::readBands(*row, p.get(), id, c, image);
    TalirData::fileCloseHdf(id);
    QCOMPARE(ok, read);
    if (!read) {
        QCOMPARE(image.width, 0);
        for (int k = 0; k < 3; ++k)
            QVERIFY(image.floats[k].isEmpty() && image.shorts[k].isEmpty());
        return;
    }
    QCOMPARE(image.width, int(pixels));
    QCOMPARE(image.height, int(lines));
    for (int k = 0; k < 3; ++k) {
        const int band = k == 0 ? c.R.band : k == 1 ? c.G.band : c.B.band;
        if (row->samples == CaiViewerRow::Float)
            QCOMPARE(image.floats[k], QVector<float>(int(pixels * lines), float(band)));
        else
            QCOMPARE(image.shorts[k], QVector<short>(int(pixels * lines), short(band)));
    }
}

QTEST_MAIN(TstCaiViewerTable)
#include "tst_caiviewertable.moc"
