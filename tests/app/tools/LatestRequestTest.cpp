/*
 * Feeds LatestRequest a sequence of requests and checks that changeTo returns true only when a
 * request differs from the one just before. RequestText compares by characters, so a copy with its
 * own data, or a null text after an empty one, counts as unchanged.
 */
#include "tools/LatestRequest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Request {
    RequestText input;
    int option = 0;
    bool operator==(const Request&) const = default;
};

TEST(LatestRequest, OnlyARequestThatDiffersFromTheLastOneComputes) {
    const QString shared = QStringLiteral("select 1");
    // A copy with its own data: equal characters must still count as the same text.
    const QString detached(shared.constData(), shared.size());
    struct Step {
        const char* what;
        Request request;
        bool computes;
    };
    // Going back to an earlier request still computes, because only the previous request is
    // compared.
    const std::vector<Step> steps = {
        {"the first request", {{shared}, 0}, true},
        {"the same shared text", {{shared}, 0}, false},
        {"equal characters in other data", {{detached}, 0}, false},
        {"another option", {{shared}, 1}, true},
        {"a longer text", {{shared + QLatin1Char(' ')}, 1}, true},
        {"same length, other characters", {{QStringLiteral("select 2 ")}, 1}, true},
        {"back to an earlier request", {{shared}, 1}, true},
        {"an empty text", {{QString()}, 1}, true},
        {"an empty text again, null or not", {{QStringLiteral("")}, 1}, false},
    };
    LatestRequest<Request> latest;
    for (const Step& step : steps)
        EXPECT_EQ(latest.changeTo(step.request), step.computes) << step.what;
}

} // namespace
