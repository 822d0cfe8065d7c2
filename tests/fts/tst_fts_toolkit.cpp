// The spectrometer tool kit: file identity, sounding selection and spectra
// with their wavenumber axes, on fixture files whose spectrum values differ
// at every index.

#include "FtsFixture.h"
#include "StdoutCapture.h"

#include "tlk_fts.h"

#include <QDir>
#include <QtTest>

#include <cstdlib>

using namespace Fixture;

namespace {

// Source path that ends the reports about a sounding number or count. It is part of the expected
// text, so it has to follow the tool kit's source if that moves.
const char CHECK_NUM[] = "../tlk/src/tlk_fts_check_num";

// One spectrum read by the tool kit, its buffers released on scope exit.
struct Spectrum {
    // Starts at -1, a value no successful read gives, so a count that was not filled in stands
    // out.
    int n = -1;
    // Null until the tool kit hands over a buffer. Tests of refused reads check that this one is
    // still null.
    double *axis = nullptr;
    float *values = nullptr;
    // The buffers come from the C tool kit and go back with free, which accepts null, so a refused
    // read needs no special case. Do not copy a Spectrum: both copies would free the same buffers.
    ~Spectrum()
    {
        std::free(axis);
        std::free(values);
    }
};

} // namespace

// initTestCase writes the intact files that several tests open and do not change. Tests that need
// a damaged or special file write their own under another name in the same directory.
class TstFtsToolkit : public QObject
{
    Q_OBJECT

private:
    QString m_dir;
    QString m_fts1;
    QString m_fts2Swir;
    QString m_fts2Tir;
    QString m_fts2Com;

    // Usable once initTestCase has set m_dir.
    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }

private slots:
    // QtTest calls this before the other slots and skips them if it fails, so they can rely on the
    // shared files.
    void initTestCase();

    void fts1Identity_data();
    void fts1Identity();
    void fts2Identity_data();
    void fts2Identity();

    void polarisation_data();
    void polarisation();
    void fts1Selection_data();
    void fts1Selection();
    void fts2Selection_data();
    void fts2Selection();
    void countNotPositive();

    void fts1Spectrum_data();
    void fts1Spectrum();
    void fts2Spectrum_data();
    void fts2Spectrum();
    void spectrumRefusals_data();
    void spectrumRefusals();
    void tirFillValue();
    void axisStepNotPositive();
    void nullOutputs();
};

void TstFtsToolkit::initTestCase()
{
    // The directory comes from the build as a macro. mkpath also succeeds when it exists already,
    // so a repeated run writes over the old files.
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(QDir().mkpath(m_dir));
    m_fts1 = path(QStringLiteral("fts1.h5"));
    Fts1L1BSpec spec1;
    spec1.numPointsTIR = 2; // fewer TIR than SWIR soundings: shows which count is used
    QVERIFY(writeFts1L1B(m_fts1, spec1));
    // One spec serves the FTS-2 files in turn. Changes stay in it from one file to the next, so
    // the order of the assignments matters.
    Fts2L1BSpec s;
    m_fts2Swir = path(QStringLiteral("fts2s.h5"));
    QVERIFY(writeFts2L1B(m_fts2Swir, s));
    s.kind = 'T';
    m_fts2Tir = path(QStringLiteral("fts2t.h5"));
    QVERIFY(writeFts2L1B(m_fts2Tir, s));
    s.kind = 'C';
    s.pictures = defaultFts2Pictures();
    m_fts2Com = path(QStringLiteral("fts2c.h5"));
    QVERIFY(writeFts2L1B(m_fts2Com, s));
}

