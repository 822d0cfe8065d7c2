// The CAI-2 sensor parameter readers: a consistent directory written by the
// fixture, then one broken file at a time with the exact report lines.

#include "Cai2Fixture.h"
#include "StdoutCapture.h"

#include "CAI2/CAI2SensorParameter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

using Fixture::Cai2ParameterFiles;
using Fixture::StdoutCapture;

namespace {

// Pairs with the calloc in newParam: memory from calloc must go back through free, and the default
// deleter of unique_ptr would call delete on it.
struct ParamDeleter {
    void operator()(CAI2SensorParameter *p) const { std::free(p); }
};
using ParamPtr = std::unique_ptr<CAI2SensorParameter, ParamDeleter>;

// Hands out a zero-filled parameter block owned by the returned pointer. Because the block starts
// at 0, a nonzero value found after a read was put there by the reader.
ParamPtr newParam()
{
    return ParamPtr(static_cast<CAI2SensorParameter *>(std::calloc(1, sizeof(CAI2SensorParameter))));
}

// 1-based number of the first line that starts with prefix (0: none).
int lineOf(const QByteArray &content, const QByteArray &prefix)
{
    // The prefixes used for table rows end in a comma, so "1," does not match the row of band 10.
    // For "h\n1,5\n2,5" and the prefix "2," the result is 3.
    const QList<QByteArray> lines = content.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).startsWith(prefix))
            return i + 1;
    // Line numbers start at 1, so 0 is free to mean no match; withLine turns it into -1.
    return 0;
}

// The content with the first line that starts with prefix replaced (an
// empty replacement removes the line).
QByteArray withLine(const QByteArray &content, const QByteArray &prefix, const QByteArray &replacement)
{
    // Works on a copy and leaves the caller's content alone. Splitting and joining on the same
    // character keeps the final newline, which comes out of split as an empty last element.
    QList<QByteArray> lines = content.split('\n');
    const int i = lineOf(content, prefix) - 1;
    // A prefix that matches nothing gives the content back unchanged. A row of brokenFile built
    // that way reads an intact set and fails on the return value, so a mistyped prefix shows up.
    if (i < 0)
        return content;
    // Since an empty replacement deletes the line, this function cannot turn a line into a blank
    // one; the rows that need a blank line insert a newline themselves.
    if (replacement.isEmpty())
        lines.removeAt(i);
    else
        lines[i] = replacement;
    return lines.join('\n');
}

// The first n lines (header included).
QByteArray firstLines(const QByteArray &content, int n)
{
    // For a table with one header line, n = 3 keeps the header and two data rows. A count beyond
    // the end is harmless, because mid stops at the last element.
    QList<QByteArray> lines = content.split('\n');
    return lines.mid(0, n).join('\n') + '\n';
}

// Builds a new fixture for the call and returns its default content by value, so edits made for
// one test row do not reach the next.
QByteArray fileOf(const char *name)
{
    return Cai2ParameterFiles().content(QString::fromLatin1(name));
}

} // namespace

// Nearly every test takes a default file from the fixture, changes a line or two, lets readWith
// write the whole set into a new directory, and checks the return value, the printed lines and
// sometimes the filled structure. The _data slots supply the rows for the slot of the same name.
// The directories lie under m_scratch, which initTestCase sets before the other slots run.
class TstCai2Parameters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsConsistentDirectory();
    void brokenFile_data();
    void brokenFile();
    void acceptedVariants_data();
    void acceptedVariants();
    void outbandSlots_data();
    void outbandSlots();
    void strayLightNamesMadeAbsolute();
    void crosstalkRowOrder();
    void longDirectory();

private:
    // Writes the fixture with one file replaced (or removed) into a new
    // directory and reads it; the report lines with the directory as @DIR@.
    int readWith(const QString &file, const QByteArray &content, bool remove, QStringList *lines,
                 CAI2SensorParameter *param = nullptr);

    // Root of the directories written here; emptied at the start of a run and left in place at the
    // end, so the files of a failed row can be looked at.
    QString m_scratch;
    // Number of the directory readWith wrote last. Tests that check absolute paths build the
    // directory name from it after the call, so they must do so before calling readWith again.
    int m_serial = 0;
};

// Deletes the whole of TEST_BUILD_DIR first, so that files from an earlier run cannot stand in for
// ones this run should write. The macro must therefore name a directory that holds nothing else of
// value.
void TstCai2Parameters::initTestCase()
{
    m_scratch = QStringLiteral(TEST_BUILD_DIR);
    QDir(m_scratch).removeRecursively();
    QVERIFY(QDir().mkpath(m_scratch));
}

