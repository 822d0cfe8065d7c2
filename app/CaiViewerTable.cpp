#include "CaiViewerTable.h"

#include "ViewColorSetting.h"

#include "TalirData/T1L1BCAIProductInfo.h"
#include "TalirData/T2L1ACAIProductInfo.h"
#include "TalirData/T2L1BCAIProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include <QDebug>

#include <climits>

namespace {

using TalirData::ProductInfo;

// The band sizes of a product of class P and, for a class that names its
// band datasets by a format, that format; false, after a debug line naming
// the class, for a product of another class.
template <typename P>
bool layoutOf(ProductInfo *product, CaiBandLayout &out, const char *className,
              const char *const P::*format = nullptr)
{
    auto *p = dynamic_cast<P *>(product);
    if (!p) {
        qDebug() << "fail to dynamic_cast, p_prodInfo is not" << className;
        return false;
    }
    out.pixels = p->m_pixelsMap;
    out.lines = p->m_linesMap;
    if (format)
        out.bandFormat = QString::fromLatin1(p->*format);
    return true;
}

bool t1l1bLayout(ProductInfo *product, CaiBandLayout &out)
{
    return layoutOf(product, out, "TalirData::T1L1BCAIProductInfo", &TalirData::T1L1BCAIProductInfo::m_bandFormat);
}

bool t2l1aLayout(ProductInfo *product, CaiBandLayout &out)
{
    return layoutOf(product, out, "TalirData::T2L1ACAIProductInfo", &TalirData::T2L1ACAIProductInfo::m_bandFormat);
}

// The level 1B class has no band format: a band's dataset is named by its
// view (l1bPath).
bool t2l1bLayout(ProductInfo *product, CaiBandLayout &out)
{
    return layoutOf<TalirData::T2L1BCAIProductInfo>(product, out, "TalirData::T2L1BCAIProductInfo");
}

// The class's dataset format with the band number in place of its "%d".
QString formatPath(const CaiBandLayout &layout, int band, const tag_RGBColor &)
{
    return QString(layout.bandFormat).replace(QLatin1String("%d"), QString::number(band));
}

bool forwardOnly(const tag_RGBColor &c)
{
    return c.R.band <= 5 && c.G.band <= 5 && c.B.band <= 5;
}

bool inView(int band, int first)
{
    return band >= first && band <= first + 4;
}

// CAI-2 level 1B: one view per composite, named by the red band.
QString l1bPath(const CaiBandLayout &, int band, const tag_RGBColor &c)
{
    return QStringLiteral("/ImageData_%1/band%2")
        .arg(c.R.band > 5 ? QStringLiteral("BWD") : QStringLiteral("FWD"))
        .arg(band, 2, 10, QLatin1Char('0'));
}

bool anyComposite(const tag_RGBColor &)
{
    return true;
}

const QVector<CaiViewerRow> &rows()
{
    static const QVector<CaiViewerRow> table{
        {TalirData::T1L1BCAI, &ViewColorSetting::TRB0, {1, 2, 3, 4}, 30, CaiViewerRow::Float, t1l1bLayout,
         [](const tag_RGBColor &) { return 3; }, formatPath, anyComposite},
        {TalirData::T2L1ACAI_FWD, &ViewColorSetting::CAI2L1AF, {1, 2, 3, 4}, 35, CaiViewerRow::Short, t2l1aLayout,
         [](const tag_RGBColor &) { return 3; }, formatPath, anyComposite},
        {TalirData::T2L1ACAI_BWD, &ViewColorSetting::CAI2L1AB, {6, 7, 8, 9}, 35, CaiViewerRow::Short, t2l1aLayout,
         [](const tag_RGBColor &) { return 8; }, formatPath, anyComposite},
        {TalirData::T2L1BCAI, &ViewColorSetting::CAI2L1B, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 38, CaiViewerRow::Float,
         t2l1bLayout, [](const tag_RGBColor &c) { return forwardOnly(c) ? 2 : 7; }, l1bPath,
         [](const tag_RGBColor &c) {
             return (inView(c.R.band, 1) && inView(c.G.band, 1) && inView(c.B.band, 1))
                 || (inView(c.R.band, 6) && inView(c.G.band, 6) && inView(c.B.band, 6));
         }},
    };
    return table;
}

// Element count of a dataset, or -1 when it cannot be told or exceeds the
// largest vector.
qint64 elementCount(const hid_t &fileId, const QByteArray &path)
{
    QVector<qint64> dims;
    if (TalirData::tlkfuncReadDims(fileId, path.constData(), dims) != 0 || dims.isEmpty())
        return -1;
    qint64 n = 1;
    for (const qint64 d : dims) {
        if (d < 0 || (d > 0 && n > INT_MAX / d))
            return -1;
        n *= d;
    }
    return n;
}

template <typename T>
int readBand(const hid_t &fileId, const char *path, QVector<T> &out);

template <>
int readBand<float>(const hid_t &fileId, const char *path, QVector<float> &out)
{
    return TalirData::tlkfuncReadr4(fileId, path, out);
}

template <>
int readBand<short>(const hid_t &fileId, const char *path, QVector<short> &out)
{
    return TalirData::tlkfuncReadi2s(fileId, path, out);
}

template <typename T>
bool readThree(const CaiViewerRow &row, const CaiBandLayout &layout, const hid_t &fileId,
               const tag_RGBColor &composite, qint64 count, QVector<T> (&out)[3])
{
    const int bands[3] = {composite.R.band, composite.G.band, composite.B.band};
    for (int k = 0; k < 3; ++k) {
        const QByteArray path = row.datasetPath(layout, bands[k], composite).toLatin1();
        // A dataset of another size would not fill the image: refused
        // before its values are read.
        if (elementCount(fileId, path) != count || readBand<T>(fileId, path.constData(), out[k]) != 0
            || out[k].size() != count) {
            qDebug() << "band:" << bands[k] << "getImage NG";
            for (QVector<T> &v : out)
                v.clear();
            return false;
        }
    }
    return true;
}

} // namespace

const CaiViewerRow *CaiViewerTable::row(int type)
{
    for (const CaiViewerRow &r : rows()) {
        if (int(r.type) == type)
            return &r;
    }
    return nullptr;
}

bool CaiViewerTable::readBands(const CaiViewerRow &row, TalirData::ProductInfo *product, const hid_t &fileId,
                               const tag_RGBColor &composite, CaiBandImage &image)
{
    CaiBandLayout layout;
    if (!row.layout(product, layout))
        return false;
    const int reference = row.referenceBand(composite);
    const qint64 width = layout.pixels.value(reference, 0);
    const qint64 height = layout.lines.value(reference, 0);
    // Counted in 64 bits: neither the samples nor the bytes of one band may
    // pass what a vector holds (a product of 50000 x 50000 pixels would
    // wrap in 32 bits to a size that could be allocated).
    const qint64 sampleBytes = row.samples == CaiViewerRow::Float ? qint64(sizeof(float)) : qint64(sizeof(short));
    if (width <= 0 || height <= 0 || width * height > INT_MAX || width * height * sampleBytes > INT_MAX) {
        qDebug() << "image size NG: band" << reference << width << "x" << height;
        return false;
    }
    const bool read = row.samples == CaiViewerRow::Float
        ? readThree(row, layout, fileId, composite, width * height, image.floats)
        : readThree(row, layout, fileId, composite, width * height, image.shorts);
    if (!read)
        return false;
    image.width = int(width);
    image.height = int(height);
    return true;
}
