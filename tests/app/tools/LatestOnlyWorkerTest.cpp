/*
 * Drives LatestOnlyWorker through small requests computed inside run, big ones sent to a thread
 * pool, and inline tries that either answer or give up. Each test checks which inputs were
 * computed, which results were shown, and when pending, running, marked and settled change.
 * ToolWorkerLatch holds a pool computation until released, so a test can queue newer requests
 * behind a running one. Journal records what each request computed and showed. Spinner and spin
 * give a computation that loops until LatestOnlyWorker::stopCheck says it is no longer wanted.
 */
#include "tools/LatestOnlyWorker.h"

#include "ToolWorkerLatch.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Records which inputs were computed (on any thread) and which results were shown.
struct Journal {
    // Only computed is guarded, because compute lambdas may run on pool threads; shown and tried
    // are read directly by the tests.
    std::mutex mutex;
    std::vector<int> computed;
    std::vector<int> shown;

    // The compute step logs input and yields input * 10, so input 5 shows 50.
    void request(LatestOnlyWorker& worker, int input, qsizetype size) {
        worker.run<int>(
            size,
            [this, input] {
                const std::lock_guard lock(mutex);
                computed.push_back(input);
                return input * 10;
            },
            [this](const int& result) { shown.push_back(result); });
    }
    // Copies computed under the lock, so a test can read it while a pool thread may still be
    // appending.
    std::vector<int> computedSoFar() {
        const std::lock_guard lock(mutex);
        return computed;
    }

    // A request whose inline try answers (input * 10) or gives up, as the size lets it be tried.
    std::vector<int> tried;
    // The try runs only when size allows inline work; when answers is false, the pool's compute
    // step logs input and yields the same input * 10.
    void tryRequest(LatestOnlyWorker& worker, int input, qsizetype size, bool answers) {
        worker.run<int>(
            size,
            [this, input, answers]() -> std::optional<int> {
                tried.push_back(input);
                return answers ? std::optional<int>(input * 10) : std::nullopt;
            },
            [this, input] {
                const std::lock_guard lock(mutex);
                computed.push_back(input);
                return input * 10;
            },
            [this](const int& result) { shown.push_back(result); });
    }
};

// Threshold 100 with size 100 runs inline, so the bound is inclusive: the result, the cleared
// pending flag and one settled signal are all there before run returns.
TEST(LatestOnlyWorker, SmallInputIsComputedInsideTheCall) {
    LatestOnlyWorker worker(100);
    Journal journal;
    QSignalSpy settled(&worker, &LatestOnlyWorker::settled);
    journal.request(worker, 1, 100);
    EXPECT_EQ(journal.shown, std::vector<int>{10});
    EXPECT_FALSE(worker.isPending());
    EXPECT_EQ(settled.count(), 1);
}

