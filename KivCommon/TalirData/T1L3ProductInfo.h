#ifndef TALIRDATA_T1L3PRODUCTINFO_H
#define TALIRDATA_T1L3PRODUCTINFO_H

#include "TalirData/ProductInfo.h"

namespace TalirData {

// Base of the first satellite's level 3 products, whose files hold values
// on a regular grid: the observation period from the metadata, the grid
// size m_line x m_pixel, and the storage directory from the date in the file
// name (characters 9 to 16). Level 3 products keep no metadata.
class T1L3ProductInfo : public ProductInfo
{
public:
    T1L3ProductInfo();
    ~T1L3ProductInfo() override;

    int init() override;
    // Level 3 products write and read no metadata: 0.
    int WriteMetaData() override;
    int ReadMetaData() override;
    // The grid size from 32-bit counts; 0 or -300.
    int getPixelLineNum(hid_t fileId) override;
    // The period: the begin date at 00:00:00.000, the end date at
    // 23:59:59.999; 0 or -300.
    int getObsDate(hid_t fileId) override;

    const char *const m_beginDatePath = "/Global/MD_Metadata/identificationInfo/MD_DataIdentification/extent/"
                                        "temporalElement/EX_TemporalExtent/extent/beginEnd/begin";
    const char *const m_endDatePath = "/Global/MD_Metadata/identificationInfo/MD_DataIdentification/extent/"
                                      "temporalElement/EX_TemporalExtent/extent/beginEnd/end";
    QString m_numLonPath;
    QString m_numLatPath;
    int m_line = 0;
    int m_pixel = 0;

protected:
    // Number of grid points, in 64 bits.
    qint64 gridPoints() const { return qint64(m_line) * qint64(m_pixel); }
    // 0 when the grid has at least one row and one column, else -300.
    int checkGridCounts() const;
    // Reads the first string of the begin and the end dataset, makes the
    // dates of them with toDate (isEnd tells which) and checks them; 0 or
    // -300. A failed end read leaves startDate set.
    int readPeriod(hid_t fileId, QString (*toDate)(const QString &text, bool isEnd));
    // Level 3 grids cover up to the whole globe: one image is written at a
    // time, so that besides the positions and the lookup only one value
    // vector and one output grid are held.
    static GridRunOptions level3RunOptions();
    // True when the dataset of every row of the table that reads one holds
    // one value per grid point (checked before anything is made of them).
    bool tableHoldsGrid(hid_t fileId, const QVector<GridImageSpec> &table) const;
};

} // namespace TalirData

#endif // TALIRDATA_T1L3PRODUCTINFO_H