// Returns what the reader returned, or 99 when the fixture could not be written. The tests expect
// 0 or -1, so a failed write cannot pass for a reader result; lines is left untouched in that
// case.
int TstCai2Parameters::readWith(const QString &file, const QByteArray &content, bool remove,
                                QStringList *lines, CAI2SensorParameter *param)
{
    const QString dir = m_scratch + QStringLiteral("/set%1").arg(++m_serial);
    Cai2ParameterFiles files;
    // An empty file name leaves the set as the fixture makes it, which crosstalkRowOrder uses to
    // read the default files.
    if (!file.isEmpty())
        files.content(file) = content;
    if (!files.write(dir))
        return 99;
    // The file is written first and deleted afterwards, so the rest of the set is complete and the
    // missing file is the one difference.
    if (remove)
        QFile::remove(dir + QLatin1Char('/') + file);
    // Declared outside the if so that the block lives until the read is done. A caller that wants
    // to look at the values passes its own block instead.
    ParamPtr own;
    if (!param) {
        own = newParam();
        param = own.get();
    }
    // Starts after the files are written, right around the read, so that lines holds the reader's
    // own output.
    StdoutCapture capture;
    const int ret = CAI2_InitSensorParameter(QFile::encodeName(dir).constData(), param);
    *lines = capture.takeLines();
    // The directory changes with each call; the placeholder lets the expected lines be written as
    // fixed text.
    lines->replaceInStrings(dir, QStringLiteral("@DIR@"));
    return ret;
}

void TstCai2Parameters::readsConsistentDirectory()
{
    // An alignment that is not symmetric shows that file row k is column k.
    Cai2ParameterFiles files;
    Fixture::Cai2Geometry g = files.geometry();
    // Row by row this is (0 -1 0), (1 0 0), (0 0 1). A reader that transposed it would put +1 at
    // [0][1] and -1 at [1][0], which the checks below tell apart; an identity matrix would look
    // the same either way.
    g.alignment = { 0, -1, 0, 1, 0, 0, 0, 0, 1 };
    // Band indexes start at 0, so band[6] is band 7. Coefficient 32 is the last of 33, and
    // changing it shows that the row is read to its end.
    g.band[6].origin = 1000.5;
    g.band[6].scale = 0.25;
    g.band[6].coefficients[32] = -3.5;
    g.band[4].pixelCount = 1000;
    files.setGeometry(g);
    const QString dir = m_scratch + QStringLiteral("/consistent");
    QVERIFY(files.write(dir));

    ParamPtr p = newParam();
    StdoutCapture capture;
    QCOMPARE(CAI2_InitSensorParameter(QFile::encodeName(dir).constData(), p.get()), 0);
    // A successful read prints nothing at all.
    QCOMPARE(capture.takeLines(), QStringList());

    QCOMPARE(p->sensorAlignment[0][1], -1.0);
    QCOMPARE(p->sensorAlignment[1][0], 1.0);
    QCOMPARE(p->sensorAlignment[2][2], 1.0);
    QCOMPARE(p->imageParameter[0][0], 2056);
    // The pixel count set above for band 5 arrives here, while bands 1 and 10 keep the fixture's
    // 2056 and 1024.
    QCOMPARE(p->imageParameter[4][0], 1000);
    QCOMPARE(p->imageParameter[9][0], 1024);
    // Last of the 22 integers in a row; a row of 21 is refused in brokenFile_data.
    QCOMPARE(p->imageParameter[2][21], 22);
    QCOMPARE(p->vector[6].pixelOrigin, 1000.5);
    QCOMPARE(p->vector[6].pixelScale, 0.25);
    QCOMPARE(p->vector[6].coefficient[32], -3.5);
    QCOMPARE(p->vector[0].coefficient[1], 0.5);
    QCOMPARE(p->vector[0].coefficient[22], 1.0);
    // Pixel indexes start at 0 as well: [1023] is pixel 1024, the last one of band 10, and [2055]
    // below is the last one of band 3. The checks sit at the ends of the arrays, where an index
    // off by one would show.
    QCOMPARE(p->band[9].brightnessConversion[1023][0], 1.5);
    QCOMPARE(p->band[2].coefficientC[2055][1], 0.125);
    QCOMPARE(p->band[3].coefficientA[0], 4.5);
    QCOMPARE(p->band[7].nightObservation[100], 0.8);
    // Here the band index comes first and the pixel index second, although the file has a row per
    // pixel with ten band values in it.
    QCOMPARE(p->bandRegistrationAT_B6[9][2055], -3);
    QCOMPARE(p->bandRegistrationCT[0][0], 1);
    // QCOMPARE needs the same type on both sides, and the saturation values are stored as short;
    // this is why the reader has a 16-bit range to enforce.
    QCOMPARE(p->saturation[5][17], short(4095));
    QCOMPARE(p->imageProcessSetting[0], 1);
    QCOMPARE(p->imageProcessSetting[1], 0);
    QCOMPARE(p->imageProcessSetting[11], 0);
    QCOMPARE(p->strayLightB1.woutside, 16);
    QCOMPARE(p->strayLightB6.refBandNo, 7);
    QCOMPARE(p->strayLightB10.term[4].endPixelNo, 150);
}

