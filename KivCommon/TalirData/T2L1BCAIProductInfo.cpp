/*
 * Turns a two-view imager product into one grid image per band. The counts of each view come from
 * the product through getPixelLineNum or from stored metadata through ReadMetaData, and both
 * spread them over the per-band maps with setLinePixels. readProduct needs the counts in place:
 * sizesAgree holds them against the extents of the datasets, and only then does imageTable
 * describe the work handed to writeGridImages. viewOf supplies both steps with the datasets and
 * size of a band's view.
 */
#include "TalirData/T2L1BCAIProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

namespace {

const QString NO_DATE = QStringLiteral("-");

// Of two view dates the earlier (or later) one that is a date; "-" only
// when neither is. On equal texts the first stands.
QString earlierDate(const QString &a, const QString &b)
{
    // The mark is tested before the texts are compared because "-" sorts below the digits: a plain
    // comparison with a text that begins with a digit would pick "-" as the earlier.
    if (a == NO_DATE)
        return b;
    if (b == NO_DATE)
        return a;
    // Texts compare character by character, so this is time order only for a fixed-width form with
    // the year first.
    return b < a ? b : a;
}

QString laterDate(const QString &a, const QString &b)
{
    if (a == NO_DATE)
        return b;
    if (b == NO_DATE)
        return a;
    return a < b ? b : a;
}

} // namespace

T2L1BCAIProductInfo::T2L1BCAIProductInfo()
{
    sensorName = QStringLiteral("CAI2");
    Level = LevelType::L1B;
    isLoadedFromList = false;
    code = QStringLiteral("CL1B");
    dispItem = tr("放射輝度");
    ProductType = T2L1BCAI;
    band = BandType::OTHER;
    // Ascending order keeps the bands of a view next to each other, which imageTable relies on to
    // spot the first band of a view.
    for (int b = 1; b <= m_lastBand; ++b)
        bandList.append(b);
}

T2L1BCAIProductInfo::~T2L1BCAIProductInfo() = default;

int T2L1BCAIProductInfo::init()
{
    // toInt gives 0 for text that is not a number, so an oddly named file yields pass 0 here, not
    // an error.
    pass = fileName.mid(23, 3).toInt();
    frameNum = fileName.mid(26, 3).toInt();
    return makeStorageDir(11);
}

void T2L1BCAIProductInfo::setLinePixels(int pixelsA, int linesA, int pixelsB, int linesB)
{
    for (const int b : qAsConst(bandList)) {
        const bool backward = b > m_lastFwdBand;
        m_pixelsMap[b] = backward ? pixelsB : pixelsA;
        m_linesMap[b] = backward ? linesB : linesA;
    }
}

int T2L1BCAIProductInfo::getPixelLineNum(hid_t fileId)
{
    if (readCounts(fileId, {{m_numPixelFwdPath, &m_pixels_fwd, "m_pixels_fwd ret="},
                            {m_numPixelBwdPath, &m_pixels_bwd, "m_pixels_bwd ret="},
                            {m_numLineFwdPath, &m_lines_fwd, "m_lines_fwd ret="},
                            {m_numLineBwdPath, &m_lines_bwd, "m_lines_bwd ret="}})
        != 0)
        return RESULT_READ;
    setLinePixels(m_pixels_fwd, m_lines_fwd, m_pixels_bwd, m_lines_bwd);
    return RESULT_OK;
}

int T2L1BCAIProductInfo::getObsDate(hid_t fileId)
{
    QString startFwd, startBwd, endFwd, endBwd;
    const QPair<const char *, QString *> dates[] = {
        {m_startDateFwdPath, &startFwd},
        {m_startDateBwdPath, &startBwd},
        {m_endDateFwdPath, &endFwd},
        {m_endDateBwdPath, &endBwd},
    };
    for (const auto &d : dates) {
        if (readT2Time(fileId, QLatin1String(d.first), *d.second) != 0)
            return RESULT_READ;
        if (!isT2DateText(*d.second)) {
            qDebug() << "read err :time" << d.second->left(31) << "is no date";
            return RESULT_READ;
        }
    }
    // All four texts have been checked by now, so a garbled one ends the read before it can be
    // picked as earliest or latest.
    startDate = earlierDate(startFwd, startBwd);
    endDate = laterDate(endFwd, endBwd);
    return checkT2ObsDates();
}

