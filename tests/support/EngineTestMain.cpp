#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The studio runs with the user's locale (QApplication sets it), so the engine tests do too.
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