// A row names the file, its full replacement content, whether to delete it, and the complete list
// of expected report lines. Each row breaks one thing, so the line can be tied to one check in the
// reader.
void TstCai2Parameters::brokenFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QStringList>("expected");

    auto row = [](const char *tag, const char *file, const QByteArray &content, const QStringList &expected) {
        QTest::newRow(tag) << QString::fromLatin1(file) << content << false << expected;
    };
    auto missing = [](const char *tag, const char *file, const QStringList &expected) {
        QTest::newRow(tag) << QString::fromLatin1(file) << QByteArray() << true << expected;
    };
    // The blank at the end of this text and the next is part of the report, and the comparison is
    // exact.
    const QString openCsv = QStringLiteral("Failed to open file : @DIR@/%1 ");
    const QString readCsv = QStringLiteral("Failed to read file : @DIR@/%1 ");
    const QString strange = QStringLiteral("The format of @DIR@/%1 is strange");
    // Takes the file and function names in one arg call and the number in a second one, which
    // fills the remaining %3. The number is part of the printed text and differs between readers:
    // 62 for stray light B1, 60 for the others tested here.
    const QString openKey = QStringLiteral("Failed to read file @DIR@/%1 :File open error. [../tlk/src/CAI2/%2(%3)]");

    // CSV tables.
    missing("night observation missing", "CAI2_Night_Observation.csv",
            { openCsv.arg("CAI2_Night_Observation.csv") });
    // An empty file opens without trouble, so it is reported as a read failure and not as an open
    // failure.
    row("brightness empty", "CAI2_Brightness_conversion.csv", QByteArray(),
        { readCsv.arg("CAI2_Brightness_conversion.csv") });
    {
        const QByteArray a = fileOf("CAI2_Coefficient_A.csv");
        // The replacement starts with a newline, which puts an empty line before the band 2 row.
        // mid(1) drops the old digit and the literal "2" restores it, so the row itself is
        // unchanged.
        row("blank line between rows", "CAI2_Coefficient_A.csv", withLine(a, "2,", "\n2" + a.split('\n').at(2).mid(1)),
            { readCsv.arg("CAI2_Coefficient_A.csv") });
    }
    {
        const QByteArray b = fileOf("CAI2_Brightness_conversion.csv");
        // Pixels run to 2056, so 2057 is the first number out of range. A row that has enough
        // values but an impossible band or pixel is called strange; a row with too few values, as
        // in the next two cases, is a read failure.
        row("brightness pixel 2057", "CAI2_Brightness_conversion.csv",
            withLine(b, "3,5,", "3,2057,1,2,3,4"), { strange.arg("CAI2_Brightness_conversion.csv") });
        row("brightness without pixel", "CAI2_Brightness_conversion.csv", withLine(b, "3,5,", "3"),
            { readCsv.arg("CAI2_Brightness_conversion.csv") });
        row("brightness with 3 values", "CAI2_Brightness_conversion.csv", withLine(b, "3,5,", "3,5,1,2,3"),
            { readCsv.arg("CAI2_Brightness_conversion.csv") });
    }
    // Band numbers start at 1, so 0 tests the lower bound as band 11 in the image table tests the
    // upper one.
    row("coefficient C band 0", "CAI2_Coefficient_C.csv",
        withLine(fileOf("CAI2_Coefficient_C.csv"), "4,10,", "0,10,1,1,1,1"), { strange.arg("CAI2_Coefficient_C.csv") });
    row("night condition short row", "CAI2_Night_ObservationCondition.csv",
        withLine(fileOf("CAI2_Night_ObservationCondition.csv"), "6,", "6,1,2,3"),
        { readCsv.arg("CAI2_Night_ObservationCondition.csv") });
    row("night observation pixel 0", "CAI2_Night_Observation.csv",
        withLine(fileOf("CAI2_Night_Observation.csv"), "7,", "0,1,2,3,4,5,6,7,8,9,10"),
        { strange.arg("CAI2_Night_Observation.csv") });
    {
        const QByteArray img = fileOf("CAI2_Image_Parameter.csv");
        row("image band 11", "CAI2_Image_Parameter.csv", withLine(img, "3,", "11" + img.split('\n').at(3).mid(1)),
            { strange.arg("CAI2_Image_Parameter.csv") });
        row("image row of 21 integers", "CAI2_Image_Parameter.csv",
            withLine(img, "3,", "3,2056,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21"),
            { readCsv.arg("CAI2_Image_Parameter.csv") });
        // The report names the band that is absent, not just a wrong row count: nine rows remain
        // and band 4 is the gap.
        row("image without band 4", "CAI2_Image_Parameter.csv", withLine(img, "4,", QByteArray()),
            { QStringLiteral("No data for band 4 (file: @DIR@/CAI2_Image_Parameter.csv)") });
    }
    {
        const QByteArray al = fileOf("CAI2_Sensor_Alignment.csv");
        // Header plus two rows, one short of the three the matrix needs.
        row("alignment of two rows", "CAI2_Sensor_Alignment.csv", firstLines(al, 3),
            { QStringLiteral("No enough data (file: @DIR@/CAI2_Sensor_Alignment.csv)") });
        row("alignment header only", "CAI2_Sensor_Alignment.csv", firstLines(al, 1),
            { QStringLiteral("No enough data (file: @DIR@/CAI2_Sensor_Alignment.csv)") });
        row("alignment row of 2 values", "CAI2_Sensor_Alignment.csv", withLine(al, "0,1,0", "0,1"),
            { readCsv.arg("CAI2_Sensor_Alignment.csv") });
    }
    {
        const QByteArray v = fileOf("CAI2_VectorParameter.csv");
        const QList<QByteArray> lines = v.split('\n');
        // The row of band 2 is renumbered to 3. The vector table wants its rows numbered in
        // sequence, so the jump is refused as a format error before any band is found missing.
        row("vector rows numbered 1, 3", "CAI2_VectorParameter.csv", withLine(v, "2,", "3" + lines.at(2).mid(1)),
            { strange.arg("CAI2_VectorParameter.csv") });
        row("vector header only", "CAI2_VectorParameter.csv", firstLines(v, 1),
            { QStringLiteral("No data for band 1 (file: @DIR@/CAI2_VectorParameter.csv)") });
        // Ten lines are the header and bands 1 to 9, so band 10 is the first without data.
        row("vector of 9 rows", "CAI2_VectorParameter.csv", firstLines(v, 10),
            { QStringLiteral("No data for band 10 (file: @DIR@/CAI2_VectorParameter.csv)") });
        // Cutting the band 5 row at its last comma drops one value and leaves 32 of 33
        // coefficients.
        row("vector row of 32 coefficients", "CAI2_VectorParameter.csv",
            withLine(v, "5,", lines.at(5).left(lines.at(5).lastIndexOf(','))),
            { readCsv.arg("CAI2_VectorParameter.csv") });
    }
    {
        const QByteArray px = fileOf("CAI2_Pixel_Parameter.csv");
        row("pixel header only", "CAI2_Pixel_Parameter.csv", firstLines(px, 1),
            { QStringLiteral("No data for band 1 (file: @DIR@/CAI2_Pixel_Parameter.csv)") });
        row("pixel without band 7", "CAI2_Pixel_Parameter.csv", withLine(px, "7,", QByteArray()),
            { QStringLiteral("No data for band 7 (file: @DIR@/CAI2_Pixel_Parameter.csv)") });
    }
    // Header plus 2055 rows, one fewer than the 2056 pixels. Too many rows are accepted, as the
    // 2100-row case in acceptedVariants_data shows.
    row("registration of 2055 rows", "CAI2_Band_registration_CT.csv",
        firstLines(fileOf("CAI2_Band_registration_CT.csv"), 2056), { readCsv.arg("CAI2_Band_registration_CT.csv") });
    row("last file row of 9 values", "CAI2_Band_registration_AT_B6.csv",
        withLine(fileOf("CAI2_Band_registration_AT_B6.csv"), "100,", "100,1,2,3,4,5,6,7,8,9"),
        { readCsv.arg("CAI2_Band_registration_AT_B6.csv") });
    {
        const QByteArray s = fileOf("CAI2_Saturation_correction.csv");
        // 32768 is one more than a signed 16-bit value can hold and would wrap to -32768 if
        // stored. The report gives the row number and the band, counted from the value's place in
        // the row: the third value is band 3.
        row("saturation 32768", "CAI2_Saturation_correction.csv",
            withLine(s, "5,", "5,4095,4095,32768,4095,4095,4095,4095,4095,4095,4095"),
            { QStringLiteral("Failed to read file, Line 5, Band 3, DN saturation value error 32768: "
                             "@DIR@/CAI2_Saturation_correction.csv ") });
        // Stored as 16 bits, -40000 would become 25536, a believable positive level, so the lower
        // bound needs its own check.
        row("saturation below the 16-bit range", "CAI2_Saturation_correction.csv",
            withLine(s, "9,", "9,4095,4095,4095,4095,4095,4095,4095,4095,4095,-40000"),
            { QStringLiteral("Failed to read file, Line 9, Band 10, DN saturation value error -40000: "
                             "@DIR@/CAI2_Saturation_correction.csv ") });
    }

    // Key = value files.
    missing("stray B1 missing", "CAI2_Stray_light_correction_B1.txt",
            { openKey.arg("CAI2_Stray_light_correction_B1.txt", "CAI2ReadStrayLightCorrectionB1B6").arg(62) });
    missing("stray B10 missing", "CAI2_Stray_light_correction_B10.txt",
            { openKey.arg("CAI2_Stray_light_correction_B10.txt", "CAI2ReadStrayLightCorrectionB5B10").arg(60) });
    missing("process setting missing", "CAI2_ImageProcessSetting.txt",
            { openKey.arg("CAI2_ImageProcessSetting.txt", "CAI2ReadImageProcessSetting").arg(60) });
    {
        const QByteArray b1 = fileOf("CAI2_Stray_light_correction_B1.txt");
        // Two blanks follow the equals sign in the report: one belongs to "= " and the other comes
        // before the bracket, with the empty value between them. The line number can be taken from
        // the unchanged content because replacing a line does not shift the others.
        row("stray B1 empty Woutside", "CAI2_Stray_light_correction_B1.txt", withLine(b1, "filtering.Woutside", "filtering.Woutside ="),
            { QStringLiteral("Invalid parameter: filtering.Woutside =  (file: @DIR@/CAI2_Stray_light_correction_B1.txt line: %1)")
                  .arg(lineOf(b1, "filtering.Woutside")) });
        row("stray B1 empty crosstalk name", "CAI2_Stray_light_correction_B1.txt",
            withLine(b1, "crossTalkCorrection.H", "crossTalkCorrection.H = "),
            { QStringLiteral("Invalid parameter: crossTalkCorrection.H =  (file: @DIR@/CAI2_Stray_light_correction_B1.txt line: %1)")
                  .arg(lineOf(b1, "crossTalkCorrection.H")) });
        row("stray B1 number that is text", "CAI2_Stray_light_correction_B1.txt",
            withLine(b1, "saturationCorrection.refBandNo", "saturationCorrection.refBandNo = two"),
            { QStringLiteral("Invalid parameter: saturationCorrection.refBandNo = two (file: @DIR@/CAI2_Stray_light_correction_B1.txt line: 2)") });
        // 300 characters do not fit the 256-character name field. The reader must refuse the name
        // instead of cutting it, and it repeats the name in full in the report.
        const QByteArray longName(300, 'n');
        row("stray B1 name beyond its field", "CAI2_Stray_light_correction_B1.txt",
            withLine(b1, "strayLightCorrection.A", "strayLightCorrection.A = " + longName),
            { QStringLiteral("Invalid parameter: strayLightCorrection.A = %1 (file: @DIR@/CAI2_Stray_light_correction_B1.txt line: %2)")
                  .arg(QString::fromLatin1(longName)).arg(lineOf(b1, "strayLightCorrection.A")) });
    }
    // A required key that never appears has no line to point at, so the report names the key.
    row("stray B6 without a required key", "CAI2_Stray_light_correction_B6.txt",
        withLine(fileOf("CAI2_Stray_light_correction_B6.txt"), "saturationCorrection.refBand.refLineMargin", QByteArray()),
        { QStringLiteral("No enough data (required: saturationCorrection.refBand.refLineMargin, file: @DIR@/CAI2_Stray_light_correction_B6.txt)") });
    {
        // The comment on line 1 counts for the line number.
        const QByteArray b10 = fileOf("CAI2_Stray_light_correction_B10.txt");
        // The B5 and B10 reader words a bad value differently from the B1 and B6 reader: "Invalid
        // key" with the entry after the bracket.
        row("stray B10 bad number", "CAI2_Stray_light_correction_B10.txt", withLine(b10, "filtering.Woutside", "filtering.Woutside = x"),
            { QStringLiteral("Invalid key (file: @DIR@/CAI2_Stray_light_correction_B10.txt, line: 4): filtering.Woutside = x") });
        row("stray B5 without term A", "CAI2_Stray_light_correction_B5.txt",
            withLine(fileOf("CAI2_Stray_light_correction_B5.txt"), "strayLightCorrection.A", QByteArray()),
            { QStringLiteral("No enough data (required: strayLightCorrection.A, file: @DIR@/CAI2_Stray_light_correction_B5.txt)") });
    }
    {
        const QByteArray ps = fileOf("CAI2_ImageProcessSetting.txt");
        // The switch values are case sensitive: "on" is refused where "On" is accepted.
        row("switch in lower case", "CAI2_ImageProcessSetting.txt", withLine(ps, "B5.strayLightCorrection", "B5.strayLightCorrection = on"),
            { QStringLiteral("Invalid parameter: on, Please set [On] or [Off] (file: @DIR@/CAI2_ImageProcessSetting.txt, line: %1)")
                  .arg(lineOf(ps, "B5.strayLightCorrection")) });
        row("switch missing", "CAI2_ImageProcessSetting.txt", withLine(ps, "B10.strayLightCorrection", QByteArray()),
            { QStringLiteral("No enough setting (required: B10.strayLightCorrection, file: @DIR@/CAI2_ImageProcessSetting.txt)") });
    }

    // Channel crosstalk tables.
    missing("crosstalk B5 missing", "CAI2_Ch_crosstalk_correction_B5.csv",
            { openKey.arg("CAI2_Ch_crosstalk_correction_B5.csv", "CAI2ReadChCrosstalkCorrectionB5B10").arg(60) });
    {
        const QByteArray x = fileOf("CAI2_Ch_crosstalk_correction_B10.csv");
        row("crosstalk of 41 rows", "CAI2_Ch_crosstalk_correction_B10.csv", x + "9, 9, 9, 9\n",
            { QStringLiteral("Invalid parameter (file: @DIR@/CAI2_Ch_crosstalk_correction_B10.csv line: 41) 9, 9, 9, 9") });
        // Forty lines, of which the first is the heading, leave 39 of the 40 rows.
        row("crosstalk of 39 rows", "CAI2_Ch_crosstalk_correction_B10.csv", firstLines(x, 40),
            { QStringLiteral("No enough data (file: @DIR@/CAI2_Ch_crosstalk_correction_B10.csv)") });
        // Finds the third row: 3 * 0.01 is slightly below 0.03 as a double and starts with 0.029
        // when written with all its digits. If the fixture rounded its numbers, this prefix would
        // match nothing.
        row("crosstalk row of text", "CAI2_Ch_crosstalk_correction_B10.csv", withLine(x, "0.029", "1, 2, x, 4"),
            { QStringLiteral("Invalid parameter (file: @DIR@/CAI2_Ch_crosstalk_correction_B10.csv line: 3) 1, 2, x, 4") });
    }
}

