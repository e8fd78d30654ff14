/*
 * Tests VazeDesktopEntry. execValue quotes a program path for an Exec line, value reads a key from
 * the [Desktop Entry] group and undoes string escapes, execProgram takes the first argument back
 * out, and splitExec splits a whole Exec line into arguments. The first test chains execValue,
 * value and execProgram, so each awkward path must come back unchanged after being written and
 * read.
 */
#include "platform/VazeDesktopEntry.h"

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VazeDesktopEntryTest, ExecQuotingRoundTripsAwkwardPaths) {
    const struct {
        const char* program;
        // Null means only the round trip is checked.
        const char* inFile; // the Exec line's text, where the exact form matters
    } cases[] = {
        {"/usr/bin/vederirur", R"("/usr/bin/vederirur")"},
        {"/opt/Vede Rirur/bin/vederirur", R"("/opt/Vede Rirur/bin/vederirur")"},
        {R"(/home/a"b/x)", R"("/home/a\\"b/x")"},
        {R"(/srv/back\slash/x)", R"("/srv/back\\\\slash/x")"},
        {"/srv/$HOME/x", R"("/srv/\\$HOME/x")"},
        {"/srv/`id`/x", R"("/srv/\\`id\\`/x")"},
        {"/srv/100%/%f", R"("/srv/100%%/%%f")"},
        {"/srv/it's; rm -rf ~ | x & y > z < w * ? # ( )/x", nullptr},
        {"/home/ğüşi ñ/ストゥディオ", nullptr},
    };
    for (const auto& c : cases) {
        const QString program = QString::fromUtf8(c.program);
        const auto exec = VazeDesktopEntry::execValue(program);
        ASSERT_TRUE(exec) << c.program;
        if (c.inFile) {
            EXPECT_EQ(exec->toStdString(), c.inFile);
        }
        // A minimal file with the key inside [Desktop Entry], so value() finds it.
        const QByteArray file = "[Desktop Entry]\nType=Application\nExec=" + exec->toUtf8() + "\n";
        const auto readBack = VazeDesktopEntry::value(file, u"Exec");
        ASSERT_TRUE(readBack) << c.program;
        EXPECT_EQ(VazeDesktopEntry::execProgram(*readBack), program) << c.program;
    }
    // An empty path, or one holding a newline or tab, cannot be written and gives nullopt.
    for (const char* unwritable : {"", "/tmp/line\nbreak", "/tmp/tab\there"})
        EXPECT_EQ(VazeDesktopEntry::execValue(QString::fromUtf8(unwritable)), std::nullopt) << unwritable;
}

// Leading spaces are skipped and everything after the first argument is ignored. An unterminated
// quote, a quote in mid-word, a letter right after a closing quote or an unknown escape like \q
// give nullopt.
TEST(VazeDesktopEntryTest, ExecProgramIsTheFirstArgument) {
    const struct {
        const char* exec;
        std::optional<QString> program;
    } cases[] = {
        {"/usr/bin/vederirur", "/usr/bin/vederirur"},
        {"  /usr/bin/vederirur --hidden %U", "/usr/bin/vederirur"},
        {R"("/opt/a b/x" --hidden)", "/opt/a b/x"},
        {R"("/opt/a\"b")", R"(/opt/a"b)"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {R"("/opt/unterminated)", std::nullopt},
        {R"("/opt/a"b)", std::nullopt},
        {R"("/opt/a\qb")", std::nullopt},
        {R"(/opt/a"b")", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VazeDesktopEntry::execProgram(QString::fromUtf8(c.exec)), c.program) << c.exec;
}

TEST(VazeDesktopEntryTest, ValuesComeFromTheDesktopEntryGroupOnly) {
    // Exec appears only in a comment, another group and an action group, never in [Desktop Entry],
    // so reading it gives nullopt.
    const QByteArray file = "# Exec=/comment\n"
                            "[Other Group]\n"
                            "Exec=/other\n"
                            "[Desktop Entry]\n"
                            "Name[de]=Lokal\n"
                            "Name = VedeRirur \n"
                            "Comment=a\\sb\\nc\\\\d\\e\n"
                            "Hidden=true\n"
                            "[Desktop Action quit]\n"
                            "Exec=/action\n";
    // Spaces around '=' and after the value are trimmed, and the localized Name[de] is not taken
    // for Name.
    EXPECT_EQ(VazeDesktopEntry::value(file, u"Name"), QString("VedeRirur"));
    EXPECT_EQ(VazeDesktopEntry::value(file, u"Comment"), QString("a b\nc\\d\\e"));
    EXPECT_EQ(VazeDesktopEntry::value(file, u"Hidden"), QString("true"));
    EXPECT_EQ(VazeDesktopEntry::value(file, u"Exec"), std::nullopt);
    // A key outside any group is not found.
    EXPECT_EQ(VazeDesktopEntry::value("Exec=/x\n", u"Exec"), std::nullopt);
}

} // namespace

TEST(VazeDesktopEntryTest, ExecSplitsIntoProgramAndArguments) {
    struct Case {
        const char* exec;
        std::optional<QStringList> arguments;
    };
    // Field codes %U and %F are dropped, and %f inside "--file=%f" leaves "--file=". %% gives %,
    // and "" gives an empty argument. A line holding only a field code has no program and gives
    // nullopt.
    const Case cases[] = {
        {"vazeram --hidden", QStringList{"vazeram", "--hidden"}},
        {"  /opt/a\\ b/x  one\ttwo ", std::nullopt}, // a backslash outside quotes is not allowed
        {"\"/opt/a b/x\" \"two words\" \"\"", QStringList{"/opt/a b/x", "two words", ""}},
        {"prog \"\\$(touch x)\" \";\" \"say \\\"hi\\\"\" \"back\\\\slash\"",
         QStringList{"prog", "$(touch x)", ";", "say \"hi\"", "back\\slash"}},
        {"prog %U --file=%f %% 100%%", QStringList{"prog", "--file=", "%", "100%"}},
        {"prog %F", QStringList{"prog"}},
        {"\"/bin/true", std::nullopt},
        {"\"a\"b", std::nullopt},
        {"prog \"\\n\"", std::nullopt},
        {"%U", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VazeDesktopEntry::splitExec(QString::fromUtf8(c.exec)), c.arguments) << c.exec;
}
