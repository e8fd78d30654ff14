/*
 * Tests the feedback service's free functions. These choose the base address from an override, an
 * environment variable and a stored user default, turn an app name into a slug, and build the OS
 * text and the browser feedback address. They also decide which addresses may be opened and read a
 * screenshot from the clipboard. The base-address helpers write the process environment and the
 * user defaults store before each resolve, so rows run in sequence against shared state. Browser
 * opening goes through a URL opener that one test replaces with a recorder.
 */
#include "feedback/DaziRovuziveService.h"

#include "FeedbackTestSupport.h"
#include "platform/VazeWorkspace.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

using namespace VevoZov;
namespace Service = VevoZov::DaziRovuziveService;

namespace {

class DaziRovuziveServiceTest : public VevoZovTest::FeedbackEnvironment {
protected:
    // nullopt unsets the variable. An empty value is a different row: it is set but still skipped
    // by the resolver.
    static void setEnvironment(const std::optional<QString>& value) {
        if (value)
            qputenv(Service::baseURLEnvironmentVariable, value->toUtf8());
        else
            qunsetenv(Service::baseURLEnvironmentVariable);
    }
    // nullopt removes the stored key, so one row's default does not leak into the next.
    static void setDefault(const std::optional<QString>& value) {
        if (value)
            VazeUserDefaults::setValue(Service::baseURLDefaultsKey, *value);
        else
            VazeUserDefaults::removeValue(Service::baseURLDefaultsKey);
    }
    // Compares the encoded bytes, so the percent escapes themselves are checked.
    static QString encoded(const QUrl& url) { return QString::fromLatin1(url.toEncoded()); }
};

// The second field is the build number; the query test below checks that it never reaches the
// address.
const VazeAppVersion kVersion{QStringLiteral("2.4.1"), QStringLiteral("318")};

TEST_F(DaziRovuziveServiceTest, BaseURLComesFromTheFirstNonBlankSource) {
    const std::optional<QString> none;
    const struct {
        const char* name;
        std::optional<QString> override;
        std::optional<QString> environment;
        std::optional<QString> userDefault;
        QString expected;
    } cases[] = {
        {"nothing configured", none, none, none, QStringLiteral("https://zivureror.com")},
        {"override trimmed of spaces and slashes", QStringLiteral("  https://a.example/// "),
         QStringLiteral("https://env.example"), QStringLiteral("https://defaults.example"),
         QStringLiteral("https://a.example")},
        {"inner slashes stay", QStringLiteral("https://a.example/x/y/"), none, none,
         QStringLiteral("https://a.example/x/y")},
        {"leading slashes go too", QStringLiteral("//a.example/path//"), none, none,
         QStringLiteral("a.example/path")},
        {"Unicode spaces and line breaks", QStringLiteral("\u3000\thttps://a.example/\u2028\n"), none, none,
         QStringLiteral("https://a.example")},
        {"blank override falls to the environment", QStringLiteral(" \n "),
         QStringLiteral(" https://env.example/ "), QStringLiteral("https://defaults.example"),
         QStringLiteral("https://env.example")},
        {"blank override and environment fall to the default", QStringLiteral("  "), QStringLiteral("\t"),
         QStringLiteral("https://defaults.example/"), QStringLiteral("https://defaults.example")},
        {"empty environment variable is skipped", none, QString(), QStringLiteral("https://defaults.example"),
         QStringLiteral("https://defaults.example")},
        {"everything blank gives the built-in address", QStringLiteral(" "), QStringLiteral(" "),
         QStringLiteral("  "), QStringLiteral("https://zivureror.com")},
        {"a user default of one slash gives an empty base", none, none, QStringLiteral("/"), QString()},
        {"an override of slashes gives an empty base", QStringLiteral(" /// "), none, none, QString()},
    };
    // Both stored sources are reset on every row, so the rows do not depend on one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setEnvironment(c.environment);
        setDefault(c.userDefault);
        EXPECT_EQ(Service::resolvedBaseURL(c.override), c.expected);
    }
    EXPECT_EQ(Service::defaultBaseURL(), QStringLiteral("https://zivureror.com"));
}

