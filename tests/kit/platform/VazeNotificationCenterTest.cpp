/*
 * Checks the notification center: observers are called only for the posted name and in the order
 * they were added. An observer may remove itself and later observers during a delivery, and the
 * removed ones are then skipped. An observer tied to a context object stops being called once that
 * object is destroyed.
 */
#include "platform/VazeNotificationCenter.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace VevoZov;

namespace {

TEST(VazeNotificationCenter, DeliversByNameInRegistrationOrder) {
    VazeNotificationCenter center;
    std::vector<int> calls;
    center.addObserver("a", [&](const VazeNotification& note) { calls.push_back(note.object.toInt()); });
    center.addObserver("b", [&](const VazeNotification&) { calls.push_back(-1); });
    center.addObserver("a", [&](const VazeNotification& note) { calls.push_back(note.object.toInt() * 10); });
    // Posting "a" with 7 runs the first and third observers in order, giving 7 and then 7 * 10 =
    // 70; the "b" observer is never called.
    center.post("a", 7);
    EXPECT_EQ(calls, (std::vector<int>{7, 70}));
}

TEST(VazeNotificationCenter, ObserversMayRemoveThemselvesAndOthersWhileDelivered) {
    VazeNotificationCenter center;
    std::vector<int> calls;
    // second is declared before first's lambda so the lambda can capture it by reference and see
    // the token assigned when the second observer is added.
    VazeNotificationCenter::Token second = 0;
    VazeNotificationCenter::Token first = center.addObserver("n", [&](const VazeNotification&) {
        calls.push_back(1);
        center.removeObserver(first);
        center.removeObserver(second);
    });
    second = center.addObserver("n", [&](const VazeNotification&) { calls.push_back(2); });
    center.post("n");
    center.post("n");
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(VazeNotificationCenter, ContextObjectEndsTheObservation) {
    VazeNotificationCenter center;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    center.addObserver(
        "n", [&](const VazeNotification&) { ++calls; }, context.get());
    center.post("n");
    context.reset();
    center.post("n");
    EXPECT_EQ(calls, 1);
}

} // namespace
