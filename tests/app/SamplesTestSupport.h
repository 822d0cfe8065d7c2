#ifndef SAMPLESTESTSUPPORT_H
#define SAMPLESTESTSUPPORT_H

// Shared by the tests of the sample files that scripts/run.sh puts into the
// ready base directory: the files written by the build's sample writer,
// registered into a main window's library and drawn on its map.

#include "AppTestSupport.h"
#include "MainWindow.h"

#include "LibraryFixture.h"

#include "TalirData/ProductInfo.h"
#include "TalirData/ProductMng.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtTest>

#include <algorithm>

namespace AppTest {

// Writes the sample product files into dir (emptied first) with the
// program run.sh uses, with its further arguments; false when it fails.
inline bool writeSamples(const QString &dir, const QStringList &more = {})
{
    QDir(dir).removeRecursively();
    return QProcess::execute(QStringLiteral(PROJECT_BINARY_DIR "/tools/samples/plumar_samples"),
                             QStringList{dir} + more)
        == 0;
}

// Registers each file of dir (by link) into the window's library under a
// real progress runner, as the registration job does; a file that fails
// fails the test with its name and code. Check QTest::currentTestFailed()
// after the call.
inline void registerEach(MainWindow &w, const QString &dir, const QStringList &files)
{
    for (const QString &file : files) {
        const int result = Fixture::registerFile(w.library(), dir + QLatin1Char('/') + file, false);
        QVERIFY2(result == 0, qPrintable(file + QStringLiteral(": ") + QString::number(result)));
    }
}

// The product types of the window's library, in ascending order.
inline QVector<int> sortedTypes(MainWindow &w)
{
    QVector<int> types;
    for (const TalirData::ProductInfo *p : qAsConst(*w.library().GetProductList()))
        types << int(p->ProductType);
    std::sort(types.begin(), types.end());
    return types;
}

// Shows every display item of the product (its only one when it has no
// list) on the window's map in turn, the product at row index, and checks
// that each draws, or with draws false that none does. Check
// QTest::currentTestFailed() after the call.
inline void drawEveryItem(MainWindow &w, TalirData::ProductInfo *p, int index, bool draws = true)
{
    QVector<tag_ColorCode> codes;
    QString title;
    const QVector<QString> items = p->dispItemList.isEmpty() ? QVector<QString>{p->dispItem} : p->dispItemList;
    for (const QString &item : items) {
        p->dispItem = item;
        QVERIFY2(w.productViewOnMap(p, index, codes, title) == draws, qPrintable(p->fileName + " " + item));
    }
}

} // namespace AppTest

#endif // SAMPLESTESTSUPPORT_H