void TstCai2Parameters::brokenFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, remove);
    QFETCH(QStringList, expected);
    QStringList lines;
    QCOMPARE(readWith(file, content, remove, &lines), -1);
    // Compares the whole list, so an extra message after the first one fails the row too.
    QCOMPARE(lines, expected);
}

// Inputs that differ from the default set but must still be read with result 0. Some of them print
// a note, so the expected lines are part of the row.
void TstCai2Parameters::acceptedVariants_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    const QByteArray reg = fileOf("CAI2_Band_registration_CT.csv");
    QByteArray longer = reg;
    // Adds 44 well-formed rows past the last pixel. They must be ignored and must not be written
    // beyond the 2056 entries of a band.
    for (int p = 2057; p <= 2100; ++p)
        longer += QByteArray::number(p) + ",7,7,7,7,7,7,7,7,7,7\n";
    QTest::newRow("registration of 2100 rows") << "CAI2_Band_registration_CT.csv" << longer << QStringList();
    QTest::newRow("registration row with extra tokens") << "CAI2_Band_registration_CT.csv"
        << withLine(reg, "8,", "8,1,1,1,1,1,1,1,1,1,1,99,99") << QStringList();
    // A coefficient table without rows is accepted, unlike the vector and pixel tables, where a
    // lone header is reported as no data for band 1.
    QTest::newRow("coefficient header only") << "CAI2_Coefficient_B.csv" << QByteArray("Band,V0,V1,V2,V3\n")
                                             << QStringList();
    QTest::newRow("CRLF rows") << "CAI2_Coefficient_D.csv"
        << QByteArray(fileOf("CAI2_Coefficient_D.csv")).replace("\n", "\r\n") << QStringList();
    // Commas, blanks and tabs separate values alike, and a run of them counts as one separator. An
    // empty field between two commas is therefore skipped and not read as a value.
    QTest::newRow("blanks and tabs as separators") << "CAI2_Pixel_Parameter.csv"
        << withLine(fileOf("CAI2_Pixel_Parameter.csv"), "2,", "2 \t 1028 ,, 0.00097276264591439688") << QStringList();
    const QByteArray b1 = fileOf("CAI2_Stray_light_correction_B1.txt");
    // The blank at the end of the prefix keeps the match to this key and off longer keys that
    // begin the same way. An empty term name is allowed, while an empty Woutside or crosstalk name
    // is an error.
    QTest::newRow("stray B1 empty term H_2") << "CAI2_Stray_light_correction_B1.txt"
        << withLine(b1, "strayLightCorrection.H_2 ", "strayLightCorrection.H_2 =") << QStringList();
    QTest::newRow("stray B5 unknown key") << "CAI2_Stray_light_correction_B5.txt"
        << withLine(fileOf("CAI2_Stray_light_correction_B5.txt"), "#", "foo.bar = 1")
        << QStringList{ QStringLiteral("Unspecified key: foo.bar (file: @DIR@/CAI2_Stray_light_correction_B5.txt, line: 1)") };
    // The image process reader does not skip lines without "=".
    QTest::newRow("process setting empty line") << "CAI2_ImageProcessSetting.txt"
        << QByteArray(fileOf("CAI2_ImageProcessSetting.txt")).replace("# image process switches\n", "\n")
        << QStringList{ QStringLiteral("Unspecified key:  (file: @DIR@/CAI2_ImageProcessSetting.txt, line: 1)") };
    // Surrounds the table with a comment, an empty line and a last line holding just a carriage
    // return; none of them may count towards the 40 rows.
    QTest::newRow("crosstalk comments and blank lines") << "CAI2_Ch_crosstalk_correction_B5.csv"
        << QByteArray("# table\n\n").append(fileOf("CAI2_Ch_crosstalk_correction_B5.csv")).append("\r\n")
        << QStringList();
}