void TstFtsToolkit::fts1Identity_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<int>("expected");
    // Empty when the check is expected to pass and print nothing. The identifier of the open file
    // is known only when the row runs, hence the placeholder.
    QTest::addColumn<QString>("lastLine"); // %1: the file identifier

    const QString src = reportAt("../tlk/src/tlk_fts1_check_fileid");
    // Two kinds of refusal: -506 for a well-formed identifier of another level, reported with the
    // file's number, and -200 for one that does not have the expected form, reported with the
    // attribute's path.
    QTest::newRow("level 1B") << "TALIRTFTS0001201001020123456_1BSWIRTIR" << 0 << QString();
    QTest::newRow("level 1A") << "TALIRTFTS0001201001020123456_1ASWIRTIR" << -506 << "%1 : Invalid file_id." + src;
    QTest::newRow("imager prefix") << "TALIRTCAI0001201001020123456_1BCAI" << -200
                                   << "/globalAttribute/metadata/fileIdentifier : File read error." + src;
    QTest::newRow("cut before level") << "TALIRTFTS0001201001020123456_1" << -200
                                      << "/globalAttribute/metadata/fileIdentifier : File read error." + src;
    QTest::newRow("second satellite") << "TALIR2TFTS200012019060101234_1BS" << -200
                                      << "/globalAttribute/metadata/fileIdentifier : File read error." + src;
}

void TstFtsToolkit::fts1Identity()
{
    QFETCH(QString, identifier);
    QFETCH(int, expected);
    QFETCH(QString, lastLine);
    // The same file is written anew for every row.
    const QString file = path(QStringLiteral("id1.h5"));
    Fts1L1BSpec spec;
    spec.fileIdentifier = identifier;
    // The check looks at the identifier, so the file can do without pictures.
    spec.pictures.clear();
    QVERIFY(writeFts1L1B(file, spec));
    OpenProduct f(file);
    QVERIFY(f.id() >= 0);

    // Capturing starts after the file is written and opened, so the list holds the output of the
    // check alone.
    StdoutCapture capture;
    QCOMPARE(tlk_fts1_check_fileid(f.id(), 'B'), expected);
    const QStringList lines = withoutLineNumbers(capture.takeLines());
    if (lastLine.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    } else {
        // The 64-bit identifier is printed whole, not cut to an int.
        QCOMPARE(lines, QStringList{lastLine.arg(qlonglong(f.id()))});
    }
}

void TstFtsToolkit::fts2Identity_data()
{
    QTest::addColumn<QString>("identifier");
    // A blank accepts the kind found in the identifier, S or T in these rows; a letter demands
    // that kind. Kinds are kept as int in the table and compared as numbers.
    QTest::addColumn<int>("wantedKind");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("kind");

    QTest::newRow("SWIR, any") << fts2GranuleId('S') << int(' ') << 0 << int('S');
    QTest::newRow("TIR, any") << fts2GranuleId('T') << int(' ') << 0 << int('T');
    QTest::newRow("common, wanted") << fts2GranuleId('C') << int('C') << 0 << int('C');
    // A valid granule of the wrong kind gets the same code as a wrong level, and no kind is handed
    // out.
    QTest::newRow("SWIR, common wanted") << fts2GranuleId('S') << int('C') << -506 << 0;
    QTest::newRow("level 1A") << QString("TALIR2TFTS200012019060101234_1AS_001") << int(' ') << -506 << 0;
    QTest::newRow("no kind letter") << QString("TALIR2TFTS200012019060101234_1B") << int(' ') << -200 << 0;
    QTest::newRow("first satellite") << QString("TALIRTFTS0001201001020123456_1BSWIR") << int(' ') << -200 << 0;
}

void TstFtsToolkit::fts2Identity()
{
    QFETCH(QString, identifier);
    QFETCH(int, wantedKind);
    QFETCH(int, expected);
    QFETCH(int, kind);
    const QString file = path(QStringLiteral("id2.h5"));
    Fts2L1BSpec spec;
    spec.granuleId = identifier;
    // One sounding and one sample keep the file small, as only the identifier matters here.
    spec.soundings = 1;
    spec.samples = 1;
    QVERIFY(writeFts2L1B(file, spec));
    OpenProduct f(file);

    // Starts at 0, the value expected after a refusal, so the check must not leave a letter there
    // when it fails.
    char found = 0;
    StdoutCapture capture;
    QCOMPARE(tlk_fts2_check_fileid(&found, f.id(), 'B', wantedKind), expected);
    const QStringList lines = withoutLineNumbers(capture.takeLines());
    QCOMPARE(int(found), kind);
    const QString src = reportAt("../tlk/src/tlk_fts2_check_fileid");
    if (expected == 0)
        QVERIFY(lines.isEmpty());
    else if (expected == -506)
        QCOMPARE(lines, QStringList{QString::number(qlonglong(f.id())) + " : Invalid file_id." + src});
    else
        QCOMPARE(lines, QStringList{"/Metadata/granuleID : File read error." + src});
}

