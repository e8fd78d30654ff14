/*
 * Tests the clipboard detector: `detectAll` returns every kind a text matches, ranked best first;
 * `detect` returns the best match alone; and `evaluatePasteboard` turns optional clipboard text
 * into an empty, unrecognised or matched outcome. Table tests give accepted and declined texts for
 * each kind, the order of mixed matches, and the full record each kind produces. Further tests pin
 * the length limit (counted in characters after trimming), very large and very deeply nested
 * input, invalid UTF-8, and agreement between each hand-written matcher and its regular expression
 * on randomly mutated samples. A last test runs the detector from eight threads at once and
 * expects the same results as a single-threaded run.
 */
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include "base/UnicodeText.h"
#include "crypto/EncodeAndCryptoEngine.h"
#include "inspect/InspectAndTestEngine.h"
#include "studio/SmartClipboardDetector.h"

using namespace VedeRirurCore;
namespace Detector = VedeRirurCore::SmartClipboardDetector;

namespace {

// The part of a match that the tables compare: kind, confidence and English badge, so other fields
// cannot break these cases.
struct Found {
    SmartDetectKind kind;
    double confidence;
    std::string badgeEN;

    // Confidence is compared with exact double equality, so each table must write the value
    // exactly as the detector produces it.
    bool operator==(const Found&) const = default;
};

// GoogleTest calls this to print a `Found` in failure messages, instead of dumping its raw bytes.
void PrintTo(const Found& found, std::ostream* os) {
    *os << rawValue(found.kind) << " " << found.confidence << " \"" << found.badgeEN << "\"";
}

// Keeps the order from `detectAll`, so an expected list must be written best first.
std::vector<Found> found(std::string_view text) {
    std::vector<Found> result;
    for (const SmartDetectMatch& match : Detector::detectAll(text))
        result.push_back({match.kind, match.confidence, match.badgeEN});
    return result;
}

// For example, ("1,", 3) gives "1,1,1,"; zero times gives an empty string.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out.append(piece);
    return out;
}

// A compact token from the header and payload JSON texts and a signature piece.
std::string token(std::string_view header, std::string_view payload, std::string_view signature = "c2ln") {
    // The two encoded texts and the signature are joined by dots into three pieces. The 7- and
    // 8-character length cases rest on the encoded length: 5 bytes encode to 7 characters and 6
    // bytes to 8 when no padding is added.
    return EncodeAndCryptoEngine::base64Encode(header, true) + "." +
           EncodeAndCryptoEngine::base64Encode(payload, true) + "." + std::string(signature);
}

// A fixed three-piece token whose header names HS256, as its expected badge shows; tests also cut
// it or add to it to make declined variants.
const std::string kToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0"
    "IjoxNTE2MjM5MDIyfQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";

// The name goes into `SCOPED_TRACE`, so a failing row can be found in a long table.
struct Case {
    const char* name;
    std::string input;
    std::vector<Found> expected; // every match, best first
};

// Every case is checked even after one fails, because `EXPECT_EQ` does not stop the loop.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(c.input), c.expected) << "input: " << c.input;
    }
}

// A short name for the JSON kind, which appears in many rows.
constexpr auto jsonKind = SmartDetectKind::json;

