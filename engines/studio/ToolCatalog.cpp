/*
 * Answers every catalogue query from constant tables in an anonymous namespace: one row per tool,
 * one keyword list per tool, one row per group and one raw string per detect kind. A case becomes
 * its row index by casting it to its underlying value. A raw string becomes a case again by a
 * linear search over the same table. Compile-time checks require each all-cases array to follow
 * declaration order and every table row to be filled. Nothing checks that a row's strings belong
 * to the case at its index, so rows must be kept in enumeration order by hand.
 */
#include "studio/ToolCatalog.h"

#include <string_view>

namespace VedeRirurCore {
namespace {

using namespace std::string_view_literals;

// One tool's display data; group is the only field that is not a string, and tools() reads it to
// build each group's list.
struct ToolRow {
    std::string_view raw;
    ToolGroup group;
    std::string_view titleEN, titleTR, subtitleEN, subtitleTR, icon;
};

// Two subtitles name the libraries this build uses instead of the platform ones.
constexpr std::array<ToolRow, allToolIdentifiers.size()> kTools{{
    {"jsonStudio", ToolGroup::formatAndConvert, "JSON Studio", "JSON Stüdyo",
     "Format, minify, validate, Swift Codable & TypeScript models",
     "Biçimle, küçült, doğrula, Swift Codable & TypeScript üret", "curlybraces.square.fill"},
    {"yamlJsonConverter", ToolGroup::formatAndConvert, "JSON \u2194 YAML", "JSON \u2194 YAML",
     "Lossless pure C++ bidirectional JSON & YAML conversion",
     "Saf C++ ile kayıpsız çift yönlü JSON & YAML dönüşümü", "arrow.left.arrow.right.square"},
    {"sqlFormatter", ToolGroup::formatAndConvert, "SQL Formatter", "SQL Biçimleyici",
     "Indent SQL clauses and standardize keyword casing",
     "SQL bloklarını girintile ve anahtar kelimeleri düzenle", "cylinder.split.1x2"},
    {"textAndCase", ToolGroup::formatAndConvert, "Text & Case", "Metin & Harf",
     "camelCase, snake_case, slugify, sort, dedupe & stats",
     "camelCase, snake_case, slugify, sırala, tekilleştir & analiz", "textformat.abc"},
    {"numberBase", ToolGroup::formatAndConvert, "Number Base & Hex", "Sayı Tabanı & Hex",
     "Binary, octal, decimal, hex & ASCII/UTF-8 hex dump",
     "İkili, sekizli, onlu, onaltılı & ASCII/UTF-8 hex dökümü", "number.square"},
    {"jwtInspector", ToolGroup::encodeAndCrypto, "JWT Inspector", "JWT Denetleyici",
     "Decode claims, inspect expiry, verify & sign HS256 tokens",
     "Payload incele, süre kontrolü, HS256 doğrula & imzala", "key.viewfinder"},
    {"encoders", ToolGroup::encodeAndCrypto, "Encoders & URL", "Kodlayıcılar & URL",
     "Base64/Base64URL, URL query breakdown & HTML entities",
     "Base64/Base64URL, URL sorgu tablosu & HTML varlıkları", "chevron.left.forwardslash.chevron.right"},
    {"hashAndHMAC", ToolGroup::encodeAndCrypto, "Hash & HMAC", "Hash & HMAC",
     "OpenSSL MD5, SHA-1/256/384/512 & HMAC-SHA256/512", "OpenSSL MD5, SHA-1/256/384/512 & HMAC-SHA256/512",
     "checkmark.seal.fill"},
    {"regexTester", ToolGroup::inspectAndTest, "Regex Tester", "Regex Test",
     "Live capture groups, replacements & curated presets",
     "Canlı yakalama grupları, değiştirme & hazır kalıplar", "asterisk.circle"},
    {"cronParser", ToolGroup::inspectAndTest, "Cron Calculator", "Cron Hesaplayıcı",
     "5-field parser, EN/TR summary & next 10 run dates",
     "5 alanlı çözümleyici, TR/EN özet & sonraki 10 çalışma", "calendar.badge.clock"},
    {"timestampConverter", ToolGroup::inspectAndTest, "Timestamp", "Zaman Damgası",
     "Unix epoch s/ms \u2194 ISO-8601, RFC-2822, UTC & Local",
     "Unix epoch sn/ms \u2194 ISO-8601, RFC-2822, UTC & Yerel", "clock.arrow.2.circlepath"},
    {"textDiff", ToolGroup::inspectAndTest, "Line Diff", "Satır Farkı (Diff)",
     "LCS line-by-line comparison with +/- summaries", "LCS tabanlı satır satır karşılaştırma ve +/- özeti",
     "doc.on.doc"},
    {"colorAndWCAG", ToolGroup::designAndColor, "Color & WCAG", "Renk & WCAG",
     "Screen loupe, WCAG 2.1 contrast, harmonies & formats",
     "Ekran damlatıcı, WCAG 2.1 kontrast, uyumlar & formatlar", "eyedropper"},
    {"svgOptimizer", ToolGroup::designAndColor, "SVG Optimizer", "SVG Optimize",
     "Strip metadata, comments, decimals & measure savings",
     "Metadata, yorum ve fazla ondalıkları temizle, tasarruf ölç", "wand.and.stars"},
    {"generators", ToolGroup::generators, "Generators & QR", "Üreticiler & QR",
     "UUID v4, monotonic ULID, NanoID, passwords, Lorem & QR",
     "UUID v4, monotonik ULID, NanoID, parola, Lorem & QR", "dice"},
}};

// Keyword lists differ in length, so each is its own array and kKeywords holds spans over them.
// Words repeat across tools, such as "json" in the JSON and YAML lists and "minify" in the JSON
// and SVG lists.
constexpr std::array kwJson{"json"sv,    "pretty"sv,     "minify"sv,    "validate"sv, "swift"sv,
                            "codable"sv, "typescript"sv, "interface"sv, "struct"sv};
constexpr std::array kwYaml{"yaml"sv, "yml"sv, "json"sv, "convert"sv, "kubernetes"sv, "config"sv};
constexpr std::array kwSql{"sql"sv, "select"sv, "query"sv, "postgres"sv, "mysql"sv, "format"sv};
constexpr std::array kwText{"case"sv, "camel"sv, "snake"sv,  "kebab"sv, "pascal"sv,
                            "slug"sv, "sort"sv,  "dedupe"sv, "word"sv,  "count"sv};
constexpr std::array kwNumber{"binary"sv, "octal"sv,   "decimal"sv, "hex"sv,
                              "ascii"sv,  "hexdump"sv, "radix"sv,   "base"sv};
constexpr std::array kwJwt{"jwt"sv,  "token"sv,  "bearer"sv, "hs256"sv, "hmac"sv,
                           "auth"sv, "claims"sv, "decode"sv, "sign"sv};
constexpr std::array kwEncoders{"base64"sv, "base64url"sv, "url"sv,    "percent"sv, "query"sv,
                                "html"sv,   "entities"sv,  "encode"sv, "decode"sv};
constexpr std::array kwHash{"hash"sv,   "md5"sv,  "sha1"sv,     "sha256"sv, "sha384"sv,
                            "sha512"sv, "hmac"sv, "checksum"sv, "digest"sv};
constexpr std::array kwRegex{"regex"sv, "regexp"sv, "match"sv, "replace"sv, "pattern"sv,
                             "email"sv, "iban"sv,   "tckn"sv,  "semver"sv};
constexpr std::array kwCron{"cron"sv, "schedule"sv, "crontab"sv, "next"sv, "timer"sv, "interval"sv};
constexpr std::array kwTime{"timestamp"sv, "epoch"sv, "unix"sv, "iso8601"sv,
                            "rfc2822"sv,   "date"sv,  "utc"sv,  "time"sv};
constexpr std::array kwDiff{"diff"sv, "compare"sv, "patch"sv, "lcs"sv, "lines"sv};
constexpr std::array kwColor{"color"sv, "hex"sv,      "rgb"sv,        "hsl"sv,   "hsb"sv,    "cmyk"sv,
                             "wcag"sv,  "contrast"sv, "eyedropper"sv, "loupe"sv, "picker"sv, "palette"sv};
constexpr std::array kwSvg{"svg"sv, "vector"sv, "xml"sv, "minify"sv, "optimize"sv, "svgo"sv, "icon"sv};
constexpr std::array kwGenerators{"uuid"sv,  "ulid"sv, "nanoid"sv, "password"sv, "entropy"sv,
                                  "lorem"sv, "qr"sv,   "qrcode"sv, "random"sv};

// The spans refer to the namespace-scope arrays above, which have static storage, so the spans
// handed out by searchKeywords stay valid for the program's life.
constexpr std::array<std::span<const std::string_view>, allToolIdentifiers.size()> kKeywords{
    kwJson,  kwYaml, kwSql,  kwText, kwNumber, kwJwt, kwEncoders,   kwHash,
    kwRegex, kwCron, kwTime, kwDiff, kwColor,  kwSvg, kwGenerators,
};

// Group display data; groups carry no subtitle.
struct GroupRow {
    std::string_view raw, titleEN, titleTR, icon;
};

constexpr std::array<GroupRow, allToolGroups.size()> kGroups{{
    {"formatAndConvert", "Format & Convert", "Biçimle & Dönüştür", "curlybraces"},
    {"encodeAndCrypto", "Encode & Crypto", "Kodla & Kripto", "lock.shield"},
    {"inspectAndTest", "Inspect & Test", "İncele & Test Et", "magnifyingglass.circle"},
    {"designAndColor", "Design & Color", "Tasarım & Renk", "eyedropper.halffull"},
    {"generators", "Generators", "Üreticiler", "sparkles"},
}};

// Indexed by SmartDetectKind; the entries are the case names, which rawValue returns and
// fromRawValue searches.
constexpr std::array<std::string_view, allSmartDetectKinds.size()> kDetectKinds{
    "jwt",          "json", "unixTimestamp", "color", "cron", "base64",
    "urlWithQuery", "svg",  "sql",           "uuid",  "ulid", "htmlEntities",
};

// The rows are found by a case's position, so each case array must list its enumeration in declaration
// order, and every row must be filled in (a short initialiser list would leave empty rows behind).
template <typename Cases>
constexpr bool listsInDeclarationOrder(const Cases& cases) {
    // Compares each element with the case whose underlying value is its index. For example,
    // allToolGroups must read formatAndConvert (0), encodeAndCrypto (1) and so on, so a swapped
    // pair fails at compile time.
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i] != static_cast<typename Cases::value_type>(i))
            return false;
    return true;
}
// Generic over the table type; the predicate decides what counts as an empty row for each table.
template <typename Rows, typename IsEmpty>
constexpr bool everyRowFilled(const Rows& rows, IsEmpty isEmpty) {
    for (const auto& row : rows)
        if (isEmpty(row))
            return false;
    return true;
}
// Each check runs during compilation, so a failure stops the build instead of showing a wrong
// title at run time.
static_assert(listsInDeclarationOrder(allToolIdentifiers));
static_assert(listsInDeclarationOrder(allToolGroups));
static_assert(listsInDeclarationOrder(allSmartDetectKinds));
// Only raw and icon are checked; an empty title or subtitle still passes.
static_assert(everyRowFilled(kTools, [](const ToolRow& r) { return r.raw.empty() || r.icon.empty(); }));
static_assert(everyRowFilled(kKeywords, [](std::span<const std::string_view> k) { return k.empty(); }));
static_assert(everyRowFilled(kGroups, [](const GroupRow& r) { return r.raw.empty() || r.icon.empty(); }));
static_assert(everyRowFilled(kDetectKinds, [](std::string_view raw) { return raw.empty(); }));

