/*
 * Decides from the product type what the map draws for one product and carries it to the layer
 * controller. plan() looks up the type's row in a table of functions; the row picks file and
 * colours and calls one of the overlay kinds, which fills m_load. load() and add() then work on
 * m_load alone, so they count only after a plan() that returned true, and a new plan() discards
 * what the last one named. draw() plans and adds in one call. Both ways end in settle(), which
 * keeps the colour stops only for an accepted palette.
 */
#include "ProductOverlay.h"

#include "FtsPointSource.h"
#include "MapColorSetting.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/T2L2CAIAERPProductInfo.h"
#include "TalirData/T2L2CAICLDDProductInfo.h"
#include "TalirData/T2L2FTSTIRTTGPProductInfo.h"
#include "map/LayersCtrl.h"

#include <QHash>

#include <iterator>

namespace {

using ImgType = TalirLayer::LayersCtrl::ImgDataType;
using Row = bool (*)(ProductOverlay &);

// Spectrometer level 1B products: their soundings as pins.
bool soundings(ProductOverlay &o)
{
    // A null result means no soundings to draw, and the lists are read only after that test.
    const TalirData::FTSPointDataAccessor *points = FtsPointSource::of(&o.product());
    return points && o.points(points->latList, points->lonList);
}

// The image file of the selected display item of a second-satellite
// imager level 2 product; empty when the item names none.
QString imagerLevel2File(ProductOverlay &o)
{
    // The cast gives null for a record of another class. The empty path then makes the overlay
    // kind refuse, so callers need no test of their own.
    auto *p = dynamic_cast<TalirData::T2L2CAIProductInfo *>(&o.product());
    return p ? p->getOutputFilePath(p->dispItem) : QString();
}

// TTGP: the file of the selected item, in the palette of its profile (the
// item's position divided by the layers per profile).
bool profiles(ProductOverlay &o)
{
    // The checks below protect the division: a layer count of 0 cannot be divided by, and item -1
    // has to be caught beforehand because -1 / 10 is 0 in C++, which would pick the first palette.
    auto *ttgp = dynamic_cast<TalirData::T2L2FTSTIRTTGPProductInfo *>(&o.product());
    if (!ttgp || o.item() < 0 || ttgp->m_layerNum <= 0)
        return false;
    const tag_ColorPalette *pals[] = {&o.colors().TTGP_temp, &o.colors().TTGP_CO2, &o.colors().TTGP_CH4,
                                      &o.colors().TTGP_H2O};
    // With 10 layers per profile, items 0 to 9 give 0 (temperature palette) and item 25 gives 2
    // (CH4). Item 40 gives 4 and is refused before pals is read.
    const int p = o.item() / ttgp->m_layerNum;
    return p < 4 && o.palette(ttgp->getOutputFilePath(ttgp->dispItem), pals[p]->colorCodes, 1);
}

// One row per product type that the map shows; every other type (the CAI-2
// L1A other view, the FTS-2 common type, unknown ones) draws nothing.
const QHash<int, Row> &overlayRows()
{
    // Built once, at the first call. The lambdas capture nothing, which is what lets them convert
    // to the plain function pointer Row; whatever a row needs has to come through its
    // ProductOverlay argument.
    static const QHash<int, Row> rows{
        {TalirData::T1L1BFTS, soundings},
        {TalirData::T2L1BFTS_SWIR, soundings},
        {TalirData::T2L1BFTS_TIR, soundings},
        {TalirData::T1L1BCAI, [](ProductOverlay &o) { return o.colourSet(o.colors().TRB0, 1); }},
        {TalirData::T1L2FTSSWIR_C01S,
         [](ProductOverlay &o) { return o.palette(o.file(QStringLiteral("retrieved0.bin")), o.colors().C01SL2.colorCodes, 1); }},
        {TalirData::T1L2FTSSWIR_C02S,
         [](ProductOverlay &o) { return o.palette(o.file(QStringLiteral("retrieved0.bin")), o.colors().C02SL2.colorCodes, 1); }},
        {TalirData::T1L2FTSSWIR_C03S,
         [](ProductOverlay &o) { return o.palette(o.file(QStringLiteral("retrieved0.bin")), o.colors().C03SL2.colorCodes, 1); }},
        {TalirData::T1L2FTSTIR_P01T,
         [](ProductOverlay &o) {
             // Without a chosen item there is no file to draw.
             return o.item() >= 0
                 && o.palette(o.file(QStringLiteral("retrieved%1.bin").arg(o.item())), o.colors().P01T.colorCodes, 1);
         }},
        {TalirData::T1L2FTSTIR_P02T,
         [](ProductOverlay &o) {
             // Item -1 would otherwise ask for "retrieved-1.bin".
             return o.item() >= 0
                 && o.palette(o.file(QStringLiteral("retrieved%1.bin").arg(o.item())), o.colors().P02T.colorCodes, 1);
         }},
        {TalirData::T1L2CAI_CLDM,
         [](ProductOverlay &o) {
             return o.item() >= 0
                 && o.oneColour(o.file(QStringLiteral("image%1.bin").arg(o.item())), o.colors().CLDM_cloudColor, 3);
         }},
        {TalirData::T1L3FTS_C01S,
         [](ProductOverlay &o) { return o.palette(o.file(QStringLiteral("XCO2.bin")), o.colors().C01SL3.colorCodes, 1); }},
        {TalirData::T1L3FTS_C02S,
         [](ProductOverlay &o) { return o.palette(o.file(QStringLiteral("XCH4.bin")), o.colors().C02SL3.colorCodes, 1); }},
        {TalirData::T1L3CAI_TRCL, [](ProductOverlay &o) { return o.rgb(o.colors().TRCL, 1); }},
        {TalirData::T1L3CAI_TRCF,
         [](ProductOverlay &o) {
             // Files count from 0 but the colour settings from 1: item 2 draws image2.bin with
             // entry 3. An item without an entry draws nothing.
             const int k = o.item();
             return k >= 0 && o.colors().TRCF.contains(k + 1)
                 && o.palette(o.file(QStringLiteral("image%1.bin").arg(k)), o.colors().TRCF.value(k + 1).colorCodes, 1);
         }},
        {TalirData::T1L3CAI_NDVI,
         [](ProductOverlay &o) { return o.palette(o.file(QStringLiteral("image.bin")), o.colors().NDVI.colorCodes, 1); }},
        {TalirData::T2L1ACAI_FWD, [](ProductOverlay &o) { return o.colourSet(o.colors().CAI2L1AF, 0); }},
        {TalirData::T2L1ACAI_BWD, [](ProductOverlay &o) { return o.colourSet(o.colors().CAI2L1AB, 0); }},
        {TalirData::T2L1BCAI, [](ProductOverlay &o) { return o.colourSet(o.colors().CAI2L1B, 1); }},
        {TalirData::T2L2CAI_CLDD,
         [](ProductOverlay &o) {
             // imagerLevel2File() accepts any second-satellite imager level 2 record, so the exact
             // class is tested here first.
             if (!dynamic_cast<TalirData::T2L2CAICLDDProductInfo *>(&o.product()))
                 return false;
             return o.oneColour(imagerLevel2File(o), o.colors().CLDD_cloudColor, 3);
         }},
        {TalirData::T2L2CAI_AERP,
         [](ProductOverlay &o) {
             if (!dynamic_cast<TalirData::T2L2CAIAERPProductInfo *>(&o.product()))
                 return false;
             // Indexed by item number, so the order must follow the product's display item list.
             const tag_ColorPalette *pals[] = {&o.colors().AERP_AOT550_Land,  &o.colors().AERP_AOT550_Ocean,
                                               &o.colors().AERP_AOT1600_Land, &o.colors().AERP_AOT1600_Ocean,
                                               &o.colors().AERP_angstromEXP,  &o.colors().AERP_BCMass,
                                               &o.colors().AERP_PM2_5};
             const int k = o.item();
             // Both bounds are tested before pals[k] is evaluated; an eighth item (k = 7) draws
             // nothing.
             return k >= 0 && k < int(std::size(pals)) && o.palette(imagerLevel2File(o), pals[k]->colorCodes, 1);
         }},
        {TalirData::T2L2FTSSWIR_SWPR,
         [](ProductOverlay &o) {
             // File names and palettes run in parallel: item 1 takes XCH4.bin and SWPR_XCH4. A
             // file that is not empty proves that the item is 0 to 2, so pals is indexed only
             // after that test. A name added to one list needs its palette in the other.
             const QString file
                 = o.itemFile({QStringLiteral("XCO2.bin"), QStringLiteral("XCH4.bin"), QStringLiteral("XCO.bin")});
             const tag_ColorPalette *pals[] = {&o.colors().SWPR_XCO2, &o.colors().SWPR_XCH4, &o.colors().SWPR_XCO};
             return !file.isEmpty() && o.palette(file, pals[o.item()]->colorCodes, 1);
         }},
        {TalirData::T2L2FTSSWIR_SWFP,
         [](ProductOverlay &o) {
             // Same pairing as above with a fourth entry; item 3 takes XH2O.bin and SWFP_XH2O.
             const QString file = o.itemFile({QStringLiteral("XCO2.bin"), QStringLiteral("XCH4.bin"),
                                              QStringLiteral("XCO.bin"), QStringLiteral("XH2O.bin")});
             const tag_ColorPalette *pals[] = {&o.colors().SWFP_XCO2, &o.colors().SWFP_XCH4, &o.colors().SWFP_XCO,
                                               &o.colors().SWFP_XH2O};
             return !file.isEmpty() && o.palette(file, pals[o.item()]->colorCodes, 1);
         }},
        {TalirData::T2L2FTSTIR_TCAP,
         [](ProductOverlay &o) {
             // No index into palettes follows, so an empty name can go on to oneColour(), which
             // refuses it.
             const QString file = o.itemFile(
                 {QStringLiteral("threshold.bin"), QStringLiteral("slicing.bin"), QStringLiteral("splitwindow.bin")});
             return o.oneColour(file, o.colors().TCAP_cloudColor, 2);
         }},
        {TalirData::T2L2FTSTIR_TTGP, profiles},
    };
    return rows;
}

int displayItemNumber(const TalirData::ProductInfo &p)
{
    // indexOf() also gives -1 for an item that is not in the list, so rows test for just one
    // "none" value. Of equal entries the first counts.
    if (p.dispItemList.isEmpty())
        return -1;
    return p.dispItemList.indexOf(p.dispItem);
}

} // namespace