// The name is lower-cased, then only letters, combining marks and numbers are kept, judged per
// code point. "My App 2!" gives "myapp2". The numerals Ⅻ and ٣ stay, while the zero-width joiner,
// underscore, dot and hyphen are dropped.
TEST_F(DaziRovuziveServiceTest, SlugKeepsLettersMarksAndNumbersOfTheLowerCasedName) {
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {QStringLiteral("VedeRirur"), QStringLiteral("vederirur")},
        {QStringLiteral("My App 2!"), QStringLiteral("myapp2")},
        {QStringLiteral("Çalışma"), QStringLiteral("çalışma")},
        // A combining mark stays, where a letter-or-digit test would drop it.
        {QStringLiteral("Cafe\u0301"), QStringLiteral("cafe\u0301")},
        // Outside the basic plane: one code point, two UTF-16 units, lower-cased.
        {QString::fromUcs4(U"\U00010400x"), QString::fromUcs4(U"\U00010428x")},
        {QStringLiteral("!!"), QString()},
        {QString(), QString()},
        {QStringLiteral("Ⅻ-٣ ok"), QStringLiteral("ⅻ٣ok")},
        {QStringLiteral("a\u200Db_c.d"), QStringLiteral("abcd")},
        // A lone surrogate is no letter.
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(Service::normalizedAppSlug(c.name), c.expected);
    }
}

TEST_F(DaziRovuziveServiceTest, AppNameFromDisplayNameNameOrProcess) {
    // The last fallback is the running executable's file name, so the expectation holds whatever
    // the test binary is called.
    const QString process = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_FALSE(process.isEmpty());
    const struct {
        const char* name;
        QVariantMap info;
        // A non-blank display name wins after trimming. A blank or non-text display name falls
        // back to CFBundleName. When both are blank or absent, the process file name is expected,
        // not the "Fallback" argument.
        QString expected;
    } cases[] = {
        {"display name, trimmed",
         {{QStringLiteral("CFBundleDisplayName"), QStringLiteral("  Studio \n")},
          {QStringLiteral("CFBundleName"), QStringLiteral("Name")}},
         QStringLiteral("Studio")},
        {"blank display name",
         {{QStringLiteral("CFBundleDisplayName"), QStringLiteral(" ")},
          {QStringLiteral("CFBundleName"), QStringLiteral("Name")}},
         QStringLiteral("Name")},
        {"display name that is no text",
         {{QStringLiteral("CFBundleDisplayName"), 42},
          {QStringLiteral("CFBundleName"), QStringLiteral("Name")}},
         QStringLiteral("Name")},
        {"neither", {}, process},
        {"both blank",
         {{QStringLiteral("CFBundleDisplayName"), QString()},
          {QStringLiteral("CFBundleName"), QStringLiteral("\t")}},
         process},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Service::resolvedCurrentAppName(c.info, QStringLiteral("Fallback")), c.expected);
    }
}

TEST_F(DaziRovuziveServiceTest, OperatingSystemTextNamesTheDistributionAndArchitecture) {
    // The expected text is Qt's pretty product name followed by the CPU architecture in brackets.
    // On Debian it must also contain "Linux".
    const QString text = Service::currentOSDescription();
    EXPECT_EQ(text, QSysInfo::prettyProductName() + QStringLiteral(" (") +
                        QSysInfo::currentCpuArchitecture() + QStringLiteral(")"));
    EXPECT_FALSE(text.contains(QStringLiteral("macOS"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QStringLiteral("Apple")));
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("(") + QSysInfo::currentCpuArchitecture() + QStringLiteral(")")));
    if (QSysInfo::productType() == QLatin1String("debian")) {
        EXPECT_TRUE(text.contains(QStringLiteral("Linux"))) << text.toStdString();
    }
}

// Turkish has its own path segment. Other languages use their tag, keeping region or script with a
// hyphen (pt-BR, zh-Hant), followed by "/feedback". The trailing slash on the base is not doubled.
TEST_F(DaziRovuziveServiceTest, PagePathFollowsTheLanguage) {
    const struct {
        VazeLanguage language;
        const char* path;
    } cases[] = {
        {VazeLanguage::tr, "/tr/geri-bildirim"},     {VazeLanguage::en, "/en/feedback"},
        {VazeLanguage::de, "/de/feedback"},          {VazeLanguage::ptBR, "/pt-BR/feedback"},
        {VazeLanguage::zhHant, "/zh-Hant/feedback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto url = Service::webFeedbackURL(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug,
                                                 c.language, QStringLiteral("https://feedback.example/"));
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), QStringLiteral("https"));
        EXPECT_EQ(url->host(), QStringLiteral("feedback.example"));
        EXPECT_EQ(url->path(), QString::fromUtf8(c.path));
    }
}

