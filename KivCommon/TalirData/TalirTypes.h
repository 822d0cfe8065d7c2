#ifndef TALIRDATA_TALIRTYPES_H
#define TALIRDATA_TALIRTYPES_H

// Enumerations and result codes shared by the product model, the product
// classes, the library and the main program. The integer values are stored
// in the library list file and must not change.

namespace TalirData {

// Kind of product file, decided from its file name.
enum ProductType : int {
    T1L1BFTS = 0,
    T1L1BCAI = 1,
    T1L2FTSSWIR_C01S = 2,
    T1L2FTSSWIR_C02S = 3,
    T1L2FTSSWIR_C03S = 4,
    T1L2FTSTIR_P01T = 5,
    T1L2FTSTIR_P02T = 6,
    T1L2CAI_CLDM = 7,
    T1L3FTS_C01S = 8,
    T1L3FTS_C02S = 9,
    T1L3CAI_TRCL = 10,
    T1L3CAI_TRCF = 11,
    T1L3CAI_NDVI = 12,
    T2L1ACAI_FWD = 13,
    T2L1ACAI_BWD = 14,
    T2L1ACAI_COM = 15,
    T2L1BFTS_SWIR = 16,
    T2L1BFTS_TIR = 17,
    T2L1BFTS_COM = 18,
    T2L1BCAI = 19,
    T2L2CAI_CLDD = 20,
    T2L2CAI_AERP = 21,
    T2L2FTSSWIR_SWPR = 22,
    T2L2FTSSWIR_SWFP = 23,
    T2L2FTSTIR_TCAP = 24,
    T2L2FTSTIR_TTGP = 25,
    UNKNOWN = 26
};

// Processing level. Scoped, because level and band both name an OTHER.
enum class LevelType : int {
    L1A = 1,
    L1B = 2,
    L2 = 3,
    L3 = 4,
    OTHER = 5
};

// Band or view of a product.
enum class BandType : int {
    SWIR = 1,
    TIR = 2,
    COMMON = 3,
    BWD = 4,
    FWD = 5,
    OTHER = 6
};

} // namespace TalirData

// Generic failure of the product model and its wrappers (0xFE01FFFF).
#define RESULT_NG (-33423361)

#endif // TALIRDATA_TALIRTYPES_H
