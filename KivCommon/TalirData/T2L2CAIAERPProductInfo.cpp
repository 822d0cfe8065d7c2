/*
 * Makes seven aerosol images: four optical thicknesses computed per pixel from the fine, coarse
 * and sea records, and three quantities taken as stored. readObservedData runs the steps in a
 * fixed order: counts, sizesAgree, selectViewPositions, then the records and the table given to
 * writeGridImages. The forward and backward positions must already be loaded when it starts, since
 * sizesAgree compares their lengths with the counts. One index then runs through positions,
 * records and results alike.
 */
#include "TalirData/T2L2CAIAERPProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

namespace {

// Display items and their images, in the order of the files.
const QVector<T2L2CAIProductInfo::DisplayFile> &displayFiles()
{
    // Rows 0 to 3 are computed and rows 4 to 6 are stored datasets. readObservedData picks its
    // source by this index, so a row added or moved here needs the same change in its thickness
    // and plain arrays.
    static const QVector<T2L2CAIProductInfo::DisplayFile> table{
        {QT_TRANSLATE_NOOP("QObject", "エアロソル光学的厚さ(波長550nm)(陸)"), "AOT550_Land.bin"},
        {QT_TRANSLATE_NOOP("QObject", "エアロソル光学的厚さ(波長550nm)(海)"), "AOT550_Ocean.bin"},
        {QT_TRANSLATE_NOOP("QObject", "エアロソル光学的厚さ(波長1600)(陸)"), "AOT1600_Land.bin"},
        {QT_TRANSLATE_NOOP("QObject", "エアロソル光学的厚さ(波長1600)(海)"), "AOT1600_Ocean.bin"},
        {QT_TRANSLATE_NOOP("QObject", "オングストローム指数"), "angstromEXP.bin"},
        {QT_TRANSLATE_NOOP("QObject", "黒色炭素重量比"), "bcMass.bin"},
        {QT_TRANSLATE_NOOP("QObject", "PM2.5"), "pm25.bin"},
    };
    return table;
}

// The value of a result whose inputs carry no data.
constexpr float NO_DATA = -999.0f;

// Values per pixel of an aerosol record.
constexpr int RECORD_VALUES = 10;

} // namespace

T2L2CAIAERPProductInfo::T2L2CAIAERPProductInfo()
{
    ProductType = T2L2CAI_AERP;
    code = QStringLiteral("AERP");
    setDisplayFiles(displayFiles());
}

T2L2CAIAERPProductInfo::~T2L2CAIAERPProductInfo() = default;

// Both ends belong to the range: -996 is fill, -995.5 is a value.
bool T2L2CAIAERPProductInfo::isFill(float v)
{
    return v >= -999.0f && v <= -996.0f;
}

// The test comes before the sum because two fills of -999 would add up to -1998, which isFill no
// longer recognizes.
float T2L2CAIAERPProductInfo::land550(const Elements &f, const Elements &c)
{
    if (isFill(f.e6) || isFill(c.e6))
        return NO_DATA;
    return f.e6 + c.e6;
}

float T2L2CAIAERPProductInfo::ocean550(const Elements &f, const Elements &c, const Elements &s)
{
    if (isFill(f.e6) || isFill(s.e6) || isFill(c.e6))
        return NO_DATA;
    return (f.e6 + s.e6) + c.e6;
}

// Element 4 of each record is divided by its element 9: 0.2 / 0.8 + 0.3 / 0.6 gives 0.75. The
// divisors are tested too, because -999 / -999 would give a believable 1.
float T2L2CAIAERPProductInfo::land1600(const Elements &f, const Elements &c)
{
    if (isFill(f.e4) || isFill(f.e9) || isFill(c.e4) || isFill(c.e9))
        return NO_DATA;
    return f.e4 / f.e9 + c.e4 / c.e9;
}

