/*
 * Picks a product's point accessor by its type number, then confirms the class with a checked cast
 * before calling GetAccessor().
 */
#include "FtsPointSource.h"

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/T1L1BFTSProductInfo.h"
#include "TalirData/T2L1BFTSProductInfo.h"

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
    // Turns away null too, so ProductType can be read below.
    if (!isPointProduct(product))
        return nullptr;
    // The SWIR and TIR types share one class, so the else branch needs no further type test.
    if (product->ProductType == TalirData::T1L1BFTS) {
        if (auto *fts = dynamic_cast<TalirData::T1L1BFTSProductInfo *>(product))
            return fts->GetAccessor();
    } else if (auto *fts2 = dynamic_cast<TalirData::T2L1BFTSProductInfo *>(product)) {
        return fts2->GetAccessor();
    }
    // A T1L1BFTS record whose cast fails ends here, without a try at the other class.
    return nullptr;
}
