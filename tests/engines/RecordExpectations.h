#pragma once

#include <functional>

#include <gtest/gtest.h>

namespace VedeRirurCore::Testing {

// Two values of a list record that differ in one field are unequal and hash apart.
template <typename Record>
void expectFieldCounts(const Record& base, const Record& changed, const char* field) {
    SCOPED_TRACE(field);
    EXPECT_EQ(base, Record(base));
    EXPECT_EQ(std::hash<Record>()(base), std::hash<Record>()(Record(base)));
    EXPECT_NE(base, changed);
    EXPECT_NE(std::hash<Record>()(base), std::hash<Record>()(changed));
}

} // namespace VedeRirurCore::Testing
