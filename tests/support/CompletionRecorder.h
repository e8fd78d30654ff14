#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <functional>
#include <optional>
#include <vector>

namespace VedeRirurTest {

// Records every call of an asynchronous completion that takes an optional result, in order.
template <typename T>
struct CompletionRecorder {
    std::vector<std::optional<T>> results;
    // Whether every call so far ran on the application's (GUI) thread.
    bool onGuiThread = true;

    std::function<void(std::optional<T>)> completion() {
        return [this](std::optional<T> result) {
            onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            results.push_back(std::move(result));
        };
    }
    // Runs the event loop until the first call arrives (false when none came in time).
    bool arrived(int timeoutMs = 30000) {
        return QTest::qWaitFor([this] { return !results.empty(); }, timeoutMs);
    }
};

} // namespace VedeRirurTest