void TstFtsToolkit::polarisation_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("expected");
    // Bands 1 to 3 need polarisation 1 (P) or 2 (S). Bands 4 and 5 take any value, even 7, because
    // their spectra have no polarisation.
    QTest::newRow("band 1 P") << 1 << 1 << 0;
    QTest::newRow("band 3 S") << 3 << 2 << 0;
    QTest::newRow("band 2 none") << 2 << 0 << -602;
    QTest::newRow("band 2 three") << 2 << 3 << -602;
    QTest::newRow("band 4 none") << 4 << 0 << 0;
    QTest::newRow("band 5 any") << 5 << 7 << 0;
}

void TstFtsToolkit::polarisation()
{
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, expected);
    StdoutCapture capture;
    QCOMPARE(tlk_fts_check_ps(band, polarisation), expected);
    const QStringList lines = withoutLineNumbers(capture.takeLines());
    if (expected == 0)
        QVERIFY(lines.isEmpty());
    else
        QCOMPARE(lines, QStringList{QString::number(polarisation) + " : PS error." + reportAt("../tlk/src/tlk_fts_check_ps")});
}

void TstFtsToolkit::fts1Selection_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("expected");
    // The complete output in order: first the check that refused, then the caller with the code it
    // got.
    QTest::addColumn<QStringList>("lines");

    const QString self = reportAt("../tlk/src/tlk_fts1_get_numout");
    const QString num = reportAt(CHECK_NUM);
    // Flag 2 selects by sounding number, and the two position arguments are passed as 0.0.
    QTest::newRow("SWIR first") << 2 << 1 << 1 << 1 << 0 << QStringList();
    QTest::newRow("SWIR last of 3") << 2 << 3 << 3 << 2 << 0 << QStringList();
    // The shared file has 3 SWIR soundings but a TIR count of 2. Number 2 is the last one for band
    // 4, and number 3 is refused there although band 3 accepts it.
    QTest::newRow("TIR last of 2") << 2 << 2 << 4 << 0 << 0 << QStringList();
    // The function itself returns -1. The code of the failed check, here -603, appears only in the
    // second line, so a test of the return value alone could not tell a wrong number from a wrong
    // band.
    QTest::newRow("TIR beyond its own count") << 2 << 3 << 4 << 0 << -1
        << QStringList{"3 : observation point number error." + num, "-603" + self};
    QTest::newRow("number 0") << 2 << 0 << 1 << 1 << -1
        << QStringList{"0 : observation point number error." + num, "-603" + self};
    QTest::newRow("above count") << 2 << 4 << 2 << 1 << -1
        << QStringList{"4 : observation point number error." + num, "-603" + self};
    // A wrong flag is the exception: its code is returned directly and reported in one line.
    QTest::newRow("position flag") << 3 << 1 << 1 << 1 << -201 << QStringList{"3 : Flag error." + self};
    // Band 5 exists for the second satellite only, so the first one's selection refuses it.
    QTest::newRow("band 5") << 2 << 1 << 5 << 1 << -1
        << QStringList{"5 : band error." + reportAt("../tlk/src/tlk_ftscai_check_band"), "-601" + self};
    QTest::newRow("band 2 without polarisation") << 2 << 1 << 2 << 0 << -1
        << QStringList{"0 : PS error." + reportAt("../tlk/src/tlk_fts_check_ps"), "-602" + self};
}

void TstFtsToolkit::fts1Selection()
{
    QFETCH(int, flag);
    QFETCH(int, number);
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, expected);
    QFETCH(QStringList, lines);
    OpenProduct f(m_fts1);
    int out = -1;
    StdoutCapture capture;
    QCOMPARE(tlk_fts1_get_numout(&out, f.id(), flag, number, band, polarisation, 0.0, 0.0), expected);
    QCOMPARE(withoutLineNumbers(capture.takeLines()), lines);
    // On success the output is the requested number itself, still counted from 1.
    if (expected == 0)
        QCOMPARE(out, number);
}