float T2L2CAIAERPProductInfo::ocean1600(const Elements &f, const Elements &c, const Elements &s)
{
    if (isFill(f.e4) || isFill(f.e9) || isFill(c.e4) || isFill(c.e9) || isFill(s.e4) || isFill(s.e9))
        return NO_DATA;
    // Fine and sea are added first, as in ocean550; float sums depend on their grouping, so
    // another order may change the last digits.
    return c.e4 / c.e9 + (f.e4 / f.e9 + s.e4 / s.e9);
}

bool T2L2CAIAERPProductInfo::sizesAgree(hid_t fileId) const
{
    // The counts are trusted for nothing until every per-pixel list agrees
    // with them: checked on the extents, before anything is made from them.
    if (m_pixels <= 0 || m_line <= 0) {
        qDebug() << "read err : counts" << m_line << "x" << m_pixels;
        return false;
    }
    const struct {
        const char *path;
        int per;
    } lists[] = {
        {m_usedDataPath, 1},   {m_latFwdPath, 1},     {m_lonFwdPath, 1},          {m_latBwdPath, 1},
        {m_lonBwdPath, 1},     {m_aotFinePath, RECORD_VALUES}, {m_aotCoarsePath, RECORD_VALUES},
        {m_aotSeaPath, RECORD_VALUES}, {m_angstromEXPPath, 1}, {m_bcMassPath, 1},    {m_pm25Path, 1},
    };
    for (const auto &l : lists)
        if (!hasPixelShape(fileId, l.path, m_line, m_pixels, l.per))
            return false;
    // Widened before multiplying: 50000 x 50000 is 2500000000, past the range of a 32-bit int.
    const qint64 n = qint64(m_pixels) * qint64(m_line);
    for (const QVector<float> *v : {&m_latFwd, &m_lonFwd, &m_latBwd, &m_lonBwd}) {
        if (v->size() != n) {
            qDebug() << "read err : positions" << v->size() << "for" << n << "pixels";
            return false;
        }
    }
    return true;
}

// Fills m_lat and m_lon from the view that usedData names: 0 and 1 take the forward position, 2
// the backward one. The view lists are indexed up to the length of usedData, so sizesAgree must
// have passed first. An unknown value does not fail the read.
int T2L2CAIAERPProductInfo::selectViewPositions(hid_t fileId)
{
    QVector<signed char> used;
    const int r = tlkfuncReadi1s(fileId, m_usedDataPath, used);
    if (r != 0) {
        qDebug() << "Fail to read" << m_usedDataPath << ", tlkfuncReadr4 returns: " << r;
        return RESULT_READ;
    }
    const int n = used.size();
    m_lat.resize(n);
    m_lon.resize(n);
    qint64 unknown = 0;
    for (int i = 0; i < n; ++i) {
        // Taken as unsigned so that -1 becomes 255 and counts as unknown; left signed, it would
        // pass the next test and take the forward view.
        const unsigned char u = static_cast<unsigned char>(used[i]);
        if (u <= 1) {
            m_lat[i] = m_latFwd[i];
            m_lon[i] = m_lonFwd[i];
        } else if (u == 2) {
            m_lat[i] = m_latBwd[i];
            m_lon[i] = m_lonBwd[i];
        } else {
            // A position no cell has: the pixel takes no cell.
            m_lat[i] = NO_DATA;
            m_lon[i] = NO_DATA;
            // One line, not one per pixel.
            if (unknown++ == 0)
                qDebug() << "getLatLon" << 97 << "invalid usedData" << int(u) << "at pixel" << i;
        }
    }
    if (unknown > 1)
        qDebug() << "getLatLon" << "pixels of invalid usedData:" << unknown;
    return RESULT_OK;
}