TEST(SmartClipboardDetectorTest, EachDetectorMatchesAndDeclines) {
    // Limits are pinned in pairs. Colour: "rgb(255," (8) + 49 spaces + "136, 0)" (7) is 64
    // characters and is accepted, while 50 spaces make 65 and are declined. Cron: "10" + 35 × ",1"
    // + " * * * *" is 2 + 70 + 8 = 80 characters and is accepted, while "1" + 36 × ",1" makes 81.
    // Unix time: 0946684800 and 4102444800 are both accepted and one second beyond either is
    // declined, so both ends of the range are inclusive.
    expectCases({
        // JWT: three pieces, header and payload of at least 8 characters, and the inspector's word.
        {"jwt", kToken, {{SmartDetectKind::jwt, 0.99, "JWT (HS256)"}}},
        {"jwt behind Bearer", "Bearer " + kToken, {{SmartDetectKind::jwt, 0.99, "JWT (HS256)"}}},
        {"jwt behind bEaReR and spaces", "bEaReR   " + kToken, {{SmartDetectKind::jwt, 0.99, "JWT (HS256)"}}},
        {"jwt without alg", token("{    }", "{\"sub\": 1}"), {{SmartDetectKind::jwt, 0.99, "JWT (JWT)"}}},
        {"alg kept as written",
         token("{\"alg\": \" hs256\"}", "{}    "),
         {{SmartDetectKind::jwt, 0.99, "JWT ( hs256)"}}},
        {"empty signature",
         token("{\"alg\":\"none\"}", "{\"a\":1}", ""),
         {{SmartDetectKind::jwt, 0.99, "JWT (none)"}}},
        {"header of 7 characters", token("{   }", "{\"sub\": 1}"), {}},
        {"payload of 7 characters", token("{\"alg\":\"none\"}", "{   }"), {}},
        {"four pieces", kToken + ".c2ln", {}},
        {"two pieces", kToken.substr(0, kToken.rfind('.')), {}},
        {"payload not JSON", token("{\"alg\":\"none\"}", "not json"), {}},
        {"header not an object", token("[1, 2, 3, 4]", "{\"a\":1}"), {}},
        {"space inside the token", "Bearer " + kToken.substr(0, 20) + " " + kToken.substr(20), {}},
        // JSON: bracket shape, then the reader must accept the whole text.
        {"json object with spaces around", "  {\"a\": [1, 2.5, null]}  \n", {{jsonKind, 0.95, "JSON"}}},
        {"json array", "[true, false, \"x\"]", {{jsonKind, 0.95, "JSON"}}},
        {"braces that do not parse", "{not json}", {}},
        {"trailing comma", "[1, 2,]", {}},
        {"object that ends in a bracket", "{\"a\": [1]", {}},
        // SVG: the opening tag and either the closing tag or the namespace, in any case.
        {"svg with closing tag",
         "<svg viewBox=\"0 0 10 10\"><path d=\"M0 0h10\"/></svg>",
         {{SmartDetectKind::svg, 0.97, "SVG Vector"}}},
        {"upper-case svg", "<SVG><RECT/></SVG>", {{SmartDetectKind::svg, 0.97, "SVG Vector"}}},
        {"self-closed svg with namespace",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\"/>",
         {{SmartDetectKind::svg, 0.97, "SVG Vector"}}},
        {"svg tag alone", "<svg width=\"4\">", {}},
        {"closing tag without opening", "<g></svg>", {}},
        // UUID and ULID.
        {"uuid", "550e8400-e29b-41d4-a716-446655440000", {{SmartDetectKind::uuid, 0.96, "UUID"}}},
        {"upper-case uuid of any version",
         "550E8400-E29B-F1D4-0716-446655440000",
         {{SmartDetectKind::uuid, 0.96, "UUID"}}},
        {"uuid with a non-hex digit", "550e8400-e29b-41d4-a716-44665544000g", {}},
        {"uuid with dashes misplaced", "550e84000-e29b-41d4-a716-44665544000", {}},
        // A pattern's "$" also matches before a final line break; trimming leaves none, and one inside the
        // text is no end.
        {"uuid before a final carriage return",
         "550e8400-e29b-41d4-a716-446655440000\r",
         {{SmartDetectKind::uuid, 0.96, "UUID"}}},
        {"uuid, carriage return and more", "550e8400-e29b-41d4-a716-446655440000\r0", {}},
        {"ulid", "01HZX3K5V9QW8N2B7C4D6E8F0G", {{SmartDetectKind::ulid, 0.94, "ULID"}}},
        {"lower-case ulid", "01hzx3k5v9qw8n2b7c4d6e8f0g", {{SmartDetectKind::ulid, 0.94, "ULID"}}},
        {"ulid starting with 8", "81HZX3K5V9QW8N2B7C4D6E8F0G", {}},
        {"ulid with a letter outside the alphabet", "01HZX3K5V9QW8N2B7C4D6E8F0U", {}},
        // Colour: a prefix, at most 64 characters, and the colour parser's word.
        {"hex colour", "#ff8800", {{SmartDetectKind::color, 0.96, "Color #FF8800"}}},
        {"rgb colour, prefix in capitals",
         "RGB(255, 136, 0)",
         {{SmartDetectKind::color, 0.96, "Color #FF8800"}}},
        {"hsla colour", "hsla(120, 100%, 50%, 0.5)", {{SmartDetectKind::color, 0.96, "Color #00FF00"}}},
        {"colour without a prefix", "ff8800", {}},
        {"colour the parser rejects", "#ff88zz", {}},
        {"colour of 65 characters", "rgb(255," + std::string(50, ' ') + "136, 0)", {}},
        {"colour of 64 characters",
         "rgb(255," + std::string(49, ' ') + "136, 0)",
         {{SmartDetectKind::color, 0.96, "Color #FF8800"}}},
        // URL: query first, then a valid percent sequence.
        {"url with query",
         "https://example.com/search?q=swift&lang=tr",
         {{SmartDetectKind::urlWithQuery, 0.93, "URL + Query"}}},
        {"upper-case scheme",
         "HTTP://EXAMPLE.COM/?A=1",
         {{SmartDetectKind::urlWithQuery, 0.93, "URL + Query"}}},
        {"percent-encoded url",
         "https://example.com/a%20b",
         {{SmartDetectKind::urlWithQuery, 0.85, "Encoded URL"}}},
        {"question mark without = or escape", "https://example.com/?q%zz", {}},
        {"url with a space", "https://example.com/?q=a b", {}},
        {"other scheme", "ftp://example.com/?q=1", {}},
        // Cron: five fields that the cron parser accepts.
        {"cron with wildcards", "*/5 * * * *", {{SmartDetectKind::cron, 0.92, "Cron"}}},
        {"cron with a range", "0 9-17 * * 1-5", {{SmartDetectKind::cron, 0.92, "Cron"}}},
        {"cron of plain values", "0 12 1 1 0", {{SmartDetectKind::cron, 0.76, "Cron"}}},
        {"cron fields split by tabs and no-break spaces",
         "0\t12 \u00A01 1\u20030",
         {{SmartDetectKind::cron, 0.76, "Cron"}}},
        {"six fields", "0 */5 * * * *", {}},
        {"four fields", "*/5 * * *", {}},
        {"minute out of range", "60 * * * *", {}},
        {"cron of 80 characters",
         "10" + repeated(",1", 35) + " * * * *",
         {{SmartDetectKind::cron, 0.92, "Cron"}}},
        {"cron of 81 characters", "1" + repeated(",1", 36) + " * * * *", {}},
        // Unix time: 10 or 13 ASCII digits within 2000...2100.
        {"seconds", "1700000000", {{SmartDetectKind::unixTimestamp, 0.91, "Unix Epoch (s)"}}},
        {"milliseconds", "1700000000000", {{SmartDetectKind::unixTimestamp, 0.91, "Unix Epoch (ms)"}}},
        {"first second of 2000", "0946684800", {{SmartDetectKind::unixTimestamp, 0.91, "Unix Epoch (s)"}}},
        {"before 2000", "0946684799", {}},
        {"first second of 2100", "4102444800", {{SmartDetectKind::unixTimestamp, 0.91, "Unix Epoch (s)"}}},
        {"after 2100", "4102444801", {}},
        {"milliseconds after 2100", "4102444800001", {}},
        {"eleven digits", "17000000000", {}},
        {"arabic-indic digits", "\u0661\u0667\u0660\u0660\u0660\u0660\u0660\u0660\u0660\u0660", {}},
        // ISO-8601 (reported as a Unix timestamp): the pattern, then the timestamp parser.
        {"iso utc", "2024-05-01T10:20:30Z", {{SmartDetectKind::unixTimestamp, 0.92, "ISO-8601"}}},
        {"iso with fraction and offset",
         "2024-05-01T10:20:30.123+03:00",
         {{SmartDetectKind::unixTimestamp, 0.92, "ISO-8601"}}},
        {"iso with a space, no zone",
         "2024-05-01 10:20:30",
         {{SmartDetectKind::unixTimestamp, 0.92, "ISO-8601"}}},
        {"iso with seven fraction digits", "2024-05-01T10:20:30.1234567Z", {}},
        {"iso the parser rejects", "2024-13-45T10:20:30Z", {}},
        {"iso in arabic-indic digits",
         "\u0662\u0660\u0662\u0664-\u0660\u0665-\u0660\u0661T\u0661\u0660:\u0662\u0660:\u0663\u0660Z",
         {}},
        {"iso with lower-case t", "2024-05-01t10:20:30Z", {}},
        {"date without time", "2024-05-01", {}},
        {"iso before a final line separator",
         "2024-05-01T10:20:30Z\u2028",
         {{SmartDetectKind::unixTimestamp, 0.92, "ISO-8601"}}},
        {"iso, line separator and more", "2024-05-01T10:20:30Z\u2028Z", {}},
        // SQL: a statement prefix and a clause keyword, in any case.
        {"lower-case select", "select * from t", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"select and line break", "SELECT id\nFROM users", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"insert", "INSERT INTO t (a) VALUES (1)", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"update", "update t set a = 1", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"create table", "CREATE TABLE t (id int)", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"alter table", "ALTER TABLE t ADD c int", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"non-ASCII later in the text", "SELECT \u00E4 FROM t", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"dotless i upper-cases to I",
         "\u0131nsert into t values (1)",
         {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"long s upper-cases to S", "\u017Felect a from t", {{SmartDetectKind::sql, 0.89, "SQL Query"}}},
        {"select without a clause", "SELECT 1", {}},
        {"with and no clause", "WITH x AS (SELECT 1) SELECT 2", {}},
        {"keyword not at the start", "please SELECT * FROM t", {}},
        // HTML entities: eleven names, 2 to 5 decimal digits, x and 2 to 4 hex digits.
        {"named entity", "a &amp; b", {{SmartDetectKind::htmlEntities, 0.86, "HTML Entities"}}},
        {"decimal reference", "&#65;", {{SmartDetectKind::htmlEntities, 0.86, "HTML Entities"}}},
        {"hex reference", "&#x41;", {{SmartDetectKind::htmlEntities, 0.86, "HTML Entities"}}},
        {"five decimal digits", "&#65535;", {{SmartDetectKind::htmlEntities, 0.86, "HTML Entities"}}},
        {"euro", "5 &euro;", {{SmartDetectKind::htmlEntities, 0.86, "HTML Entities"}}},
        {"bare ampersand", "a & b", {}},
        {"single digit", "&#9;", {}},
        {"six decimal digits", "&#123456;", {}},
        {"five hex digits", "&#x1F600;", {}},
        {"capital X", "&#X41;", {}},
        {"name outside the list", "&hellip;", {}},
        {"name without semicolon", "&amp b", {}},
        // Base64: alphabet, mixed classes, decodable to printable UTF-8.
        {"padded base64", "SGVsbG8sIFdvcmxkIQ==", {{SmartDetectKind::base64, 0.87, "Base64"}}},
        {"unpadded base64", "SGVsbG8sIFdvcmxkIQ", {{SmartDetectKind::base64, 0.80, "Base64"}}},
        {"url-safe base64", "w6nDqcOpw6nDqcOp-_8", {}},
        {"url-safe printable base64", "PDw_Pz8-Pj4_Pz8-Pg", {{SmartDetectKind::base64, 0.80, "Base64"}}},
        {"digits only", "1234567890123456", {}},
        {"lower-case only", "abcdefghijklmnop", {}},
        {"upper-case only", "ABCDEFGHIJKLMNOP", {}},
        {"shorter than 16", "SGVsbG8sIFdvcmw", {}},
        {"binary payload", "AAECAwQFBgcICQoLDA0ODw==", {}},
        {"impossible length", "SGVsbG8sIFdvcmxkI", {}},
        // Nothing.
        {"plain words", "hello world", {}},
    });
}

// One text can match several kinds. Here the list must come out sorted by confidence, not in the
// order the detectors run.
TEST(SmartClipboardDetectorTest, MatchesAreRankedByConfidence) {
    expectCases({
        {"svg inside json",
         "[\"<svg></svg>\"]",
         {{SmartDetectKind::svg, 0.97, "SVG Vector"}, {jsonKind, 0.95, "JSON"}}},
        {"entity inside json",
         "{\"a\": \"x &amp; y\"}",
         {{jsonKind, 0.95, "JSON"}, {SmartDetectKind::htmlEntities, 0.86, "HTML Entities"}}},
        // The entity match (0.86) overtakes the earlier encoded-URL match (0.85).
        {"encoded url with an entity",
         "https://example.com/a%20b&amp;c",
         {{SmartDetectKind::htmlEntities, 0.86, "HTML Entities"},
          {SmartDetectKind::urlWithQuery, 0.85, "Encoded URL"}}},
    });
}

// `rankByConfidence` must be stable: matches with equal confidence keep their input order. In the
// last case that gives json 0.95, then sql and svg at 0.89 (sql came first), then base64,
// htmlEntities and ulid at 0.80, in input order.
TEST(SmartClipboardDetectorTest, EqualConfidencesKeepTheirOrder) {
    // Every field but kind and confidence is the same in each record, so only those two can affect
    // the order.
    const auto match = [](SmartDetectKind kind, double confidence) {
        return SmartDetectMatch(kind, ToolIdentifier::encoders, confidence, "", "", "", "", "x");
    };
    struct RankCase {
        const char* name;
        std::vector<SmartDetectMatch> input;
        std::vector<SmartDetectKind> expected;
    };
    using K = SmartDetectKind;
    const RankCase cases[] = {
        {"two equal", {match(K::uuid, 0.96), match(K::color, 0.96)}, {K::uuid, K::color}},
        {"equal pair behind a better one",
         {match(K::cron, 0.92), match(K::unixTimestamp, 0.92), match(K::jwt, 0.99)},
         {K::jwt, K::cron, K::unixTimestamp}},
        {"many equal around others",
         {match(K::base64, 0.80), match(K::sql, 0.89), match(K::htmlEntities, 0.80), match(K::json, 0.95),
          match(K::ulid, 0.80), match(K::svg, 0.89)},
         {K::json, K::sql, K::svg, K::base64, K::htmlEntities, K::ulid}},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so it is copied, because `rankByConfidence` reorders its argument in
        // place.
        std::vector<SmartDetectMatch> ranked = c.input;
        Detector::rankByConfidence(ranked);
        std::vector<SmartDetectKind> kinds;
        for (const SmartDetectMatch& m : ranked)
            kinds.push_back(m.kind);
        EXPECT_EQ(kinds, c.expected);
    }
}

// Compares whole `SmartDetectMatch` records: kind, tool, confidence, both badges, both summaries
// and the stored input. The first and JSON cases show that surrounding white space and a leading
// "Bearer " are stripped from the stored input.
TEST(SmartClipboardDetectorTest, MatchRecordsCarryTheirTexts) {
    struct RecordCase {
        std::string input;
        SmartDetectMatch expected;
    };
    using K = SmartDetectKind;
    using T = ToolIdentifier;
    const RecordCase cases[] = {
        {"  Bearer " + kToken + "\n",
         {K::jwt, T::jwtInspector, 0.99, "JWT (HS256)", "JWT (HS256)",
          "JWT detected — inspect claims & verify signature",
          "JWT algılandı — alanları incele & imzayı doğrula", kToken}},
        {"2024-05-01T10:20:30Z",
         {K::unixTimestamp, T::timestampConverter, 0.92, "ISO-8601", "ISO-8601",
          "ISO-8601 timestamp detected — convert to Epoch & Local",
          "ISO-8601 zaman damgası algılandı — Epoch & Yerel saate çevir", "2024-05-01T10:20:30Z"}},
        {"<svg></svg>",
         {K::svg, T::svgOptimizer, 0.97, "SVG Vector", "SVG Vektör",
          "SVG markup detected — optimize & shrink bytes", "SVG kodu algılandı — optimize et & boyutu küçült",
          "<svg></svg>"}},
        {"550e8400-e29b-41d4-a716-446655440000",
         {K::uuid, T::generators, 0.96, "UUID", "UUID", "UUID detected — open Generators workspace",
          "UUID algılandı — Üreticiler ekranını aç", "550e8400-e29b-41d4-a716-446655440000"}},
        {"01HZX3K5V9QW8N2B7C4D6E8F0G",
         {K::ulid, T::generators, 0.94, "ULID", "ULID", "ULID identifier detected", "ULID kimliği algılandı",
          "01HZX3K5V9QW8N2B7C4D6E8F0G"}},
        {"#ff8800",
         {K::color, T::colorAndWCAG, 0.96, "Color #FF8800", "Renk #FF8800",
          "Color detected — check WCAG contrast & harmonies",
          "Renk algılandı — WCAG kontrastı & uyumları incele", "#ff8800"}},
        {" \t{\"name\": \"VedeRirur\", \"tools\": [1, 2, 3]}\n",
         {K::json, T::jsonStudio, 0.95, "JSON", "JSON",
          "JSON payload detected — format, Swift/TS models & YAML",
          "JSON verisi algılandı — biçimle, Swift/TS modeli & YAML",
          "{\"name\": \"VedeRirur\", \"tools\": [1, 2, 3]}"}},
        {"https://a.example/?q=1",
         {K::urlWithQuery, T::encoders, 0.93, "URL + Query", "URL + Sorgu",
          "URL with query parameters — inspect & decode table",
          "Sorgu parametreli URL — tabloda incele & çöz", "https://a.example/?q=1"}},
        {"https://a.example/%41",
         {K::urlWithQuery, T::encoders, 0.85, "Encoded URL", "Kodlu URL", "Percent-encoded URL detected",
          "Yüzde kodlu URL algılandı", "https://a.example/%41"}},
        {"1700000000",
         {K::unixTimestamp, T::timestampConverter, 0.91, "Unix Epoch (s)", "Unix Epoch (sn)",
          "10-digit Unix timestamp detected", "10 haneli Unix zaman damgası algılandı", "1700000000"}},
        {"1700000000000",
         {K::unixTimestamp, T::timestampConverter, 0.91, "Unix Epoch (ms)", "Unix Epoch (ms)",
          "13-digit Unix millisecond timestamp detected", "13 haneli milisaniye zaman damgası algılandı",
          "1700000000000"}},
        {"select * from t",
         {K::sql, T::sqlFormatter, 0.89, "SQL Query", "SQL Sorgusu",
          "SQL statement detected — format & indent clauses", "SQL sorgusu algılandı — biçimle & girintile",
          "select * from t"}},
        {"a &lt; b",
         {K::htmlEntities, T::encoders, 0.86, "HTML Entities", "HTML Varlıkları",
          "HTML-escaped text detected — decode entities", "HTML kodlu metin algılandı — varlıkları çöz",
          "a &lt; b"}},
        {"SGVsbG8sIFdvcmxkIQ==",
         {K::base64, T::encoders, 0.87, "Base64", "Base64", "Base64 text detected — decode to UTF-8",
          "Base64 metin algılandı — UTF-8 olarak çöz", "SGVsbG8sIFdvcmxkIQ=="}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.input);
        const std::optional<SmartDetectMatch> match = Detector::detect(c.input);
        // `ASSERT_TRUE` ends the whole test, so a missing match also skips the remaining cases and
        // the cron and id checks below.
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(*match, c.expected);
    }
    // The cron summaries carry the cron parser's descriptions.
    const CronSummary cron = InspectAndTestEngine::parseCron("*/5 * * * *", Date::now(), 1);
    const std::optional<SmartDetectMatch> cronMatch = Detector::detect("*/5 * * * *");
    ASSERT_TRUE(cronMatch.has_value());
    EXPECT_EQ(cronMatch->tool, ToolIdentifier::cronParser);
    EXPECT_EQ(cronMatch->summaryEN, "Cron schedule — " + cron.descriptionEN);
    EXPECT_EQ(cronMatch->summaryTR, "Cron zamanı — " + cron.descriptionTR);
    // The id is the kind and the first 32 characters of the trimmed input.
    EXPECT_EQ(Detector::detect(cases[6].input)->id, "json-{\"name\": \"VedeRirur\", \"tools\": [");
}

// Both no text and text that trims to nothing, including a no-break space and a line separator,
// give the empty outcome. Unrecognised text is kept in trimmed form, and a match carries the best
// record from `detect`.
TEST(SmartClipboardDetectorTest, PasteboardOutcomes) {
    struct OutcomeCase {
        const char* name;
        std::optional<std::string> input;
        PasteDetectOutcome expected;
    };
    const OutcomeCase cases[] = {
        {"no text", std::nullopt, PasteDetectOutcome::empty()},
        {"empty text", "", PasteDetectOutcome::empty()},
        {"white space and line breaks", " \t\n \r\n\u00A0\u2028", PasteDetectOutcome::empty()},
        {"unrecognised words", "hello world", PasteDetectOutcome::unrecognized("hello world")},
        {"unrecognised words, trimmed", "\n  hello world \t",
         PasteDetectOutcome::unrecognized("hello world")},
        {"match", "  #ff8800\n", PasteDetectOutcome::matched(*Detector::detect("#ff8800"))},
        {"best of several", "[\"<svg></svg>\"]",
         PasteDetectOutcome::matched(*Detector::detect("[\"<svg></svg>\"]"))},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Detector::evaluatePasteboard(c.input), c.expected);
    }
    // `match()` gives a pointer that is null unless the outcome matched; the best of svg and JSON
    // is svg.
    const PasteDetectOutcome best = Detector::evaluatePasteboard("[\"<svg></svg>\"]");
    ASSERT_NE(best.match(), nullptr);
    EXPECT_EQ(best.match()->kind, SmartDetectKind::svg);
    // Equality covers the carried text and the kind of outcome, so unrecognised empty text is
    // still not the empty outcome.
    EXPECT_NE(PasteDetectOutcome::unrecognized("a"), PasteDetectOutcome::unrecognized("b"));
    EXPECT_NE(PasteDetectOutcome::unrecognized(""), PasteDetectOutcome::empty());
}

