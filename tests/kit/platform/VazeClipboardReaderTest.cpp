#include "platform/VazeClipboardReader.h"

#include "../chrome/FloatingPanelTestSupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <optional>

using namespace VevoZov;
using Kind = VazeClipboardText::Kind;

namespace {

// Asks once and waits for the answer (at most 10 s); checks it never comes inside the call. With start, only
// the first `limit` characters are asked for.
std::optional<VazeClipboardText> read(VazeClipboardReader& reader, std::size_t limit,
                                      QObject* context = nullptr, bool start = false) {
    std::optional<VazeClipboardText> answer;
    auto done = [&](VazeClipboardText text) { answer = std::move(text); };
    if (start)
        reader.readTextStart(limit, context, done);
    else
        reader.readText(limit, context, done);
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    QElapsedTimer clock;
    clock.start();
    while (!answer && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer;
}

// A text of the length, with non-ASCII letters spread through it.
QString textOfLength(qsizetype length) {
    QString text;
    text.reserve(length);
    const QString line = QStringLiteral("{\"ad\": \"Şule Çağrı\", \"n\": 12345},\n");
    while (text.size() < length)
        text += line;
    text.truncate(length);
    return text;
}

// ---- Qt's own clipboard (the offscreen platform, Wayland) ----

TEST(VazeClipboardReader, QtsClipboardAnsweredLaterWithinTheLimit) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "the X11 reader has its own cases";
    VazeClipboardReader reader;
    EXPECT_FALSE(reader.readsOverX11());
    struct Case {
        const char* name;
        QString clipboard;
        std::size_t limit;
        VazeClipboardText expected;
    };
    const QString turkish = QStringLiteral("ığüşöç İĞÜŞÖÇ");
    const Case cases[] = {
        {"text", turkish, 1000, {Kind::text, turkish}},
        // 13 characters, 25 bytes in UTF-8: the limit counts the bytes.
        {"exactly at the limit", turkish, 25, {Kind::text, turkish}},
        {"over the limit in bytes", turkish, 24, {Kind::tooLarge, {}}},
        {"empty", QString(), 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(c.clipboard);
        EXPECT_EQ(read(reader, c.limit), c.expected);
    }
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(read(reader, 1000), VazeClipboardText{}) << "an image is no text";
}

// A read of the start only: a longer text comes cut at the limit (a surrogate pair never split), a shorter
// one whole.
TEST(VazeClipboardReader, TheStartOfQtsClipboardCutAtTheLimit) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "the X11 reader has its own cases";
    VazeClipboardReader reader;
    struct Case {
        const char* name;
        QString clipboard;
        std::size_t limit;
        QString expected;
    };
    const QString long1 = textOfLength(200'000);
    const QString emoji = QStringLiteral("ab\U0001F600c");
    const Case cases[] = {
        {"longer", long1, 32'767, long1.first(32'767)},
        {"shorter", emoji, 100, emoji},
        {"a pair across the limit", emoji, 3, QStringLiteral("ab")},
        {"a pair at the limit", emoji, 4, emoji.first(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(c.clipboard);
        EXPECT_EQ(read(reader, c.limit, nullptr, true), (VazeClipboardText{Kind::text, c.expected}));
    }
}

TEST(VazeClipboardReader, NoAnswerOnceTheContextIsGone) {
    VazeClipboardReader reader;
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    auto context = std::make_unique<QObject>();
    int answers = 0;
    reader.readText(100, context.get(), [&](VazeClipboardText) { ++answers; });
    context.reset();
    // A second read, answered after the first: once it is in, the first has had its turn.
    EXPECT_TRUE(read(reader, 100).has_value());
    EXPECT_EQ(answers, 0);
}

// ---- X11: other clients own the CLIPBOARD selection (run under Xvfb by kit_tests_under_x11) ----

class VazeClipboardReaderX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed";
    }
    void TearDown() override { stopOwner(); }

    // xclip serving the bytes as the CLIPBOARD selection, with the type, until stopped.
    void own(const QByteArray& bytes, const QString& type = QStringLiteral("UTF8_STRING")) {
        stopOwner();
        file_ = std::make_unique<QTemporaryFile>();
        ASSERT_TRUE(file_->open());
        file_->write(bytes);
        file_->flush();
        owner_ = std::make_unique<QProcess>();
        owner_->start(QStringLiteral("xclip"),
                      {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-t"), type, QStringLiteral("-i"), file_->fileName()});
        ASSERT_TRUE(owner_->waitForStarted(5000));
        // Owned once xclip answers a request of its own kind.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QProcess probe;
                probe.start(QStringLiteral("xclip"),
                            {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                             QStringLiteral("-t"), QStringLiteral("TARGETS")});
                return probe.waitForFinished(5000) && probe.readAll().contains(type.toLatin1());
            },
            10000));
    }
    void stopOwner() {
        if (owner_) {
            owner_->kill();
            owner_->waitForFinished();
            owner_.reset();
        }
    }

    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QProcess> owner_;
};