void TstCai2Parameters::acceptedVariants()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QStringList lines;
    QCOMPARE(readWith(file, content, false, &lines), 0);
    QCOMPARE(lines, expected);
}

// Bands 2, 3, 4, 7, 8 and 9 have an outband file and use up a slot. Another band is put in the
// current slot without moving on, so the next band overwrites it. For 2,5,7: 2 takes slot 0, 5
// goes to slot 1, 7 replaces it there, and slot 2 stays -1. With 4,1 nothing follows band 1, so it
// remains. There are three slots, and a fourth outband band is dropped.
void TstCai2Parameters::outbandSlots_data()
{
    QTest::addColumn<QByteArray>("refBand");
    QTest::addColumn<QVector<int>>("bands");
    QTest::newRow("2, 5 and 7") << QByteArray("2,5,7") << QVector<int>{ 2, 7, -1 };
    QTest::newRow("four outband bands") << QByteArray("9,8,3,2") << QVector<int>{ 9, 8, 3 };
    QTest::newRow("no outband band") << QByteArray("5") << QVector<int>{ 5, -1, -1 };
    QTest::newRow("last one kept") << QByteArray("4,1") << QVector<int>{ 4, 1, -1 };
    QTest::newRow("empty") << QByteArray() << QVector<int>{ -1, -1, -1 };
}

