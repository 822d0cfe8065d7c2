#ifndef TALIRLAYER_ORDEREDJOBS_H
#define TALIRLAYER_ORDEREDJOBS_H

#include <functional>

namespace TalirLayer {

// Runs the jobs of a list on the global thread pool, at most `window` of them
// started and not yet handed back at a time, and hands each one back on the
// calling thread in list order as soon as it and every one before it are
// done. So a caller gets the results of parallel work in the order, and with
// the early stop, of a loop over the list.
class OrderedJobs
{
public:
    // job(i) runs on a pool thread. Before job i starts and before it is
    // handed back, stop() is asked on the calling thread: true ends the run,
    // nothing more is handed back and no further job starts; the call
    // returns once the jobs that run have ended. Returns false when stopped.
    static bool run(int count, int window, const std::function<void(int)> &job, const std::function<bool()> &stop,
                    const std::function<void(int)> &handBack);

    // A window that keeps the pool busy with a bounded amount in flight.
    static int defaultWindow();
};

} // namespace TalirLayer

#endif // TALIRLAYER_ORDEREDJOBS_H