void TstFtsToolkit::fts2Selection_data()
{
    // The granule kind decides which bands are allowed: 1 to 3 for S, 4 and 5 for T.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("lines");

    const QString self = reportAt("../tlk/src/tlk_fts2_get_numout");
    const QString band = reportAt("../tlk/src/tlk_ftscai_check_band");
    QTest::newRow("SWIR band 3 S") << int('S') << 10 << 3 << 2 << 0 << QStringList();
    QTest::newRow("TIR band 5") << int('T') << 1 << 5 << 0 << 0 << QStringList();
    QTest::newRow("SWIR band 4") << int('S') << 1 << 4 << 1 << -1 << QStringList{"4 : band error." + band, "-601" + self};
    QTest::newRow("TIR band 3") << int('T') << 1 << 3 << 1 << -1 << QStringList{"3 : band error." + band, "-601" + self};
    // A common granule has no spectra to select, so band 1 and sounding 1, both fine for S, do not
    // help. The code is returned directly, and the kind is printed as a letter.
    QTest::newRow("common granule") << int('C') << 1 << 1 << 1 << -506 << QStringList{"C : Invalid file_id." + self};
    // The file holds 10 soundings, so 11 is the first number beyond the range.
    QTest::newRow("above count") << int('S') << 11 << 1 << 1 << -1
        << QStringList{"11 : observation point number error." + reportAt(CHECK_NUM), "-603" + self};
}

void TstFtsToolkit::fts2Selection()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, expected);
    QFETCH(QStringList, lines);
    // The SWIR file serves the T rows too, because the kind comes from the argument and not from
    // the file.
    OpenProduct f(m_fts2Swir);
    int out = -1;
    StdoutCapture capture;
    QCOMPARE(tlk_fts2_get_numout(&out, f.id(), 2, number, band, polarisation, 0.0, 0.0, kind), expected);
    QCOMPARE(withoutLineNumbers(capture.takeLines()), lines);
}

void TstFtsToolkit::countNotPositive()
{
    const QString file = path(QStringLiteral("zero.h5"));
    Fts1L1BSpec spec;
    // With no soundings even number 1 is out of range, but the count is refused first, with -600
    // and its own message in place of the sounding number error.
    spec.numPointsSWIR = 0;
    QVERIFY(writeFts1L1B(file, spec));
    OpenProduct f(file);
    StdoutCapture capture;
    QCOMPARE(tlk_fts_check_num(f.id(), "/exposureAttribute/numPoints_SWIR", 1), -600);
    QCOMPARE(withoutLineNumbers(capture.takeLines()), QStringList{"0 : data is not positive." + reportAt(CHECK_NUM)});
}

void TstFtsToolkit::fts1Spectrum_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("n");
    // Position of the sounding's first float in the flattened dataset. For TIR it is (number - 1)
    // * 100 * 2, so sounding 2 starts at 200.
    QTest::addColumn<int>("firstFloat");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");

    // TIR [3][100][2], SWIR [3][2][50][2].
    QTest::newRow("TIR sounding 2") << 4 << 0 << 2 << 100 << 200 << 700.0 << 0.1;
    // Polarisation 2 has no effect on band 4: the spectrum still starts at float 0.
    QTest::newRow("TIR sounding 1") << 4 << 2 << 1 << 100 << 0 << 700.0 << 0.1;
    // For SWIR the start is ((number - 1) * 2 + polarisation - 1) * 100. Sounding 2 with S gives
    // (2 + 1) * 100 = 300, sounding 3 with P gives 4 * 100 = 400.
    QTest::newRow("band 1 S sounding 2") << 1 << 2 << 2 << 50 << 300 << 4200.0 << 0.2;
    QTest::newRow("band 2 S sounding 1") << 2 << 2 << 1 << 50 << 100 << 5800.0 << 0.2;
    QTest::newRow("band 3 P sounding 3") << 3 << 1 << 3 << 50 << 400 << 12900.0 << 0.2;
}

