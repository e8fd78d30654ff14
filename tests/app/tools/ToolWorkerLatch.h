#pragma once

#include "tools/LatestOnlyWorker.h"

#include <QSemaphore>

#include <atomic>
#include <memory>

// Holds the worker's first computation on its pool thread until release(); later computations pass. It
// releases on destruction too, so a failing test never leaves a pool thread blocked. Declare it after the
// worker (or view) it holds, so it goes first.
class ToolWorkerLatch {
public:
    explicit ToolWorkerLatch(LatestOnlyWorker& worker) : state_(std::make_shared<State>()) {
        worker.setJobStartHook([state = state_] {
            if (state->first.exchange(false)) {
                state->held.release();
                state->gate.acquire();
            }
        });
    }
    ~ToolWorkerLatch() { release(); }
    ToolWorkerLatch(const ToolWorkerLatch&) = delete;
    ToolWorkerLatch& operator=(const ToolWorkerLatch&) = delete;

    // Waits until the first computation is being held.
    bool waitUntilHeld(int timeoutMs = 10000) { return state_->held.tryAcquire(1, timeoutMs); }
    void release() {
        if (!released_) {
            released_ = true;
            state_->gate.release();
        }
    }

private:
    struct State {
        std::atomic<bool> first{true};
        QSemaphore held;
        QSemaphore gate;
    };
    std::shared_ptr<State> state_;
    bool released_ = false;
};
