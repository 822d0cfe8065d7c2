/*
 * Writes one image per band, each resampled with geolocation computed for that band. init takes
 * the view from the product type and builds the band list, then getPixelLineNum or ReadMetaData
 * supplies the sizes, and readProduct checks and writes the images. That order matters because the
 * sizes are stored per listed band. Products loaded from the list skip the image work.
 */
#include "TalirData/T2L1ACAIProductInfo.h"

#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperCai2.h"
#include "widgets/ProgressThreadDialog.h"

namespace TalirData {

T2L1ACAIProductInfo::T2L1ACAIProductInfo(TalirData::ProductType type)
{
    ProductType = type;
    sensorName = QStringLiteral("CAI2");
    Level = LevelType::L1A;
    isLoadedFromList = false;
    dispItem = tr("画像データ");
}

T2L1ACAIProductInfo::~T2L1ACAIProductInfo() = default;

int T2L1ACAIProductInfo::init()
{
    // Positions count from 0: characters 23 to 25 are the pass, 26 and 27 the scene. toInt gives 0
    // when the text is missing or not a number.
    pass = fileName.mid(23, 3).toInt();
    scene = fileName.mid(26, 2).toInt();
    switch (ProductType) {
    case T2L1ACAI_FWD: band = BandType::FWD; break;
    case T2L1ACAI_BWD: band = BandType::BWD; break;
    case T2L1ACAI_COM: band = BandType::COMMON; break;
    // Any other type returns before the storage directory is made.
    default: return RESULT_INVALID_NAME;
    }
    code = fileName.mid(36, 4);
    // Needs the view chosen in the switch above. The common type has no bands, so its list is
    // empty and readProduct writes no image.
    setBand();
    return makeStorageDir(11);
}

int T2L1ACAIProductInfo::getPixelLineNum(hid_t fileId)
{
    if (readCounts(fileId, {{m_pixels500Path, &m_pixels_500, "m_pixels_500 ret="},
                            {m_lines500Path, &m_lines_500, "m_lines_500 ret="},
                            {m_pixels1kmPath, &m_pixels_1km, "m_pixels_1km ret="},
                            {m_lines1kmPath, &m_lines_1km, "m_lines_1km ret="}})
        != 0)
        return RESULT_READ;
    // Runs only when all four counts were read, so a partial failure does not reach the size maps.
    setLinePixels(m_pixels_500, m_lines_500, m_pixels_1km, m_lines_1km);
    return RESULT_OK;
}

QVector<GridImageSpec> T2L1ACAIProductInfo::imageTable(hid_t fileId) const
{
    QVector<GridImageSpec> table;
    const QVector<double> fill = fillValuesOf(m_inValList);
    // k is the place in the list and b the band number: in the backward view k = 0 is band 6.
    // Sizes and names follow b, progress follows k.
    for (int k = 0; k < bandList.size(); ++k) {
        const int b = bandList[k];
        const int lines = m_linesMap.value(b);
        const int pixels = m_pixelsMap.value(b);
        // A local copy lets the callback below capture the text itself, with no need to capture
        // this object.
        const QString directory = parameterPath;
        GridImageSpec spec;
        spec.dataset = QString::asprintf(m_bandFormat, b).toUtf8();
        spec.stored = GridElement::Int16;
        spec.image = GridElement::Int16;
        spec.fillValues = fill;
        // The geolocation of the whole band, every pixel in the element order
        // of its image; the table builds the lookup from it.
        spec.positions = [fileId, b, lines, pixels, directory](GridPositions &out) {
            // This runs when the table runner asks for positions, not while the table is built, so
            // fileId must stay open until writeGridImages returns. Line and pixel both start at 1
            // and run to the band's full size.
            if (tlkfuncCai2Setlatlon(fileId, 1, 1, lines, pixels, b, directory, out.latD, out.lonD) != 0) {
                qDebug() << "band:" << b << "tlkfuncCai2Setlatlon NG " << logTime();
                return int(RESULT_READ);
            }
            return int(RESULT_OK);
        };
        // The key contains the band number because the positions are computed per band and differ
        // in size between fine and coarse bands.
        spec.positionKey = QStringLiteral("band%1").arg(b);
        spec.outputName = QStringLiteral("band%1_image.bin").arg(b);
        // Each band takes a span of 7: the first reports 30, 32, 34 and 36, the fifth 58, 60, 62
        // and 64, still below the final 69.
        spec.progress.beforePositions = 30 + 7 * k;
        spec.progress.beforeRead = 32 + 7 * k;
        spec.progress.beforeResample = 34 + 7 * k;
        spec.progress.beforeWrite = 36 + 7 * k;
        spec.logName = QStringLiteral("band:%1").arg(b);
        table.append(spec);
    }
    return table;
}

int T2L1ACAIProductInfo::readProduct(hid_t fileId, CstmForm::ProgressThreadDialog &dialog)
{
    if (progressCanceled(dialog, 25))
        return RESULT_CANCELED;
    // The settings are fetched only when there is an image to write, so a product without bands
    // does not fail for lack of them.
    if (!isLoadedFromList && !bandList.isEmpty()) {
        const ProductSetting *settings = ProductSetting::getData();
        if (!settings) {
            qDebug() << "read err :productSetting";
            return RESULT_READ;
        }
        // Each band's image must hold one value per pixel of its size (the
        // geolocation gives exactly that many positions); checked on the
        // extents before any band is geolocated.
        for (const int b : qAsConst(bandList)) {
            const QByteArray image = QString::asprintf(m_bandFormat, b).toUtf8();
            if (!hasPixelShape(fileId, image.constData(), m_linesMap.value(b), m_pixelsMap.value(b))) {
                qDebug() << "band:" << b << "getImage NG " << logTime();
                return RESULT_READ;
            }
        }
        const double cellSize = settings->intervalT2L1ACAI;
        // The two shared position vectors are empty because each row of the table brings its own
        // positions callback.
        const int r = writeGridImages(fileId, imageTable(fileId), {}, {}, cellSize, dialog);
        if (r != 0)
            return r;
    }
    return progressCanceled(dialog, 69) ? RESULT_CANCELED : RESULT_OK;
}

int T2L1ACAIProductInfo::WriteMetaData()
{
    // These element names must match the ones in ReadMetaData; a name it does not know is ignored
    // there and the size would keep its former value.
    return writeMetaIntegers({{QStringLiteral("pixels_500"), m_pixels_500},
                              {QStringLiteral("lines_500"), m_lines_500},
                              {QStringLiteral("pixels_1km"), m_pixels_1km},
                              {QStringLiteral("lines_1km"), m_lines_1km}});
}

int T2L1ACAIProductInfo::ReadMetaData()
{
    const int r = readMetaIntegers({{QStringLiteral("pixels_500"), &m_pixels_500},
                                    {QStringLiteral("lines_500"), &m_lines_500},
                                    {QStringLiteral("pixels_1km"), &m_pixels_1km},
                                    {QStringLiteral("lines_1km"), &m_lines_1km}},
                                   {{QStringLiteral("startDate"), &startDate},
                                    {QStringLiteral("endDate"), &endDate}});
    if (r != 0)
        return r;
    // The size maps are not stored, so they are rebuilt from the four counts. setBand comes first
    // because setLinePixels walks the list it makes, and it relies on the view that init has set.
    setBand();
    setLinePixels(m_pixels_500, m_lines_500, m_pixels_1km, m_lines_1km);
    return RESULT_OK;
}

} // namespace TalirData
