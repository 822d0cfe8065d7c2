// The observation period of every product type as its class reads it from
// the file: calendar dates (the last day of February, the leap day, a leap
// second) are taken exactly as before, dates that are none (a month 13, a
// 30th of February, an hour 25) are refused, and the forms their classes
// give besides are accepted: the ISO form of a time list of the first
// satellite, "-" for the second satellite's dates and an empty first
// sounding time of the second satellite's spectrometer level 1B products.

#include "TalirData/ProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include "H5Fixture.h"
#include "LibraryFixture.h"
#include "T1Metadata.h"

#include <QtTest>

#include <memory>

using TalirData::ProductInfo;

namespace {

// How a class keeps its dates in the file.
enum class Kind {
    Records,  // type 0: date records
    TimeList, // types 1 to 7: a list of times, "-" becomes "/"
    Days,     // types 8, 9, 11, 12: begin and end days
    Seconds,  // type 10: begin and end to the second, "T" between
    T2,       // second satellite: ISO strings of microseconds
    Soundings // types 16, 17: ISO strings, one per sounding
};

Kind kindOf(int type)
{
    if (type == 0)
        return Kind::Records;
    if (type <= 7)
        return Kind::TimeList;
    if (type == 10)
        return Kind::Seconds;
    if (type <= 12)
        return Kind::Days;
    if (type == 16 || type == 17)
        return Kind::Soundings;
    return Kind::T2;
}

// A date as numbers (any, in range or not).
struct When {
    int y, mo, d, h, mi, s, ms;
};

QString number(int v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// The text the file holds for a date, in the form of the kind.
QString fileText(Kind kind, const When &w)
{
    const QString day = number(w.y, 4) + '-' + number(w.mo, 2) + '-' + number(w.d, 2);
    const QString time = number(w.h, 2) + ':' + number(w.mi, 2) + ':' + number(w.s, 2);
    switch (kind) {
    case Kind::TimeList: return day + ' ' + time + '.' + number(w.ms, 3);
    case Kind::Days: return day;
    case Kind::Seconds: return day + 'T' + time;
    default: return day + 'T' + time + '.' + number(w.ms, 3) + "456Z";
    }
}

// The record's date of it, start or end.
QString recordText(Kind kind, const When &w, bool end)
{
    const QString day = number(w.y, 4) + '/' + number(w.mo, 2) + '/' + number(w.d, 2);
    const QString time = number(w.h, 2) + ':' + number(w.mi, 2) + ':' + number(w.s, 2);
    switch (kind) {
    case Kind::Days: return day + (end ? " 23:59:59.999" : " 00:00:00.000");
    case Kind::Seconds: return day + ' ' + time + ".000";
    default: return day + ' ' + time + '.' + number(w.ms, 3);
    }
}

// A file holding the dates the class of the type reads, nothing else.
bool writeDates(int type, const QString &path, const QStringList &texts, const std::vector<When> &records)
{
    Fixture::H5File f(path);
    switch (kindOf(type)) {
    case Kind::Records: {
        std::vector<Fixture::DateRecord> r;
        for (const When &w : records)
            r.push_back(Fixture::DateRecord{w.y, int8_t(w.mo), int8_t(w.d), int8_t(w.h), int8_t(w.mi),
                                            float(w.s) + float(w.ms) / 1000.0f});
        return f.writeDateRecords(QStringLiteral("/exposureAttribute/observationTime"), r);
    }
    case Kind::TimeList:
        // The spectrometer level 2 products keep a scan time list, the
        // imager products a frame time list.
        return Fixture::writeTimeList(f, type >= 2 && type <= 6 ? QStringLiteral("/scanAttribute/time")
                                                                : QStringLiteral("/frameAttribute/time"),
                                      texts);
    case Kind::Days:
    case Kind::Seconds:
        return Fixture::writeT1L3Text(f, Fixture::t1l3BeginPath(), texts.first())
            && Fixture::writeT1L3Text(f, Fixture::t1l3EndPath(), texts.last());
    case Kind::Soundings:
        return f.writeFixedStrings(QStringLiteral("/SoundingAttribute/observationTime"), texts, 27);
    case Kind::T2:
        break;
    }
    if (type == 19) {
        for (const char *d : {"/Metadata/startDate_FWD", "/Metadata/startDate_BWD"})
            if (!f.writeFixedStrings(QString::fromLatin1(d), {texts.first()}, 27))
                return false;
        for (const char *d : {"/Metadata/endDate_FWD", "/Metadata/endDate_BWD"})
            if (!f.writeFixedStrings(QString::fromLatin1(d), {texts.last()}, 27))
                return false;
        return true;
    }
    const bool views = type == 20 || type == 21;
    return f.writeFixedStrings(views ? QStringLiteral("/Metadata/startDate_FWD") : QStringLiteral("/Metadata/startDate"),
                               {texts.first()}, 27)
        && f.writeFixedStrings(views ? QStringLiteral("/Metadata/endDate_BWD") : QStringLiteral("/Metadata/endDate"),
                               {texts.last()}, 27);
}

} // namespace

class TstObsDates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void periodOfEveryType_data();
    void periodOfEveryType();

private:
    QString m_dir;
};

void TstObsDates::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