// A JSON array of exactly `characters` characters, between white space that trimming removes. With
// `combining`, every element is a string whose letter carries a combining accent (one character, two
// scalars), so characters and bytes differ.
std::string jsonArrayOfCharacters(std::size_t characters, bool combining) {
    // The accented element is a quote, "e" with a combining acute, and a quote: 3 characters but 5
    // bytes.
    const std::string element = combining ? "\"e\u0301\"" : "1"; // 3 or 1 characters
    const std::size_t elementCharacters = combining ? 3 : 1;
    // The leading " \n" and trailing "\t " are removed by trimming, so they are not counted.
    std::string text = " \n[";
    std::size_t count = 2; // the brackets
    // Elements are added while one more element and a comma still fit. For 5 plain characters:
    // "[1" brings the count to 3, ",1" brings it to 5, and then 7 > 5 stops the loop, giving
    // "[1,1]".
    while (count + elementCharacters + 1 <= characters) {
        if (count > 2) {
            text += ',';
            ++count;
        }
        text += element;
        count += elementCharacters;
    }
    // Spaces fill what is left inside the brackets so the total is exact; for 3 characters no
    // element fits and the result is "[ ]".
    text.append(characters - count, ' ');
    text += "]\t ";
    return text;
}

// Run once with ASCII and once with combining accents, so a limit counted in bytes or scalars
// instead of characters would fail the second run.
TEST(SmartClipboardDetectorTest, LengthLimitCountsCharactersAfterTrimming) {
    for (bool combining : {false, true}) {
        SCOPED_TRACE(combining ? "combining accents" : "ASCII");
        // At exactly `maximumCharacters` the array is still JSON; one more character declines
        // every detector.
        const std::string atLimit = jsonArrayOfCharacters(Detector::maximumCharacters, combining);
        EXPECT_EQ(found(atLimit), (std::vector<Found>{{jsonKind, 0.95, "JSON"}}));
        const std::string overLimit = jsonArrayOfCharacters(Detector::maximumCharacters + 1, combining);
        EXPECT_TRUE(Detector::detectAll(overLimit).empty());
        // Over the limit, the outcome still holds the trimmed text instead of dropping it.
        const PasteDetectOutcome outcome = Detector::evaluatePasteboard(overLimit);
        ASSERT_NE(outcome.trimmedInput(), nullptr);
        EXPECT_EQ(*outcome.trimmedInput(), std::string(UnicodeText::trimmed(overLimit)));
    }
}

