/*
 * Checks the MAJOR.MINOR.PATCH version type: parsing text through the optional-returning fromText
 * and the throwing parse, clamping construction, text and JSON forms, ordering, bumping by a kind,
 * and the rules validateTransition applies between two versions. Parsing failures and transition
 * failures both arrive as VazeSemVerError. The tests check that error's kind, its stored texts,
 * its message and equality between errors. Each table-driven test traces its input, so a failing
 * row is named in the output.
 */
#include "foundation/VazeSemVer.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

using namespace VevoZov;

namespace {

TEST(VazeSemVerTest, Parsing) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        QString text;
        std::optional<VazeSemVer> expected;
    };
    // Accepted rows show the grammar. Surrounding whitespace, including non-breaking and
    // line-separator characters, is trimmed; one v or V may lead; each component may carry a plus
    // sign or leading zeros; a minus is accepted on a zero major but not on 1. Rejected rows show
    // that inner whitespace, a doubled v, pre-release or build suffixes, non-ASCII digits, a bare
    // sign, four or two components, and any value past kMax all fail.
    const Case cases[] = {
        {"1.2.3", VazeSemVer{1, 2, 3}},
        {"v1.2.3", VazeSemVer{1, 2, 3}},
        {" V1.02.3\n", VazeSemVer{1, 2, 3}},
        {"+1.2.3", VazeSemVer{1, 2, 3}},
        {"1.+2.003", VazeSemVer{1, 2, 3}},
        {"-0.1.2", VazeSemVer{0, 1, 2}},
        {"\t\u00a0v3.4.5\u2028", VazeSemVer{3, 4, 5}},
        {"9223372036854775807.0.0", VazeSemVer{kMax, 0, 0}},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..3", std::nullopt},
        {"1.2.3-beta", std::nullopt},
        {"1.2.3+7", std::nullopt},
        {"1.2.x", std::nullopt},
        {"vv3.4.5", std::nullopt},
        {"v 1.2.3", std::nullopt},
        {"-1.1.2", std::nullopt},
        {"1.2.+", std::nullopt},
        {"1.2. 3", std::nullopt},
        {"9223372036854775808.0.0", std::nullopt},
        {"1.2.99999999999999999999", std::nullopt},
        {QString::fromUtf8("1.2.\u0663"), std::nullopt}, // an Arabic-Indic digit
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // fromText and parse must agree. A valid row yields the same value from both, and an
        // invalid row yields nullopt from fromText and an exception from parse.
        EXPECT_EQ(VazeSemVer::fromText(c.text), c.expected);
        if (c.expected) {
            EXPECT_EQ(VazeSemVer::parse(c.text), *c.expected);
            continue;
        }
        try {
            VazeSemVer::parse(c.text);
            ADD_FAILURE() << "no error";
        } catch (const VazeSemVerError& error) {
            EXPECT_EQ(error, VazeSemVerError::invalidFormat(c.text)) << "the text exactly as passed";
            EXPECT_EQ(error.errorDescription(),
                      "Invalid SemVer 2.0.0 string: '" + c.text + "' (expected MAJOR.MINOR.PATCH).");
        }
    }
}

TEST(VazeSemVerTest, ClampingTextOrderingAndJSON) {
    // make clamps each negative component to zero, while brace construction keeps what it is
    // given, as the JSON rows below rely on.
    EXPECT_EQ(VazeSemVer::make(-3, 2, 1), (VazeSemVer{0, 2, 1}));
    EXPECT_EQ((VazeSemVer{10, 0, 7}).description(), "10.0.7");
    // Comparison is numeric per component, major first, so minor 9 sorts below minor 10, which a
    // text comparison would get backwards.
    EXPECT_LT((VazeSemVer{1, 9, 9}), (VazeSemVer{1, 10, 0}));
    EXPECT_GT((VazeSemVer{2, 0, 0}), (VazeSemVer{1, 99, 99}));
    EXPECT_EQ(std::hash<VazeSemVer>{}({1, 2, 3}), std::hash<VazeSemVer>{}({1, 2, 3}));

    const QJsonObject json = VazeSemVer{1, 2, 3}.toJson();
    EXPECT_EQ(QJsonDocument(json).toJson(QJsonDocument::Compact), R"({"major":1,"minor":2,"patch":3})");
    EXPECT_EQ(VazeSemVer::fromJson(json), (VazeSemVer{1, 2, 3}));
    // Decoding keeps what it reads, negative components included.
    const auto decode = [](const char* text) {
        return VazeSemVer::fromJson(QJsonDocument::fromJson(text).object());
    };
    EXPECT_EQ(decode(R"({"major":-1,"minor":2,"patch":3})"), (VazeSemVer{-1, 2, 3}));
    EXPECT_EQ(decode(R"({"major":9007199254740993,"minor":0,"patch":0})"),
              (VazeSemVer{9007199254740993, 0, 0}));
    // Each component must be a JSON integer: a fractional number, a numeric string or a missing
    // key makes the whole decode nullopt, not a partial value.
    EXPECT_EQ(decode(R"({"major":1.5,"minor":2,"patch":3})"), std::nullopt);
    EXPECT_EQ(decode(R"({"major":"1","minor":2,"patch":3})"), std::nullopt);
    EXPECT_EQ(decode(R"({"minor":2,"patch":3})"), std::nullopt);
}

