/*
 * Derives a product's type from its file name and converts level codes to levels and levels to
 * display texts. judgeProdType cuts off the directory and uses the first six characters to choose
 * the rule set of one satellite. That rule set takes the level from the second "_" field and then
 * compares instrument and product codes, partly at fixed character positions. A name that fails a
 * step ends as UNKNOWN, so callers need no separate error path.
 */
#include "TalirData/CommonUtil.h"

#include <QStringList>

namespace TalirData {

namespace {

// Characters pos to pos + text length - 1 of name equal text; a field that
// lies wholly or partly beyond the end of the name compares unequal.
bool fieldIs(const QString &name, int pos, const char *text)
{
    const QLatin1String t(text);
    return name.size() >= pos + t.size() && name.midRef(pos, t.size()) == t;
}

// The level of a product file name: the first two characters of its second
// "_" field; OTHER when the name has no "_".
LevelType levelOf(const QString &fileName, QStringList *fields)
{
    *fields = fileName.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (fields->size() < 2)
        return LevelType::OTHER;
    // A field shorter than two characters is passed on as it is and matches no level code, so it
    // ends as OTHER.
    return CommonUtil::cnvLevel(fields->at(1).left(2));
}

} // namespace

ProductType CommonUtil::judgeProdType(QString path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path as the file name.
    const QString fileName = path.mid(slash + 1);
    if (fileName.split(QLatin1Char('_'), Qt::KeepEmptyParts).size() < 2)
        return UNKNOWN;
    if (fieldIs(fileName, 0, "TALIRT"))
        return judgeProdTypeT1(fileName);
    if (fieldIs(fileName, 0, "TALIR2"))
        return judgeProdTypeT2(fileName);
    return UNKNOWN;
}

ProductType CommonUtil::judgeProdTypeT1(const QString &fileName)
{
    QStringList fields;
    const LevelType level = levelOf(fileName, &fields);
    if (level == LevelType::OTHER)
        return UNKNOWN;
    // The four characters behind the level code: "02C01S" gives level "02" and code "C01S". A
    // shorter field gives a shorter code, which matches no table entry.
    const QString code = fields.at(1).mid(2, 4);
    const bool fts = fieldIs(fileName, 6, "FTS");
    const bool cai = fieldIs(fileName, 6, "CAI");
    if (!fts && !cai)
        return UNKNOWN;

    struct Code { const char *code; ProductType type; };
    // C01S and C02S stand in both tables with different types, so the level has to choose the
    // table before the code is looked up.
    static const Code level3[] = {
        {"C01S", T1L3FTS_C01S}, {"C02S", T1L3FTS_C02S}, {"TRCL", T1L3CAI_TRCL},
        {"TRCF", T1L3CAI_TRCF}, {"NDVI", T1L3CAI_NDVI},
    };
    static const Code level2[] = {
        {"C01S", T1L2FTSSWIR_C01S}, {"C02S", T1L2FTSSWIR_C02S}, {"C03S", T1L2FTSSWIR_C03S},
        {"P01T", T1L2FTSTIR_P01T},  {"P02T", T1L2FTSTIR_P02T},  {"CLDM", T1L2CAI_CLDM},
    };
    auto lookup = [&code](const Code *begin, const Code *end) {
        for (const Code *c = begin; c != end; ++c)
            if (code == QLatin1String(c->code))
                return c->type;
        return UNKNOWN;
    };

    switch (level) {
    case LevelType::L3:
        return lookup(std::begin(level3), std::end(level3));
    case LevelType::L2:
        return lookup(std::begin(level2), std::end(level2));
    case LevelType::L1B:
        // At level 1B the instrument alone settles an FTS product, while a CAI product also needs
        // the code TRB0.
        if (fts)
            return T1L1BFTS;
        return code == QLatin1String("TRB0") ? T1L1BCAI : UNKNOWN;
    default:
        return UNKNOWN;
    }
}

ProductType CommonUtil::judgeProdTypeT2(const QString &fileName)
{
    QStringList fields;
    const LevelType level = levelOf(fileName, &fields);
    if (level == LevelType::OTHER)
        return UNKNOWN;
    // The instrument starts at index 7 here, not at 6 as in judgeProdTypeT1; the character at
    // index 6 is compared with nothing.
    const bool fts = fieldIs(fileName, 7, "FTS2");
    const bool cai = fieldIs(fileName, 7, "CAI2");
    if (!fts && !cai)
        return UNKNOWN;

    switch (level) {
    case LevelType::L2:
        if (fts) {
            // These positions count from the start of the file name, not of a field, so one extra
            // character earlier in the name makes every comparison miss. The product code sits at
            // 22 for FTS2 and at 33 for CAI2.
            if (fieldIs(fileName, 22, "SWPR")) return T2L2FTSSWIR_SWPR;
            if (fieldIs(fileName, 22, "SWFP")) return T2L2FTSSWIR_SWFP;
            if (fieldIs(fileName, 22, "TCAP")) return T2L2FTSTIR_TCAP;
            if (fieldIs(fileName, 22, "TTGP")) return T2L2FTSTIR_TTGP;
            return UNKNOWN;
        }
        if (fieldIs(fileName, 33, "CLDD")) return T2L2CAI_CLDD;
        if (fieldIs(fileName, 33, "AERP")) return T2L2CAI_AERP;
        return UNKNOWN;
    case LevelType::L1B:
        if (fts) {
            if (fieldIs(fileName, 31, "C")) return T2L1BFTS_COM;
            if (fieldIs(fileName, 31, "S")) return T2L1BFTS_SWIR;
            if (fieldIs(fileName, 31, "T")) return T2L1BFTS_TIR;
            return UNKNOWN;
        }
        // One place further than the letter at 31 that FTS2 level 1B and CAI2 level 1A use.
        return fieldIs(fileName, 32, "C") ? T2L1BCAI : UNKNOWN;
    case LevelType::L1A:
        // Level 1A is known for CAI2 only; an FTS2 name of that level stays UNKNOWN.
        if (!cai)
            return UNKNOWN;
        if (fieldIs(fileName, 31, "C")) return T2L1ACAI_COM;
        if (fieldIs(fileName, 31, "F")) return T2L1ACAI_FWD;
        if (fieldIs(fileName, 31, "B")) return T2L1ACAI_BWD;
        return UNKNOWN;
    default:
        return UNKNOWN;
    }
}

// Needs the exact two-character code: "02" gives L2, but "2" or "L2" gives OTHER. The texts of
// cnvLevelToString therefore cannot be fed back in here.
LevelType CommonUtil::cnvLevel(QString code)
{
    if (code == QLatin1String("1A"))
        return LevelType::L1A;
    if (code == QLatin1String("1B"))
        return LevelType::L1B;
    if (code == QLatin1String("02"))
        return LevelType::L2;
    if (code == QLatin1String("03"))
        return LevelType::L3;
    return LevelType::OTHER;
}

QString CommonUtil::cnvLevelToString(LevelType level)
{
    switch (level) {
    case LevelType::L1A: return QStringLiteral("L1A");
    case LevelType::L1B: return QStringLiteral("L1B");
    case LevelType::L2:  return QStringLiteral("L2");
    case LevelType::L3:  return QStringLiteral("L3");
    default:             return QStringLiteral("-");
    }
}

} // namespace TalirData
