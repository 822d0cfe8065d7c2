/*
 * Slides a window over the job list: the calling thread starts jobs until the window is full,
 * waits for the oldest, hands it back and refills.
 */
#include "map/OrderedJobs.h"

#include <QFuture>
#include <QThread>
#include <QVector>
#include <QtConcurrent/QtConcurrentRun>

namespace TalirLayer {

int OrderedJobs::defaultWindow()
{
    return qBound(1, QThread::idealThreadCount(), 4);
}

bool OrderedJobs::run(int count, int window, const std::function<void(int)> &job, const std::function<bool()> &stop,
                      const std::function<void(int)> &handBack)
{
    window = qMax(1, window);
    QVector<QFuture<void>> running(qMax(0, count));
    int started = 0;
    bool stopped = false;
    for (int next = 0; next < count; ++next) {
        // With count 5 and window 2, jobs 0 and 1 start first, and job 2 only after job 0 was
        // handed back.
        while (!stopped && started < count && started - next < window) {
            if (stop()) {
                stopped = true;
                break;
            }
            const int i = started++;
            running[i] = QtConcurrent::run([&job, i]() { job(i); });
        }
        if (stopped || next >= started)
            break;
        running[next].waitForFinished();
        if (stop()) {
            stopped = true;
            break;
        }
        handBack(next);
    }
    // Pool lambdas hold job by reference, so run() must outlast every started one.
    for (int i = 0; i < started; ++i)
        running[i].waitForFinished();
    return !stopped;
}

} // namespace TalirLayer
