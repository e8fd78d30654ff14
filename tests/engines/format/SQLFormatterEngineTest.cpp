/*
 * Tests the SQL formatter through its static helpers, mostly with tables of cases run under
 * SCOPED_TRACE so that a failure names its row. Whole layouts come from formatSQL in either
 * keyword case. Token streams come from tokenizeSQL, and the spacing predicates and isKeyword are
 * checked on their own. A round-trip check runs over generated benchmark scripts and awkward
 * snippets: it tokenizes the input and the formatted output and requires matching sequences, so
 * formatting may only move white space and change keyword case.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/UnicodeText.h"
#include "format/SQLFormatterEngine.h"
#include "format/TextCaseAndBaseEngine.h"

using namespace VedeRirurCore;

namespace {

// Lets cases leave out the keyword-case flag; the default true asks formatSQL for upper-case
// keywords.
std::string format(std::string_view sql, bool upper = true) {
    return SQLFormatterEngine::formatSQL(sql, upper);
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// One statement, two keyword cases: only keyword spelling changes between them. Identifiers such
// as users, u and o keep their case. Both outputs share the same breaks and four-space indents:
// one select item per indented line, JOIN opening a line with ON indented beneath it, and AND
// indented under WHERE.
TEST(SQLFormatterEngine, WorkedExampleInBothKeywordCases) {
    const std::string input =
        "select id, name from users u left join orders o on o.user_id = u.id where u.active = 1 "
        "and o.total > 10 order by name;";
    EXPECT_EQ(format(input, true), "SELECT\n"
                                   "    id,\n"
                                   "    name\n"
                                   "FROM users u\n"
                                   "LEFT JOIN orders o\n"
                                   "    ON o.user_id = u.id\n"
                                   "WHERE u.active = 1\n"
                                   "    AND o.total > 10\n"
                                   "ORDER BY name;");
    EXPECT_EQ(format(input, false), "select\n"
                                    "    id,\n"
                                    "    name\n"
                                    "from users u\n"
                                    "left join orders o\n"
                                    "    on o.user_id = u.id\n"
                                    "where u.active = 1\n"
                                    "    and o.total > 10\n"
                                    "order by name;");
}

// Each row pairs an input and a keyword case with the exact text expected. Empty or blank input
// gives empty output. Clause keywords start lines, and list items split at commas. Parenthesized
// subqueries and function calls stay on one line. Comments get lines of their own. Unclosed
// literals and comments run to the end of the input unchanged.
TEST(SQLFormatterEngine, Layout) {
    // name labels the row in failure output; upper selects upper-case keywords when true and
    // lower-case ones when false.
    const struct {
        const char* name;
        std::string input;
        bool upper;
        std::string expected;
    } cases[] = {
        {"empty", "", true, ""},
        {"white space only", " \n\t\r\n ", true, ""},
        {"select distinct", "SELECT DISTINCT a, b FROM t", true, "SELECT DISTINCT\n    a,\n    b\nFROM t"},
        {"update set list", "UPDATE t SET a = 1, b = 2 WHERE id = 3", true,
         "UPDATE t\nSET\n    a = 1,\n    b = 2\nWHERE id = 3"},
        {"insert values", "INSERT INTO t (a, b) VALUES (1, 2)", true, "INSERT INTO t(a, b)\nVALUES (1, 2)"},
        {"create table column list", "CREATE TABLE users (id INT PRIMARY KEY, name VARCHAR(100))", true,
         "CREATE TABLE users(\n    id INT PRIMARY KEY,\n    name VARCHAR(\n    100)\n)"},
        {"values after create table, upper case", "CREATE TABLE t (a INT); INSERT INTO t VALUES (1, 2)", true,
         "CREATE TABLE t(\n    a INT\n);\nINSERT INTO t\nVALUES (1,\n    2\n)"},
        {"values after create table, lower case", "CREATE TABLE t (a INT); INSERT INTO t VALUES (1, 2)",
         false, "create table t(\n    a int\n);\ninsert into t\nvalues (\n    1,\n    2\n)"},
        {"left outer join", "a LEFT OUTER JOIN b", true, "a\nLEFT\nOUTER JOIN b"},
        // The formatter reads far ahead for the word after LEFT or SELECT, then catches up.
        {"a modifier far from its join", "left " + repeated("/*c*/ ", 80) + "join b", true,
         "LEFT\n" + repeated("/*c*/\n", 80) + "JOIN b"},
        {"join alone", "select * from a join b on a.id = b.id", true,
         "SELECT\n    *\nFROM a\nJOIN b\n    ON a.id = b.id"},
        {"modifier without join is a word", "select left(a, 2) from t", true,
         "SELECT\n    LEFT(a, 2)\nFROM t"},
        {"between and", "WHERE x BETWEEN 1 AND 5", true, "WHERE x BETWEEN 1\n    AND 5"},
        {"subquery stays on its line", "SELECT a FROM (select b from t where c = 1) x", true,
         "SELECT\n    a\nFROM (SELECT b FROM t WHERE c = 1) x"},
        {"in and exists get a space", "select a from t where a in (1, 2) or exists (select 1)", true,
         "SELECT\n    a\nFROM t\nWHERE a IN (1, 2)\n    OR EXISTS (SELECT 1)"},
        {"function calls stay joined", "select count(*), coalesce(a, b) as c", true,
         "SELECT\n    COUNT(*),\n    COALESCE(a, b) AS c"},
        {"leading indent trimmed", "and x = 1 or y", true, "AND x = 1\n    OR y"},
        {"operators", "a=1", true, "a = 1"},
        {"minus sign", "-1", true, "- 1"},
        {"qualified star and decimals", "select t.*, 1.5", true, "SELECT\n    t.*,\n    1.5"},
        {"line comment on its own line", "SELECT a -- note\nFROM t", true, "SELECT\n    a\n-- note\nFROM t"},
        {"block comment", "/* head */ select 1", true, "/* head */\nSELECT\n    1"},
        {"two statements", "SELECT 1; SELECT 2", true, "SELECT\n    1;\nSELECT\n    2"},
        {"unbalanced closing parenthesis", "a) b", true, "a) b"},
        {"quoted tokens and keyword case", "Select \"Select\", 'from', `x` From T", false,
         "select\n    \"Select\",\n    'from',\n    `x`\nfrom T"},
        {"doubled quote inside a literal", "select 'it''s'", true, "SELECT\n    'it''s'"},
        {"unclosed literal runs to the end", "select 'abc, def", true, "SELECT\n    'abc, def"},
        {"unclosed comment runs to the end", "select 1 /* open", true, "SELECT\n    1\n/* open"},
        {"short block comment", "/*/", true, "/*/"},
        {"group by and union all", "select a from t group by a union all select b from u", true,
         "SELECT\n    a\nFROM t\nGROUP BY a\nUNION ALL\nSELECT\n    b\nFROM u"},
        {"with and returning", "with x as (select 1) delete from t returning id", true,
         "WITH x AS (SELECT 1)\nDELETE\nFROM t\nRETURNING id"},
        {"non-ASCII words", "select straße, 名前 from café", true,
         "SELECT\n    straße,\n    名前\nFROM café"},
        // Mended: the text inside literals and comments is kept as it is.
        {"operator before a comment", "a=--note\nb", true, "a =\n--note\nb"},
        {"operator before a block comment", "a=/*x*/b", true, "a =\n/*x*/\nb"},
        {"line comment ends at CR LF", "SELECT a -- note\r\nFROM t", true, "SELECT\n    a\n-- note\nFROM t"},
        {"trailing spaces in a block comment", "/* a  \n b */ select 1", true,
         "/* a  \n b */\nSELECT\n    1"},
        {"trailing spaces in a literal", "select 'x  \ny'", true, "SELECT\n    'x  \ny'"},
        {"trailing spaces in a line comment", "select 1 -- note  \nfrom t", true,
         "SELECT\n    1\n-- note  \nFROM t"},
    };
    // EXPECT_EQ does not abort, so one mismatch is reported under its row name and the loop still
    // checks every later row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format(c.input, c.upper), c.expected);
    }
}

