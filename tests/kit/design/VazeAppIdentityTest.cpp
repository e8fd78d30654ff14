/*
 * Tests VazeAppIdentity, a fixed table of 75 application identities. They cover the table's shape,
 * exact raw-value lookup, the loose resolution that reduces a free-form name to a key, the order
 * in which current() tries the bundle values, and JSON and hash behaviour. The row checks rely on
 * allCases() returning rows in index order and on rawValue() being the key fromRawValue() looks
 * up, so a reordered or respelled row fails here first. current() with no argument reads a
 * process-wide source set by setBundleValuesSource, and the test that installs one resets it with
 * an empty function before it ends.
 */
#include "design/VazeAppIdentity.h"

#include <QJsonValue>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <unordered_set>

using namespace VevoZov;

namespace VevoZov {
// gtest finds this overload by argument-dependent lookup in the type's namespace, so a failed
// expectation prints the raw value instead of the object's bytes.
void PrintTo(VazeAppIdentity identity, std::ostream* out) {
    *out << identity.rawValue().toStdString();
}
} // namespace VevoZov

namespace {

// Rows 1 to 5 and row 20 are the only rows without the vaze prefix, so 75 − 6 = 69 rows carry it.
TEST(VazeAppIdentityList, ShapeOfTheSeventyFiveRows) {
    const auto& cases = VazeAppIdentity::allCases();
    ASSERT_EQ(cases.size(), 75u);
    std::set<QString> seen;
    int prefixed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const QString raw = cases[i].rawValue();
        SCOPED_TRACE(raw.toStdString());
        // index() must equal the position in allCases(), so a row inserted in the middle shifts
        // and fails every later row.
        EXPECT_EQ(cases[i].index(), i);
        EXPECT_EQ(cases[i].id(), raw);
        EXPECT_GE(raw.size(), 6);
        EXPECT_LE(raw.size(), 16);
        for (const QChar c : raw)
            EXPECT_TRUE(c >= u'a' && c <= u'z');
        // std::set::insert reports false for a value already present, which catches two rows
        // sharing a raw value.
        EXPECT_TRUE(seen.insert(raw).second);
        // Each raw value must round-trip through fromRawValue back to the same row.
        EXPECT_EQ(VazeAppIdentity::fromRawValue(raw), cases[i]);
        const bool unprefixed = (i >= 1 && i <= 5) || i == 20;
        EXPECT_EQ(raw.startsWith(u"vaze"), !unprefixed);
        prefixed += raw.startsWith(u"vaze");
    }
    EXPECT_EQ(prefixed, 69);
    EXPECT_EQ(VazeAppIdentity(VazeAppIdentity::vedeRirur).index(), 20u);
    EXPECT_EQ(VazeAppIdentity(VazeAppIdentity::vazeDrop).index(), 50u);
    // The two enumerator names compare equal, so vazeBeam is also row 50.
    EXPECT_EQ(VazeAppIdentity::vazeDrop, VazeAppIdentity::vazeBeam);
    EXPECT_EQ(VazeAppIdentity(VazeAppIdentity::vazePlay).index(), 30u);
}

// The kit holds one list of the maker's applications: every suite application is a row.
TEST(VazeAppIdentityList, HoldsEverySuiteApplication) {
    // Each suite name must exist as "vaze" plus its lowercased name, for example "SMART" becomes
    // "vazesmart" and "Downloader" becomes "vazedownloader".
    const char* suite[] = {
        "Kill",    "RAM",        "Pulse", "Net",   "Clean",  "Wake",  "Focus",     "Task",   "Man",   "Beam",
        "Torrent", "Downloader", "Cam",   "Volt",  "Notch",  "Tweak", "Voice",     "Play",   "Proxy", "Term",
        "Tor",     "DNS",        "Flow",  "Find",  "Read",   "Wave",  "Canvas",    "Design", "Music", "Link",
        "Mixer",   "Mind",       "Mail",  "DB",    "Serve",  "Pass",  "Container", "Git",    "Disk",  "Sheet",
        "Wall",    "VM",         "Photo", "Phone", "Rescue", "SMART", "VPN",       "Finder", "Backup"};
    // std::size on the array guards the list itself, so a name dropped by a stray comma or merge
    // shows up here.
    ASSERT_EQ(std::size(suite), 49u);
    for (const char* name : suite) {
        const QString raw = QStringLiteral("vaze") + QString::fromLatin1(name).toLower();
        EXPECT_TRUE(VazeAppIdentity::fromRawValue(raw)) << name;
    }
}

