// The skeleton of the windows' long jobs: one work at a time on its worker,
// its result reported once on the window's thread, and a job destroyed
// while its work runs tells it to end and waits for it.

#include "app/WorkerJob.h"

#include <QObject>
#include <QTest>

#include <atomic>
#include <QThread>

using namespace kestrune::app;

namespace {

// A work that runs until it is released, as a pulse runs until its wait
// ends or is cancelled.
struct HeldWork {
    std::atomic<bool> released{false};
    std::atomic<bool> ended{false};

    int operator()()
    {
        while (!released.load())
            QThread::msleep(1);
        ended.store(true);
        return 7;
    }
};

struct Reports {
    QList<int> results;
};

} // namespace

class WorkerJobTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reportsOnceWhetherWaitedForOrSignalled();
    void oneWorkAtATime();
    void destroyedWhileRunningCancelsWaitsAndReportsNothing();
    void queuedReportsOfTheWorkComeBeforeItsEnd();
};

void WorkerJobTest::reportsOnceWhetherWaitedForOrSignalled()
{
    QObject owner;
    Reports reports;
    WorkerJob<int> job(owner, [] {}, [&](const int& r) { reports.results.append(r); });
    QVERIFY(job.start([] { return 42; }));
    job.waitForFinished();
    QCOMPARE(reports.results, QList<int>{42});
    QVERIFY(!job.running());
    // The watcher's own signal comes after: it must not report again.
    QTest::qWait(50);
    QCOMPARE(reports.results, QList<int>{42});

    // And through the event loop alone.
    QVERIFY(job.start([] { return 43; }));
    QTRY_COMPARE_WITH_TIMEOUT(reports.results, (QList<int>{42, 43}), 10000);
    QTest::qWait(50);
    QCOMPARE(reports.results, (QList<int>{42, 43}));
}

void WorkerJobTest::oneWorkAtATime()
{
    QObject owner;
    HeldWork held;
    Reports reports;
    WorkerJob<int> job(owner, [&] { held.released.store(true); }, [&](const int& r) { reports.results.append(r); });
    QVERIFY(job.start([&] { return held(); }));
    QVERIFY(job.running());
    QVERIFY(!job.start([] { return 1; }));  // refused: the first one still runs
    job.stop();
    job.waitForFinished();
    QCOMPARE(reports.results, QList<int>{7});
    QVERIFY(job.start([] { return 1; }));   // idle again: taken
    job.waitForFinished();
    QCOMPARE(reports.results, (QList<int>{7, 1}));
}

void WorkerJobTest::destroyedWhileRunningCancelsWaitsAndReportsNothing()
{
    QObject owner;
    HeldWork held;
    Reports reports;
    std::atomic<int> cancels{0};
    {
        WorkerJob<int> job(
            owner,
            [&] {
                ++cancels;
                held.released.store(true);
            },
            [&](const int& r) { reports.results.append(r); });
        QVERIFY(job.start([&] { return held(); }));
    }
    // The work had ended when the job was gone: what it used may go now.
    QVERIFY(held.ended.load());
    QCOMPARE(cancels.load(), 1);
    QTest::qWait(50);
    QVERIFY(reports.results.isEmpty());
}

void WorkerJobTest::queuedReportsOfTheWorkComeBeforeItsEnd()
{
    QObject owner;
    QStringList order;
    WorkerJob<int> job(owner, [] {}, [&](const int&) { order.append(QStringLiteral("done")); });
    QVERIFY(job.start([&] {
        QMetaObject::invokeMethod(&owner, [&] { order.append(QStringLiteral("progress")); }, Qt::QueuedConnection);
        return 0;
    }));
    job.waitForFinished();
    QCOMPARE(order, (QStringList{QStringLiteral("progress"), QStringLiteral("done")}));
}

QTEST_MAIN(WorkerJobTest)
#include "worker_job_test.moc"