// Compares whole token vectors, so each row also fixes how many tokens come out and where each one
// ends. The dot, comma, semicolon and parentheses are punctuation, while operators, star and
// square brackets come out as word tokens. Quoted tokens keep their quotes and doubled quotes.
// Line comments end before LF with any CRs just before it dropped, but a lone CR stays inside. A
// combining mark belongs to the character before it, so a marked symbol loses its special role.
TEST(SQLFormatterEngine, Tokens) {
    using Kind = SQLToken::Kind;
    const struct {
        const char* name;
        std::string input;
        std::vector<SQLToken> tokens;
    } cases[] = {
        {"words and punctuation",
         "t1.a,$1;(*)",
         {{Kind::word, "t1"},
          {Kind::punctuation, "."},
          {Kind::word, "a"},
          {Kind::punctuation, ","},
          {Kind::word, "$1"},
          {Kind::punctuation, ";"},
          {Kind::punctuation, "("},
          {Kind::word, "*"},
          {Kind::punctuation, ")"}}},
        {"star inside a word", "a*b", {{Kind::word, "a*b"}}},
        {"operator runs",
         "a<>b>=c||d::e",
         {{Kind::word, "a"},
          {Kind::word, "<>"},
          {Kind::word, "b"},
          {Kind::word, ">="},
          {Kind::word, "c"},
          {Kind::word, "||"},
          {Kind::word, "d"},
          {Kind::word, "::"},
          {Kind::word, "e"}}},
        {"operator run takes a single minus", "=-1", {{Kind::word, "=-"}, {Kind::word, "1"}}},
        {"operator run stops before comments", "=--c", {{Kind::word, "="}, {Kind::comment, "--c"}}},
        {"line comment without its break", "--a\nb", {{Kind::comment, "--a"}, {Kind::word, "b"}}},
        {"line comment and CR LF", "--a\r\nb", {{Kind::comment, "--a"}, {Kind::word, "b"}}},
        {"CRs before the LF end a line comment", "--a\r\r\nb", {{Kind::comment, "--a"}, {Kind::word, "b"}}},
        {"lone CR stays in a line comment", "--a\rb", {{Kind::comment, "--a\rb"}}},
        {"opening star never closes", "/*/ x */y", {{Kind::comment, "/*/ x */"}, {Kind::word, "y"}}},
        {"empty block comment", "/**/", {{Kind::comment, "/**/"}}},
        {"quotes of each kind",
         "'a''b' \"c\" `d`",
         {{Kind::quoted, "'a''b'"}, {Kind::quoted, "\"c\""}, {Kind::quoted, "`d`"}}},
        {"square brackets are no quotes",
         "[a b]",
         {{Kind::word, "["}, {Kind::word, "a"}, {Kind::word, "b"}, {Kind::word, "]"}}},
        {"combining mark stays in its word", "cafe\u0301 x", {{Kind::word, "cafe\u0301"}, {Kind::word, "x"}}},
        // Marks and joiners of two, three and four bytes, after letters of every length.
        {"marks of every length join their letter",
         "x\u20D7 y\U0001F3FB \u05D0\u05B8 \u0915\u093F \uAC00\u0301 \u4E00\uFE0F s\u200Dt",
         {{Kind::word, "x\u20D7"},
          {Kind::word, "y\U0001F3FB"},
          {Kind::word, "\u05D0\u05B8"},
          {Kind::word, "\u0915\u093F"},
          {Kind::word, "\uAC00\u0301"},
          {Kind::word, "\u4E00\uFE0F"},
          {Kind::word, "s\u200Dt"}}},
        {"Unicode white space and digits", "a\u3000\u0663", {{Kind::word, "a"}, {Kind::word, "\u0663"}}},
        // A quote or a slash with a mark on it is another character: it neither closes nor doubles.
        {"quote with a mark does not close",
         "'a'\u0301b' x",
         {{Kind::quoted, "'a'\u0301b'"}, {Kind::word, "x"}}},
        {"quote with a mark does not double",
         "'a''\u0301 x",
         {{Kind::quoted, "'a'"}, {Kind::word, "'\u0301"}, {Kind::word, "x"}}},
        {"slash with a mark does not close a comment",
         "/* a */\u0301 b */c",
         {{Kind::comment, "/* a */\u0301 b */"}, {Kind::word, "c"}}},
        // A mark after white space stands alone instead of vanishing with the space.
        {"mark after a space", "a \u0301b", {{Kind::word, "a"}, {Kind::word, "\u0301"}, {Kind::word, "b"}}},
        // A symbol with a mark on it is another character: no word symbol, punctuation or comment opener.
        {"underscore with a mark ends a word",
         "a_\u0301b",
         {{Kind::word, "a"}, {Kind::word, "_\u0301"}, {Kind::word, "b"}}},
        {"parenthesis with a mark",
         "f(\u0301x",
         {{Kind::word, "f"}, {Kind::word, "(\u0301"}, {Kind::word, "x"}}},
        {"minus with a mark opens no comment", "-\u0301-x", {{Kind::word, "-\u0301-"}, {Kind::word, "x"}}},
        {"second minus with a mark", "=--\u0301x", {{Kind::word, "=--\u0301"}, {Kind::word, "x"}}},
        {"letter with a mark then a symbol", "e\u0301_1*", {{Kind::word, "e\u0301_1*"}}},
        {"lone CR and CR LF between words",
         "a\rb\r\nc",
         {{Kind::word, "a"}, {Kind::word, "b"}, {Kind::word, "c"}}},
    };
    // The vectors are compared as a whole, so an extra or a missing token fails just as a wrong
    // kind or wrong text does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SQLFormatterEngine::tokenizeSQL(c.input), c.tokens);
    }
}

