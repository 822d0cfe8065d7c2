#ifndef FTSPOINTSOURCE_H
#define FTSPOINTSOURCE_H

namespace TalirData {
class FTSPointDataAccessor;
class ProductInfo;
}

// The one place where the main program finds the soundings of a
// spectrometer level 1B product (types 0, 16 and 17): the map's pins, the
// FTS viewer, the point menu and the KML export all ask here.
class FtsPointSource
{
public:
    // The product's point set, completed by its GetAccessor(); null for a
    // product of another type, or whose class is not the spectrometer
    // class of its type. The pointer lives as long as the product.
    static TalirData::FTSPointDataAccessor *of(TalirData::ProductInfo *product);
    // Whether the product's type is one whose soundings are shown.
    static bool isPointProduct(const TalirData::ProductInfo *product);
};

#endif // FTSPOINTSOURCE_H