void TstFtsToolkit::fts1Spectrum()
{
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, number);
    QFETCH(int, n);
    QFETCH(int, firstFloat);
    QFETCH(double, start);
    QFETCH(double, step);
    OpenProduct f(m_fts1);
    Spectrum s;
    QCOMPARE(tlk_fts1_getspc(&s.n, &s.axis, &s.values, f.id(), 2, number, 0.0, 0.0, band, polarisation), 0);
    QCOMPARE(s.n, n);
    // Every sample is a pair of floats, so the buffer holds 2 * n values for n axis points. As the
    // fixture values differ at every index, a wrong offset cannot pass.
    for (int j = 0; j < 2 * n; ++j)
        QCOMPARE(s.values[j], ftsSpectrumValue(band, size_t(firstFloat + j)));
    // The last TIR point, i = 99, lies at 99 * 0.1 + 700 = 709.9.
    for (int i = 0; i < n; ++i)
        QCOMPARE(s.axis[i], i * step + start);
}

void TstFtsToolkit::fts2Spectrum_data()
{
    QTest::addColumn<QString>("granule");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("number");
    // Place of the band's start and step in the wavenumber lists. In a SWIR granule it is (band -
    // 1) * 2 + polarisation - 1, so band 3 S uses entry 5. In a TIR granule it is band - 4, and
    // the polarisation is ignored.
    QTest::addColumn<int>("axisEntry");

    QTest::newRow("band 1 P sounding 3") << "S" << 1 << 1 << 3 << 0;
    QTest::newRow("band 2 S sounding 1") << "S" << 2 << 2 << 1 << 3;
    QTest::newRow("band 3 S sounding 10") << "S" << 3 << 2 << 10 << 5;
    QTest::newRow("band 4 sounding 7") << "T" << 4 << 0 << 7 << 0;
    QTest::newRow("band 5 sounding 2") << "T" << 5 << 1 << 2 << 1;
}

void TstFtsToolkit::fts2Spectrum()
{
    QFETCH(QString, granule);
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, number);
    QFETCH(int, axisEntry);
    OpenProduct f(granule == "S" ? m_fts2Swir : m_fts2Tir);
    Spectrum s;
    QCOMPARE(tlk_fts2_getspc(&s.n, &s.axis, &s.values, f.id(), 2, number, 0.0, 0.0, band, polarisation), 0);
    // [200][10][2]: sample i of sounding m at floats 20 i + 2 (m - 1), + 1.
    QCOMPARE(s.n, 200);
    const int tag = fts2SpectrumTag(band, polarisation);
    // Samples come first in the dataset, so one sounding is spread over it and has to be gathered:
    // sounding 3 sits at floats 4 and 5, then 24 and 25, and so on. Sounding 10 ends at floats
    // 3998 and 3999, the last of the 4000.
    for (int i = 0; i < s.n; ++i) {
        QCOMPARE(s.values[2 * i], ftsSpectrumValue(tag, size_t(20 * i + 2 * (number - 1))));
        QCOMPARE(s.values[2 * i + 1], ftsSpectrumValue(tag, size_t(20 * i + 2 * (number - 1) + 1)));
        QCOMPARE(s.axis[i], i * fts2DeltaWN(axisEntry) + fts2BeginWN(axisEntry));
    }
}