// needsLeadingSpace is checked on a few single strings; needsSpaceBeforeOpenParen is checked on
// the text written so far, where the last word decides in any letter case.
TEST(SQLFormatterEngine, SpacingRules) {
    // Per these four checks, empty text, text ending in a dot and text ending in an open
    // parenthesis want no leading space, while a plain word does.
    EXPECT_FALSE(SQLFormatterEngine::needsLeadingSpace(""));
    EXPECT_FALSE(SQLFormatterEngine::needsLeadingSpace("t."));
    EXPECT_FALSE(SQLFormatterEngine::needsLeadingSpace("f("));
    EXPECT_TRUE(SQLFormatterEngine::needsLeadingSpace("a"));
    // In these rows IN, VALUES, AS, EXISTS and WHERE ask for a space before the parenthesis.
    // COUNT, a table name and a word after a dot do not. Text already ending in a space, an LF or
    // an open parenthesis needs none either.
    const struct {
        const char* output;
        bool spaced;
    } cases[] = {
        {"", false},      {"x IN", true},   {"VALUES", true},  {"a as", true},     {"COUNT", false},
        {"x in ", false}, {"x\n", false},   {"f(", false},     {"a,exists", true}, {"t.in", false},
        {"IN,,", true},   {"users", false}, {"WHERE\t", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(SQLFormatterEngine::needsSpaceBeforeOpenParen(c.output), c.spaced);
    }
}

TEST(SQLFormatterEngine, KeywordsInAnyCaseAndNearMisses) {
    // Any letter case, the two ten-letter keywords, and words beyond ASCII that upper-case to a keyword (ſ is
    // S, ı is I, ﬀ is FF, ﬆ is ST).
    for (const char* word : {"select", "SeLeCt", "as", "references", "CONSTRAINT", "partition", "timestamp",
                             "ſelect", "ınt", "oﬀset", "exiﬆs"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(SQLFormatterEngine::isKeyword(word));
    }
    // The last of ten letters off, a letter too many or too few, symbols or a NUL around a keyword, letters
    // that stay beyond ASCII in upper case (é, full-width), and ß, which upper-cases to SS.
    const std::string nearMisses[] = {
        "referencez",
        "constrains",
        "referencess",
        "selects",
        "selec",
        "a",
        "",
        "1",
        "_select",
        "select_",
        "sélect",
        "ßelect",
        "ＳＥＬＥＣＴ",
        std::string("in\0", 3),
    };
    // The array holds std::string rather than const char* so that the last entry keeps its
    // embedded NUL and is three bytes long. As a C string it would stop at the NUL and test plain
    // in.
    for (const std::string& word : nearMisses) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(SQLFormatterEngine::isKeyword(word));
    }
}

// Formatting may move white space and change keyword case, nothing else: the tokens of the output are the
// tokens of the input (trimmed at both ends first), keywords compared without case, everything else byte for
// byte.
void expectSameTokens(std::string_view input, std::string_view output) {
    // Both sides go through the same tokenizer, so any token it drops or merges is dropped or
    // merged alike, and only differences that formatting introduces show up.
    const auto before = SQLFormatterEngine::tokenizeSQL(UnicodeText::trimmed(input));
    const auto after = SQLFormatterEngine::tokenizeSQL(output);
    // ASSERT rather than EXPECT returns at once on a count mismatch. Otherwise the index loop
    // below would read past the end of the shorter vector.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(before[i].kind, after[i].kind);
        // Keyword status is judged on the input token, and both texts are then fully upper-cased.
        // That way ſelect in the input matches either SELECT or select in the output. Any other
        // word, including identifiers, must match byte for byte.
        if (before[i].kind == SQLToken::Kind::word && SQLFormatterEngine::isKeyword(before[i].text)) {
            ASSERT_EQ(TextCaseAndBaseEngine::convertCase(before[i].text, TextCaseMode::uppercase),
                      TextCaseAndBaseEngine::convertCase(after[i].text, TextCaseMode::uppercase));
        } else {
            ASSERT_EQ(before[i].text, after[i].text);
        }
    }
}

