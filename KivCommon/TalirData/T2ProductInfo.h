#ifndef TALIRDATA_T2PRODUCTINFO_H
#define TALIRDATA_T2PRODUCTINFO_H

#include "TalirData/ProductInfo.h"

#include <QString>

namespace TalirData {

// Base of every second-satellite product class: the satellite word, the
// observation period read from two string datasets, and the conversion of
// the second satellite's time form into the record's date text.
class T2ProductInfo : public ProductInfo
{
public:
    T2ProductInfo();
    ~T2ProductInfo() override;

    // The observation period from the first strings of m_startDatePath and
    // m_endDatePath; 0, or -300 when either cannot be read, holds no string
    // or is no date. startDate keeps its new value when the end fails.
    int getObsDate(hid_t fileId) override;

    // "2019-03-01T12:34:56.789123Z" -> "2019/03/01 12:34:56.789": "-" by
    // "/", "T" by " ", "Z" removed, cut to 23 characters; "-" stays "-".
    static QString cnvTimeFromTalir2Time(QString time);

    // A date the second satellite's products may carry: a date text of the
    // record's form, or "-" (no date).
    static bool isT2DateText(const QString &text);

    // Dataset paths of the observation start and end (one string each); a
    // subclass may name others in its constructor.
    QString m_startDatePath = QStringLiteral("/Metadata/startDate");
    QString m_endDatePath = QStringLiteral("/Metadata/endDate");

protected:
    // Reads the first string of a dataset, converted; 0, or -300 when the
    // dataset cannot be read or holds no string.
    static int readT2Time(hid_t fileId, const QString &path, QString &time);
    // The check of the dates taken from the file: both are dates of the
    // record's form or "-"; 0, or -300 after a debug line.
    int checkT2ObsDates() const;
};

} // namespace TalirData

#endif // TALIRDATA_T2PRODUCTINFO_H