void TstFtsToolkit::spectrumRefusals_data()
{
    // Files whose counts or axis entries promise more than the datasets
    // hold: each read stops with the reader's code instead of leaving the
    // buffer.
    QTest::addColumn<int>("satellite");
    // Keyword that spectrumRefusals turns into a change of the file; the other columns select the
    // spectrum that runs into it.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("polarisation");
    QTest::addColumn<int>("number");
    // The last lines of the output, not all of it.
    QTest::addColumn<QStringList>("lines");

    const QString get1 = reportAt("../tlk/src/tlk_fts1_getspc");
    const QString get2 = reportAt("../tlk/src/tlk_fts2_getspc");
    const QString read1 = reportAt("../tlk/src/tlk_fts1_readspc");
    const QString read2 = reportAt("../tlk/src/tlk_fts2_readspc");
    // Number 4 passes the check against the count of 5, but the dataset holds 3 observations, so
    // the read has to notice it.
    QTest::newRow("TIR count above observations") << 1 << "tirCount" << 4 << 0 << 4
        << QStringList{"/spectrum/TIR/band4/observedSpectrum : readr4 error." + read1, "-810" + get1};
    QTest::newRow("SWIR count above observations") << 1 << "swirCount" << 1 << 1 << 5
        << QStringList{"/spectrum/SWIR/band1/observedSpectrum : readr4 error." + read1, "-810" + get1};
    // P alone is stored, and S asks for the second place on an axis of length 1.
    QTest::newRow("SWIR single polarisation") << 1 << "onePolarisation" << 1 << 2 << 1
        << QStringList{"/spectrum/SWIR/band1/observedSpectrum : readr4 error." + read1, "-810" + get1};
    QTest::newRow("SWIR without polarisation axis") << 1 << "swirRank3" << 1 << 1 << 1
        << QStringList{"/spectrum/SWIR/band1/observedSpectrum : readr4 error." + read1, "-810" + get1};
    QTest::newRow("TIR samples not pairs") << 1 << "tirTriples" << 4 << 0 << 1
        << QStringList{"/spectrum/TIR/band4/observedSpectrum : readr4 error." + read1, "-810" + get1};
    // The file still announces 10 soundings, so number 7 is accepted although the dataset now
    // holds 5.
    QTest::newRow("FTS-2 count above soundings") << 2 << "fewSoundings" << 1 << 1 << 7
        << QStringList{"/SoundingData/Radiance/band1P : readr4 error." + read2, "-810" + get2};
    QTest::newRow("FTS-2 radiance rank 2") << 2 << "radianceRank2" << 1 << 1 << 1
        << QStringList{"/SoundingData/Radiance/band1P : readr4 error." + read2, "-810" + get2};
    // The spectrum itself can be read here. Band 3 S then needs entry 5 of a list cut to 2, so the
    // report names that entry and the code is -811 for the axis, not -810 for the spectrum.
    QTest::newRow("FTS-2 axis entry missing") << 2 << "shortAxis" << 3 << 2 << 1
        << QStringList{"5 : readr8 error." + reportAt("../tlk/src/tlk_ftscai_readr8"), "-811" + get2};
}

void TstFtsToolkit::spectrumRefusals()
{
    QFETCH(int, satellite);
    QFETCH(QString, damage);
    QFETCH(int, band);
    QFETCH(int, polarisation);
    QFETCH(int, number);
    QFETCH(QStringList, lines);
    const QString file = path(QStringLiteral("damaged.h5"));
    if (satellite == 1) {
        Fts1L1BSpec spec;
        // -1 does not reach the file as a count: the rows that pass it get through the number
        // check and stop at the read.
        spec.numPointsTIR = damage == "tirCount" ? 5 : -1;
        spec.numPointsSWIR = damage == "swirCount" ? 5 : -1;
        QVERIFY(writeFts1L1B(file, spec));
        const QString band1 = QStringLiteral("/spectrum/SWIR/band1/observedSpectrum");
        // The vector must hold as many values as the dimensions multiply to, here 3 * 1 * 50 * 2 =
        // 300. The values themselves do not matter, as the read is refused.
        if (damage == "onePolarisation")
            QVERIFY(rewriteDataset<float>(file, band1, {3, 1, 50, 2}, std::vector<float>(300, 1.0f)));
        if (damage == "swirRank3")
            QVERIFY(rewriteDataset<float>(file, band1, {3, 50, 2}, std::vector<float>(300, 1.0f)));
        if (damage == "tirTriples")
            QVERIFY(rewriteDataset<float>(file, "/spectrum/TIR/band4/observedSpectrum", {3, 10, 3},
                                          std::vector<float>(90, 1.0f)));
    } else {
        Fts2L1BSpec spec;
        QVERIFY(writeFts2L1B(file, spec));
        const QString band1P = QStringLiteral("/SoundingData/Radiance/band1P");
        if (damage == "fewSoundings")
            QVERIFY(rewriteDataset<float>(file, band1P, {200, 5, 2}, std::vector<float>(2000, 1.0f)));
        if (damage == "radianceRank2")
            QVERIFY(rewriteDataset<float>(file, band1P, {200, 20}, std::vector<float>(4000, 1.0f)));
        if (damage == "shortAxis")
            QVERIFY(rewriteDataset<double>(file, "/SoundingData/WavenumberInfo/beginWN", {2}, {1.0, 2.0}));
    }
    OpenProduct f(file);
    Spectrum s;
    StdoutCapture capture;
    const int ret = satellite == 1
                        ? tlk_fts1_getspc(&s.n, &s.axis, &s.values, f.id(), 2, number, 0.0, 0.0, band, polarisation)
                        : tlk_fts2_getspc(&s.n, &s.axis, &s.values, f.id(), 2, number, 0.0, 0.0, band, polarisation);
    const QStringList got = withoutLineNumbers(capture.takeLines());
    QCOMPARE(ret, -1);
    // Compares the end of the output, so further lines before the expected ones are allowed.
    QCOMPARE(got.mid(got.size() - lines.size()), lines);
    // No axis may be handed out after a refusal, whether the spectrum or the axis itself failed.
    // If a value buffer was set, Spectrum frees it.
    QVERIFY(s.axis == nullptr);
}