void TstCai2Parameters::outbandSlots()
{
    QFETCH(QByteArray, refBand);
    QFETCH(QVector<int>, bands);
    const QByteArray b1 = withLine(fileOf("CAI2_Stray_light_correction_B1.txt"), "outbandCorrection.refBand",
                                   "outbandCorrection.refBand = " + refBand);
    ParamPtr p = newParam();
    QStringList lines;
    QCOMPARE(readWith(QStringLiteral("CAI2_Stray_light_correction_B1.txt"), b1, false, &lines, p.get()), 0);
    // The directory of the readWith call just made, since m_serial has not moved since.
    const QString dir = m_scratch + QStringLiteral("/set%1").arg(m_serial);
    for (int slot = 0; slot < 3; ++slot) {
        const CAI2OutbandSlot &s = p->strayLightB1.outband[slot];
        QCOMPARE(s.bandNo, bands.at(slot));
        // Slots holding a band without an outband file, or -1, must have an empty file name.
        const bool named = bands.at(slot) == 2 || bands.at(slot) == 3 || bands.at(slot) == 4
                           || bands.at(slot) == 7 || bands.at(slot) == 8 || bands.at(slot) == 9;
        QCOMPARE(QString::fromLocal8Bit(s.fileName),
                 named ? dir + QStringLiteral("/outband_B%1.csv").arg(bands.at(slot)) : QString());
    }
}

