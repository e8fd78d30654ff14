#pragma once

#include <QTest>

#include <functional>
#include <optional>
#include <vector>

namespace VedeRirurTest {

// Records every call of an asynchronous completion that takes an optional result, in order.
template <typename T>
struct CompletionRecorder {
    std::vector<std::optional<T>> results;

    std::function<void(std::optional<T>)> completion() {
        return [this](std::optional<T> result) { results.push_back(std::move(result)); };
    }
    // Runs the event loop until the first call arrives (false when none came in time).
    bool arrived(int timeoutMs = 30000) {
        return QTest::qWaitFor([this] { return !results.empty(); }, timeoutMs);
    }
};

} // namespace VedeRirurTest
