#include "viewmodel/StudioAccountLookup.h"

#include "platform/VazeAccountGroups.h"
#include "studio/PrivateGroups.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Once no read is under way the process may end and take the application with it: by then the worker has
// posted what it tells the application, and touches it no more. Looked at the moment the read counts as
// finished, many times over, since the moment the worker would still be posting is short.
TEST(StudioAccountLookupTest, AFinishedReadHasAlreadyToldTheApplication) {
    VedeRirurCore::useAccountDirectoryForTesting(VedeRirurCore::AccountDirectory{});
    VevoZov::vazeUseAccountDirectoryForTesting(VevoZov::VazeAccountDirectory{});
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        QObject context;
        bool told = false;
        StudioAccountLookup::read(&context, [&told] { told = true; });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool finished = false;
        while (!(finished = StudioAccountLookup::finishedBy(std::chrono::steady_clock::now())) &&
               std::chrono::steady_clock::now() < giveUp) {
        }
        ASSERT_TRUE(finished);
        // The worker's post, then the one it makes to the context.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(told);
    }
    VedeRirurCore::useAccountDirectoryForTesting(std::nullopt);
    VevoZov::vazeUseAccountDirectoryForTesting(std::nullopt);
}

} // namespace