// A small request is tried inside the call; a try that gives up hands the request to the pool without
// showing or settling anything, and a big request is never tried.
TEST(LatestOnlyWorker, AnInlineTryShowsAtOnceOrHandsTheRequestToThePool) {
    struct Case {
        const char* name;
        qsizetype size;
        bool answers;
        std::vector<int> tried;
        std::vector<int> shownAtOnce;
        std::vector<int> computedOnThePool;
    };
    const Case cases[] = {
        {"a try that answers", 100, true, {1}, {10}, {}},
        {"a try that gives up", 100, false, {1}, {}, {1}},
        {"big input, never tried", 1000, true, {}, {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LatestOnlyWorker worker(100);
        Journal journal;
        QSignalSpy settled(&worker, &LatestOnlyWorker::settled);
        journal.tryRequest(worker, 1, c.size, c.answers);
        EXPECT_EQ(journal.tried, c.tried);
        EXPECT_EQ(journal.shown, c.shownAtOnce);
        // Pending right after the call exactly when nothing was shown at once, that is, when the
        // request went to the pool.
        EXPECT_EQ(worker.isPending(), c.shownAtOnce.empty());
        EXPECT_EQ(settled.count(), c.shownAtOnce.empty() ? 0 : 1);
        // Whichever path was taken, every case ends the same way once the pool drains: 10 shown
        // once and settled once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isPending() && !worker.isRunning(); }));
        EXPECT_EQ(journal.computedSoFar(), c.computedOnThePool);
        EXPECT_EQ(journal.shown, std::vector<int>{10});
        EXPECT_EQ(settled.count(), 1);
    }
}

// Request 1 gives up and is held on the pool, and 2 gives up and waits behind it. On release 1
// finishes stale, then 2 runs, so both are computed but only 20 shows.
TEST(LatestOnlyWorker, AGivenUpTryWaitsBehindTheRunningOneAndANewerRequestStillWins) {
    LatestOnlyWorker worker(100);
    ToolWorkerLatch latch(worker);
    Journal journal;
    journal.tryRequest(worker, 1, 10, false);
    ASSERT_TRUE(latch.waitUntilHeld());
    journal.tryRequest(worker, 2, 10, false);
    EXPECT_TRUE(worker.isPending());
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isPending(); }));
    EXPECT_EQ(journal.computedSoFar(), (std::vector<int>{1, 2}));
    EXPECT_EQ(journal.shown, std::vector<int>{20}) << "the first result was stale by the time it came";

    // A newer request answered inline drops a given-up one still on the pool.
    ToolWorkerLatch second(worker);
    journal.tryRequest(worker, 3, 10, false);
    ASSERT_TRUE(second.waitUntilHeld());
    journal.tryRequest(worker, 4, 10, true);
    EXPECT_EQ(journal.shown, (std::vector<int>{20, 40}));
    EXPECT_FALSE(worker.isPending());
    second.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isRunning(); }));
    // Lets any late delivery of 3's result run before checking that only 20 and 40 were shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(journal.shown, (std::vector<int>{20, 40}));
}

// Threshold 0 sends every request to the pool. While 1 is held, 2 to 5 each replace the waiting
// one, so after release only 5 runs.
TEST(LatestOnlyWorker, OneRunsOneWaitsAndOnlyTheNewestWaitingOneRuns) {
    LatestOnlyWorker worker(0);
    ToolWorkerLatch latch(worker);
    Journal journal;
    journal.request(worker, 1, 10);
    ASSERT_TRUE(latch.waitUntilHeld());
    for (int input = 2; input <= 5; ++input)
        journal.request(worker, input, 10);
    EXPECT_TRUE(worker.isPending());
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isPending(); }));
    // 2, 3 and 4 were replaced while waiting; 1 finished but was no longer the latest.
    EXPECT_EQ(journal.computedSoFar(), (std::vector<int>{1, 5}));
    EXPECT_EQ(journal.shown, std::vector<int>{50});
}

// Input 1 (size 1000) is held on the pool. Input 2 (size 10) shows 20 inside the call and clears
// pending while 1 is still running.
TEST(LatestOnlyWorker, ASmallInputAfterABigOneDropsTheBigResult) {
    LatestOnlyWorker worker(100);
    ToolWorkerLatch latch(worker);
    Journal journal;
    journal.request(worker, 1, 1000);
    ASSERT_TRUE(latch.waitUntilHeld());
    journal.request(worker, 2, 10);
    EXPECT_EQ(journal.shown, std::vector<int>{20});
    EXPECT_FALSE(worker.isPending());
    latch.release();
    // The big computation still finishes; its result must not replace the newer one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isRunning(); }));
    EXPECT_EQ(journal.computedSoFar().size(), 2u);
    EXPECT_EQ(journal.shown, std::vector<int>{20});
}

// The mark turns on only after a delay while the held computation is pending, and turns off when
// the result shows. That gives two markedChanged signals, true then false.
TEST(LatestOnlyWorker, MarksAfterTheDelayAndUnmarksWhenTheLatestResultShows) {
    LatestOnlyWorker worker(0);
    ToolWorkerLatch latch(worker);
    Journal journal;
    QSignalSpy marked(&worker, &LatestOnlyWorker::markedChanged);
    journal.request(worker, 1, 10);
    EXPECT_FALSE(worker.isMarked()) << "no mark before the delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.isMarked(); }));
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isMarked(); }));
    ASSERT_EQ(marked.count(), 2);
    EXPECT_TRUE(marked.at(0).at(0).toBool());
    EXPECT_FALSE(marked.at(1).at(0).toBool());
}

