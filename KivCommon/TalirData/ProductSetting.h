#ifndef TALIRDATA_PRODUCTSETTING_H
#define TALIRDATA_PRODUCTSETTING_H

#include <QString>

class QSettings;

namespace TalirData {

// Grid interval in degrees of the position lookup, per product kind, read
// once from "config/productSetting.ini" under the base directory into a
// process-wide instance. Only read, never written.
class ProductSetting
{
public:
    ProductSetting();
    virtual ~ProductSetting();

    // The instance, reading the file on the first call; null when the file
    // is missing or an interval is missing, not a number, or outside 0.01 to
    // 10 degrees. After a null result a later call reads the file again.
    static ProductSetting *getData();
    // Reads the twelve intervals into target; false at the first that fails.
    static bool readIniFile(ProductSetting *target, QSettings &settings);

    // The key at which the last reading of the file stopped: its group,
    // its key and the value as the file holds it (empty, and missing true,
    // when the key is absent). All empty after a good reading or when the
    // file itself was missing.
    struct Fault {
        QString group;
        QString key;
        QString value;
        bool missing = false;
    };
    static Fault lastFault();

    // Range an interval must lie in, degrees.
    static constexpr double MIN_INTERVAL = 0.01;
    static constexpr double MAX_INTERVAL = 10.0;

    double intervalTRB0 = 0.0;
    double intervalT1L2FTSSWIR = 0.0;
    double intervalT1L2FTSTIR = 0.0;
    double intervalCLDM = 0.0;
    double intervalT2L1ACAI = 0.0;
    double intervalCL1B = 0.0;
    double intervalCLDD = 0.0;
    double intervalAERP = 0.0;
    double intervalSWPR = 0.0;
    double intervalSWFP = 0.0;
    double intervalTCAP = 0.0;
    double intervalTTGP = 0.0;

    static ProductSetting *ins;
};

} // namespace TalirData

#endif // TALIRDATA_PRODUCTSETTING_H