// Covers the three kinds of name in one file: a relative one gets the parameter directory in
// front, an empty one stays empty and is not turned into the bare directory, and an absolute one
// is kept as it is.
void TstCai2Parameters::strayLightNamesMadeAbsolute()
{
    QByteArray b5 = fileOf("CAI2_Stray_light_correction_B5.txt");
    b5 = withLine(b5, "strayLightCorrection.H_2 ", "strayLightCorrection.H_2 =");
    b5 = withLine(b5, "strayLightCorrection.H_3 ", "strayLightCorrection.H_3 = /opt/cai2/H3.csv");
    ParamPtr p = newParam();
    QStringList lines;
    QCOMPARE(readWith(QStringLiteral("CAI2_Stray_light_correction_B5.txt"), b5, false, &lines, p.get()), 0);
    const QString dir = m_scratch + QStringLiteral("/set%1").arg(m_serial);
    QCOMPARE(QString::fromLocal8Bit(p->strayLightB5.term[0].fileName), dir + QStringLiteral("/H1.csv"));
    QCOMPARE(QString::fromLocal8Bit(p->strayLightB5.term[1].fileName), QString());
    QCOMPARE(QString::fromLocal8Bit(p->strayLightB5.term[2].fileName), QStringLiteral("/opt/cai2/H3.csv"));
    QCOMPARE(QString::fromLocal8Bit(p->strayLightB5.fileNameA), dir + QStringLiteral("/A.csv"));
    // The B6 file was not edited; it shows that the other stray-light reader completes its names
    // in the same way.
    QCOMPARE(QString::fromLocal8Bit(p->strayLightB6.crossTalkFileName), dir + QStringLiteral("/crosstalk_B6.csv"));
}

