#ifndef VIEWERTESTSUPPORT_H
#define VIEWERTESTSUPPORT_H

// Shared by the tests of the viewer windows: registered type-1 products
// with distinct values per pixel, a record of the debug lines, and the plot
// settings the viewers read.

#include "AppTestSupport.h"

#include "ProgressRun.h"
#include "T1L1BCAIFixture.h"

#include "TalirData/ProductMng.h"

#include <QMutex>
#include <QStringList>

namespace ViewerTest {

// The userApp.ini of AppTest with the plot defaults of the viewers.
inline QByteArray userAppWithPlots()
{
    return AppTest::testUserAppIni(QStringLiteral("[PlotData]\nxtitle=Wavenumber\nytitle=Radiance\nxscale=400\n"
                                                  "yscale=250\npcolor=red\nscolor=blue\n"));
}

// A type-1 product of 8 x 6 pixels whose band b holds b * 100 + i at pixel i.
inline Fixture::T1L1BCAIProduct knownType1()
{
    Fixture::T1L1BCAIProduct p;
    p.pixels = 8;
    p.lines = 6;
    p.radiance = [](int band, int i) { return float(band * 100 + i); };
    return p;
}

// Writes a type-1 product file and registers it (by link) in the library;
// the record, or null.
inline TalirData::ProductInfo *registerType1(TalirData::ProductMng &library, const QString &path,
                                             const Fixture::T1L1BCAIProduct &product = knownType1())
{
    if (!Fixture::writeT1L1BCAI(path, product))
        return nullptr;
    int code = -1;
    Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { code = library.RegiNewProduct(path, false, d); });
    if (code != 0)
        return nullptr;
    const QString name = QFileInfo(path).fileName();
    for (TalirData::ProductInfo *p : *library.GetProductList()) {
        if (p->fileName == name)
            return p;
    }
    return nullptr;
}

// Records the debug lines written while it lives.
class DebugLines
{
public:
    DebugLines() { m_previous = qInstallMessageHandler(&DebugLines::handle); current() = this; }
    ~DebugLines()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    bool contains(const QString &part) const
    {
        for (const QString &line : lines()) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

private:
    static DebugLines *&current()
    {
        static DebugLines *c = nullptr;
        return c;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        if (DebugLines *c = current()) {
            QMutexLocker lock(&c->m_mutex);
            c->m_lines << text;
        }
    }

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace ViewerTest

#endif // VIEWERTESTSUPPORT_H
