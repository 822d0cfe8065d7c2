#ifndef TALIRLAYER_PARALLELROWS_H
#define TALIRLAYER_PARALLELROWS_H

#include <QThread>
#include <QVector>
#include <QtConcurrent/QtConcurrentMap>

namespace TalirLayer {

// Runs a row job over bands of rows on the global thread pool and waits for
// all of them. The job gets the first and one-past-last row of its band and
// must only write rows of its own band.
class ParallelRows
{
public:
    template <typename Job>
    static void run(int rows, Job job)
    {
        if (rows <= 0)
            return;
        const int bands = qBound(1, QThread::idealThreadCount() * 2, rows);
        QVector<QPair<int, int>> ranges;
        ranges.reserve(bands);
        for (int b = 0; b < bands; ++b)
            ranges.append(qMakePair(int(qint64(rows) * b / bands), int(qint64(rows) * (b + 1) / bands)));
        if (bands == 1) {
            job(0, rows);
            return;
        }
        QtConcurrent::blockingMap(ranges, [&job](const QPair<int, int> &r) { job(r.first, r.second); });
    }
};

} // namespace TalirLayer

#endif // TALIRLAYER_PARALLELROWS_H
