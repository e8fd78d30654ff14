/*
 * Runs a view's computations either inline or on a one-thread pool, and numbers each request with
 * a generation kept in an atomic that the running job also holds, so a job can see that it was
 * replaced. submit starts a job, or parks it as the single waiting one. When the watcher reports a
 * job finished, the waiting job starts next, and the finished result is shown only if its
 * generation is still the newest. A mark timer flags a result still pending after markDelayMs, and
 * settle clears the flag, emits settled and runs one queued action. After big input, the rest
 * timer or an inline run queues a memory release on the pool thread.
 */
#include "tools/LatestOnlyWorker.h"

#include "platform/VazeFreedMemory.h"
#include "json/JSONFastPath.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

namespace {
// The check of the computation running on this thread, if it runs on a worker's pool.
thread_local const std::function<bool()>* currentStopCheck = nullptr;
} // namespace

LatestOnlyWorker::LatestOnlyWorker(qsizetype threshold, QObject* parent)
    : QObject(parent), threshold_(threshold), pool_(new QThreadPool), markTimer_(new QTimer(this)),
      restTimer_(new QTimer(this)) {
    // At most one computation runs at a time anyway.
    pool_->setMaxThreadCount(1);
    restTimer_->setSingleShot(true);
    restTimer_->setInterval(restMs);
    connect(restTimer_, &QTimer::timeout, this, [this] {
        // The release waits for an idle worker; a new submit stops this timer first.
        if (!running_ && pooledInput_ >= bigInput)
            giveBackWorkerMemory();
    });
    markTimer_->setSingleShot(true);
    markTimer_->setInterval(markDelayMs);
    connect(markTimer_, &QTimer::timeout, this, [this] {
        if (!isPending() || marked_)
            return;
        marked_ = true;
        Q_EMIT markedChanged(true);
    });
}

// A computation still running keeps only its own copies; its watcher goes with this object, so its result
// is never delivered, and it is asked to stop. Its thread goes once it has finished, without the GUI thread
// waiting for it.
LatestOnlyWorker::~LatestOnlyWorker() {
    // Setting the maximum makes a running job's replaced check return true, so it can stop early.
    generation_->store(std::numeric_limits<std::uint64_t>::max(), std::memory_order_relaxed);
    if (!running_) {
        delete pool_;
        return;
    }
    // Waiting for the pool here would block the GUI thread, so a global-pool thread waits for the
    // job to end and then deletes the pool.
    QThreadPool::globalInstance()->start([pool = pool_] {
        pool->waitForDone();
        delete pool;
    });
}

bool LatestOnlyWorker::isPending() const {
    // Inline runs settle before they return, so only a waiting job, or a running job that is still
    // the newest, counts as pending.
    return waiting_.has_value() || running_ == newest();
}

std::uint64_t LatestOnlyWorker::advance() {
    const std::uint64_t generation = newest() + 1;
    generation_->store(generation, std::memory_order_relaxed);
    return generation;
}

std::function<bool()> LatestOnlyWorker::stopCheck() {
    return currentStopCheck ? *currentStopCheck : std::function<bool()>();
}

void LatestOnlyWorker::setJobStartHook(std::function<void()> hook) {
    jobStartHook_ = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
}

void LatestOnlyWorker::submit(Job job) {
    restTimer_->stop();
    const std::uint64_t generation = advance();
    if (running_)
        waiting_.emplace(generation, std::move(job));
    else
        start(generation, std::move(job));
    // Later submits do not restart the timer, so the mark appears markDelayMs after the first
    // unanswered request, not the last.
    if (!marked_ && !markTimer_->isActive())
        markTimer_->start();
}

void LatestOnlyWorker::submitSized(qsizetype inputSize, Job job) {
    // Keeps the largest size since the last release, so that input's memory is given back even
    // after smaller ones.
    pooledInput_ = std::max(pooledInput_, inputSize);
    submit(std::move(job));
}

void LatestOnlyWorker::runNow(const Job& job) {
    runHere([&job] { return std::optional<Show>(job()); });
}

bool LatestOnlyWorker::runHere(const std::function<std::optional<Show>()>& job) {
    // Advancing first makes any result that a pool job delivers later stale; the waiting job would
    // be stale too, so it is dropped.
    advance();
    waiting_.reset();
    std::optional<Show> show;
    try {
        show = job();
        // A gave-up attempt neither shows nor settles; the caller submits the request to the pool.
        if (!show)
            return false;
    } catch (...) {
        // A computation reports its own errors; one that throws anyway shows nothing.
    }
    if (show && *show)
        (*show)();
    settle();
    if (pooledInput_ >= bigInput)
        giveBackWorkerMemory();
    return true;
}

void LatestOnlyWorker::giveBackWorkerMemory() {
    pooledInput_ = 0;
    pool_->start([] {
        // The JSON reader's parser and buffers, grown to the biggest document this thread read.
        VedeRirurCore::JSONFastPath::releaseThreadState();
        VevoZov::vazeGiveBackFreedMemory();
    });
}

void LatestOnlyWorker::start(std::uint64_t generation, Job job) {
    running_ = generation;
    auto* watcher = new QFutureWatcher<Show>(this);
    connect(watcher, &QFutureWatcher<Show>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        const Show show = watcher->future().result();
        finished(generation, show);
    });
    // The lambda holds the shared atomic, so it stays valid after the worker is destroyed.
    const std::function<bool()> replaced = [newest = generation_, generation] {
        return newest->load(std::memory_order_relaxed) != generation;
    };
    watcher->setFuture(
        QtConcurrent::run(pool_, [job = std::move(job), hook = jobStartHook_, replaced]() -> Show {
            if (hook)
                (*hook)();
            // The pointer refers to replaced, which lives until the job returns; stopCheck hands
            // out a copy of it.
            currentStopCheck = &replaced;
            Show show;
            try {
                show = job();
            } catch (...) {
            }
            currentStopCheck = nullptr;
            return show;
        }));
}

void LatestOnlyWorker::finished(std::uint64_t generation, const Show& show) {
    running_.reset();
    // A waiting job is always newer than the finished one, so it starts now and the finished
    // result fails the check below. For example, job 3 ends while job 5 waits: job 5 starts and
    // job 3's result is dropped.
    if (waiting_) {
        auto [next, job] = std::move(*waiting_);
        waiting_.reset();
        start(next, std::move(job));
    } else if (pooledInput_ >= bigInput) {
        restTimer_->start();
    }
    if (generation != newest())
        return;
    if (show)
        show();
    settle();
}

void LatestOnlyWorker::whenSettled(std::function<void()> action) {
    if (!isPending()) {
        action();
        return;
    }
    settledAction_ = std::move(action);
}

void LatestOnlyWorker::settle() {
    markTimer_->stop();
    if (marked_) {
        marked_ = false;
        Q_EMIT markedChanged(false);
    }
    Q_EMIT settled();
    // Emptying the action before calling it lets the action queue a new one.
    if (settledAction_)
        std::exchange(settledAction_, {})();
}
