#include "TestChild.h"

#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Started again to run a part of a test: that user's rights before anything else.
    const auto child = VedeRirurTest::childCall(argc, argv);
    if (child)
        VedeRirurTest::takeChildUser(*child);
    // The studio runs with the user's locale (QApplication sets it), so the engine tests do too.
    std::setlocale(LC_ALL, "");
    if (child)
        VedeRirurTest::runChildRoutine(*child);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
