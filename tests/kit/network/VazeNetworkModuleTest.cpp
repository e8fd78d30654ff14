#include "network/VazeNetworkModule.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// Hosts as QUrl::host() gives them: plain http may go only to the first kind.
TEST(VazeNetworkModuleTest, LoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"localhost", true},
        {"LocalHost", true},
        {"127.0.0.1", true},
        {"127.255.3.4", true},
        {"::1", true},
        {"0:0:0:0:0:0:0:1", true},
        {"::ffff:127.0.0.1", true},
        {"126.255.255.255", false},
        {"128.0.0.1", false},
        {"10.0.0.1", false},
        {"::", false},
        {"::2", false},
        {"::ffff:10.0.0.1", false},
        {"fe80::1", false},
        {"127.0.0.1.example", false},
        {"localhost.example", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VazeNetwork::isLoopbackHost(QString::fromLatin1(c.host)), c.loopback) << c.host;
    // Not Latin-1: never a loopback address, whatever the lossy conversion makes of it.
    EXPECT_FALSE(VazeNetwork::isLoopbackHost(QStringLiteral("127.0.0.\u0661")));
}

} // namespace