// Runs a Python generator into a temporary directory, then checks that both generated scripts keep
// their tokens when formatted in each keyword case.
TEST(SQLFormatterEngine, KeepsTheTokensOfTheBenchmarkScripts) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const VedeRirurTest::TempDir dir;
    // The output directory reaches the script through BENCH_DATA_DIR in its environment. Both
    // paths are single-quoted for the shell, and the script's standard output is discarded.
    const std::string command = "BENCH_DATA_DIR='" + dir.path().string() + "' python3 '" +
                                (shared / "bench/gen/gen_sql.py").string() + "' >/dev/null";
    // A nonzero status, whether from a missing python3 or a failing script, stops the test and
    // prints the command that was run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"sql/mixed-100k.sql", "sql/mixed-1m.sql"}) {
        SCOPED_TRACE(name);
        const std::string input = VedeRirurTest::readFile(dir.path() / name);
        // An empty file would pass the token comparison trivially, with zero tokens on each side,
        // so it is rejected first.
        ASSERT_FALSE(input.empty());
        for (bool upper : {true, false})
            expectSameTokens(input, format(input, upper));
    }
}

// These inputs stress tokenizer and formatter together, and only token preservation is checked,
// not layout. They include adjacent and prefixed literals, a line comment right after an operator,
// nested or stray parentheses, runs of punctuation, unclosed quotes and comments, form feeds, and
// combining marks after symbols and closing quotes.
TEST(SQLFormatterEngine, KeepsTheTokensOfAwkwardInput) {
    const char* inputs[] = {
        "select 'a' 'b', x'ff', \"q\"\"q\" from t where a=--c\r\n-1",
        "create table t (a varchar(10), b int); insert into t values ('x', (1)), ((2));",
        "a./*c*/b.-c; t.'x' (('y'))",
        "ſelect ınt from t -- ſ\n/* unclosed",
        "))) ((( ,,, ... ;;; $$ __ ** -- end",
        "select `unclosed, \t ",
        "f(\f\u0301) t.\f\u0301 'q'\u0301",
        "select 'a'\u0301, b /* c */\u0301 d */ e",
        "on a = 1 and b",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        for (bool upper : {true, false})
            expectSameTokens(input, format(input, upper));
    }
}

} // namespace
