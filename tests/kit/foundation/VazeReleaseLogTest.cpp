/*
 * Tests for the release-log reader and its record type. load reads a JSON-lines file and keeps
 * only lines that decode to exactly one well-typed object. It can filter by app name and returns
 * the last kept line first. fromJson fills defaults and rejects wrong types, toJson writes every
 * key in a fixed order and round-trips, and the localized accessors fall back across languages.
 * loadBundled looks for release-log.jsonl in a resource folder, and the last two tests check the
 * log shipped in the source tree.
 */
#include "../KitTestSupport.h"

#include "foundation/VazeReleaseLog.h"

#include "VazeBuildInfo.h"

using namespace VevoZov;

namespace {

using VazeReleaseLogTest = VevoZovTest::KitEnvironment;

// The fixtures differ in app name and letter case: A and C both name the app (as "VedeRirur" and
// "vederirur"), while B names another, so filter cases can show case-insensitive matching.
const char* const kA =
    R"({"timestamp":"2025-01-31T10:00:00Z","app":"VedeRirur","toVersion":"1.0.0","summary":"A"})";
const char* const kB =
    R"({"timestamp":"2025-02-01T10:00:00Z","app":"Other","toVersion":"1.0.1","summary":"B"})";
const char* const kC =
    R"({"timestamp":"2025-03-01T10:00:00Z","app":"vederirur","toVersion":"1.1.0","summary":"C"})";

// Reduces records to their summaries so a comparison shows both order and membership in one list.
QStringList summaries(const std::vector<VazeReleaseLogRecord>& records) {
    QStringList list;
    for (const auto& record : records)
        list << record.summary;
    return list;
}

TEST_F(VazeReleaseLogTest, ReadingFilesNewestFirst) {
    // The three fixtures in file order A, B, C, each followed by a line feed.
    const std::string abc = std::string(kA) + "\n" + kB + "\n" + kC + "\n";
    // A nullopt app means no filter; expected lists summaries in the order load must return them.
    struct Case {
        const char* name;
        std::string content;
        std::optional<QString> app;
        QStringList expected;
    };
    // Traced example for the bad-line case: kA is kept, "{broken" fails to parse, the "12" build
    // is a wrong type, the blank line is skipped, kA+kA holds two objects and is dropped, and kC
    // is kept, giving C then A. The whole file yields nothing when it is not valid UTF-8, even
    // though kA is valid.
    const Case cases[] = {
        {"three lines", abc, std::nullopt, {"C", "B", "A"}},
        {"no final line feed", std::string(kA) + "\n" + kB, std::nullopt, {"B", "A"}},
        {"CR LF endings keep every record",
         std::string(kA) + "\r\n" + kB + "\r\n" + kC + "\r\n",
         std::nullopt,
         {"C", "B", "A"}},
        {"blank lines and runs of line feeds",
         "\n\n" + std::string(kA) + "\n\n\n" + kC + "\n\n",
         std::nullopt,
         {"C", "A"}},
        {"a bad line between good ones",
         std::string(kA) + "\n{broken\n" + R"({"toBuild":"12","summary":"X"})" + "\n   \n" + kA + kA + "\n" +
             kC,
         std::nullopt,
         {"C", "A"}},
        {"application filter ignores case", abc, "VEDERIRUR", {"C", "A"}},
        {"filter is not trimmed", abc, "VedeRirur ", {}},
        {"empty filter matches records without an app", abc + "{}\n", "", {""}},
        {"empty file", "", std::nullopt, {}},
        {"not UTF-8", std::string(kA) + "\n\xff\xfe\n", std::nullopt, {}},
        {"white space around an object", "  " + std::string(kA) + "  \n", std::nullopt, {"A"}},
        {"two objects on a line", std::string(kA) + kB + "\n" + kC, std::nullopt, {"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same file name, so each one replaces the previous content.
        const auto file = write("release-log.jsonl", c.content);
        EXPECT_EQ(summaries(VazeReleaseLogReader::load(toQ(file), c.app)), c.expected);
    }
    // A missing path and a folder both give an empty list rather than an error.
    EXPECT_TRUE(VazeReleaseLogReader::load(toQ(path() / "missing.jsonl"), std::nullopt).empty());
    EXPECT_TRUE(VazeReleaseLogReader::load(toQ(path()), std::nullopt).empty()) << "a folder";
}

TEST_F(VazeReleaseLogTest, DefaultsAndTypes) {
    // "{}" must decode to a record equal to a default-constructed one, so the values checked here
    // are the type's defaults.
    const auto empty = VazeReleaseLogRecord::fromJson("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, VazeReleaseLogRecord{});
    EXPECT_EQ(empty->fromVersion, "0.0.0");
    EXPECT_EQ(empty->toVersion, "1.0.0");
    EXPECT_EQ(empty->fromBuild, 0);
    EXPECT_EQ(empty->toBuild, 100);
    EXPECT_EQ(empty->bumpKind, "patch");
    EXPECT_EQ(empty->section, "Changed");
    EXPECT_TRUE(empty->details.isEmpty());

    // A null is read as an absent key and unknown keys are ignored, so this decodes to the
    // defaults too.
    const auto nulls = VazeReleaseLogRecord::fromJson(
        R"({"timestamp":null,"toBuild":null,"details":null,"summary_i18n":null,"unknown":[1,{}]})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, VazeReleaseLogRecord{});

    // Each input must be rejected whole: a string or fraction where a build number goes, a number
    // too large to hold, non-string list entries, a string instead of a list, a non-object top
    // level, and a second object after the first.
    const char* wrongTypes[] = {
        R"({"toBuild":"12"})",
        R"({"fromBuild":1.5})",
        R"({"details":["a",2]})",
        R"({"details":"a"})",
        R"({"summary_i18n":{"tr":1}})",
        R"({"details_i18n":{"en":"a"}})",
        R"({"details_i18n":{"en":[null]}})",
        R"({"app":false})",
        R"({"toBuild":1e30})",
        R"([])",
        R"("text")",
        R"({"a":1}{"b":2})",
    };
    for (const char* json : wrongTypes)
        EXPECT_EQ(VazeReleaseLogRecord::fromJson(json), std::nullopt) << json;
}

TEST_F(VazeReleaseLogTest, EncodingWritesEveryKeyInOrder) {
    VazeReleaseLogRecord record;
    record.timestamp = "2025-01-31T10:00:00Z";
    record.app = "VedeRirur";
    record.toBuild = 7;
    record.summary = "a/b \"c\"";
    record.details = {"one", QString::fromUtf8("iki ğ")};
    record.gitCommit = "abc123";
    record.summaryI18n = {{"tr", "T"}, {"en", "E"}};
    record.detailsI18n = {{"en", {"x"}}};
    // The expected bytes show defaults written out, keys in a fixed order independent of
    // assignment order, "/" escaped as "\/", non-ASCII kept as raw UTF-8, and i18n maps ordered by
    // language code, so "en" precedes "tr".
    const QByteArray json = record.toJson();
    EXPECT_EQ(
        json,
        QByteArray(R"({"timestamp":"2025-01-31T10:00:00Z","app":"VedeRirur","fromVersion":"0.0.0",)"
                   R"("toVersion":"1.0.0","fromBuild":0,"toBuild":7,"bumpKind":"patch","section":"Changed",)"
                   R"("summary":"a\/b \"c\"","details":["one","iki )") +
            QByteArray("ğ") +
            R"("],"gitCommit":"abc123","summary_i18n":{"en":"E","tr":"T"},"details_i18n":{"en":["x"]}})");
    EXPECT_EQ(VazeReleaseLogRecord::fromJson(json), record);
    // id joins timestamp, app, toVersion and toBuild with hyphens; toVersion is still the default
    // "1.0.0" and toBuild is 7.
    EXPECT_EQ(record.id(), "2025-01-31T10:00:00Z-VedeRirur-1.0.0-7");
}

TEST_F(VazeReleaseLogTest, LanguageFallbacksAndShortDate) {
    VazeReleaseLogRecord record;
    record.summary = "plain";
    record.details = {"plain detail"};

    // An empty translation counts as missing. pt-BR also serves ptPT, a language with no entry
    // (de) falls back to the plain summary, and fr takes the "en" entry when one exists.
    record.summaryI18n = {{"tr", ""}};
    EXPECT_EQ(record.localizedSummary(VazeLanguage::tr), "plain") << "an empty entry counts as missing";
    record.summaryI18n = {{"pt-BR", "brasil"}};
    EXPECT_EQ(record.localizedSummary(VazeLanguage::ptPT), "brasil");
    EXPECT_EQ(record.localizedSummary(VazeLanguage::de), "plain");
    record.summaryI18n = {{"en", "english"}, {"tr", "türkçe"}};
    EXPECT_EQ(record.localizedSummary(VazeLanguage::tr), QString::fromUtf8("türkçe"));
    EXPECT_EQ(record.localizedSummary(VazeLanguage::fr), "english");

    // zh-Hans also serves zhHant. The empty "fr" list counts as missing, so fr falls to "en", and
    // once "en" is removed it falls to the plain details.
    record.detailsI18n = {{"zh-Hans", {"简体"}}, {"en", {"english"}}, {"fr", {}}};
    EXPECT_EQ(record.localizedDetails(VazeLanguage::zhHant), QStringList{QString::fromUtf8("简体")});
    EXPECT_EQ(record.localizedDetails(VazeLanguage::fr), QStringList{"english"});
    record.detailsI18n.remove("en");
    EXPECT_EQ(record.localizedDetails(VazeLanguage::fr), QStringList{"plain detail"});
    EXPECT_EQ(record.localizedDetails(VazeLanguage::en), QStringList{"plain detail"});

    // shortDate yields the date before the "T", returns a short string whole, and keeps a
    // combining accent with its base letter.
    record.timestamp = "2025-01-31T10:00:00Z";
    EXPECT_EQ(record.shortDate(), "2025-01-31");
    record.timestamp = "2025";
    EXPECT_EQ(record.shortDate(), "2025");
    record.timestamp = QString::fromUtf8("2025-01-3e\u0301T");
    EXPECT_EQ(record.shortDate(), QString::fromUtf8("2025-01-3e\u0301")) << "characters, not code units";
}

TEST_F(VazeReleaseLogTest, BundledResource) {
    // An empty resource location and a folder without release-log.jsonl both give nothing; once
    // the file exists, the lower-case filter matches A and C.
    EXPECT_TRUE(VazeReleaseLogReader::loadBundled("VedeRirur", {}).empty()) << "no resource folder";
    write("bundle/other.txt", "x");
    EXPECT_TRUE(
        VazeReleaseLogReader::loadBundled("VedeRirur", {toQ(path() / "bundle"), std::nullopt}).empty());
    write("bundle/release-log.jsonl", std::string(kA) + "\n" + kC + "\n");
    EXPECT_EQ(
        summaries(VazeReleaseLogReader::loadBundled("vederirur", {toQ(path() / "bundle"), std::nullopt})),
        QStringList({"C", "A"}));
}

// The shipped history names the version this build carries, in English and Turkish.
TEST_F(VazeReleaseLogTest, ShippedLogHasTheCurrentVersion) {
    const auto records = VazeReleaseLogReader::load(
        QString::fromStdString((VedeRirurTest::sourceDir() / "resources/release-log.jsonl").string()),
        "VedeRirur");
    ASSERT_FALSE(records.empty());
    const VazeReleaseLogRecord& newest = records.front();
    EXPECT_EQ(newest.toVersion, QString::fromUtf8(BuildInfo::kVersion));
    // value() returns an empty entry for a missing code, so a missing language fails the same way
    // as an empty one.
    for (const char* code : {"en", "tr"}) {
        EXPECT_FALSE(newest.summaryI18n.value(code).isEmpty()) << code;
        EXPECT_FALSE(newest.detailsI18n.value(code).isEmpty()) << code;
    }
    // Catches a Turkish summary that is only a copy of the English one.
    EXPECT_NE(newest.localizedSummary(VazeLanguage::tr), newest.localizedSummary(VazeLanguage::en));
}

// The history is written in the studio's own spelling (its tools are "Color & WCAG" and "SVG Optimizer").
TEST_F(VazeReleaseLogTest, ShippedLogSpellsAsTheStudioDoes) {
    const auto records = VazeReleaseLogReader::load(
        QString::fromStdString((VedeRirurTest::sourceDir() / "resources/release-log.jsonl").string()),
        "VedeRirur");
    for (const VazeReleaseLogRecord& record : records) {
        // Collects the base text and the English-localized text, since either can be what is
        // shown.
        const QStringList english = QStringList{record.summary, record.localizedSummary(VazeLanguage::en)} +
                                    record.details + record.localizedDetails(VazeLanguage::en);
        for (const QString& text : english)
            for (const char* british : {"colour", "optimis"})
                EXPECT_FALSE(text.contains(QLatin1String(british), Qt::CaseInsensitive))
                    << text.toStdString();
    }
}

} // namespace