TEST(VazeSemVerTest, Bumping) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        VazeSemVer from;
        VazeVersionBumpKind kind;
        VazeSemVer expected;
    };
    // Bumping a component zeroes those below it and keeps those above, and build changes nothing.
    // Patching {-1,-2,-3} gives {0,0,0}, so a real bump clears negatives, while build keeps them.
    // A patch bump at kMax stays at kMax instead of wrapping.
    const Case cases[] = {
        {{1, 2, 3}, VazeVersionBumpKind::build, {1, 2, 3}},
        {{1, 2, 3}, VazeVersionBumpKind::patch, {1, 2, 4}},
        {{1, 2, 3}, VazeVersionBumpKind::minor, {1, 3, 0}},
        {{1, 2, 3}, VazeVersionBumpKind::major, {2, 0, 0}},
        {{-1, -2, -3}, VazeVersionBumpKind::patch, {0, 0, 0}},
        {{-1, -2, -3}, VazeVersionBumpKind::build, {-1, -2, -3}},
        {{1, 2, kMax}, VazeVersionBumpKind::patch, {1, 2, kMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.description().toStdString() + " " + rawValue(c.kind).toStdString());
        EXPECT_EQ(c.from.bumped(c.kind), c.expected);
    }
    // Every kind survives a round trip through its raw string, and lookup is case-sensitive, so
    // "Patch" finds nothing.
    for (VazeVersionBumpKind kind : allVazeVersionBumpKinds)
        EXPECT_EQ(vazeVersionBumpKindFromRawValue(rawValue(kind)), kind);
    EXPECT_EQ(vazeVersionBumpKindFromRawValue(u"Patch"), std::nullopt);
}

TEST(VazeSemVerTest, Transitions) {
    using K = VazeVersionBumpKind;
    struct Case {
        const char* from;
        const char* to;
        K kind;
        QString error; // empty: valid
    };
    const QString multi =
        "Multi-step version jump blocked by ZivurerOr policy: %1 -> %2. Only +1 increments are "
        "permitted.";
    // The rows fix the order of checks. A lower target reports a downgrade whatever the kind. A
    // target reached by the right kind but more than one step away reports the multi-step policy,
    // as does a jump from 0.0.0 to kMax. Any other mismatch, an unchanged version under patch
    // included, reports that the transition does not match the kind. Only the exact +1 rows and
    // build with equal versions pass.
    const Case cases[] = {
        {"1.2.3", "1.2.3", K::build, ""},
        {"1.2.3", "1.2.4", K::patch, ""},
        {"1.2.3", "1.3.0", K::minor, ""},
        {"1.2.3", "2.0.0", K::major, ""},
        {"1.2.3", "1.2.2", K::patch, "Version downgrade blocked: 1.2.3 -> 1.2.2."},
        {"1.2.3", "1.2.2", K::minor, "Version downgrade blocked: 1.2.3 -> 1.2.2."},
        {"1.2.3", "1.3.0", K::patch, "Transition 1.2.3 -> 1.3.0 does not match requested 'patch' bump."},
        {"1.2.3", "1.3.1", K::minor, "Transition 1.2.3 -> 1.3.1 does not match requested 'minor' bump."},
        {"1.2.3", "1.4.0", K::minor, multi.arg("1.2.3", "1.4.0")},
        {"1.2.3", "1.2.5", K::patch, multi.arg("1.2.3", "1.2.5")},
        {"1.2.3", "3.0.0", K::major, multi.arg("1.2.3", "3.0.0")},
        {"1.2.3", "2.1.0", K::major, "Transition 1.2.3 -> 2.1.0 does not match requested 'major' bump."},
        {"1.2.3", "2.0.1", K::major, "Transition 1.2.3 -> 2.0.1 does not match requested 'major' bump."},
        {"1.2.3", "1.2.4", K::build, "Transition 1.2.3 -> 1.2.4 does not match requested 'build' bump."},
        {"1.2.3", "1.2.3", K::patch, "Transition 1.2.3 -> 1.2.3 does not match requested 'patch' bump."},
        {"0.0.0", "9223372036854775807.0.0", K::major, multi.arg("0.0.0", "9223372036854775807.0.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " " + rawValue(c.kind).toStdString());
        const VazeSemVer from = VazeSemVer::parse(c.from);
        const VazeSemVer to = VazeSemVer::parse(c.to);
        try {
            VazeSemVer::validateTransition(from, to, c.kind);
            EXPECT_TRUE(c.error.isEmpty()) << "expected: " << c.error.toStdString();
        } catch (const VazeSemVerError& error) {
            // what() carries the same message as errorDescription, and from() and to() hold each
            // version in its dotted text form.
            EXPECT_EQ(error.errorDescription(), c.error);
            EXPECT_EQ(error.what(), c.error.toStdString());
            EXPECT_EQ(error.from(), c.from);
            EXPECT_EQ(error.to(), c.to);
        }
    }
    try {
        VazeSemVer::validateTransition({1, 2, 3}, {1, 3, 0}, K::patch);
    } catch (const VazeSemVerError& error) {
        // Error equality includes the requested kind, so the same versions under minor make a
        // different error.
        EXPECT_EQ(error, VazeSemVerError::unexpectedBumpKind(K::patch, "1.2.3", "1.3.0"));
        EXPECT_FALSE(error == VazeSemVerError::unexpectedBumpKind(K::minor, "1.2.3", "1.3.0"));
        EXPECT_EQ(error.kind(), VazeSemVerError::Kind::unexpectedBumpKind);
    }
}

} // namespace