TEST_F(DaziRovuziveServiceTest, QueryItemsInOrderPercentEncoded) {
    // The expected OS value is the machine's real OS text, percent-encoded with '/', '(' and ')'
    // left bare, so the full expected address is exact on any host.
    const QString os = QString::fromLatin1(QUrl::toPercentEncoding(Service::currentOSDescription(), "/()"));
    ASSERT_FALSE(os.contains(u'+'));
    // The item order is fixed: type, source, os, then app only when the slug is non-empty and
    // version only when non-empty. Space becomes %20, '+' becomes %2B, and & = # % are escaped.
    // Non-ASCII is percent-encoded as UTF-8, so "ü" becomes %C3%BC.
    const struct {
        const char* name;
        QString appName;
        QString version;
        DaziRovuziveKind kind;
        QString expectedTail; // after "type=…&source=desktop_app&os=<os>"
    } cases[] = {
        {"slug and version", QStringLiteral("My App 2!"), QStringLiteral("2.4.1"), DaziRovuziveKind::newApp,
         QStringLiteral("&app=myapp2&version=2.4.1")},
        {"no slug", QStringLiteral("!! ?"), QStringLiteral("2.4.1"), DaziRovuziveKind::bug,
         QStringLiteral("&version=2.4.1")},
        {"no version", QStringLiteral("VedeRirur"), QString(), DaziRovuziveKind::feature,
         QStringLiteral("&app=vederirur")},
        {"neither", QString(), QString(), DaziRovuziveKind::general, QString()},
        {"space is %20", QStringLiteral("x"), QStringLiteral("2.0 beta"), DaziRovuziveKind::bug,
         QStringLiteral("&app=x&version=2.0%20beta")},
        // A bare "+" would reach a form decoder as a space.
        {"plus is encoded", QStringLiteral("x"), QStringLiteral("1.0.0+5"), DaziRovuziveKind::bug,
         QStringLiteral("&app=x&version=1.0.0%2B5")},
        {"delimiters are encoded", QStringLiteral("x"), QStringLiteral("a&b=c#d%"), DaziRovuziveKind::bug,
         QStringLiteral("&app=x&version=a%26b%3Dc%23d%25")},
        {"non-ASCII as UTF-8", QStringLiteral("Çalışma"), QStringLiteral("ü"), DaziRovuziveKind::bug,
         QStringLiteral("&app=%C3%A7al%C4%B1%C5%9Fma&version=%C3%BC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto url =
            Service::webFeedbackURL(c.appName, VazeAppVersion{c.version, QStringLiteral("77")}, c.kind,
                                    VazeLanguage::en, QStringLiteral("https://feedback.example"));
        ASSERT_TRUE(url);
        EXPECT_EQ(encoded(*url), QStringLiteral("https://feedback.example/en/feedback?type=") +
                                     c.kind.rawValue() + QStringLiteral("&source=desktop_app&os=") + os +
                                     c.expectedTail);
        // The build number is never sent.
        EXPECT_FALSE(url->query().contains(QStringLiteral("77")));
    }
}

// The base's own query is dropped; the result keeps path "/a", and its first item is type.
TEST_F(DaziRovuziveServiceTest, QueryOfTheBaseIsReplaced) {
    const auto url =
        Service::webFeedbackURL(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug,
                                VazeLanguage::en, QStringLiteral("https://feedback.example/a?x=1"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->path(), QStringLiteral("/a"));
    const QUrlQuery query(*url);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("x")));
    EXPECT_EQ(query.queryItems().first().first, QStringLiteral("type"));
}

// With no override the base comes from the resolver: first the stored default, then, once that is
// removed, the built-in address, here with the Turkish path.
TEST_F(DaziRovuziveServiceTest, DefaultBaseUsedWithoutOverride) {
    setDefault(QStringLiteral("https://defaults.example/"));
    auto url = Service::webFeedbackURL(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug,
                                       VazeLanguage::en);
    ASSERT_TRUE(url);
    EXPECT_TRUE(encoded(*url).startsWith(QStringLiteral("https://defaults.example/en/feedback?type=bug&")));
    setDefault(std::nullopt);
    url = Service::webFeedbackURL(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug,
                                  VazeLanguage::tr);
    ASSERT_TRUE(url);
    EXPECT_TRUE(encoded(*url).startsWith(QStringLiteral("https://zivureror.com/tr/geri-bildirim?type=bug&")));
}

// formsURL says whether webFeedbackURL returns a value, and opens says whether openInBrowser hands
// it to the opener. Only absolute http or https addresses with a host are opened, with scheme and
// host case ignored. A base of "/" strips to empty and forms a relative address. javascript:,
// file: and ftp: addresses form but are not opened. Text that does not parse forms nothing.
TEST_F(DaziRovuziveServiceTest, OnlyAbsoluteWebAddressesReachTheBrowser) {
    QList<QUrl> opened;
    // The recorder stores each address and reports success, so no browser starts. The guard clears
    // it by setting an empty function.
    VazeWorkspace::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    auto restore = qScopeGuard([] { VazeWorkspace::setUrlOpener({}); });
    const struct {
        const char* base;
        bool formsURL;
        bool opens;
    } cases[] = {
        {"https://feedback.example", true, true},
        {"HTTP://Feedback.Example:8080/", true, true},
        {"/", true, false}, // an empty base: a relative address
        {"javascript:alert(1)", true, false},
        {"file:///etc", true, false},
        {"ftp://feedback.example", true, false},
        {"https://", true, false}, // no host
        {"not a url", false, false},
        {"https://feed back.example", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        // Cleared per row, so a row that must open nothing is not judged by an earlier row's
        // address.
        opened.clear();
        const QString base = QString::fromUtf8(c.base);
        const auto url = Service::webFeedbackURL(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug,
                                                 VazeLanguage::en, base);
        EXPECT_EQ(url.has_value(), c.formsURL);
        Service::openInBrowser(QStringLiteral("VedeRirur"), kVersion, DaziRovuziveKind::bug, VazeLanguage::en,
                               base);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1);
            // The address opened is exactly the one webFeedbackURL formed for the same inputs.
            EXPECT_EQ(opened[0], *url);
            EXPECT_TRUE(Service::isBrowsableURL(*url));
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
    }
}

// The clipboard of the offscreen platform lives in this process.
class DaziRovuziveClipboardTest : public DaziRovuziveServiceTest {
protected:
    // Every test leaves an empty clipboard, so the next one cannot read its image.
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        DaziRovuziveServiceTest::TearDown();
    }

    // A 7×5 image with a different colour at each pixel, so a shifted or swapped pixel fails
    // expectSamePixels.
    static QImage sample() {
        QImage image(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor(x * 30, y * 50, 200, 255));
        return image;
    }

    // A writer that fails, for example with no plugin for the format, is reported with the format
    // name instead of quietly returning empty bytes.
    static QByteArray encode(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(QImageWriter(&buffer, format).write(image)) << format;
        return bytes;
    }

    // QClipboard takes ownership of the QMimeData, which is why the tests create it with new and
    // never delete it.
    static void put(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }

    // Both sides are converted to ARGB32 first, so a PNG that decodes into another pixel format
    // still compares equal when its pixels match.
    static void expectSamePixels(const QByteArray& png, const QImage& expected) {
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
    }
};

