// The Qt wrappers of the spectrometer tool kit: any sounding's spectrum
// with its wavenumber axis as two vectors, and camera pictures as files.

#include "FtsFixture.h"
#include "StdoutCapture.h"

#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperFts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Fixture;
using namespace TalirData;

// Fills small product files once, reads spectra and camera pictures back through the wrappers, and
// compares them with values recomputed from the same fixture functions. initTestCase opens three
// of the four files, and the spectrum tests share those identifiers until cleanupTestCase closes
// them; the camera test opens the fourth file itself. Expected spectrum values come from a flat
// index into the dataset, so the tests also pin its storage order. A failing call must leave the
// caller's vectors, or the folder it runs in, untouched.
class TstFtsWrappers : public QObject
{
    Q_OBJECT

private:
    QString m_dir;
    QString m_fts1;
    QString m_fts2Swir;
    QString m_fts2Tir;
    QString m_fts2Com;
    hid_t m_id1 = -1;
    hid_t m_id2s = -1;
    hid_t m_id2t = -1;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fileIdentifierIsWide();
    void fts1EverySounding_data();
    void fts1EverySounding();
    void fts2EverySounding_data();
    void fts2EverySounding();
    void failureAppendsNothing_data();
    void failureAppendsNothing();
    void cameraPictures_data();
    void cameraPictures();
};

void TstFtsWrappers::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(QDir().mkpath(m_dir));
    Fts1L1BSpec s1;
    s1.observations = 4;
    s1.pictures = defaultFts1Pictures();
    m_fts1 = m_dir + "/w1.h5";
    QVERIFY(writeFts1L1B(m_fts1, s1));
    Fts2L1BSpec s2;
    // One description serves three files: only the kind and, for the last, the pictures change in
    // between. The 6 soundings and 30 samples therefore hold for each of them, and
    // fts2EverySounding counts on both numbers.
    s2.soundings = 6;
    s2.samples = 30;
    m_fts2Swir = m_dir + "/w2s.h5";
    QVERIFY(writeFts2L1B(m_fts2Swir, s2));
    s2.kind = 'T';
    m_fts2Tir = m_dir + "/w2t.h5";
    QVERIFY(writeFts2L1B(m_fts2Tir, s2));
    s2.kind = 'C';
    s2.pictures = defaultFts2Pictures();
    m_fts2Com = m_dir + "/w2c.h5";
    QVERIFY(writeFts2L1B(m_fts2Com, s2));
    m_id1 = fileOpenHdf(m_fts1);
    m_id2s = fileOpenHdf(m_fts2Swir);
    m_id2t = fileOpenHdf(m_fts2Tir);
    QVERIFY(m_id1 >= 0 && m_id2s >= 0 && m_id2t >= 0);
}

void TstFtsWrappers::cleanupTestCase()
{
    fileCloseHdf(m_id1);
    fileCloseHdf(m_id2s);
    fileCloseHdf(m_id2t);
}

void TstFtsWrappers::fileIdentifierIsWide()
{
    // HDF5 file identifiers do not fit an int here: every wrapper below
    // works only because it carries the identifier whole.
    QVERIFY(m_id1 > qint64(INT_MAX));
}

void TstFtsWrappers::fts1EverySounding_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("polarisations");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    // The last two columns give the expected axis: 50 samples from 4200.0 in steps of 0.2 end at
    // 4209.8. Band 4 is the row with a single polarisation, which changes the index computed in
    // the test.
    QTest::newRow("band 1 P") << 1 << 1 << 50 << 2 << 4200.0 << 0.2;
    QTest::newRow("band 2 S") << 2 << 2 << 50 << 2 << 5800.0 << 0.2;
    QTest::newRow("band 3 S") << 3 << 2 << 50 << 2 << 12900.0 << 0.2;
    QTest::newRow("band 4") << 4 << 1 << 100 << 1 << 700.0 << 0.1;
}

void TstFtsWrappers::fts1EverySounding()
{
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, samples);
    QFETCH(int, polarisations);
    QFETCH(double, start);
    QFETCH(double, step);
    for (int number = 1; number <= 4; ++number) {
        QVector<double> wn;
        QVector<double> values;
        QCOMPARE(tlkFuncFts1Getspc(m_id1, number, band, fts_flag_ps(polarisation), wn, values), 0);
        QCOMPARE(wn.size(), samples);
        QCOMPARE(values.size(), samples);
        // The flag counts polarisations from 1, the index from 0. Band 4 stores one polarisation,
        // so its index stays 0 whatever the flag says.
        const int pol = band < 4 ? polarisation - 1 : 0;
        // Storage runs by sounding, then polarisation, then sample, with two floats a sample.
        // Sounding 3 of band 2 with polarisation 2 starts at ((3 - 1) * 2 + 1) * 50 * 2 = 500.
        const size_t first = size_t(((number - 1) * polarisations + pol) * samples * 2);
        for (int i = 0; i < samples; ++i) {
            QCOMPARE(wn[i], i * step + start);
            // The first float of each pair.
            QCOMPARE(values[i], double(ftsSpectrumValue(band, first + size_t(2 * i))));
        }
    }
}

void TstFtsWrappers::fts2EverySounding_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("axisEntry");
    // For the SWIR rows axisEntry is 2 * (band - 1) + polarisation - 1, so band 3 P gives 4. For
    // the TIR rows it is band - 4 and the polarisation has no part in it: band 4 gives 0 even with
    // polarisation 2.
    QTest::newRow("band 1 S") << 1 << 2 << 1;
    QTest::newRow("band 3 P") << 3 << 1 << 4;
    QTest::newRow("band 4") << 4 << 2 << 0;
    QTest::newRow("band 5") << 5 << 1 << 1;
}