void TstObsDates::periodOfEveryType_data()
{
    QTest::addColumn<int>("type");
    // The texts (or, for date records, the dates) of the first and last
    // time; the result, and the record's dates when it is 0.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVector<int>>("records");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    const When first{2010, 3, 5, 1, 2, 3, 456};
    const struct Case {
        const char *name;
        When when;
        bool date;
        bool timeOfDay; // the case is about the time, which days do not hold
    } cases[] = {
        {"last day of February", {2019, 2, 28, 23, 59, 59, 999}, true, false},
        {"leap day", {2020, 2, 29, 12, 0, 0, 0}, true, false},
        {"leap day of 2000", {2000, 2, 29, 0, 0, 0, 0}, true, false},
        {"leap second", {2016, 12, 31, 23, 59, 60, 500}, true, true},
        {"first day of the year", {2011, 1, 1, 0, 0, 0, 0}, true, false},
        {"29 February of a common year", {2019, 2, 29, 12, 0, 0, 0}, false, false},
        {"29 February of 1900", {1900, 2, 29, 12, 0, 0, 0}, false, false},
        {"31 April", {2010, 4, 31, 12, 0, 0, 0}, false, false},
        {"month 13", {2010, 13, 5, 12, 0, 0, 0}, false, false},
        {"month 0", {2010, 0, 5, 12, 0, 0, 0}, false, false},
        {"day 0", {2010, 3, 0, 12, 0, 0, 0}, false, false},
        {"hour 24", {2010, 3, 5, 24, 0, 0, 0}, false, true},
        {"minute 60", {2010, 3, 5, 12, 60, 0, 0}, false, true},
        {"second 61", {2010, 3, 5, 12, 0, 61, 0}, false, true},
        {"9999-13-32 25:61:61", {9999, 13, 32, 25, 61, 61, 0}, false, false},
    };
    for (int type = 0; type <= 25; ++type) {
        if (type == 18) // the common part has no dates
            continue;
        const Kind kind = kindOf(type);
        for (const Case &c : cases) {
            if (kind == Kind::Days && c.timeOfDay)
                continue;
            const QString name = QStringLiteral("type %1, %2").arg(type).arg(QLatin1String(c.name));
            QStringList texts{fileText(kind, first), fileText(kind, c.when)};
            const QVector<int> records{first.y, first.mo, first.d, first.h, first.mi, first.s, first.ms,
                                       c.when.y, c.when.mo, c.when.d, c.when.h, c.when.mi, c.when.s, c.when.ms};
            QTest::newRow(qPrintable(name)) << type << texts << records << (c.date ? 0 : -300)
                                            << recordText(kind, first, false) << recordText(kind, c.when, true);
        }
    }
    // The ISO form of a first-satellite time list, kept with only "-"
    // replaced.
    for (int type = 1; type <= 7; ++type)
        QTest::newRow(qPrintable(QStringLiteral("type %1, ISO form").arg(type)))
            << type << QStringList{"2010-03-05T01:23:45.000Z", "2010-03-05T01:30:00.000Z"} << QVector<int>() << 0
            << "2010/03/05T01:23:45.000Z" << "2010/03/05T01:30:00.000Z";
    // "-" where the second satellite's classes keep it.
    for (int type : {13, 20, 22, 25})
        QTest::newRow(qPrintable(QStringLiteral("type %1, no dates").arg(type)))
            << type << QStringList{"-", "-"} << QVector<int>() << 0 << "-" << "-";
    // The spectrometer level 1B soundings: a first time "-" is none.
    for (int type : {16, 17}) {
        QTest::newRow(qPrintable(QStringLiteral("type %1, first time -").arg(type)))
            << type << QStringList{"-", "2019-06-01T03:04:05.678Z"} << QVector<int>() << 0 << ""
            << "2019/06/01 03:04:05.678";
        QTest::newRow(qPrintable(QStringLiteral("type %1, first time no date").arg(type)))
            << type << QStringList{"2019-02-29T03:04:05.678Z", "2019-06-01T03:04:05.678Z"} << QVector<int>() << -300
            << "" << "";
    }
}

void TstObsDates::periodOfEveryType()
{
    QFETCH(int, type);
    QFETCH(QStringList, texts);
    QFETCH(QVector<int>, records);
    QFETCH(int, result);
    QFETCH(QString, start);
    QFETCH(QString, end);
    std::vector<When> when;
    for (int i = 0; i + 6 < records.size(); i += 7)
        when.push_back(When{records[i], records[i + 1], records[i + 2], records[i + 3], records[i + 4],
                            records[i + 5], records[i + 6]});
    const QString path = m_dir + QStringLiteral("/dates.h5");
    QVERIFY(writeDates(type, path, texts, when));
    std::unique_ptr<ProductInfo> p = Fixture::productOfType(type);
    QVERIFY(p);
    const hid_t id = TalirData::fileOpenHdf(path);
    QVERIFY(id >= 0);
    const int r = p->getObsDate(id);
    TalirData::fileCloseHdf(id);
    QCOMPARE(r, result);
    if (result != 0)
        return;
    QCOMPARE(p->startDate, start);
    QCOMPARE(p->endDate, end);
}

QTEST_MAIN(TstObsDates)
#include "tst_obsdates.moc"