// "[" + 25,000,000 × "1," + "1]" is 50,000,003 bytes of valid JSON, declined only because of its
// size.
TEST(SmartClipboardDetectorTest, HugeClipboardIsUnrecognised) {
    // 50 MB that every detector would otherwise look at: a valid JSON array.
    std::string huge = "[" + repeated("1,", 25'000'000) + "1]";
    EXPECT_TRUE(Detector::detectAll(huge).empty());
    // The size is taken before the move, since `huge` is not used after it is moved; nothing is
    // trimmed, so the sizes must be equal.
    const std::size_t size = huge.size();
    const PasteDetectOutcome outcome = Detector::evaluatePasteboard(std::move(huge));
    ASSERT_NE(outcome.trimmedInput(), nullptr);
    EXPECT_EQ(outcome.trimmedInput()->size(), size);
}

// 100,000 levels of arrays or objects, alone or inside a token's header or payload, must be
// declined without failing; 512 levels are still accepted.
TEST(SmartClipboardDetectorTest, DeepNestingIsDeclinedSafely) {
    const std::size_t depth = 100'000;
    const std::string arrays = repeated("[", depth) + repeated("]", depth);
    EXPECT_TRUE(Detector::detectAll(arrays).empty());
    const std::string objects = repeated("{\"a\":", depth) + "1" + repeated("}", depth);
    EXPECT_TRUE(Detector::detectAll(objects).empty());
    EXPECT_TRUE(Detector::detectAll(token("{\"a\":" + arrays + "}", "{\"b\":1}")).empty());
    EXPECT_TRUE(Detector::detectAll(token("{\"alg\":\"none\"}", objects)).empty());
    // Within the reader's depth limit it is JSON.
    EXPECT_EQ(found(repeated("[", 512) + repeated("]", 512)), (std::vector<Found>{{jsonKind, 0.95, "JSON"}}));
}