TEST(LatestOnlyWorker, WhenSettledWaitsForTheNewestResult) {
    LatestOnlyWorker worker(0);
    ToolWorkerLatch latch(worker);
    Journal journal;
    journal.request(worker, 1, 10);
    ASSERT_TRUE(latch.waitUntilHeld());
    journal.request(worker, 2, 10);
    std::vector<std::vector<int>> seen;
    // The callback waits until the newest request, 2, has shown; 1's result is stale and never
    // shown, so the callback sees {20}.
    worker.whenSettled([&] { seen.push_back(journal.shown); });
    EXPECT_TRUE(seen.empty());
    latch.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == std::size_t{1}; }));
    EXPECT_EQ(seen.front(), std::vector<int>{20});
    // Nothing pending: at once.
    worker.whenSettled([&] { seen.push_back({}); });
    EXPECT_EQ(seen.size(), 2u);
}

// The exception stops show from ever being called, yet pending still clears.
TEST(LatestOnlyWorker, AThrowingComputationShowsNothingAndSettles) {
    LatestOnlyWorker worker(0);
    bool shown = false;
    worker.run<int>(
        10, []() -> int { throw std::runtime_error("boom"); }, [&](const int&) { shown = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isPending(); }));
    EXPECT_FALSE(shown);
}

// A computation that runs until it is told it is not wanted any more, or until the test gives up on it.
struct Spinner {
    // abandoned lets the test end the loop itself if no stop ever comes.
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    std::atomic<bool> abandoned{false};
};

// Fetches the stop check once, on the thread running the computation, and polls it while yielding;
// an empty check is never called.
std::function<int()> spin(const std::shared_ptr<Spinner>& spinner) {
    return [spinner] {
        const std::function<bool()> notWanted = LatestOnlyWorker::stopCheck();
        spinner->started = true;
        while (!spinner->abandoned) {
            if (notWanted && notWanted()) {
                spinner->stopped = true;
                break;
            }
            QThread::yieldCurrentThread();
        }
        return -1;
    };
}

// A running computation learns that a newer request replaced it, or that its worker is gone, and the newer
// result shows; an inline computation is never told to stop.
TEST(LatestOnlyWorker, ARunningComputationNoLongerWantedIsToldToStop) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the worker destroyed" : "replaced by a newer request");
        const auto spinner = std::make_shared<Spinner>();
        auto worker = std::make_unique<LatestOnlyWorker>(0);
        std::vector<int> shown;
        const auto show = [&shown](const int& result) { shown.push_back(result); };
        worker->run<int>(10, spin(spinner), show);
        ASSERT_TRUE(QTest::qWaitFor([&] { return spinner->started.load(); }));
        EXPECT_FALSE(spinner->stopped);
        if (destroyed)
            worker.reset();
        else
            worker->run<int>(
                10, [] { return 2; }, show);
        // abandoned is set whatever the wait's outcome, so a missed stop still ends the loop.
        const bool stopped = QTest::qWaitFor([&] { return spinner->stopped.load(); });
        spinner->abandoned = true;
        EXPECT_TRUE(stopped);
        if (worker) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->isPending(); }));
            EXPECT_EQ(shown, std::vector<int>{2});
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }

    // Size 10 under threshold 100 runs inline, where stopCheck returns an empty function.
    LatestOnlyWorker worker(100);
    bool checkGiven = true;
    worker.run<int>(
        10,
        [&checkGiven] {
            checkGiven = static_cast<bool>(LatestOnlyWorker::stopCheck());
            return 1;
        },
        [](const int&) {});
    EXPECT_FALSE(checkGiven);
}

} // namespace