void TstFtsWrappers::fts2EverySounding()
{
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, axisEntry);
    const hid_t &file = band < 4 ? m_id2s : m_id2t;
    const int tag = fts2SpectrumTag(band, polarisation);
    for (int number = 1; number <= 6; ++number) {
        QVector<double> wn;
        QVector<double> values;
        QCOMPARE(tlkFuncFts2Getspc(file, number, band, fts_flag_ps(polarisation), wn, values), 0);
        QCOMPARE(wn.size(), 30);
        QCOMPARE(values.size(), 30);
        for (int i = 0; i < 30; ++i) {
            // Here samples are the outer dimension and soundings the inner one, the reverse of
            // FTS-1. Sample index 2 of sounding 3 has its real part at 2 * (2 * 6 + 3 - 1) = 28
            // and its imaginary part at 29.
            const float re = ftsSpectrumValue(tag, size_t(2 * (i * 6 + number - 1)));
            const float im = ftsSpectrumValue(tag, size_t(2 * (i * 6 + number - 1) + 1));
            QCOMPARE(wn[i], i * fts2DeltaWN(axisEntry) + fts2BeginWN(axisEntry));
            // FTS-2 gives the magnitude of the pair, FTS-1 only its first float. The squares are
            // summed as floats and widened before the root; a sum taken in double could differ by
            // more than the comparison tolerates.
            QCOMPARE(values[i], std::sqrt(double(re * re + im * im)));
        }
    }
}

void TstFtsWrappers::failureAppendsNothing_data()
{
    QTest::addColumn<int>("satellite");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::newRow("FTS-1 sounding 0") << 1 << 0 << 1 << 1;
    QTest::newRow("FTS-1 sounding 5 of 4") << 1 << 5 << 4 << 1;
    QTest::newRow("FTS-1 band 5") << 1 << 1 << 5 << 1;
    QTest::newRow("FTS-2 SWIR band 4") << 2 << 1 << 4 << 1;
    QTest::newRow("FTS-2 sounding 7 of 6") << 2 << 7 << 1 << 1;
}

void TstFtsWrappers::failureAppendsNothing()
{
    QFETCH(int, satellite);
    QFETCH(int, number);
    QFETCH(int, band);
    QFETCH(int, polarisation);
    // The two vectors start with different contents and lengths, so clearing them, swapping them
    // or appending an axis before the failure is noticed would show.
    QVector<double> wn{1.0, 2.0};
    QVector<double> values{3.0};
    StdoutCapture quiet;
    const int ret = satellite == 1 ? tlkFuncFts1Getspc(m_id1, number, band, fts_flag_ps(polarisation), wn, values)
                                   : tlkFuncFts2Getspc(m_id2s, number, band, fts_flag_ps(polarisation), wn, values);
    QCOMPARE(ret, RESULT_NG);
    QCOMPARE(wn, (QVector<double>{1.0, 2.0}));
    QCOMPARE(values, QVector<double>{3.0});
}

void TstFtsWrappers::cameraPictures_data()
{
    QTest::addColumn<int>("satellite");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("written");
    // An empty name means that the call must fail and write nothing. Picture numbers start at 1,
    // and an FTS-2 file name need not repeat the number: picture 1 becomes 7.jpg.
    QTest::newRow("FTS-1 picture 2") << 1 << 2 << "20100102_030406_111.jpg";
    QTest::newRow("FTS-1 picture 0") << 1 << 0 << "";
    QTest::newRow("FTS-1 picture 4 of 3") << 1 << 4 << "";
    QTest::newRow("FTS-2 picture 1") << 2 << 1 << "7.jpg";
    QTest::newRow("FTS-2 picture 3") << 2 << 3 << "3.jpg";
    QTest::newRow("FTS-2 picture 0") << 2 << 0 << "";
    QTest::newRow("FTS-2 picture 4 of 3") << 2 << 4 << "";
}

void TstFtsWrappers::cameraPictures()
{
    QFETCH(int, satellite);
    QFETCH(int, number);
    QFETCH(QString, written);
    QTemporaryDir storage(m_dir + "/storage-XXXXXX");
    QVERIFY(storage.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(storage.path()));
    int ret;
    {
        StdoutCapture quiet;
        if (satellite == 1) {
            ret = tlkfuncfts1Readcam(m_id1, number);
        } else {
            const hid_t com = fileOpenHdf(m_fts2Com);
            ret = tlkfuncfts2Readcam(com, number);
            fileCloseHdf(com);
        }
    }
    // The current directory belongs to the whole process, so it is put back before the checks: a
    // failing QCOMPARE returns at once and would leave later rows inside a temporary folder.
    QDir::setCurrent(before);
    const QStringList files = QDir(storage.path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        QCOMPARE(ret, RESULT_NG);
        QVERIFY(files.isEmpty());
    } else {
        QCOMPARE(ret, 0);
        // Comparing the whole list also catches an additional file; decoding then shows that the
        // one file holds a picture.
        QCOMPARE(files, QStringList{written});
        RgbPicture decoded;
        QVERIFY(decodeJpegFile(storage.path() + "/" + written, decoded));
    }
}

QTEST_GUILESS_MAIN(TstFtsWrappers)
#include "tst_fts_wrappers.moc"
