#include "FtsPointSource.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductInfo.h"

bool FtsPointSource::isPointProduct(const TalirData::ProductInfo *product)
{
    if (!product)
        return false;
    switch (product->ProductType) {
    case TalirData::T1L1BFTS:
    case TalirData::T2L1BFTS_SWIR:
    case TalirData::T2L1BFTS_TIR:
        return true;
    default:
        return false;
    }
}

TalirData::FTSPointDataAccessor *FtsPointSource::of(TalirData::ProductInfo *product)
{
    if (!isPointProduct(product))
        return nullptr;
    if (auto *provider = dynamic_cast<FtsPointProvider *>(product))
        return provider->pointSet();
    // The spectrometer level 1B classes hand out their point set through
    // GetAccessor(); until a product object of such a class exists there is
    // no point set to show.
    return nullptr;
}
