#pragma once

#include <QObject>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QThreadPool;
class QTimer;

// Computes a view's outputs for its latest input only. Input at or below the threshold is computed at once,
// inside the caller's refresh; bigger input goes to a pool thread, so the event loop never waits for it.
// At most one computation runs and one waits: a newer request replaces the waiting one, and a result that
// is no longer the latest is dropped, never shown. While the latest result is pending for longer than
// markDelayMs the worker is "marked" (views dim what depends on it and say "Working…").
//
// The computations run on the worker's own thread (made on first use, ended after a while idle): a
// keystroke's computation finds the memory and per-thread parser state the previous one left warm.
//
// A computation runs on a pool thread: it owns copies of its inputs (QString copies are cheap and safe to
// hand over), converts text and catches engine errors itself, and never touches a widget or the view
// model. What it returns is shown on the GUI thread.
//
// A computation that a newer request replaced, or whose worker is gone, is not wanted any more: one that
// can take long asks stopCheck() for a check to hand to its engine, which ends early once the check says so.
class LatestOnlyWorker final : public QObject {
    Q_OBJECT

public:
    static constexpr int markDelayMs = 150;
    // Input from this size on leaves the worker's thread holding memory worth giving back once the input
    // is small again.
    static constexpr qsizetype bigInput = 1 << 20;
    // How long the worker rests after a big input before it gives that memory back anyway (a pause in
    // typing, or a one-off action such as Format In-Place).
    static constexpr int restMs = 2000;
    // Shows a result on the GUI thread.
    using Show = std::function<void()>;
    // Computes on any thread and returns how to show the result (nothing shows nothing).
    using Job = std::function<Show()>;

    explicit LatestOnlyWorker(qsizetype threshold, QObject* parent = nullptr);
    ~LatestOnlyWorker() override;

    // Input sizes (in the caller's unit, usually UTF-16 characters) above this go to the pool.
    qsizetype threshold() const { return threshold_; }
    void setThreshold(qsizetype threshold) { threshold_ = threshold; }

    // Computes a result for input of that size, inline or on the pool, and shows it if it is still the
    // latest request by then. compute runs where the size says; show always on the GUI thread.
    template <typename Result>
    void run(qsizetype inputSize, std::function<Result()> compute, std::function<void(const Result&)> show) {
        Job job = makeJob(std::move(compute), std::move(show));
        if (inputSize > threshold_)
            submitSized(inputSize, std::move(job));
        else
            runNow(job);
    }

    // As run, but input at or below the threshold is first tried inline by tryNow, which gives up (returns
    // nothing) when the input turns out to cost more than a turn: compute then runs on the pool, as it does
    // for big input. What tryNow gives is shown as compute's result would be.
    template <typename Result>
    void run(qsizetype inputSize, std::function<std::optional<Result>()> tryNow,
             std::function<Result()> compute, std::function<void(const Result&)> show) {
        if (inputSize <= threshold_ && runHere([&]() -> std::optional<Show> {
                auto result = std::make_shared<std::optional<Result>>(tryNow());
                if (!*result)
                    return std::nullopt;
                return Show([&show, result] { show(**result); });
            }))
            return;
        submitSized(inputSize, makeJob(std::move(compute), std::move(show)));
    }

    // Always on the pool / always inline; either makes every earlier request stale.
    void submit(Job job);
    void runNow(const Job& job);

    // Whether the latest request's result has not been shown yet.
    bool isPending() const;
    bool isMarked() const { return marked_; }
    // Whether a computation (the latest or a stale one) is running on the pool.
    bool isRunning() const { return running_.has_value(); }
    // Runs the action once the latest result is shown: at once when nothing is pending. A later call
    // before then replaces the action.
    void whenSettled(std::function<void()> action);

    // Inside a computation on the pool: whether it is no longer wanted (a newer request replaced it, or the
    // worker is gone); safe to call from that thread at any time. Empty elsewhere (an inline computation
    // is never replaced while it runs).
    static std::function<bool()> stopCheck();

    // Test seam: called on the pool thread before each computation there (a test holds one with a latch).
    void setJobStartHook(std::function<void()> hook);

Q_SIGNALS:
    // The pending look starts (true) or ends (false).
    void markedChanged(bool marked);
    // The latest result was shown, or computed and found to show nothing.
    void settled();

private:
    template <typename Result>
    static Job makeJob(std::function<Result()> compute, std::function<void(const Result&)> show) {
        return [compute = std::move(compute), show = std::move(show)]() -> Show {
            auto result = std::make_shared<const Result>(compute());
            return [show, result] { show(*result); };
        };
    }
    void submitSized(qsizetype inputSize, Job job);
    // Computes inline and shows the result, making every earlier request stale; false when the computation
    // gave up (nothing shown, nothing settled: the caller hands the request on).
    bool runHere(const std::function<std::optional<Show>()>& job);
    // On the worker's thread, after what is running there: lets go of what the engines keep warm for a
    // next big input, and hands the freed memory back to the system.
    void giveBackWorkerMemory();
    void start(std::uint64_t generation, Job job);
    void finished(std::uint64_t generation, const Show& show);
    void settle();

    qsizetype threshold_;
    // Makes a new request the newest, and every earlier one stale.
    std::uint64_t advance();
    std::uint64_t newest() const { return generation_->load(std::memory_order_relaxed); }

    // The newest request; a result of any other is stale. Shared with the running computation, which reads
    // it to learn it was replaced.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::optional<std::uint64_t> running_;
    std::optional<std::pair<std::uint64_t, Job>> waiting_;
    QThreadPool* pool_;
    QTimer* markTimer_;
    QTimer* restTimer_;
    bool marked_ = false;
    std::function<void()> settledAction_;
    std::shared_ptr<const std::function<void()>> jobStartHook_;
    // The biggest input computed on the pool since its memory was last given back.
    qsizetype pooledInput_ = 0;
};