// Each text breaks UTF-8 once: a lone 0xFF, a two-byte start at the end, a 0xC0 byte, and a
// three-byte sequence cut short. Only the JSON kind is checked; other kinds may still match.
TEST(SmartClipboardDetectorTest, TextThatIsNotUTF8IsDeclined) {
    const std::string cases[] = {"{\"a\": \"\xff\"}", "#ff88\xc3", "select \xc0 from t", "\xe2\x82"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        for (const SmartDetectMatch& match : Detector::detectAll(text))
            EXPECT_NE(match.kind, SmartDetectKind::json);
    }
}

// Each hand-written matcher against ICU running its pattern over the whole text, on samples and on many
// mutations of them (substituted, inserted and deleted characters, including digits of other scripts).
TEST(SmartClipboardDetectorTest, HandMatchersAgreeWithTheirPatterns) {
    namespace D = Detector::detail;
    // A pattern's source text, the hand-written matcher that must agree with it, and the samples
    // that are mutated.
    struct PatternCase {
        std::string_view pattern;
        bool (*matches)(std::string_view);
        std::vector<std::string> samples;
    };
    // Each pattern comes from the detector's `detail` namespace, so the test compiles the same
    // text the matcher claims to follow.
    const PatternCase cases[] = {
        {D::uuidRegex, D::matchesUUIDPattern, {"550e8400-e29b-41d4-a716-446655440000"}},
        {D::ulidRegex, D::matchesULIDPattern, {"01HZX3K5V9QW8N2B7C4D6E8F0G", "7zzzzzzzzzzzzzzzzzzzzzzzzz"}},
        {D::percentEncodedRegex, D::containsPercentEncoding, {"https://a.example/a%20b", "%%4", "%e9%"}},
        {D::iso8601Regex,
         D::matchesISO8601Pattern,
         {"2024-05-01T10:20:30Z", "2024-05-01 10:20:30.123456+03:00", "2024-05-01T10:20:30-0330",
          "\u0662\u0660\u0662\u0664-05-01T10:20:30.1Z", "\U0001D7D0024-05-01T10:20:30"}},
        {D::htmlEntityRegex,
         D::containsHTMLEntity,
         {"a &amp; b", "&#65;", "&#x41;", "&#12345;&mdash;", "&&#x1F6;"}},
        {D::base64CharsRegex, D::matchesBase64CharsPattern, {"SGVsbG8sIFdvcmxkIQ==", "a-_+/="}},
    };
    // Characters that the patterns treat specially (line breaks: "$" also stands before a final one), and
    // some they never accept.
    const std::vector<std::string> alphabet = {
        "0",          "1",     "5",      "7", "8", "9", "a",      "f",  "g",  "i",      "l",
        "o",          "u",     "x",      "z", "A", "F", "G",      "I",  "L",  "O",      "U",
        "X",          "Z",     "T",      "t", "-", "+", ":",      ".",  ";",  "&",      "#",
        "%",          "=",     "_",      "/", " ", "é", "\u0301", "\n", "\r", "\u0085", "\u2028",
        "\u0663",     // ARABIC-INDIC DIGIT THREE
        "\uFF11",     // FULLWIDTH DIGIT ONE
        "\U0001D7D9", // MATHEMATICAL DOUBLE-STRUCK DIGIT ONE
        "\u00B2",     // SUPERSCRIPT TWO: a number, not a decimal digit
        "amp",        "quot;", "mdash;",
    };
    // A fixed seed makes the mutations, and any disagreement they find, repeat on every run.
    std::mt19937 random(20240501);
    // Returns a uniform index in [0, n − 1]; n is never zero here, because `starts` always holds
    // the end offset and the alphabet is not empty.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern));
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        std::unique_ptr<icu::RegexPattern> pattern(
            icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                           c.pattern.data(), static_cast<int32_t>(c.pattern.size()))),
                                       0, parseError, status));
        ASSERT_TRUE(U_SUCCESS(status));
        std::size_t agreedMatches = 0;
        for (const std::string& sample : c.samples) {
            // Round 0 checks the unchanged sample; each later round applies 1 to 3 edits.
            for (int round = 0; round < 3000; ++round) {
                std::string text = sample;
                for (int edits = round == 0 ? 0 : 1 + static_cast<int>(pick(3)); edits > 0; --edits) {
                    // Edit at a scalar boundary so the text stays UTF-8.
                    std::vector<std::size_t> starts;
                    // Every byte that is not a continuation byte (10xxxxxx) starts a scalar, and
                    // the text's end is added so that insertion at the end is possible.
                    for (std::size_t i = 0; i <= text.size(); ++i)
                        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                            starts.push_back(i);
                    const std::size_t at = starts[pick(starts.size())];
                    // `end` is the start of the next scalar, so an edit takes one whole scalar. At
                    // the text's end, `end` equals `at`, a replace simply appends, and an erase
                    // does nothing.
                    const std::size_t end =
                        at < text.size() ? *std::upper_bound(starts.begin(), starts.end(), at) : at;
                    // Replace, insert and delete are equally likely.
                    switch (pick(3)) {
                    case 0:
                        text.replace(at, end - at, alphabet[pick(alphabet.size())]);
                        break;
                    case 1:
                        text.insert(at, alphabet[pick(alphabet.size())]);
                        break;
                    default:
                        text.erase(at, end - at);
                    }
                }
                // Both sides see the same trimmed text; ICU gets its UTF-16 form.
                const std::string_view trimmed = UnicodeText::trimmed(text);
                const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(
                    icu::StringPiece(trimmed.data(), static_cast<int32_t>(trimmed.size())));
                std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(utf16, status));
                ASSERT_TRUE(U_SUCCESS(status));
                // `find` searches anywhere in the text, so the pattern's own anchors decide
                // whether it must match the whole text.
                const bool expected = matcher->find(status);
                // `ASSERT_EQ` stops at the first disagreement and prints the text that caused it.
                ASSERT_EQ(c.matches(trimmed), expected) << "text: " << trimmed;
                // Counts the texts that matched and on which both sides agreed.
                agreedMatches += expected;
            }
        }
        // Makes sure agreement is not only on texts that nothing matches.
        EXPECT_GT(agreedMatches, 0u); // the mutations leave some texts that still match
    }
}

// The expected results come from single-threaded calls first. Then eight threads repeat all texts
// 50 times, each starting at a different offset so that different texts run at the same moment.
TEST(SmartClipboardDetectorTest, ParallelCallsAgree) {
    const std::vector<std::string> texts = {
        kToken,        "*/5 * * * *",     "2024-05-01T10:20:30Z", "#ff8800",
        "<svg></svg>", "[1, {\"a\": 2}]", "SGVsbG8sIFdvcmxkIQ==", "\u017Felect a from t",
        "hello world"};
    std::vector<std::vector<SmartDetectMatch>> expected;
    for (const std::string& text : texts)
        expected.push_back(Detector::detectAll(text));
    // Each thread writes only its own slot, so no counter is shared between threads.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round)
                for (std::size_t i = 0; i < texts.size(); ++i)
                    if (Detector::detectAll(texts[(i + t) % texts.size()]) !=
                        expected[(i + t) % texts.size()])
                        ++mismatches[t];
        });
    // All threads are joined before the counts are read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(mismatches.size(), 0));
}

} // namespace
