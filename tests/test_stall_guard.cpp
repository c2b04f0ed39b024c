// How long a database that stops answering may hold the window thread: the
// guard's budget on a clock of its own, and the database thread's deadline,
// without a database.
#include "core/data/sqlthread.h"
#include "core/data/stallguard.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace zev;
using namespace zev::data;

namespace {

struct Spell
{
    qint64 start;
    qint64 end;
};

// A caller that asks whenever it may: every call waits durationMs for its
// answer, a refused one is asked again retryMs later. Returns the calls let
// through.
QList<Spell> callWheneverAdmitted(int durationMs, bool givenUp, int retryMs, qint64 untilMs)
{
    qint64 clock = 0;
    StallGuard guard({}, [&clock] { return clock; });
    QList<Spell> calls;
    while (clock < untilMs) {
        if (!guard.admits()) {
            clock += retryMs;
            continue;
        }
        const qint64 start = clock;
        clock += durationMs;
        guard.ended(durationMs, givenUp);
        calls.append({start, clock});
    }
    return calls;
}

// The most time that calls of at least `countedMs` held the thread in any
// window, counted afresh: a worst window starts where a call starts or ends
// where one ends.
qint64 mostHeldInAnyWindow(const QList<Spell> &calls, int countedMs, int windowMs)
{
    const auto heldFrom = [&](qint64 from) {
        qint64 held = 0;
        for (const Spell &call : calls)
            if (call.end - call.start >= countedMs)
                held += std::max<qint64>(0, std::min(call.end, from + windowMs) - std::max(call.start, from));
        return held;
    };
    qint64 most = 0;
    for (const Spell &call : calls)
        most = std::max({most, heldFrom(call.start), heldFrom(call.end - windowMs)});
    return most;
}

QList<qint64> starts(const QList<Spell> &calls, qint64 beforeMs)
{
    QList<qint64> times;
    for (const Spell &call : calls)
        if (call.start < beforeMs)
            times.append(call.start);
    return times;
}

} // namespace

class TestStallGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void budget_data()
    {
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<bool>("givenUp");
        QTest::addColumn<int>("retryMs");
        QTest::addColumn<QList<qint64>>("firstStarts"); // of the calls let through, up to the last one listed
        QTest::addColumn<int>("calls");                 // let through in a minute

        // Given up at 800 ms, then 2 s of quiet; a third only once the first
        // has left the window; the same again every 10.4 s.
        QTest::addRow("server hangs") << 800 << true << 100 << QList<qint64>{0, 2800, 10400, 13200, 20800, 23600} << 12;
        // Answers of half a second: three, then the window must clear.
        QTest::addRow("slow answers") << 500 << false << 100 << QList<qint64>{0, 500, 1000, 10300, 10800, 11300, 20600}
                                      << 18;
        QTest::addRow("prompt answers are free") << 5 << false << 100 << QList<qint64>{0, 5, 10, 15} << 12000;
        QTest::addRow("just under slow") << 249 << false << 100 << QList<qint64>{0, 249, 498} << 241;
    }
    void budget()
    {
        QFETCH(int, durationMs);
        QFETCH(bool, givenUp);
        QFETCH(int, retryMs);
        QFETCH(QList<qint64>, firstStarts);
        QFETCH(int, calls);
        const StallLimits limits;
        const QList<Spell> made = callWheneverAdmitted(durationMs, givenUp, retryMs, 60000);
        QCOMPARE(starts(made, firstStarts.constLast() + 1), firstStarts);
        QCOMPARE(made.size(), calls);
        const int counted = givenUp ? 0 : limits.slowMs;
        QVERIFY(mostHeldInAnyWindow(made, counted, limits.windowMs) <= limits.budgetMs);
    }

    // A slow answer between prompt ones, then a hang: the hang still fits.
    void mixedCalls()
    {
        qint64 clock = 0;
        StallGuard guard({}, [&clock] { return clock; });
        const auto call = [&](int durationMs, bool givenUp) {
            const bool admitted = guard.admits();
            if (admitted) {
                clock += durationMs;
                guard.ended(durationMs, givenUp);
            }
            return admitted;
        };
        QVERIFY(call(5, false));
        QVERIFY(call(900, false)); // slow: 900 ms of the budget
        QVERIFY(call(5, false));
        QVERIFY(call(800, true));  // 1700 ms held
        clock += 2000;             // past the quiet time, but 1700 + 800 would not fit
        QVERIFY(!guard.admits());
        clock = 10504;             // 401 ms of the slow call still in the window
        QVERIFY(!guard.admits());
        clock = 10505;             // 400 ms: 400 + 800 + 800 fits
        QVERIFY(call(5, false));
    }

    void threadAnswersInTime()
    {
        std::atomic<QThread *> started = nullptr, ended = nullptr;
        QThread *ranOn = nullptr;
        {
            SqlThread thread({[&] { started = QThread::currentThread(); }, {}, [&] { ended = QThread::currentThread(); }});
            QVERIFY(started.load()); // set up before the constructor returns
            QVERIFY(thread.ready());
            int answer = 0;
            QVERIFY(thread.run([&] { answer = 42; ranOn = QThread::currentThread(); }, {5000, 5000}).ended);
            QCOMPARE(answer, 42);
            QVERIFY(thread.ready());
            QVERIFY(thread.trouble().isEmpty());
        }
        QVERIFY(ranOn != QThread::currentThread());
        QCOMPARE(started.load(), ranOn);
        QCOMPARE(ended.load(), ranOn);
    }

    // A job that gets no answer is given up once it has been silent too long,
    // and runs on; the thread is not ready until it has ended and the server
    // answers again.
    void threadGivesUpAndRecovers()
    {
        std::atomic<bool> release = false, finished = false;
        std::atomic<int> tries = 0;
        SqlThread thread({{}, [&]() -> QString { return ++tries < 3 ? QStringLiteral("still hung %1").arg(tries) : QString(); }, {}},
                         20);
        QElapsedTimer held;
        held.start();
        const SqlThread::Waited waited = thread.run([&] {
            while (!release)
                QThread::msleep(5);
            finished = true;
        }, {100, 60000});
        QVERIFY(!waited.ended);
        QVERIFY2(waited.idleMs >= 100, qPrintable(QString::number(waited.idleMs)));
        QVERIFY2(held.elapsed() < 5000, "the caller waited for the job");
        QVERIFY(!thread.ready());
        QCOMPARE(thread.trouble(), "no answer within 100 ms");
        QCOMPARE(tries.load(), 0); // no try while the job runs
        release = true;
        QTRY_VERIFY(thread.ready());
        QVERIFY(finished);
        QCOMPARE(tries.load(), 3);
        QVERIFY(thread.trouble().isEmpty());
        int answer = 0;
        QVERIFY(thread.run([&] { answer = 7; }, {5000, 5000}).ended);
        QCOMPARE(answer, 7);
    }

    // A job at work (a large answer arriving) is waited for past the silence
    // allowed, up to the most allowed in all.
    void threadWaitsForAJobAtWork()
    {
        SqlThread thread({});
        const auto work = [](int ms) {
            return [ms] {
                QElapsedTimer spent;
                spent.start();
                while (spent.elapsed() < ms) {
                }
            };
        };
        const SqlThread::Waited worked = thread.run(work(600), {100, 60000});
        QVERIFY(worked.ended);
        QVERIFY2(worked.idleMs < 100, qPrintable(QString::number(worked.idleMs)));
        QVERIFY(!thread.run(work(3000), {100, 300}).ended);
        QCOMPARE(thread.trouble(), "answer not complete within 300 ms");
        QTRY_VERIFY_WITH_TIMEOUT(thread.ready(), 10000);
    }

    void threadEndsAfterItsJob()
    {
        std::atomic<bool> release = false, finished = false;
        {
            SqlThread thread({});
            QVERIFY(!thread.run([&] {
                while (!release)
                    QThread::msleep(5);
                finished = true;
            }, {10, 10}).ended);
            release = true;
        }
        QVERIFY(finished);
    }
};

QTEST_GUILESS_MAIN(TestStallGuard)
#include "test_stall_guard.moc"
