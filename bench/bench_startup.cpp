// Start-up of the main window on a library of many products: the time from
// building the window to the window shown and painted, with its parts
// (window built, settings and library read, table filled, map built) and the
// peak memory. The library holds one real registration of a type-1 product
// copied into N records (default 1000), each with its own storage directory
// of metadata files.
//
//   bench_startup [records [runs [base directory to keep]]]
//
// The build's ready base directory is copied. With a third argument the base
// directory with its library is laid out there and kept, for
// startup_process.sh, which times the program itself.

#include "AppTestSupport.h"
#include "BenchBase.h"

#include "DialogColorSetting.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

namespace {

// Copies the one registered record into `count` records: every storage
// directory gets the record's files except its images, and the list one
// line per record with its own file name and storage path.
bool cloneLibrary(int count)
{
    const QString listPath = QStringLiteral("library/product_list.csv");
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = list.readAll().split('\n');
    list.close();
    if (lines.size() < 2)
        return false;
    const QByteArray header = lines.at(0);
    const QList<QByteArray> fields = lines.at(1).split(',');
    const QString name = QString::fromUtf8(fields.at(1));
    const QString storage = QString::fromUtf8(fields.at(12));
    QByteArray out = header + '\n';
    for (int i = 0; i < count; ++i) {
        const QString cloneName = QStringLiteral("%1_%2").arg(i, 4, 10, QLatin1Char('0')).arg(name);
        const QString cloneStorage = storage + QStringLiteral("_%1").arg(i);
        QDir().mkpath(cloneStorage);
        QDirIterator it(storage, QDir::Files);
        while (it.hasNext()) {
            const QString src = it.next();
            if (!src.endsWith(QLatin1String(".bin")))
                QFile::copy(src, cloneStorage + QLatin1Char('/') + it.fileName());
        }
        QList<QByteArray> f = fields;
        f[1] = cloneName.toUtf8();
        f[12] = cloneStorage.toUtf8();
        out += f.join(',') + '\n';
    }
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return list.write(out) == out.size();
}

struct Startup {
    double built = 0, init = 0, shown = 0, total = 0, peak = 0;
    int rows = 0;
};

Startup startOnce()
{
    AppTest::resetSettings();
    Startup s;
    Bench::resetPeak();
    QElapsedTimer t;
    t.start();
    {
        MainWindow w;
        s.built = Bench::elapsedMs(t);
        if (!w.init()) {
            std::fprintf(stderr, "start-up failed\n");
            return s;
        }
        s.init = Bench::elapsedMs(t) - s.built;
        w.show();
        // Shown and painted: the pending show, layout and paint events done.
        while (!w.windowHandle() || !w.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        s.total = Bench::elapsedMs(t);
        s.shown = s.total - s.built - s.init;
        s.peak = Bench::statusMb("VmHWM:");
        s.rows = w.tableModel().rowCount(QModelIndex());
        // The window is closed without the close sequence, which would save
        // the state.
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::runQuiet(true);
    QElapsedTimer processTimer;
    processTimer.start();
    QApplication app(argc, argv);
    const double appMs = Bench::elapsedMs(processTimer);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;

    QTemporaryDir temp;
    const QString work = argc > 3 ? QDir(QString::fromLocal8Bit(argv[3])).absolutePath() : temp.path();
    if (!temp.isValid() || !Bench::makeBaseDir(work + QStringLiteral("/base")))
        return 1;
    std::printf("library of %d type-1 records (one registration copied)...\n", records);
    if (!Bench::registerType1(1, 200, work + QStringLiteral("/inbox")) || !cloneLibrary(records))
        return 1;

    std::printf("\nstart-up to the shown window (QApplication itself: %.0f ms)\n", appMs);
    std::printf("  %-6s %10s %10s %10s %10s %10s %6s\n", "run", "built", "init", "shown", "total", "peak MB", "rows");
    for (int run = 0; run < runs; ++run) {
        const Startup s = startOnce();
        std::printf("  %-6d %10.1f %10.1f %10.1f %10.1f %10.0f %6d\n", run, s.built, s.init, s.shown, s.total, s.peak,
                    s.rows);
    }

    // The parts of init() that depend on the library or the colour dialog.
    AppTest::resetSettings();
    UserAppIni::getData();
    MapColorSetting::getData();
    ViewColorSetting::getData();
    const double dialog = Bench::medianMs(5, [] {
        DialogColorSetting d;
        d.init();
    });
    const double list = Bench::medianMs(5, [] {
        TalirData::ProductMng lib;
        lib.init(QString(), QStringLiteral("library"));
        lib.ReadListFile();
    });
    std::printf("\nparts: colour setting dialog built and loaded %.1f ms; library list of %d records read %.1f ms\n",
                dialog, records, list);
    return 0;
}