TEST_F(VazeClipboardReaderX11Test, TextsWholeIncrementalOrRefusedAtTheLimit) {
    VazeClipboardReader reader;
    ASSERT_TRUE(reader.readsOverX11());
    const QString small = QStringLiteral("Paste & Detect: ığüşöç İĞÜŞÖÇ ✓");
    // Far over one request: xclip sends it in pieces.
    const QString large = textOfLength(3 * 1024 * 1024);
    struct Case {
        const char* name;
        const QString& text;
        std::size_t limit;
        Kind expected;
    };
    const Case cases[] = {
        {"small", small, 1000, Kind::text},
        {"incremental, whole", large, VazeClipboardReader::unlimited, Kind::text},
        {"incremental, over the limit", large, 800'000, Kind::tooLarge},
        {"small, over the limit", small, 10, Kind::tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own(c.text.toUtf8());
        const auto answer = read(reader, c.limit);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->kind, c.expected);
        if (c.expected == Kind::text) {
            EXPECT_EQ(answer->text.size(), c.text.size());
            EXPECT_TRUE(answer->text == c.text);
        }
    }
}

// A read of the start takes the first characters of a small or an incremental transfer; the owner is
// served to its end, so the next read finds it answering.
TEST_F(VazeClipboardReaderX11Test, TheStartOfATransferSmallOrIncremental) {
    VazeClipboardReader reader;
    const QString small = QStringLiteral("Paste & Detect: ığüşöç İĞÜŞÖÇ ✓");
    const QString large = textOfLength(3 * 1024 * 1024);
    struct Case {
        const char* name;
        const QString& text;
        std::size_t limit;
    };
    const Case cases[] = {
        {"small, whole", small, 1000},
        {"small, cut", small, 20},
        {"incremental, cut", large, 32'767},
        {"incremental, cut past its first piece", large, 900'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own(c.text.toUtf8());
        const auto answer = read(reader, c.limit, nullptr, true);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->kind, Kind::text);
        EXPECT_TRUE(answer->text == c.text.first(std::min<qsizetype>(c.text.size(), c.limit)));
        // The rest went by: the owner answers the next read whole.
        const auto whole = read(reader, VazeClipboardReader::unlimited);
        ASSERT_TRUE(whole.has_value());
        EXPECT_TRUE(whole->text == c.text);
    }
}

TEST_F(VazeClipboardReaderX11Test, NoTextWhenNobodyOwnsItOrOnlyAnImageIsThere) {
    VazeClipboardReader reader;
    own(QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("image/png"));
    EXPECT_EQ(read(reader, 1000), VazeClipboardText{}) << "an image only";
    stopOwner();
    ASSERT_TRUE(QTest::qWaitFor([&] { return read(reader, 1000) == VazeClipboardText{}; }, 5000))
        << "nobody owns it";
}

// The studio itself owns the clipboard (a colour it copied): its GUI thread answers the reader's request,
// which only works because the reader does not wait on that thread.
TEST_F(VazeClipboardReaderX11Test, WhatTheApplicationCopiedItselfReadsBack) {
    VazeClipboardReader reader;
    const QString copied = QStringLiteral("#FFA95C · İ");
    QGuiApplication::clipboard()->setText(copied);
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }, 5000));
    EXPECT_EQ(read(reader, 1000), (VazeClipboardText{Kind::text, copied}));
    const QString megabyte = textOfLength(1 << 20);
    QGuiApplication::clipboard()->setText(megabyte);
    const auto answer = read(reader, VazeClipboardReader::unlimited);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->text == megabyte);
}

} // namespace