int T2L2CAIAERPProductInfo::readObservedData(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    const ProductSetting *settings = ProductSetting::getData();
    if (!settings) {
        qDebug() << "read err :productSetting";
        return RESULT_READ;
    }
    if (readCounts(fileId, {{m_numPixelPath, &m_pixels, "m_pixels ret="}, {m_numLinePath, &m_line, "m_line ret="}}) != 0)
        return RESULT_READ;
    if (!sizesAgree(fileId))
        return RESULT_READ;
    if (selectViewPositions(fileId) != 0)
        return RESULT_READ;
    // Each view's positions are in m_lat and m_lon now.
    freePositions();

    // Of each record only elements 4, 6 and 9 are used: kept once read.
    const int n = m_lat.size();
    QVector<Elements> fine, coarse, sea;
    for (const auto &record : {qMakePair(m_aotFinePath, &fine), qMakePair(m_aotCoarsePath, &coarse),
                               qMakePair(m_aotSeaPath, &sea)}) {
        // Declared inside the loop so that the full list of one record is released before the next
        // is read.
        QVector<float> all;
        const int r = tlkfuncReadr4(fileId, record.first, all);
        if (r != 0 || all.size() != qint64(n) * RECORD_VALUES) {
            qDebug() << "Fail to read" << record.first << ", tlkfuncReadr4 returns: " << r;
            return RESULT_READ;
        }
        QVector<Elements> &out = *record.second;
        out.resize(n);
        const float *v = all.constData();
        // v moves one record per pixel: pixel 2 starts at value 20, so it keeps values 24, 26 and
        // 29, counted from 0.
        for (int i = 0; i < n; ++i, v += RECORD_VALUES)
            out[i] = {v[4], v[6], v[9]};
    }

    // The four thicknesses, each over every pixel.
    using Thickness = std::function<void(float *)>;
    // The functions hold the records by reference, so they may run only before this method
    // returns.
    const Thickness thickness[] = {
        [&](float *dst) {
            for (int i = 0; i < n; ++i)
                dst[i] = land550(fine[i], coarse[i]);
        },
        [&](float *dst) {
            for (int i = 0; i < n; ++i)
                dst[i] = ocean550(fine[i], coarse[i], sea[i]);
        },
        [&](float *dst) {
            for (int i = 0; i < n; ++i)
                dst[i] = land1600(fine[i], coarse[i]);
        },
        [&](float *dst) {
            for (int i = 0; i < n; ++i)
                dst[i] = ocean1600(fine[i], coarse[i], sea[i]);
        },
    };
    const char *const plain[] = {m_angstromEXPPath, m_bcMassPath, m_pm25Path};

    const QVector<double> fill = fillValuesOf(m_inValList);
    QVector<GridImageSpec> table;
    for (int p = 0; p < displayFiles().size(); ++p) {
        GridImageSpec spec;
        spec.stored = GridElement::Float32;
        spec.image = GridElement::Float32;
        if (p < 4) {
            // The callback below holds its own copy of this function and makes the values when
            // called; building the table computes nothing.
            const Thickness &make = thickness[p];
            spec.values = [n, make](GridValues &out) {
                out.f32.resize(n);
                make(out.f32.data());
                return int(RESULT_OK);
            };
        } else {
            spec.dataset = plain[p - 4];
        }
        spec.fillValues = fill;
        spec.outputName = outputName(p);
        spec.logName = outputName(p);
        table.append(spec);
    }
    // Positions and values are not needed after the images: handed over,
    // the positions are freed as soon as the lookup is built.
    const int r = writeGridImages(fileId, table, std::move(m_lat), std::move(m_lon), settings->intervalAERP, dialog);
    // A moved-from list is not sure to be empty; fresh ones give the members a known state whether
    // or not the call succeeded.
    m_lat = QVector<float>();
    m_lon = QVector<float>();
    return r;
}

// Nothing is left to write at this step: readObservedData has already passed the images through
// writeGridImages.
int T2L2CAIAERPProductInfo::writeImageData(CstmForm::ProgressThreadDialog &)
{
    return RESULT_OK;
}

} // namespace TalirData