// The enumeration's underlying value is the row index: row(ToolIdentifier::encoders) reads
// kTools[6].
const ToolRow& row(ToolIdentifier tool) {
    return kTools[static_cast<std::size_t>(tool)];
}
// Same indexing for groups: row(ToolGroup::generators) reads kGroups[4].
const GroupRow& row(ToolGroup group) {
    return kGroups[static_cast<std::size_t>(group)];
}

// Returns the case whose row yields raw, built from the row's index; T must be the enumeration the
// rows are ordered by.
template <typename T, typename Rows, typename RawOf>
std::optional<T> lookup(std::string_view raw, const Rows& rows, RawOf rawOf) {
    // Linear scan in which the first match wins: fromRawValue<ToolGroup>("inspectAndTest") stops
    // at index 2 and returns ToolGroup::inspectAndTest.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rawOf(rows[i]) == raw)
            return static_cast<T>(i);
    return std::nullopt;
}

} // namespace

// The returned views point into constant tables, so they stay valid after the call.
std::string_view rawValue(ToolIdentifier tool) {
    return row(tool).raw;
}
std::string_view rawValue(ToolGroup group) {
    return row(group).raw;
}
std::string_view rawValue(SmartDetectKind kind) {
    return kDetectKinds[static_cast<std::size_t>(kind)];
}

