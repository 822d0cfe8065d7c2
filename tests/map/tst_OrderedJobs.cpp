// The ordered runner of parallel jobs: results come back in list order
// whatever order the jobs end in, no more jobs are in flight than the window
// allows, and a stop ends the run as a loop over the list would end.

#include "map/OrderedJobs.h"

#include <QThread>
#include <QVector>
#include <QtTest>

#include <atomic>
#include <vector>

using TalirLayer::OrderedJobs;

class TestOrderedJobs : public QObject
{
    Q_OBJECT
private slots:
    void handsBackInOrder_data();
    void handsBackInOrder();
    void stopEndsTheRun_data();
    void stopEndsTheRun();
};

void TestOrderedJobs::handsBackInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("window");
    QTest::newRow("one at a time") << 6 << 1;
    QTest::newRow("window of 4") << 20 << 4;
    QTest::newRow("window beyond the list") << 3 << 8;
    QTest::newRow("empty list") << 0 << 4;
}

void TestOrderedJobs::handsBackInOrder()
{
    QFETCH(int, count);
    QFETCH(int, window);
    const Qt::HANDLE caller = QThread::currentThreadId();
    std::vector<std::atomic<int>> runs(size_t(qMax(0, count)));
    std::atomic<int> started{0};
    std::atomic<int> handed{0};
    std::atomic<int> mostInFlight{0};
    QVector<int> order;
    bool handBackOnCaller = true;
    const bool finished = OrderedJobs::run(
        count, window,
        [&](int i) {
            const int inFlight = ++started - handed;
            int seen = mostInFlight;
            while (inFlight > seen && !mostInFlight.compare_exchange_weak(seen, inFlight)) {
            }
            // Later jobs end first.
            QThread::msleep(unsigned(2 * (count - i) % 7));
            ++runs[size_t(i)];
        },
        [] { return false; },
        [&](int i) {
            handBackOnCaller = handBackOnCaller && QThread::currentThreadId() == caller;
            QCOMPARE(runs[size_t(i)].load(), 1); // done before it is handed back
            order.append(i);
            ++handed;
        });
    QVERIFY(finished);
    QVector<int> expected;
    for (int i = 0; i < count; ++i)
        expected.append(i);
    QCOMPARE(order, expected);
    for (int i = 0; i < count; ++i)
        QCOMPARE(runs[size_t(i)].load(), 1);
    QVERIFY(handBackOnCaller);
    QVERIFY(mostInFlight <= window);
}

void TestOrderedJobs::stopEndsTheRun_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("before the first") << 10 << 3 << 0;
    QTest::newRow("after three") << 10 << 3 << 3;
    QTest::newRow("after the last") << 10 << 3 << 10;
    QTest::newRow("every job started, after one") << 3 << 8 << 1;
}

void TestOrderedJobs::stopEndsTheRun()
{
    QFETCH(int, count);
    QFETCH(int, window);
    QFETCH(int, stopAfter);
    std::atomic<int> started{0};
    std::atomic<int> running{0};
    QVector<int> order;
    const bool finished = OrderedJobs::run(
        count, window,
        [&](int) {
            ++started;
            ++running;
            QThread::msleep(3);
            --running;
        },
        [&] { return order.size() >= stopAfter; },
        [&](int i) { order.append(i); });
    QCOMPARE(finished, stopAfter >= count);
    QCOMPARE(order.size(), qMin(stopAfter, count));
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(order.at(i), i);
    // No job starts once the stop is seen, and none runs on after the call.
    QVERIFY(started <= qMin(count, stopAfter + window));
    QCOMPARE(running.load(), 0);
}

QTEST_GUILESS_MAIN(TestOrderedJobs)
#include "tst_OrderedJobs.moc"
