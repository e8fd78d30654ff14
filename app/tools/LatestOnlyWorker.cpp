#include "tools/LatestOnlyWorker.h"

#include "platform/VazeFreedMemory.h"
#include "json/JSONFastPath.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

LatestOnlyWorker::LatestOnlyWorker(qsizetype threshold, QObject* parent)
    : QObject(parent), threshold_(threshold), pool_(new QThreadPool), markTimer_(new QTimer(this)),
      restTimer_(new QTimer(this)) {
    // At most one computation runs at a time anyway.
    pool_->setMaxThreadCount(1);
    restTimer_->setSingleShot(true);
    restTimer_->setInterval(restMs);
    connect(restTimer_, &QTimer::timeout, this, [this] {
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
// is never delivered. Its thread goes once it has finished, without the GUI thread waiting for it.
LatestOnlyWorker::~LatestOnlyWorker() {
    if (!running_) {
        delete pool_;
        return;
    }
    QThreadPool::globalInstance()->start([pool = pool_] {
        pool->waitForDone();
        delete pool;
    });
}

bool LatestOnlyWorker::isPending() const {
    return waiting_.has_value() || running_ == generation_;
}

void LatestOnlyWorker::setJobStartHook(std::function<void()> hook) {
    jobStartHook_ = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
}

void LatestOnlyWorker::submit(Job job) {
    restTimer_->stop();
    ++generation_;
    if (running_)
        waiting_.emplace(generation_, std::move(job));
    else
        start(generation_, std::move(job));
    if (!marked_ && !markTimer_->isActive())
        markTimer_->start();
}

void LatestOnlyWorker::submitSized(qsizetype inputSize, Job job) {
    pooledInput_ = std::max(pooledInput_, inputSize);
    submit(std::move(job));
}

void LatestOnlyWorker::runNow(const Job& job) {
    runHere([&job] { return std::optional<Show>(job()); });
}

bool LatestOnlyWorker::runHere(const std::function<std::optional<Show>()>& job) {
    ++generation_;
    waiting_.reset();
    std::optional<Show> show;
    try {
        show = job();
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
    watcher->setFuture(QtConcurrent::run(pool_, [job = std::move(job), hook = jobStartHook_]() -> Show {
        if (hook)
            (*hook)();
        try {
            return job();
        } catch (...) {
            return {};
        }
    }));
}

void LatestOnlyWorker::finished(std::uint64_t generation, const Show& show) {
    running_.reset();
    if (waiting_) {
        auto [next, job] = std::move(*waiting_);
        waiting_.reset();
        start(next, std::move(job));
    } else if (pooledInput_ >= bigInput) {
        restTimer_->start();
    }
    if (generation != generation_)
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
    if (settledAction_)
        std::exchange(settledAction_, {})();
}