void TstCai2Parameters::crosstalkRowOrder()
{
    // Data row r holds r * 0.01 in its first column.
    ParamPtr p = newParam();
    QStringList lines;
    QCOMPARE(readWith(QString(), QByteArray(), false, &lines, p.get()), 0);
    // Table rows count from 0 and data rows from 1. The file's blocks 17-20 and 37-40 move
    // forward, ahead of 5-16 and 25-36. Table row 4 therefore comes from data row 17 and must hold
    // 0.17 in its first column.
    const int dataRowOfTableRow[40] = { 1,  2,  3,  4,  17, 18, 19, 20, 5,  6,  7,  8,  9,  10,
                                        11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 37, 38, 39, 40,
                                        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36 };
    for (int row = 0; row < 40; ++row) {
        QCOMPARE(p->chCrosstalkB5[row][0], dataRowOfTableRow[row] * 0.01);
        // The fourth column holds r * 0.04, so this also shows that a row moves as a whole.
        // QCOMPARE allows for rounding in the last digits of doubles.
        QCOMPARE(p->chCrosstalkB10[row][3], dataRowOfTableRow[row] * 0.04);
    }
}

void TstCai2Parameters::longDirectory()
{
    // A directory path far longer than any fixed path buffer of the readers;
    // the stray-light names are absolute so that they fit their fields.
    QString dir = m_scratch + QStringLiteral("/long");
    while (dir.size() < 1500)
        dir += QStringLiteral("/directory_name_of_forty_characters_0123");
    Cai2ParameterFiles files;
    files.useAbsoluteStrayLightNames("/opt/cai2");
    QVERIFY(files.write(dir));
    ParamPtr p = newParam();
    StdoutCapture capture;
    QCOMPARE(CAI2_InitSensorParameter(QFile::encodeName(dir).constData(), p.get()), 0);
    QCOMPARE(capture.takeLines(), QStringList());
    QCOMPARE(p->imageParameter[0][0], 2056);

    // A relative stray-light name under such a directory cannot be made
    // absolute within its 256-character field.
    Cai2ParameterFiles relative;
    // Writes the default set, with its relative names, over the files of the first half in the
    // same directory.
    QVERIFY(relative.write(dir));
    StdoutCapture capture2;
    QCOMPARE(CAI2_InitSensorParameter(QFile::encodeName(dir).constData(), p.get()), -1);
    const QStringList lines = capture2.takeLines();
    // Must come before the access to the first line: a failed QCOMPARE leaves the function, so
    // at(0) is not reached with an empty list.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("File name too long: ") + dir + QStringLiteral("/H1.csv (file: ")),
             qPrintable(lines.at(0)));
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TstCai2Parameters)
#include "tst_cai2_parameters.moc"
