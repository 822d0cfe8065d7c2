#include "TalirData/T2L2CAICLDDProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include <algorithm>

namespace TalirData {

namespace {

// Display items and their images: four tests of the forward view, then of
// the backward view.
const QVector<T2L2CAIProductInfo::DisplayFile> &displayFiles()
{
    static const QVector<T2L2CAIProductInfo::DisplayFile> table{
        {QT_TRANSLATE_NOOP("QObject", "太陽光反射率(前方視)"), "result1_fwd.bin"},
        {QT_TRANSLATE_NOOP("QObject", "太陽光反射率比(前方視)"), "result2_fwd.bin"},
        {QT_TRANSLATE_NOOP("QObject", "NDVI(前方視)"), "result3_fwd.bin"},
        {QT_TRANSLATE_NOOP("QObject", "砂漠域(前方視)"), "result4_fwd.bin"},
        {QT_TRANSLATE_NOOP("QObject", "太陽光反射率(後方視)"), "result1_bwd.bin"},
        {QT_TRANSLATE_NOOP("QObject", "太陽光反射率比(後方視)"), "result2_bwd.bin"},
        {QT_TRANSLATE_NOOP("QObject", "NDVI(後方視)"), "result3_bwd.bin"},
        {QT_TRANSLATE_NOOP("QObject", "砂漠域(後方視)"), "result4_bwd.bin"},
    };
    return table;
}

constexpr int TESTS = 4;

} // namespace

T2L2CAICLDDProductInfo::T2L2CAICLDDProductInfo()
{
    ProductType = T2L2CAI_CLDD;
    code = QStringLiteral("CLDD");
    setDisplayFiles(displayFiles());
}

T2L2CAICLDDProductInfo::~T2L2CAICLDDProductInfo() = default;

unsigned char T2L2CAICLDDProductInfo::testValue(int word, int test)
{
    const quint32 w = quint32(word);
    if (w & 1u)
        return 0;
    return (w >> (23 + test)) & 1u ? 16 : 1;
}

bool T2L2CAICLDDProductInfo::positionsAgree(hid_t fileId, bool forward) const
{
    const int lines = forward ? m_lineFwd : m_lineBwd;
    const int pixels = forward ? m_pixelFwd : m_pixelBwd;
    // A count of 0 or below is a view without samples: its positions are
    // never used.
    if (lines <= 0 || pixels <= 0)
        return true;
    const char *lat = forward ? m_latFwdPath : m_latBwdPath;
    const char *lon = forward ? m_lonFwdPath : m_lonBwdPath;
    return hasPixelShape(fileId, lat, lines, pixels) && hasPixelShape(fileId, lon, lines, pixels);
}

int T2L2CAICLDDProductInfo::readObservedData(hid_t fileId, CstmForm::ProgressThreadDialog &)
{
    if (readCounts(fileId, {{m_numLineFwdPath, &m_lineFwd, "line fwd"},
                            {m_numLineBwdPath, &m_lineBwd, "line bwd"},
                            {m_numPixelFwdPath, &m_pixelFwd, "pixel fwd"},
                            {m_numPixelBwdPath, &m_pixelBwd, "pixel bwd"}})
        != 0)
        return RESULT_READ;
    for (const auto &w : {qMakePair(m_cloudFwdPath, &m_cloudFwd), qMakePair(m_cloudBwdPath, &m_cloudBwd)}) {
        const bool forward = w.second == &m_cloudFwd;
        const int pixels = forward ? m_pixelFwd : m_pixelBwd;
        const bool hasSamples = (forward ? m_lineFwd : m_lineBwd) > 0 && pixels > 0;
        // A view without samples may hold no words; a view with samples
        // whose word dataset holds none has no data, not a clear sky. Its
        // words may end early (the samples beyond have no data) or go on,
        // as long as they lie in rows of the view's pixels.
        if ((hasSamples && !holdsRowsOf(fileId, w.first, pixels)) || readListOrNone(fileId, w.first, *w.second) != 0
            || (hasSamples && w.second->isEmpty())) {
            qDebug() << (forward ? "read err :cloud fwd" : "read err :cloud bwd");
            return RESULT_READ;
        }
    }
    // The counts are trusted only once the positions agree with them.
    if (!positionsAgree(fileId, true) || !positionsAgree(fileId, false))
        return RESULT_READ;
    return RESULT_OK;
}

int T2L2CAICLDDProductInfo::writeIndData(QVector<int> &words, int &lines, int &pixels, QVector<float> &lat,
                                         QVector<float> &lon, bool forward, CstmForm::ProgressThreadDialog &dialog,
                                         qint64 *placed)
{
    const ProductSetting *settings = ProductSetting::getData();
    if (!settings) {
        qDebug() << "read err :productSetting";
        return RESULT_READ;
    }
    // Samples of the view: lines x pixels, none for a count of 0 or below.
    const qint64 samples = lines > 0 && pixels > 0 ? qint64(lines) * qint64(pixels) : 0;
    // A word list shorter than the samples leaves those beyond its end
    // without data (0); words beyond the samples are not placed.
    const int size = int(std::max<qint64>(words.size(), samples));
    const int first = forward ? 0 : TESTS;
    QVector<GridImageSpec> table;
    for (int t = 1; t <= TESTS; ++t) {
        GridImageSpec spec;
        spec.image = GridElement::UInt8;
        spec.values = [&words, size, t](GridValues &out) {
            out.u8 = QVector<unsigned char>(size, 0);
            unsigned char *dst = out.u8.data();
            const int *w = words.constData();
            for (int k = 0; k < words.size(); ++k)
                dst[k] = testValue(w[k], t);
            return int(RESULT_OK);
        };
        spec.fillValues = {0.0};
        spec.sampleCount = samples;
        spec.outputName = outputName(first + t - 1);
        spec.logName = outputName(first + t - 1);
        table.append(spec);
    }
    GridRunOptions options;
    options.allowNoPosition = true;
    options.placed = placed;
    const int r = writeGridImages(0, table, lat, lon, settings->intervalCLDD, dialog, options);
    if (r != 0)
        qDebug() << "Error: fail to output file: " << storagePath << (forward ? "fwd" : "bwd") << r;
    return r;
}

int T2L2CAICLDDProductInfo::writeImageData(CstmForm::ProgressThreadDialog &dialog)
{
    qint64 placedFwd = 0;
    qint64 placedBwd = 0;
    int r = writeIndData(m_cloudFwd, m_lineFwd, m_pixelFwd, m_latFwd, m_lonFwd, true, dialog, &placedFwd);
    if (r != 0) {
        qDebug() << "write image err :cloud fwd";
    } else {
        r = writeIndData(m_cloudBwd, m_lineBwd, m_pixelBwd, m_latBwd, m_lonBwd, false, dialog, &placedBwd);
        if (r != 0)
            qDebug() << "write image err :cloud bwd";
    }
    // The words are not needed after the images.
    m_cloudFwd = QVector<int>();
    m_cloudBwd = QVector<int>();
    if (r != 0)
        return r;
    if (placedFwd + placedBwd == 0) {
        qDebug() << "read err : no sample of either view has a usable position";
        return RESULT_NO_POSITION;
    }
    return RESULT_OK;
}

} // namespace TalirData
