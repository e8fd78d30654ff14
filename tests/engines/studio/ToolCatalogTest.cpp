/*
 * Pins the studio catalogue as tables. It fixes the order of allToolIdentifiers, allToolGroups and
 * allSmartDetectKinds. For each tool it checks the raw value, id, group, English and Turkish title
 * and subtitle, icon and search keywords, and for each group its titles, icon and member tools.
 * Most tables are compared by index with the catalogue list, so adding, removing or moving an
 * entry means editing the matching row here. Every check also runs fromRawValue on the expected
 * raw text to prove it inverts rawValue, and a separate test shows it only accepts exact spellings
 * of its own type.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "studio/ToolCatalog.h"

using namespace VedeRirurCore;

namespace {

// One expected catalogue row; raw is checked both as the raw value and as the id.
struct ToolCase {
    ToolIdentifier tool;
    const char* raw;
    ToolGroup group;
    const char* titleEN;
    const char* titleTR;
    const char* subtitleEN;
    const char* subtitleTR;
    const char* icon;
};

// Rows sit in the order of allToolIdentifiers, so each group's tools are contiguous: five format
// tools, three encode tools, four inspect tools, two design tools and one generator, fifteen in
// all.
const ToolCase kToolCases[] = {
    {ToolIdentifier::jsonStudio, "jsonStudio", ToolGroup::formatAndConvert, "JSON Studio", "JSON Stüdyo",
     "Format, minify, validate, Swift Codable & TypeScript models",
     "Biçimle, küçült, doğrula, Swift Codable & TypeScript üret", "curlybraces.square.fill"},
    {ToolIdentifier::yamlJsonConverter, "yamlJsonConverter", ToolGroup::formatAndConvert, "JSON ↔ YAML",
     "JSON ↔ YAML", "Lossless pure C++ bidirectional JSON & YAML conversion",
     "Saf C++ ile kayıpsız çift yönlü JSON & YAML dönüşümü", "arrow.left.arrow.right.square"},
    {ToolIdentifier::sqlFormatter, "sqlFormatter", ToolGroup::formatAndConvert, "SQL Formatter",
     "SQL Biçimleyici", "Indent SQL clauses and standardize keyword casing",
     "SQL bloklarını girintile ve anahtar kelimeleri düzenle", "cylinder.split.1x2"},
    {ToolIdentifier::textAndCase, "textAndCase", ToolGroup::formatAndConvert, "Text & Case", "Metin & Harf",
     "camelCase, snake_case, slugify, sort, dedupe & stats",
     "camelCase, snake_case, slugify, sırala, tekilleştir & analiz", "textformat.abc"},
    {ToolIdentifier::numberBase, "numberBase", ToolGroup::formatAndConvert, "Number Base & Hex",
     "Sayı Tabanı & Hex", "Binary, octal, decimal, hex & ASCII/UTF-8 hex dump",
     "İkili, sekizli, onlu, onaltılı & ASCII/UTF-8 hex dökümü", "number.square"},
    {ToolIdentifier::jwtInspector, "jwtInspector", ToolGroup::encodeAndCrypto, "JWT Inspector",
     "JWT Denetleyici", "Decode claims, inspect expiry, verify & sign HS256 tokens",
     "Payload incele, süre kontrolü, HS256 doğrula & imzala", "key.viewfinder"},
    {ToolIdentifier::encoders, "encoders", ToolGroup::encodeAndCrypto, "Encoders & URL", "Kodlayıcılar & URL",
     "Base64/Base64URL, URL query breakdown & HTML entities",
     "Base64/Base64URL, URL sorgu tablosu & HTML varlıkları", "chevron.left.forwardslash.chevron.right"},
    {ToolIdentifier::hashAndHMAC, "hashAndHMAC", ToolGroup::encodeAndCrypto, "Hash & HMAC", "Hash & HMAC",
     "OpenSSL MD5, SHA-1/256/384/512 & HMAC-SHA256/512", "OpenSSL MD5, SHA-1/256/384/512 & HMAC-SHA256/512",
     "checkmark.seal.fill"},
    {ToolIdentifier::regexTester, "regexTester", ToolGroup::inspectAndTest, "Regex Tester", "Regex Test",
     "Live capture groups, replacements & curated presets",
     "Canlı yakalama grupları, değiştirme & hazır kalıplar", "asterisk.circle"},
    {ToolIdentifier::cronParser, "cronParser", ToolGroup::inspectAndTest, "Cron Calculator",
     "Cron Hesaplayıcı", "5-field parser, EN/TR summary & next 10 run dates",
     "5 alanlı çözümleyici, TR/EN özet & sonraki 10 çalışma", "calendar.badge.clock"},
    {ToolIdentifier::timestampConverter, "timestampConverter", ToolGroup::inspectAndTest, "Timestamp",
     "Zaman Damgası", "Unix epoch s/ms ↔ ISO-8601, RFC-2822, UTC & Local",
     "Unix epoch sn/ms ↔ ISO-8601, RFC-2822, UTC & Yerel", "clock.arrow.2.circlepath"},
    {ToolIdentifier::textDiff, "textDiff", ToolGroup::inspectAndTest, "Line Diff", "Satır Farkı (Diff)",
     "LCS line-by-line comparison with +/- summaries", "LCS tabanlı satır satır karşılaştırma ve +/- özeti",
     "doc.on.doc"},
    {ToolIdentifier::colorAndWCAG, "colorAndWCAG", ToolGroup::designAndColor, "Color & WCAG", "Renk & WCAG",
     "Screen loupe, WCAG 2.1 contrast, harmonies & formats",
     "Ekran damlatıcı, WCAG 2.1 kontrast, uyumlar & formatlar", "eyedropper"},
    {ToolIdentifier::svgOptimizer, "svgOptimizer", ToolGroup::designAndColor, "SVG Optimizer", "SVG Optimize",
     "Strip metadata, comments, decimals & measure savings",
     "Metadata, yorum ve fazla ondalıkları temizle, tasarruf ölç", "wand.and.stars"},
    {ToolIdentifier::generators, "generators", ToolGroup::generators, "Generators & QR", "Üreticiler & QR",
     "UUID v4, monotonic ULID, NanoID, passwords, Lorem & QR",
     "UUID v4, monotonik ULID, NanoID, parola, Lorem & QR", "dice"},
};

TEST(ToolCatalog, ToolTableInCatalogueOrder) {
    // Stops the test before the loop indexes past either list when a tool is added or dropped on
    // one side only.
    ASSERT_EQ(std::size(kToolCases), allToolIdentifiers.size());
    for (std::size_t i = 0; i < allToolIdentifiers.size(); ++i) {
        const ToolCase& c = kToolCases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allToolIdentifiers[i], c.tool);
        EXPECT_EQ(rawValue(c.tool), c.raw);
        // Every tool's id is the same text as its raw value.
        EXPECT_EQ(id(c.tool), c.raw);
        // group() must agree with the group table below, whose member lists also place each tool.
        EXPECT_EQ(group(c.tool), c.group);
        EXPECT_EQ(titleEN(c.tool), c.titleEN);
        EXPECT_EQ(titleTR(c.tool), c.titleTR);
        EXPECT_EQ(subtitleEN(c.tool), c.subtitleEN);
        EXPECT_EQ(subtitleTR(c.tool), c.subtitleTR);
        EXPECT_EQ(icon(c.tool), c.icon);
        // Round trip: parsing the raw text gives back the same tool.
        EXPECT_EQ(fromRawValue<ToolIdentifier>(c.raw), c.tool);
    }
}

// The expected title is written as escaped bytes, the three-byte UTF-8 form of the ↔ in the table
// above. The check therefore does not depend on how this source is encoded, and it fails if the
// title used two arrow characters or ASCII.
TEST(ToolCatalog, ConverterTitleUsesOneArrowCharacter) {
    EXPECT_EQ(titleEN(ToolIdentifier::yamlJsonConverter), "JSON \xE2\x86\x94 YAML");
}

// Keywords may repeat across tools, as "hex" does for numberBase and colorAndWCAG and "minify" for
// jsonStudio and svgOptimizer; only each tool's own list is pinned.
TEST(ToolCatalog, SearchKeywords) {
    const struct {
        ToolIdentifier tool;
        std::vector<std::string> keywords;
    } cases[] = {
        {ToolIdentifier::jsonStudio,
         {"json", "pretty", "minify", "validate", "swift", "codable", "typescript", "interface", "struct"}},
        {ToolIdentifier::yamlJsonConverter, {"yaml", "yml", "json", "convert", "kubernetes", "config"}},
        {ToolIdentifier::sqlFormatter, {"sql", "select", "query", "postgres", "mysql", "format"}},
        {ToolIdentifier::textAndCase,
         {"case", "camel", "snake", "kebab", "pascal", "slug", "sort", "dedupe", "word", "count"}},
        {ToolIdentifier::numberBase,
         {"binary", "octal", "decimal", "hex", "ascii", "hexdump", "radix", "base"}},
        {ToolIdentifier::jwtInspector,
         {"jwt", "token", "bearer", "hs256", "hmac", "auth", "claims", "decode", "sign"}},
        {ToolIdentifier::encoders,
         {"base64", "base64url", "url", "percent", "query", "html", "entities", "encode", "decode"}},
        {ToolIdentifier::hashAndHMAC,
         {"hash", "md5", "sha1", "sha256", "sha384", "sha512", "hmac", "checksum", "digest"}},
        {ToolIdentifier::regexTester,
         {"regex", "regexp", "match", "replace", "pattern", "email", "iban", "tckn", "semver"}},
        {ToolIdentifier::cronParser, {"cron", "schedule", "crontab", "next", "timer", "interval"}},
        {ToolIdentifier::timestampConverter,
         {"timestamp", "epoch", "unix", "iso8601", "rfc2822", "date", "utc", "time"}},
        {ToolIdentifier::textDiff, {"diff", "compare", "patch", "lcs", "lines"}},
        {ToolIdentifier::colorAndWCAG,
         {"color", "hex", "rgb", "hsl", "hsb", "cmyk", "wcag", "contrast", "eyedropper", "loupe", "picker",
          "palette"}},
        {ToolIdentifier::svgOptimizer, {"svg", "vector", "xml", "minify", "optimize", "svgo", "icon"}},
        {ToolIdentifier::generators,
         {"uuid", "ulid", "nanoid", "password", "entropy", "lorem", "qr", "qrcode", "random"}},
    };
    // Rows here are not matched by index, so this count is what catches a tool added or removed
    // without a keyword row.
    ASSERT_EQ(std::size(cases), allToolIdentifiers.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.tool)));
        auto actual = searchKeywords(c.tool);
        // searchKeywords returns a range of strings, copied into a vector so that order and
        // duplicates both count: the same words in another order fail.
        EXPECT_EQ(std::vector<std::string>(actual.begin(), actual.end()), c.keywords);
    }
}

TEST(ToolCatalog, GroupTable) {
    const struct {
        ToolGroup group;
        const char* raw;
        const char* titleEN;
        const char* titleTR;
        const char* icon;
        std::vector<ToolIdentifier> tools;
    } cases[] = {
        {ToolGroup::formatAndConvert,
         "formatAndConvert",
         "Format & Convert",
         "Biçimle & Dönüştür",
         "curlybraces",
         {ToolIdentifier::jsonStudio, ToolIdentifier::yamlJsonConverter, ToolIdentifier::sqlFormatter,
          ToolIdentifier::textAndCase, ToolIdentifier::numberBase}},
        {ToolGroup::encodeAndCrypto,
         "encodeAndCrypto",
         "Encode & Crypto",
         "Kodla & Kripto",
         "lock.shield",
         {ToolIdentifier::jwtInspector, ToolIdentifier::encoders, ToolIdentifier::hashAndHMAC}},
        {ToolGroup::inspectAndTest,
         "inspectAndTest",
         "Inspect & Test",
         "İncele & Test Et",
         "magnifyingglass.circle",
         {ToolIdentifier::regexTester, ToolIdentifier::cronParser, ToolIdentifier::timestampConverter,
          ToolIdentifier::textDiff}},
        {ToolGroup::designAndColor,
         "designAndColor",
         "Design & Color",
         "Tasarım & Renk",
         "eyedropper.halffull",
         {ToolIdentifier::colorAndWCAG, ToolIdentifier::svgOptimizer}},
        {ToolGroup::generators,
         "generators",
         "Generators",
         "Üreticiler",
         "sparkles",
         {ToolIdentifier::generators}},
    };
    ASSERT_EQ(std::size(cases), allToolGroups.size());
    // A multiset rather than a set, so a tool listed in two groups appears twice and fails the
    // comparison at the end.
    std::multiset<ToolIdentifier> seen;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        // Groups are compared by index, so this table keeps the order of allToolGroups.
        EXPECT_EQ(allToolGroups[i], c.group);
        EXPECT_EQ(rawValue(c.group), c.raw);
        EXPECT_EQ(titleEN(c.group), c.titleEN);
        EXPECT_EQ(titleTR(c.group), c.titleTR);
        EXPECT_EQ(icon(c.group), c.icon);
        // Member order must match too, and here that is the catalogue's own order of tools.
        EXPECT_EQ(tools(c.group), c.tools);
        EXPECT_EQ(fromRawValue<ToolGroup>(c.raw), c.group);
        seen.insert(c.tools.begin(), c.tools.end());
    }
    // Every tool is in exactly one group. If jsonStudio were also listed under generators, seen
    // would hold it twice; if numberBase were in no group, seen would lack it. Either way seen
    // differs from the catalogue.
    EXPECT_EQ(seen, std::multiset<ToolIdentifier>(allToolIdentifiers.begin(), allToolIdentifiers.end()));
}

// The kinds' raw names in the order allSmartDetectKinds lists them; the SmartDetectMatch ids start
// with these same names.
TEST(ToolCatalog, DetectKindsInDetectorOrder) {
    const char* expected[] = {"jwt",          "json", "unixTimestamp", "color", "cron", "base64",
                              "urlWithQuery", "svg",  "sql",           "uuid",  "ulid", "htmlEntities"};
    ASSERT_EQ(std::size(expected), allSmartDetectKinds.size());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rawValue(allSmartDetectKinds[i]), expected[i]);
        // Parsing each name gives back the kind at the same index.
        EXPECT_EQ(fromRawValue<SmartDetectKind>(expected[i]), allSmartDetectKinds[i]);
    }
}

// fromRawValue matches the whole text with case. A different case, a leading or trailing space, an
// empty string and another type's name all give no value.
TEST(ToolCatalog, RawValuesMatchExactly) {
    const struct {
        const char* text;
        bool isTool;
    } cases[] = {
        {"jsonStudio", true},   {"JSONStudio", false}, {"jsonstudio", false}, {" jsonStudio", false},
        {"jsonStudio ", false}, {"", false},           {"generators", true},  {"formatAndConvert", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fromRawValue<ToolIdentifier>(c.text).has_value(), c.isTool);
    }
    // The tool and the group named "generators" are different types with the same raw value.
    EXPECT_EQ(fromRawValue<ToolIdentifier>("generators"), ToolIdentifier::generators);
    EXPECT_EQ(fromRawValue<ToolGroup>("generators"), ToolGroup::generators);
    // A tool's raw value is not a group's, even though one name is shared.
    EXPECT_FALSE(fromRawValue<ToolGroup>("jsonStudio"));
    // Kind names are case-sensitive as well.
    EXPECT_FALSE(fromRawValue<SmartDetectKind>("JWT"));
}

} // namespace