// The item number is taken once, here. A display item chosen later changes dispItem, which some
// rows read in plan(), but not item(), so build the object after the selection is settled.
ProductOverlay::ProductOverlay(TalirData::ProductInfo &product, int index, TalirLayer::LayersCtrl &layers,
                               const MapColorSetting &colors)
    : m_product(product)
    , m_index(index)
    , m_layers(layers)
    , m_colors(colors)
    , m_item(displayItemNumber(product))
{
}

bool ProductOverlay::draw()
{
    // load() is not called on this path: addOverlay() gets the overlay as plan() named it.
    if (!plan())
        return false;
    return settle(m_layers.addOverlay(m_load));
}

bool ProductOverlay::plan()
{
    // Cleared first because a row that refuses leaves these members untouched, and an earlier
    // overlay would otherwise remain.
    m_load = TalirLayer::LayerLoad();
    m_isPalette = false;
    m_drewPalette = false;
    m_codes.clear();
    m_title = m_product.code;
    // A type without a row yields a null pointer, and the && stops before calling it. The last
    // test turns down a row that returned true but left nothing to draw.
    const Row row = overlayRows().value(int(m_product.ProductType), nullptr);
    return row && row(*this) && m_load.kind() != TalirLayer::LayerLoad::Nothing;
}

bool ProductOverlay::load()
{
    return m_load.load();
}