void TstFtsToolkit::tirFillValue()
{
    // A TIR spectrum holding the fill value is refused as a whole; the same
    // value in another sounding does not matter.
    const QString file = path(QStringLiteral("fill.h5"));
    Fts1L1BSpec spec;
    // Sounding 2 covers floats 200 to 399. Float 57 within it is the second value of sample 28, so
    // one bad float in the middle must be found.
    spec.tirFillAt = {200 + 57};
    QVERIFY(writeFts1L1B(file, spec));
    OpenProduct f(file);
    {
        // The block ends the capture and frees the refused spectrum before the next read.
        Spectrum s;
        StdoutCapture capture;
        QCOMPARE(tlk_fts1_getspc(&s.n, &s.axis, &s.values, f.id(), 2, 2, 0.0, 0.0, 4, 0), -1);
        QCOMPARE(withoutLineNumbers(capture.takeLines()),
                 (QStringList{"-9999.000000 : Invalid value exists." + reportAt("../tlk/src/tlk_fts1_readspc"),
                              "-400" + reportAt("../tlk/src/tlk_fts1_getspc")}));
        // The sample count is already set when the spectrum is refused, so a caller must go by the
        // return value and not by n.
        QCOMPARE(s.n, 100);
        QVERIFY(s.axis == nullptr);
    }
    Spectrum s;
    // Sounding 1 lies at floats 0 to 199, before the fill value, and reads normally from the same
    // file.
    QCOMPARE(tlk_fts1_getspc(&s.n, &s.axis, &s.values, f.id(), 2, 1, 0.0, 0.0, 4, 0), 0);
}

void TstFtsToolkit::axisStepNotPositive()
{
    const QString file = path(QStringLiteral("step.h5"));
    Fts1L1BSpec spec;
    // A step of 0 would put all 100 samples at the same wavenumber.
    spec.tirInterval = 0.0;
    QVERIFY(writeFts1L1B(file, spec));
    OpenProduct f(file);
    Spectrum s;
    StdoutCapture capture;
    // Found by tlk_fts1_getspc itself, so -600 is returned directly with one report, unlike the
    // errors passed up from a called function as -1.
    QCOMPARE(tlk_fts1_getspc(&s.n, &s.axis, &s.values, f.id(), 2, 1, 0.0, 0.0, 4, 0), -600);
    QCOMPARE(withoutLineNumbers(capture.takeLines()),
             QStringList{"0.000000 : data is not positive." + reportAt("../tlk/src/tlk_fts1_getspc")});
    QVERIFY(s.axis == nullptr);
}

void TstFtsToolkit::nullOutputs()
{
    OpenProduct f(m_fts2Swir);
    Spectrum s;
    StdoutCapture capture;
    // The other arguments are valid, so the null pointer alone causes -102. The report names the
    // parameter by its position.
    QCOMPARE(tlk_fts2_getspc(nullptr, &s.axis, &s.values, f.id(), 2, 1, 0.0, 0.0, 1, 1), -102);
    QCOMPARE(tlk_fts2_getspc(&s.n, nullptr, &s.values, f.id(), 2, 1, 0.0, 0.0, 1, 1), -102);
    QCOMPARE(withoutLineNumbers(capture.takeLines()),
             (QStringList{"ndata (first parameter) : Invalid parameter." + reportAt("../tlk/src/tlk_fts2_getspc"),
                          "datax (second parameter) : Invalid parameter." + reportAt("../tlk/src/tlk_fts2_getspc")}));
}

// No display is needed, as the tests work on files and captured standard output.
QTEST_GUILESS_MAIN(TstFtsToolkit)
#include "tst_fts_toolkit.moc"
