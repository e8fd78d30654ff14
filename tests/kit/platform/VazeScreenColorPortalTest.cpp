/*
 * Checks the screenshot-portal colour request against a fake portal helper process started on a
 * private session bus, with each run given a behaviour that says how to answer. The ask helper
 * starts that process, checks for its ready line, starts a request, and waits up to 30 seconds for
 * the callback. It then records the outcome, the colour and the request path. The cases cover
 * availability, a reported colour, cancellations and refusals, both timeouts, and a response from
 * another client.
 */
#include "platform/VazeScreenColorPortal.h"

#include "PrivateSessionBus.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace VevoZov;
using namespace std::chrono_literals;
using Outcome = VazeScreenColorPortal::Outcome;

namespace {

struct Result {
    Outcome outcome;
    std::optional<VazeSampledColor> color;
};

// Holds what one request produced. outcome stays empty until the callback runs, and portal points
// at the helper process so its output can be read afterwards.
struct Asked {
    std::optional<Outcome> outcome;
    std::optional<VazeSampledColor> color;
    QString requestPath;
    QProcess* portal = nullptr;
};

// Starts the fake portal on the bus with a behaviour and asks it for a colour.
Asked ask(VedeRirurTest::PrivateSessionBus& bus, const QStringList& behaviour,
          std::chrono::milliseconds replyTimeout = 5s, std::chrono::milliseconds responseTimeout = 20s) {
    Asked asked;
    QString first;
    asked.portal = &bus.startHelper(QStringLiteral(VEDERIRUR_FAKE_SCREENSHOT_PORTAL), behaviour, &first);
    EXPECT_EQ(first, QStringLiteral("ready"));
    // replyTimeout bounds the wait for the call's own reply, and responseTimeout bounds the wait
    // for the later answer; the timeout tests below exercise each one separately.
    VazeScreenColorPortal portal(bus.connection(), replyTimeout, responseTimeout);
    portal.start([&](Outcome outcome, std::optional<VazeSampledColor> color) {
        asked.outcome = outcome;
        asked.color = color;
    });
    // The callback must not run inside start(); it is expected only once qWaitFor processes
    // events.
    EXPECT_FALSE(asked.outcome) << "the outcome came inside start()";
    // Generous: the answers come from another process on a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.outcome.has_value(); }, 30000));
    asked.requestPath = portal.requestPath();
    return asked;
}

class VazeScreenColorPortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.isConnected())
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
    }

    VedeRirurTest::PrivateSessionBus bus_;
};

TEST_F(VazeScreenColorPortalTest, AvailableOnlyWhileAPortalOwnsItsName) {
    // Before any helper runs, nobody owns the portal name, so the portal is unavailable.
    EXPECT_FALSE(VazeScreenColorPortal::isAvailable(bus_.connection()));
    QString first;
    bus_.startHelper(QStringLiteral(VEDERIRUR_FAKE_SCREENSHOT_PORTAL), {QStringLiteral("cancel")}, &first);
    ASSERT_EQ(first, QStringLiteral("ready"));
    EXPECT_TRUE(VazeScreenColorPortal::isAvailable(bus_.connection()));
    // A connection under a name that was never opened also counts as unavailable.
    EXPECT_FALSE(VazeScreenColorPortal::isAvailable(QDBusConnection(QStringLiteral("no-such-connection"))));
}

TEST_F(VazeScreenColorPortalTest, ColourComesBackAsReported) {
    const Asked asked = ask(bus_, {QStringLiteral("color"), QStringLiteral("0.25"), QStringLiteral("1.5"),
                                   QStringLiteral("-0.125")});
    EXPECT_EQ(asked.outcome, Outcome::picked);
    ASSERT_TRUE(asked.color);
    // The components come back exactly, including values outside 0 to 1, with alpha 1.
    EXPECT_EQ(*asked.color, (VazeSampledColor{0.25, 1.5, -0.125, 1}));
    // The request went out with our own token, on the path the portal derives from it.
    EXPECT_TRUE(asked.requestPath.startsWith(QStringLiteral("/org/freedesktop/portal/desktop/request/")));
    // The helper prints "pick" and the path it received, so finding that line with the client's
    // path shows that both sides agree on it.
    EXPECT_TRUE(asked.portal->readAll().contains(("pick " + asked.requestPath).toUtf8()));
}

TEST_F(VazeScreenColorPortalTest, AnswersOtherThanAColour) {
    struct Case {
        const char* behaviour;
        Outcome expected;
    };
    const Case cases[] = {
        {"cancel", Outcome::cancelled},   // response 1: the user cancelled
        {"nocolor", Outcome::cancelled},  // response 0 without a usable colour
        {"other", Outcome::unavailable},  // response 2: the back end could not pick
        {"refuse", Outcome::unavailable}, // the portal has no colour picker
    };
    for (const Case& c : cases) {
        // Each case gets a fresh bus, so one helper's name cannot carry over into the next case.
        VedeRirurTest::PrivateSessionBus bus;
        const Asked asked = ask(bus, {QString::fromLatin1(c.behaviour)});
        EXPECT_EQ(asked.outcome, c.expected) << c.behaviour;
        EXPECT_FALSE(asked.color) << c.behaviour;
    }
}

TEST_F(VazeScreenColorPortalTest, ACallNobodyAnswersIsPassedOverAfterTheReplyTimeout) {
    // With a 300 ms reply timeout and a helper that never replies, the outcome is unavailable
    // rather than cancelled.
    const Asked asked = ask(bus_, {QStringLiteral("noreply")}, 300ms);
    EXPECT_EQ(asked.outcome, Outcome::unavailable);
}

TEST_F(VazeScreenColorPortalTest, ARequestNeverAnsweredIsClosedAfterTheResponseTimeout) {
    const Asked asked = ask(bus_, {QStringLiteral("silent")}, 5s, 300ms);
    EXPECT_EQ(asked.outcome, Outcome::cancelled);
    EXPECT_FALSE(asked.color);
    QByteArray output;
    const QByteArray closed = ("closed " + asked.requestPath).toUtf8();
    // After the 300 ms response timeout, the client closes the request. The helper's output is
    // accumulated across reads because the closed line may arrive in pieces or late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (output += asked.portal->readAll()).contains(closed); }, 10000));
}

TEST_F(VazeScreenColorPortalTest, AResponseFromAnotherClientIsIgnored) {
    const Asked asked = ask(
        bus_, {QStringLiteral("spoof"), QStringLiteral("0.5"), QStringLiteral("0.25"), QStringLiteral("1")});
    ASSERT_TRUE(asked.color);
    // Only the colour the portal itself reported arrives, so the other client's response had no
    // effect.
    EXPECT_EQ(*asked.color, (VazeSampledColor{0.5, 0.25, 1, 1}));
}

} // namespace