// fromRawValue neither folds case nor trims, and an empty string matches no row.
TEST(VazeAppIdentityRawValue, ExactAndCaseSensitive) {
    EXPECT_EQ(VazeAppIdentity::fromRawValue(u"vederirur"), VazeAppIdentity::vedeRirur);
    EXPECT_EQ(VazeAppIdentity::fromRawValue(u"VedeRirur"), std::nullopt);
    EXPECT_EQ(VazeAppIdentity::fromRawValue(u"vederirur "), std::nullopt);
    EXPECT_EQ(VazeAppIdentity::fromRawValue(u""), std::nullopt);
    EXPECT_EQ(VazeAppIdentity(VazeAppIdentity::vazeSMART).rawValue(), "vazesmart");
}

// Per these cases, resolve() splits on dots, drops empty pieces, takes the last piece, lowercases
// it and removes spaces and punctuation to form a key. It then looks the key up as a raw value or
// in an alias table. "  vede_rirur\t" therefore reduces to "vederirur", while "vaze" alone or a
// last piece of "app" matches nothing.
TEST(VazeAppIdentityResolve, LooseNames) {
    struct Case {
        const char16_t* name;
        std::optional<VazeAppIdentity> expected;
    };
    const Case cases[] = {
        {u"VedeRirur", VazeAppIdentity::vedeRirur},
        {u"Vede Rirur", VazeAppIdentity::vedeRirur},
        {u"vede-rirur", VazeAppIdentity::vedeRirur},
        {u"com.zivureror.VedeRirur", VazeAppIdentity::vedeRirur},
        {u"com.zivureror.VedeRirur.", VazeAppIdentity::vedeRirur}, // empty pieces are dropped
        {u"VEDERIRUR!", VazeAppIdentity::vedeRirur},
        {u"  vede_rirur\t", VazeAppIdentity::vedeRirur},
        {u"VedeRirur.app", std::nullopt}, // the last piece is "app"
        {u"", std::nullopt},
        {u"...", std::nullopt},
        {u".", std::nullopt},
        {u"vëderirur", std::nullopt},  // non-ASCII letters stay in the key
        {u"VEDERİRUR", std::nullopt},  // full lower-casing keeps the dot above as a mark
        {u"vederirur2", std::nullopt}, // digits stay too
        {u"Vaze RAM", VazeAppIdentity::vazeRAM},
        {u"com.zivureror.vazesmart", VazeAppIdentity::vazeSMART},
        {u"Note Loom", VazeAppIdentity::noteLoom},
        // The alias table.
        {u"VazeDrop", VazeAppIdentity::vazeBeam},
        {u"Vaze Download Manager", VazeAppIdentity::vazeDownloader},
        {u"vaze-download", VazeAppIdentity::vazeDownloader},
        {u"com.zivureror.VazeCal", VazeAppIdentity::vazeCalendar},
        {u"Vaze Trans", VazeAppIdentity::vazeTranslate},
        {u"vaze", std::nullopt},
    };
    // QStringView wraps the char16_t literal without a copy, and the name is printed on failure
    // because the optional alone would not show which row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(VazeAppIdentity::resolve(QStringView(c.name)), c.expected)
            << QString::fromUtf16(c.name).toStdString();
    }
    // A name made only of separators reduces to an empty key, and spaces, hyphens and '!' all
    // vanish from "Vaze Download-Manager!".
    EXPECT_EQ(VazeAppIdentity::resolutionKey(u"..."), "");
    EXPECT_EQ(VazeAppIdentity::resolutionKey(u"Vaze Download-Manager!"), "vazedownloadmanager");
}