// An empty PNG entry counts as no PNG, so the TIFF beside it is converted instead. The file name
// holds the time in seconds, and it must fall between readings taken just before and just after
// the call.
TEST_F(DaziRovuziveClipboardTest, EmptyPNGEntryFallsBackToTheTIFF) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray());
    data->setData(QStringLiteral("image/tiff"), encode(sample(), "tiff"));
    put(data);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const auto screenshot = Service::readScreenshotFromPasteboard();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(screenshot);
    EXPECT_EQ(screenshot->mimeType, QStringLiteral("image/png"));
    // The PNG signature at the start shows the TIFF was re-encoded as PNG.
    EXPECT_TRUE(screenshot->data.startsWith("\x89PNG\r\n\x1a\n"));
    expectSamePixels(screenshot->data, sample());
    const auto match =
        QRegularExpression(QStringLiteral("^clipboard-(\\d+)\\.png$")).match(screenshot->filename);
    ASSERT_TRUE(match.hasMatch()) << screenshot->filename.toStdString();
    EXPECT_GE(match.captured(1).toLongLong(), before);
    EXPECT_LE(match.captured(1).toLongLong(), after);
    EXPECT_FALSE(screenshot->id.isNull());
}

TEST_F(DaziRovuziveClipboardTest, PNGBytesComeBackUnchanged) {
    // Not re-encoded: even bytes no decoder accepts are passed on as they are.
    for (const QByteArray& png : {encode(sample(), "png"), QByteArray("not really a png")}) {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        data->setData(QStringLiteral("image/tiff"), encode(sample(), "tiff"));
        put(data);
        const auto screenshot = Service::readScreenshotFromPasteboard();
        ASSERT_TRUE(screenshot);
        EXPECT_EQ(screenshot->data, png);
    }
}