bool ProductOverlay::add()
{
    const bool added = m_layers.addLoaded(m_load);
    // Freed whether or not the controller accepted it. The colour bar does not depend on it, since
    // m_codes holds its own stops.
    m_load.release();
    return settle(added);
}

bool ProductOverlay::settle(bool added)
{
    // Between plan() and this point paletteCodes() may already hold stops while drewPalette() is
    // still false, so ask drewPalette() first.
    m_drewPalette = added && m_isPalette;
    if (!m_drewPalette)
        m_codes.clear();
    return added;
}

QString ProductOverlay::paletteTitle() const
{
    return m_title;
}

QString ProductOverlay::file(const QString &name) const
{
    // A record without a storage directory (a damaged list line) has no
    // image: never a file at the file system's root.
    if (m_product.storagePath.isEmpty())
        return QString();
    return m_product.storagePath + QLatin1Char('/') + name;
}

QString ProductOverlay::itemFile(const QStringList &names) const
{
    // For names XCO2.bin, XCH4.bin, XCO.bin, item 1 gives the storage path plus "/XCH4.bin"; item
    // 3 gives an empty string.
    return m_item >= 0 && m_item < names.size() ? file(names.at(m_item)) : QString();
}

bool ProductOverlay::palette(const QString &path, const QVector<tag_ColorCode> &stops, int type)
{
    if (path.isEmpty())
        return false;
    m_load = TalirLayer::LayerLoad::palette(path, stops, ImgType(type));
    // Kept apart from m_load for the colour bar, which is drawn after the overlay data has been
    // released.
    m_codes = stops;
    m_isPalette = true;
    return true;
}

bool ProductOverlay::oneColour(const QString &path, const QColor &colour, int type)
{
    if (path.isEmpty())
        return false;
    // A palette with a single stop, loaded in the same way as a real one. The flag stays false so
    // that no colour bar is announced for it.
    m_load = TalirLayer::LayerLoad::palette(path, {tag_ColorCode{colour, 1.0}}, ImgType(type));
    m_isPalette = false;
    return true;
}

bool ProductOverlay::rgb(const tag_RGBColor &set, int type)
{
    // All three channels need a file; if one is missing, nothing is drawn rather than a picture
    // with a channel left out.
    const QString r = m_product.GetImageBinFileName(set.R.band);
    const QString g = m_product.GetImageBinFileName(set.G.band);
    const QString b = m_product.GetImageBinFileName(set.B.band);
    if (r.isEmpty() || g.isEmpty() || b.isEmpty())
        return false;
    m_load = TalirLayer::LayerLoad::rgb(r, g, b, set, ImgType(type));
    m_isPalette = false;
    return true;
}

bool ProductOverlay::colourSet(const tag_ColorSet &set, int type)
{
    // The user's setting picks between three bands as one picture and one band through a palette;
    // only the latter can lead to a colour bar.
    if (set.RGBview)
        return rgb(set.rgbColor, type);
    return palette(m_product.GetImageBinFileName(set.colorPalette.band), set.colorPalette.colorCodes, type);
}

bool ProductOverlay::points(QVector<float> lat, QVector<float> lon)
{
    // There is no path to test, so this kind returns true even for empty lists. m_index travels
    // with the points and ties them to their product.
    m_load = TalirLayer::LayerLoad::points(lat, lon, m_index);
    m_isPalette = false;
    return true;
}