// current(values) tries the fields in order: identifier, display name, bundle name, process name.
// It returns the first that resolves. In the second case the identifier fails, so the display name
// wins even though the bundle name would give vazeRAM.
TEST(VazeAppIdentityCurrent, FirstStepThatResolvesWins) {
    using Values = VazeAppIdentity::BundleValues;
    struct Case {
        const char* what;
        Values values;
        std::optional<VazeAppIdentity> expected;
    };
    const Case cases[] = {
        {"identifier",
         {"com.zivureror.VazeRAM", "VedeRirur", "VedeRirur", "vederirur"},
         VazeAppIdentity::vazeRAM},
        {"display name after a non-matching identifier",
         {"org.example.Unknown", "Vede Rirur", "VazeRAM", "vazeram"},
         VazeAppIdentity::vedeRirur},
        {"bundle name", {std::nullopt, std::nullopt, "VazeNet", "vederirur"}, VazeAppIdentity::vazeNet},
        {"process name", {"org.example.x", "Other", "Other", "vazeterm"}, VazeAppIdentity::vazeTerm},
        {"nothing resolves", {"org.example.x", "Other", "Other", "kit_tests"}, std::nullopt},
        {"nothing given", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VazeAppIdentity::current(c.values), c.expected) << c.what;
}

// With a source installed, current() calls it on each use, so changing the captured values changes
// the next answer.
TEST(VazeAppIdentityCurrent, ReadsItsSourceOnEveryCall) {
    VazeAppIdentity::BundleValues values{"org.example.Unknown", "VedeRirur", std::nullopt, "x"};
    VazeAppIdentity::setBundleValuesSource([&values] { return values; });
    EXPECT_EQ(VazeAppIdentity::current(), VazeAppIdentity::vedeRirur);
    values.displayName = "VazeMail";
    EXPECT_EQ(VazeAppIdentity::current(), VazeAppIdentity::vazeMail);
    // The lambda holds values by reference, so the source must be cleared before values goes out
    // of scope. An empty function restores the default, whose answer equals
    // current(runningBundleValues()).
    VazeAppIdentity::setBundleValuesSource({});
    EXPECT_EQ(VazeAppIdentity::current(), VazeAppIdentity::current(VazeAppIdentity::runningBundleValues()));
    // The test process's own values carry a non-empty process name.
    EXPECT_FALSE(VazeAppIdentity::runningBundleValues().processName.isEmpty());
}

// An identity serialises to its raw value as a JSON string. fromJson is as strict as fromRawValue
// and rejects non-string values. qHash with a seed equals the seeded hash of the raw string.
TEST(VazeAppIdentityCodable, RawValueStringAndHash) {
    const VazeAppIdentity identity = VazeAppIdentity::vazeDownloader;
    EXPECT_EQ(identity.toJson(), QJsonValue("vazedownloader"));
    EXPECT_EQ(VazeAppIdentity::fromJson(QJsonValue("vazedownloader")), identity);
    EXPECT_EQ(VazeAppIdentity::fromJson(QJsonValue("VazeDownloader")), std::nullopt);
    EXPECT_EQ(VazeAppIdentity::fromJson(QJsonValue(54)), std::nullopt);
    EXPECT_EQ(qHash(identity, 7), qHash(QStringLiteral("vazedownloader"), 7));
    // Building an unordered_set from all rows and getting 75 back shows the type is hashable and
    // equality keeps every row distinct.
    std::unordered_set<VazeAppIdentity> set(VazeAppIdentity::allCases().begin(),
                                            VazeAppIdentity::allCases().end());
    EXPECT_EQ(set.size(), 75u);
}

} // namespace