// An image object, a BMP entry, and an image object behind an undecodable TIFF all come back as
// PNG with the sample's pixels.
TEST_F(DaziRovuziveClipboardTest, OtherImagesAreConvertedToPNG) {
    const struct {
        const char* name;
        std::function<QMimeData*()> make;
    } cases[] = {
        {"an image object",
         [] {
             auto* data = new QMimeData;
             data->setImageData(sample());
             return data;
         }},
        {"a BMP file",
         [] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("image/bmp"), encode(sample(), "bmp"));
             return data;
         }},
        // A TIFF that does not decode does not stop the later steps.
        {"a broken TIFF beside an image object",
         [] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("image/tiff"), QByteArray("II*\0broken", 10));
             data->setImageData(sample());
             return data;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.make());
        const auto screenshot = Service::readScreenshotFromPasteboard();
        ASSERT_TRUE(screenshot);
        expectSamePixels(screenshot->data, sample());
    }
}

// Each row gives nullopt because no step yields an image. A null QMimeData pointer also gives
// nullopt.
TEST_F(DaziRovuziveClipboardTest, NoImageGivesNone) {
    const struct {
        const char* name;
        std::function<QMimeData*()> make;
    } cases[] = {
        {"nothing", [] { return new QMimeData; }},
        {"text alone",
         [] {
             auto* data = new QMimeData;
             data->setText(QStringLiteral("just some words"));
             return data;
         }},
        {"an empty PNG and a broken TIFF",
         [] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("image/png"), QByteArray());
             data->setData(QStringLiteral("image/tiff"), QByteArray("MM\0*garbage", 11));
             return data;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.make());
        EXPECT_FALSE(Service::readScreenshotFromPasteboard());
    }
    EXPECT_FALSE(Service::screenshotFromMimeData(nullptr));
}

// The header is written by hand with little-endian helpers to match the "II" byte order. The first
// directory starts at offset 8, right after the header, and the final zero ends the directory
// chain. The read must give nullopt, so the image is refused on the size it claims.
TEST_F(DaziRovuziveClipboardTest, AnImageBeyondTheAllocationLimitIsRefused) {
    // A TIFF header claiming 60000 × 60000 pixels (over 13 GB decoded) with no pixel data behind it.
    QByteArray tiff("II*\0", 4);
    auto le16 = [&tiff](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    auto le32 = [&tiff](quint32 v) {
        for (int i = 0; i < 4; ++i)
            tiff.append(char((v >> (8 * i)) & 0xff));
    };
    le32(8);
    const struct {
        quint16 tag, type;
        quint32 count, value;
    } entries[] = {{256, 4, 1, 60000}, {257, 4, 1, 60000}, {258, 3, 1, 8},
                   {259, 3, 1, 1},     {262, 3, 1, 1},     {273, 4, 1, 0},
                   {277, 3, 1, 1},     {278, 4, 1, 60000}, {279, 4, 1, 3600000000u}};
    le16(static_cast<quint16>(std::size(entries)));
    for (const auto& e : entries) {
        le16(e.tag);
        le16(e.type);
        le32(e.count);
        le32(e.value);
    }
    le32(0);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/tiff"), tiff);
    put(data);
    EXPECT_FALSE(Service::readScreenshotFromPasteboard());
}

} // namespace