// An empty raw string never matches, since every table's raw entries are asserted non-empty above.
template <>
std::optional<ToolIdentifier> fromRawValue<ToolIdentifier>(std::string_view raw) {
    return lookup<ToolIdentifier>(raw, kTools, [](const ToolRow& r) { return r.raw; });
}
template <>
std::optional<ToolGroup> fromRawValue<ToolGroup>(std::string_view raw) {
    return lookup<ToolGroup>(raw, kGroups, [](const GroupRow& r) { return r.raw; });
}
// rawOf is the identity here because kDetectKinds holds bare strings rather than rows.
template <>
std::optional<SmartDetectKind> fromRawValue<SmartDetectKind>(std::string_view raw) {
    return lookup<SmartDetectKind>(raw, kDetectKinds, [](std::string_view r) { return r; });
}

// Group membership lives only in the tool row, and tools() derives group lists from it, so moving
// a tool to another group is a one-field change.
ToolGroup group(ToolIdentifier tool) {
    return row(tool).group;
}
std::string_view titleEN(ToolIdentifier tool) {
    return row(tool).titleEN;
}
std::string_view titleTR(ToolIdentifier tool) {
    return row(tool).titleTR;
}
std::string_view subtitleEN(ToolIdentifier tool) {
    return row(tool).subtitleEN;
}
std::string_view subtitleTR(ToolIdentifier tool) {
    return row(tool).subtitleTR;
}
std::string_view icon(ToolIdentifier tool) {
    return row(tool).icon;
}
// Returns a span over the stored list; no list is empty, per the assertion on kKeywords.
std::span<const std::string_view> searchKeywords(ToolIdentifier tool) {
    return kKeywords[static_cast<std::size_t>(tool)];
}

std::string_view titleEN(ToolGroup group) {
    return row(group).titleEN;
}
std::string_view titleTR(ToolGroup group) {
    return row(group).titleTR;
}
std::string_view icon(ToolGroup group) {
    return row(group).icon;
}

// Scans all fifteen tools in catalogue order: tools(ToolGroup::designAndColor) returns
// colorAndWCAG then svgOptimizer, and a group no tool names gives an empty vector.
std::vector<ToolIdentifier> tools(ToolGroup wanted) {
    std::vector<ToolIdentifier> result;
    for (ToolIdentifier tool : allToolIdentifiers)
        if (group(tool) == wanted)
            result.push_back(tool);
    return result;
}

} // namespace VedeRirurCore