T2L1BCAIProductInfo::View T2L1BCAIProductInfo::viewOf(int b) const
{
    if (b > m_lastFwdBand)
        return {m_imageBwdFormat, m_latBwdPath, m_lonBwdPath, m_pixels_bwd, m_lines_bwd};
    return {m_imageFwdFormat, m_latFwdPath, m_lonFwdPath, m_pixels_fwd, m_lines_fwd};
}

bool T2L1BCAIProductInfo::sizesAgree(hid_t fileId) const
{
    // The counts describe every band of a view (the viewer reads the bands
    // by them): a view's positions and each of its radiances must hold one
    // value per pixel of that size, or the values would be placed wrongly.
    // Checked on the extents, before anything is read.
    for (const int b : bandList) {
        const View v = viewOf(b);
        // Kept in a local so that the pointer taken from it stays valid through the inner loop;
        // band 7 gives "/ImageData_BWD/band07".
        const QByteArray image = QString::asprintf(v.imageFormat, b).toUtf8();
        for (const char *path : {v.lat, v.lon, image.constData()}) {
            if (!hasPixelShape(fileId, path, v.lines, v.pixels)) {
                qDebug() << "band:" << b << "read err : sizes of" << path << "and the view's counts disagree"
                         << logTime();
                return false;
            }
        }
    }
    return true;
}

QVector<GridImageSpec> T2L1BCAIProductInfo::imageTable() const
{
    QVector<GridImageSpec> table;
    const QVector<double> fill = fillValuesOf(m_inValList);
    const char *previousView = nullptr;
    for (const int b : bandList) {
        const View v = viewOf(b);
        GridImageSpec spec;
        spec.dataset = QString::asprintf(v.imageFormat, b).toUtf8();
        spec.stored = GridElement::Float32;
        spec.image = GridElement::Float32;
        spec.fillValues = fill;
        // The bands of a view share its positions: read and mapped once.
        spec.latDataset = v.lat;
        spec.lonDataset = v.lon;
        spec.outputName = QStringLiteral("band%1_image.bin").arg(b);
        // The first band of a view sets its mark before the view's positions
        // are read, the others before their radiance.
        const bool newView = v.lat != previousView;
        // Pointers are compared, not texts: viewOf hands out the same member pointer for each band
        // of a view, so newView is true at bands 1 and 6 only.
        previousView = v.lat;
        // Three marks per band run on without gaps: band 1 takes 30 to 32 and band 10 takes 57 to
        // 59, between the 25 and 69 of readProduct. The mark a band does not use is -1.
        spec.progress.beforePositions = newView ? 3 * b + 27 : -1;
        spec.progress.beforeRead = newView ? -1 : 3 * b + 27;
        spec.progress.beforeResample = 3 * b + 28;
        spec.progress.beforeWrite = 3 * b + 29;
        spec.logName = QStringLiteral("band:%1").arg(b);
        table.append(spec);
    }
    return table;
}

int T2L1BCAIProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    if (!isLoadedFromList) {
        const ProductSetting *settings = ProductSetting::getData();
        if (!settings) {
            qDebug() << "read err :productSetting";
            return RESULT_READ;
        }
        if (!sizesAgree(fileId))
            return RESULT_READ;
        // The two position lists are empty because each row names its own position datasets. A
        // nonzero result is handed on as it is.
        const int r = writeGridImages(fileId, imageTable(), {}, {}, settings->intervalCL1B, dialog);
        if (r != 0)
            return r;
    }
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

int T2L1BCAIProductInfo::WriteMetaData()
{
    // The four names must match those in ReadMetaData, or the stored sizes cannot be found again.
    return writeMetaIntegers({{QStringLiteral("pixels_fwd"), m_pixels_fwd},
                              {QStringLiteral("pixels_bwd"), m_pixels_bwd},
                              {QStringLiteral("lines_fwd"), m_lines_fwd},
                              {QStringLiteral("lines_bwd"), m_lines_bwd}});
}

int T2L1BCAIProductInfo::ReadMetaData()
{
    const int r = readMetaIntegers({{QStringLiteral("pixels_fwd"), &m_pixels_fwd},
                                    {QStringLiteral("pixels_bwd"), &m_pixels_bwd},
                                    {QStringLiteral("lines_fwd"), &m_lines_fwd},
                                    {QStringLiteral("lines_bwd"), &m_lines_bwd}});
    if (r != 0)
        return r;
    // The per-band maps are not stored, so they are rebuilt from the four counts.
    setLinePixels(m_pixels_fwd, m_lines_fwd, m_pixels_bwd, m_lines_bwd);
    return RESULT_OK;
}

} // namespace TalirData
