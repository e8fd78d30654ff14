/*
 * Tests the feedback service's upload path end to end against a local HTTP server: input checks
 * and their order, which base URLs are accepted, the multipart request body, how replies turn into
 * receipts or errors, redirects, transport failures, and reading screenshot files from disk. The
 * fixture's submit sends a Note through the shared network session, and awaitUpload turns the
 * result into a variant holding either a receipt or an error. The server's connection count shows
 * whether a request went out. Multipart bodies are checked two ways: parsed by python3's MIME
 * parser, and compared byte for byte with a golden file.
 */
#include "feedback/DaziRovuziveService.h"

#include "FeedbackTestSupport.h"
#include "LoopbackFeedbackServer.h"
#include "feedback/DaziRovuziveError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace VevoZov;
using VevoZovTest::awaitUpload;
using VevoZovTest::LoopbackFeedbackServer;
namespace Service = VevoZov::DaziRovuziveService;

namespace {

// Every Note carries this version unless a test overrides it. Its first string shows up as the
// app_version field, "2.4.1".
const VazeAppVersion kVersion{QStringLiteral("2.4.1"), QStringLiteral("318")};

// Builds a PNG-typed screenshot with a fresh UUID whose data is `bytes` copies of 'x', so its size
// alone drives the size checks. For example, shot(5242881) is one byte over the 5,242,880 limit.
DaziRovuziveScreenshot shot(qsizetype bytes, const QString& name = QStringLiteral("shot.png")) {
    return {QUuid::createUuid(), name, QStringLiteral("image/png"), QByteArray(bytes, 'x')};
}

// One note; each test changes what it is about.
struct Note {
    // The app name also feeds program_name, the User-Agent header and the fallback subject. In
    // lower case it becomes program_slug ("vederirur") for kinds other than newApp.
    QString appName = QStringLiteral("VedeRirur");
    DaziRovuziveKind kind = DaziRovuziveKind::bug;
    // Passes the e-mail check: at least 5 characters after trimming, with both '@' and '.'.
    QString email = QStringLiteral("ada@example.com");
    QString senderName = QStringLiteral("Ada");
    // At least three characters, so the default subject is sent as written and never replaced by
    // the fallback.
    QString subject = QStringLiteral("Crash on paste");
    // Well above the 10-cluster minimum for messages, so only cases that change it fail on length.
    QString message = QStringLiteral("It crashes when I paste a big file.");
    std::vector<DaziRovuziveScreenshot> screenshots = {};
    VazeLanguage language = VazeLanguage::en;
    VazeAppVersion version = kVersion;
};

using Outcome = std::variant<DaziRovuziveReceipt, DaziRovuziveError>;

// Each test gets its own network session and loopback server. Settings made on session_ (such as
// the transfer timeout) and replies queued on server_ stay in force for later submits in the same
// test.
class DaziRovuziveUploadTest : public VevoZovTest::FeedbackEnvironment {
protected:
    // Passes every Note field through unchanged. An explicit baseURL lets a case point the service
    // at an endpoint other than the loopback server.
    Outcome submit(const Note& note, const std::optional<QString>& baseURL) {
        return awaitUpload(Service::submit(note.appName, note.version, note.kind, note.email, note.senderName,
                                           note.subject, note.message, note.screenshots, note.language,
                                           baseURL, &session_));
    }
    // Defaults to the loopback server's URL, so a Note that passes the checks really reaches the
    // local server.
    Outcome submit(const Note& note) { return submit(note, server_.baseURL()); }

    // Returns null when the outcome is a receipt, so tests can assert success with a simple null
    // check.
    static const DaziRovuziveError* error(const Outcome& outcome) {
        return std::get_if<DaziRovuziveError>(&outcome);
    }

    QNetworkAccessManager session_;
    LoopbackFeedbackServer server_;
};

// Renders either alternative as one string, so a single EXPECT_EQ compares whole outcomes and
// prints a readable difference. The error kind is printed as its integer value.
std::string describe(const Outcome& outcome) {
    if (const auto* error = std::get_if<DaziRovuziveError>(&outcome))
        return "error " + std::to_string(static_cast<int>(error->kind())) + " " + error->text().toStdString();
    const auto& receipt = std::get<DaziRovuziveReceipt>(outcome);
    return "receipt " + receipt.referenceCode.toStdString() + " " + std::to_string(receipt.attachmentsCount) +
           " " + receipt.message.toStdString();
}

// Checks run in this order: e-mail, message length, screenshot count, screenshot size, endpoint. A
// failing case must open no connection, and a passing case exactly one.
TEST_F(DaziRovuziveUploadTest, ChecksRunInOrderBeforeAnythingIsSent) {
    using Kind = DaziRovuziveError::Kind;
    const QString combining = QStringLiteral("e\u0301\u0323"); // one cluster of three code points
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one ZWJ cluster
    // An empty optional means the case expects success.
    const std::optional<Kind> passes;
    const struct {
        const char* name;
        Note note;
        std::optional<QString> base; // none: the loopback server
        std::optional<Kind> expected;
    } cases[] = {
        {"e-mail of 5 with @ and . passes", {.email = QStringLiteral("a@b.c")}, {}, passes},
        {"e-mail trimmed before the test", {.email = QStringLiteral(" \u2003a@b.c\n")}, {}, passes},
        {"e-mail of 4 fails", {.email = QStringLiteral("a@b.")}, {}, Kind::invalidEmail},
        {"e-mail without a dot fails", {.email = QStringLiteral("ada@example")}, {}, Kind::invalidEmail},
        {"empty e-mail fails", {.email = QString()}, {}, Kind::invalidEmail},
        {"9 clusters of combining marks fail", {.message = combining.repeated(9)}, {}, Kind::messageTooShort},
        {"10 clusters of combining marks pass", {.message = combining.repeated(10)}, {}, passes},
        {"9 ZWJ emoji fail", {.message = family.repeated(9)}, {}, Kind::messageTooShort},
        {"10 ZWJ emoji pass", {.message = family.repeated(10)}, {}, passes},
        {"message trimmed before counting",
         {.message = QStringLiteral("  123456789 \n\t")},
         {},
         Kind::messageTooShort},
        {"bad e-mail and short message: e-mail",
         {.email = QStringLiteral("nope"), .message = QStringLiteral("short")},
         {},
         Kind::invalidEmail},
        {"6 screenshots fail before sizes",
         {.screenshots = {shot(1), shot(1), shot(1), shot(1), shot(1),
                          shot(Service::maxScreenshotBytes + 1)}},
         {},
         Kind::tooManyScreenshots},
        {"5 screenshots pass", {.screenshots = {shot(1), shot(2), shot(3), shot(4), shot(5)}}, {}, passes},
        {"5,242,880 bytes pass", {.screenshots = {shot(5242880)}}, {}, passes},
        {"5,242,881 bytes fail", {.screenshots = {shot(5242881)}}, {}, Kind::screenshotTooLarge},
        {"endpoint last: short message first",
         {.message = QStringLiteral("short")},
         QStringLiteral("ftp://x"),
         Kind::messageTooShort},
        {"plain http to another host", {}, QStringLiteral("http://example.test"), Kind::invalidEndpoint},
        {"ftp", {}, QStringLiteral("ftp://127.0.0.1"), Kind::invalidEndpoint},
        {"relative base", {}, QStringLiteral("feedback.example/base"), Kind::invalidEndpoint},
        {"a base that does not parse", {}, QStringLiteral("https://exa mple.com"), Kind::invalidEndpoint},
        {"https without a host", {}, QStringLiteral("https:"), Kind::invalidEndpoint},
        {"loopback outside 127.0.0.1 is no host of ours",
         {},
         QStringLiteral("http://127.0.0.1.example.test"),
         Kind::invalidEndpoint},
    };
    // Every passing case is answered with 201 and an empty body, which the service accepts as
    // success.
    server_.replyWith(201, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Recording the count before each case lets it prove whether that case sent anything.
        const int before = server_.connections();
        // A case with no base of its own goes to the loopback server.
        const Outcome outcome = submit(c.note, c.base ? *c.base : server_.baseURL());
        if (c.expected) {
            ASSERT_NE(error(outcome), nullptr) << describe(outcome);
            EXPECT_EQ(error(outcome)->kind(), *c.expected) << describe(outcome);
            EXPECT_EQ(server_.connections(), before);
        } else {
            EXPECT_EQ(error(outcome), nullptr) << describe(outcome);
            EXPECT_EQ(server_.connections(), before + 1);
        }
    }
    // The error carries the limit, 5, not the six screenshots sent, so it must equal the factory
    // value built with 5.
    const DaziRovuziveError tooMany = *error(submit({.screenshots = std::vector(6, shot(1))}));
    EXPECT_EQ(tooMany, DaziRovuziveError::tooManyScreenshots(5));
    // One byte over the size limit must give the error equal to screenshotTooLarge(5), whatever
    // size the screenshot was.
    EXPECT_EQ(*error(submit({.screenshots = {shot(5242881)}})), DaziRovuziveError::screenshotTooLarge(5));
}

TEST_F(DaziRovuziveUploadTest, LoopbackNamesAreAllowedOverPlainHttp) {
    server_.replyWith(201, {});
    // The port is the text after the last colon of the server's base URL.
    const QString port = server_.baseURL().section(u':', -1);
    for (const QString& base :
         {QStringLiteral("http://localhost:") + port, QStringLiteral("http://LocalHost:") + port}) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_TRUE(Service::uploadEndpoint(base).has_value());
    }
    EXPECT_TRUE(Service::uploadEndpoint(QStringLiteral("http://[::1]:8080")).has_value());
    EXPECT_TRUE(Service::uploadEndpoint(QStringLiteral("http://127.8.9.10")).has_value());
    EXPECT_TRUE(Service::uploadEndpoint(QStringLiteral("https://feedback.example/base")).has_value());
    // A trailing slash on the base is not doubled: "base/" plus the path gives
    // ".../base/api/v1/feedback".
    EXPECT_EQ(Service::uploadEndpoint(QStringLiteral("https://feedback.example/base/"))->toString(),
              QStringLiteral("https://feedback.example/base/api/v1/feedback"));
    EXPECT_FALSE(Service::uploadEndpoint(QStringLiteral("http://10.0.0.1")).has_value());
    EXPECT_FALSE(Service::uploadEndpoint(QStringLiteral("file:///tmp")).has_value());
    // The "localhost" spelling must also reach the server for real, not just pass uploadEndpoint.
    EXPECT_EQ(error(submit({}, QStringLiteral("http://localhost:") + port)), nullptr);
}

// The body as python3's own MIME parser reads it: each part's name, file name, type and bytes.
QJsonArray parsedParts(const QByteArray& contentType, const QByteArray& body) {
    // The body goes to a temporary file and is passed by path, because it can contain NUL and
    // other bytes a command-line argument cannot carry.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("body")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    file.close();
    // The script adds MIME headers so Python reads the body as a full message under its HTTP
    // policy. It fails on any defect, and base64-encodes each payload so binary data survives the
    // trip through JSON.
    const QString script = QStringLiteral(R"(
import sys, json, base64, email
from email import policy
raw = open(sys.argv[1], 'rb').read()
message = email.message_from_bytes(b'MIME-Version: 1.0\r\nContent-Type: ' + sys.argv[2].encode() + b'\r\n\r\n' + raw,
                                   policy=policy.HTTP)
assert message.is_multipart() and not message.defects, message.defects
parts = []
for part in message.iter_parts():
    assert not part.defects, part.defects
    parts.append({'name': part.get_param('name', header='content-disposition'),
                  'filename': part.get_filename(),
                  'type': part['content-type'],
                  'data': base64.b64encode(part.get_payload(decode=True)).decode()})
print(json.dumps(parts))
)");
    QProcess python;
    // The request's Content-Type is passed as an argument so Python splits parts on the same
    // boundary the service chose.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), script, file.fileName(), QString::fromUtf8(contentType)});
    // Waits at most 30 seconds. A timeout or nonzero exit is recorded as a failure but does not
    // stop the test.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // If the output is not a JSON array, this yields an empty array, and the part-count assertion
    // then fails.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

TEST_F(DaziRovuziveUploadTest, RequestCarriesTheNoteAsMultipartFormData) {
    server_.replyWith(201, {});
    // The length is given explicitly so the embedded NUL is kept. The data also contains
    // boundary-like lines, which must not end the part early.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n--boundary\r\n--\r\n\x00\xff", 24);
    // Stresses each field: CR LF in the app name, padded e-mail, a blank sender name, a
    // two-character subject, Turkish as the language and an empty version string.
    Note note{.appName = QStringLiteral("Vede\r\nRirur"),
              .kind = DaziRovuziveKind::newApp,
              .email = QStringLiteral("  ada@example.com "),
              .senderName = QStringLiteral(" \n "),
              .subject = QStringLiteral("ok"),
              .message = QStringLiteral("\tA tool for Gülşen's diagrams, please.  "),
              .screenshots = {{QUuid::createUuid(), QStringLiteral("my \"best\"\r\nshot.png"),
                               QStringLiteral("image/png"), png},
                              {QUuid::createUuid(), QStringLiteral("b.gif"), QStringLiteral("image/gif"),
                               QByteArray("GIF89a")}},
              .language = VazeLanguage::tr,
              .version = VazeAppVersion{QString(), QStringLiteral("9")}};
    const Outcome outcome = submit(note);
    ASSERT_EQ(error(outcome), nullptr) << describe(outcome);
    ASSERT_EQ(server_.requests().size(), 1u);
    const QByteArray request = server_.requests().front();

    // With no redirect, the service posts to /api/v1/feedback under the base URL.
    EXPECT_TRUE(request.startsWith("POST /api/v1/feedback HTTP/1.1\r\n")) << request.left(60).toStdString();
    const QByteArray contentType = LoopbackFeedbackServer::header(request, "Content-Type");
    // The boundary is "DaziRovuzive-" followed by an upper-case UUID, so it differs on every
    // upload.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^multipart/form-data; boundary=DaziRovuzive-[0-9A-F]{8}-[0-9A-F]{4}-"
                                   "[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(QString::fromLatin1(contentType))
                    .hasMatch())
        << contentType.toStdString();
    EXPECT_EQ(LoopbackFeedbackServer::header(request, "Accept"), QByteArray("application/json"));
    // The header holds the app name with its CR LF removed, although program_name below keeps it.
    EXPECT_EQ(LoopbackFeedbackServer::header(request, "User-Agent"),
              QByteArray("ZivurerOr/VedeRirur VevoZov"));

    const QJsonArray parts = parsedParts(contentType, LoopbackFeedbackServer::body(request));
    // Parts must arrive in this order. For newApp, both type and program_slug are "new_app". The
    // subject "ok" is under three characters, so it is replaced by the app name plus the Turkish
    // label. The e-mail and message arrive trimmed.
    const std::vector<std::pair<QString, QString>> expectedFields{
        {QStringLiteral("type"), QStringLiteral("new_app")},
        {QStringLiteral("program_slug"), QStringLiteral("new_app")},
        {QStringLiteral("program_name"), QStringLiteral("Vede\r\nRirur")},
        {QStringLiteral("email"), QStringLiteral("ada@example.com")},
        {QStringLiteral("subject"), QStringLiteral("Vede\r\nRirur \u2014 Yeni Program Fikri")},
        {QStringLiteral("message"), QStringLiteral("A tool for Gülşen's diagrams, please.")},
        {QStringLiteral("os_info"), Service::currentOSDescription()},
        {QStringLiteral("locale"), QStringLiteral("tr")},
        {QStringLiteral("source"), QStringLiteral("desktop_app")},
    };
    // Nine fields plus two screenshots. The blank sender name and the empty version string produce
    // no sender_name or app_version part.
    ASSERT_EQ(parts.size(), static_cast<qsizetype>(expectedFields.size() + 2));
    for (std::size_t i = 0; i < expectedFields.size(); ++i) {
        const QJsonObject part = parts[static_cast<qsizetype>(i)].toObject();
        SCOPED_TRACE(expectedFields[i].first.toStdString());
        EXPECT_EQ(part[QLatin1String("name")].toString(), expectedFields[i].first);
        EXPECT_EQ(
            QString::fromUtf8(QByteArray::fromBase64(part[QLatin1String("data")].toString().toLatin1())),
            expectedFields[i].second);
    }
    const QJsonObject first = parts[static_cast<qsizetype>(expectedFields.size())].toObject();
    EXPECT_EQ(first[QLatin1String("name")].toString(), QStringLiteral("screenshots[]"));
    // Quotes and CR LF are dropped from the file name: my "best"\r\nshot.png arrives as "my
    // bestshot.png".
    EXPECT_EQ(first[QLatin1String("filename")].toString(), QStringLiteral("my bestshot.png"));
    EXPECT_EQ(first[QLatin1String("type")].toString(), QStringLiteral("image/png"));
    EXPECT_EQ(QByteArray::fromBase64(first[QLatin1String("data")].toString().toLatin1()), png);
    // The second screenshot must be the final part, with its bytes intact.
    const QJsonObject second = parts.last().toObject();
    EXPECT_EQ(second[QLatin1String("filename")].toString(), QStringLiteral("b.gif"));
    EXPECT_EQ(QByteArray::fromBase64(second[QLatin1String("data")].toString().toLatin1()),
              QByteArray("GIF89a"));
}

TEST_F(DaziRovuziveUploadTest, SubjectFallsBackUnderThreeCharacters) {
    server_.replyWith(201, {});
    const struct {
        QString subject;
        DaziRovuziveKind kind;
        QString expected;
    } cases[] = {
        {QStringLiteral("ab"), DaziRovuziveKind::bug, QStringLiteral("VedeRirur \u2014 Bug Report")},
        {QStringLiteral("  Crash  "), DaziRovuziveKind::bug, QStringLiteral("Crash")},
        {QStringLiteral("e\u0301e\u0301"), DaziRovuziveKind::feature,
         QStringLiteral("VedeRirur \u2014 Feature & Improvement")},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(error(submit({.kind = c.kind, .subject = c.subject})), nullptr);
        // back() is the request this case just sent, because earlier cases' requests stay in the
        // list.
        const QByteArray body = LoopbackFeedbackServer::body(server_.requests().back());
        EXPECT_TRUE(body.contains("name=\"subject\"\r\n\r\n" + c.expected.toUtf8() + "\r\n"))
            << body.toStdString();
        // For kinds other than newApp, the slug is the app name in lower case.
        EXPECT_TRUE(body.contains("name=\"program_slug\"\r\n\r\nvederirur\r\n"));
        // With the default Note, app_version and sender_name are sent; compare the earlier test,
        // where empty values removed them.
        EXPECT_TRUE(body.contains("name=\"app_version\"\r\n\r\n2.4.1\r\n"));
        EXPECT_TRUE(body.contains("name=\"sender_name\"\r\n\r\nAda\r\n"));
    }
}

// Pins the exact bytes of the body to a stored fixture. The inputs include an empty field value,
// non-ASCII text, a message line starting with "--", a file name and type containing quotes and CR
// LF, and data that repeats the boundary itself.
TEST_F(DaziRovuziveUploadTest, MultipartBodyIsByteExact) {
    const QString boundary = QStringLiteral("DaziRovuzive-0F8E2A4C-1D2B-4C3D-9E8F-A1B2C3D4E5F6");
    const std::vector<std::pair<QString, QString>> fields{
        {QStringLiteral("type"), QStringLiteral("bug")},
        {QStringLiteral("program_slug"), QString()},
        {QStringLiteral("program_name"), QStringLiteral("Gülşen Ünal ✓")},
        {QStringLiteral("message"), QStringLiteral("line one\r\n--line two")},
    };
    const std::vector<DaziRovuziveScreenshot> screenshots{
        {QUuid::createUuid(), QStringLiteral("sh\"ot\r\n1.png"), QStringLiteral("image/png\r\n"),
         QByteArray("\x89PNG\r\n--xyz--\r\n\x00\xff", 17)},
        {QUuid::createUuid(), QStringLiteral("a.jpg"), QStringLiteral("image/jpeg"),
         "--" + boundary.toUtf8() + "\r\n"},
    };
    // The fixture path is resolved from the source directory, so the test does not depend on the
    // working directory.
    QFile golden(VevoZovTest::KitEnvironment::toQ(VedeRirurTest::sourceDir() /
                                                  "tests/kit/feedback/fixtures/multipart-golden.bin"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(Service::buildMultipartBody(boundary, fields, screenshots), golden.readAll());
    // With no fields and no screenshots, the body is only the closing delimiter.
    EXPECT_EQ(Service::buildMultipartBody(QStringLiteral("B"), {}, {}), QByteArray("--B--\r\n"));
}

// Replies with a 2xx status become receipts, and all others become serverRejected errors. Missing
// or unusable JSON values fall back to the defaults: code "RAAE-ID-ML", the number of screenshots
// sent, and the thank-you text in the note's language. attachments_count is used only when it is a
// number with an integral value in range, so 3.0 gives 3, while 3.5, "3", true and 1e300 fall back
// to 2. An empty message string in a success reply is kept as empty. A rejection's text is the
// reply's non-empty message, otherwise "HTTP <status>".
TEST_F(DaziRovuziveUploadTest, RepliesBecomeReceiptsOrErrors) {
    const QString english = QStringLiteral("Thank you! Your feedback has been received.");
    const struct {
        const char* name;
        int status;
        QByteArray body;
        QByteArray type;
        Outcome expected;
    } cases[] = {
        {"201 empty", 201, "", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 2, english}},
        {"200 with code, count and empty message", 200,
         R"({"reference_code":"FB-7Q2","attachments_count":1,"message":""})", "application/json",
         DaziRovuziveReceipt{QStringLiteral("FB-7Q2"), 1, QString()}},
        {"count 3.0", 200, R"({"attachments_count":3.0})", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 3, english}},
        {"count 3.5", 200, R"({"attachments_count":3.5})", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 2, english}},
        {"count \"3\"", 200, R"({"attachments_count":"3"})", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 2, english}},
        {"count true", 200, R"({"attachments_count":true})", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 2, english}},
        {"count 1e300", 200, R"({"attachments_count":1e300})", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 2, english}},
        {"code and message of other types", 200, R"({"reference_code":7,"message":null})", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 2, english}},
        {"JSON array", 299, "[1,2]", "application/json",
         DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 2, english}},
        {"422 with message", 422, R"({"message":"Email domain is blocked"})", "application/json",
         DaziRovuziveError::serverRejected(QStringLiteral("Email domain is blocked"))},
        {"422 without message", 422, R"({"error":"x"})", "application/json",
         DaziRovuziveError::serverRejected(QStringLiteral("HTTP 422"))},
        {"422 with empty message", 422, R"({"message":""})", "application/json",
         DaziRovuziveError::serverRejected(QStringLiteral("HTTP 422"))},
        {"500 HTML", 500, "<html><body>Internal error</body></html>", "text/html",
         DaziRovuziveError::serverRejected(QStringLiteral("HTTP 500"))},
        {"302 is no success", 302, "", "text/plain",
         DaziRovuziveError::serverRejected(QStringLiteral("HTTP 302"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.replyWith(c.status, c.body, c.type);
        // Two screenshots are sent, so every fallback count in the table is 2.
        const Outcome outcome = submit({.screenshots = {shot(3), shot(4)}});
        EXPECT_EQ(describe(outcome), describe(c.expected));
    }
    server_.replyWith(201, {});
    // No screenshots gives a fallback count of 0, and the Turkish language selects the Turkish
    // thank-you text.
    const Outcome turkish = submit({.language = VazeLanguage::tr});
    EXPECT_EQ(describe(turkish),
              describe(DaziRovuziveReceipt{QStringLiteral("RAAE-ID-ML"), 0,
                                           QStringLiteral("Teşekkürler! Geri bildiriminiz bize ulaştı.")}));
}

TEST_F(DaziRovuziveUploadTest, RedirectsOnlyWhereAnUploadMayGo) {
    // A raw 307 reply that closes the connection. Status 307 requires the client to repeat the
    // same method and body.
    auto redirect = [](const QString& location) {
        return "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + location.toUtf8() +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    };
    // Within the loopback server: followed, the note posted again.
    server_.replyWith(201, R"({"reference_code":"FB-R"})");
    // The one-time raw reply answers only the next request. The repeated POST then gets the 201
    // reply queued above.
    server_.replyOnceRaw(redirect(server_.baseURL() + QStringLiteral("/api/v2/feedback")));
    const Outcome followed = submit({});
    EXPECT_EQ(describe(followed),
              describe(DaziRovuziveReceipt{QStringLiteral("FB-R"), 0,
                                           QStringLiteral("Thank you! Your feedback has been received.")}));
    // Two requests: the original and the redirected POST, which must carry an identical body.
    ASSERT_EQ(server_.requests().size(), 2u);
    EXPECT_TRUE(server_.requests().back().startsWith("POST /api/v2/feedback "));
    EXPECT_EQ(LoopbackFeedbackServer::body(server_.requests().back()),
              LoopbackFeedbackServer::body(server_.requests().front()));

    // To plain http elsewhere: not followed, the redirect's own status decides.
    server_.replyOnceRaw(redirect(QStringLiteral("http://example.test/api/v1/feedback")));
    const Outcome refused = submit({});
    EXPECT_EQ(describe(refused), describe(DaziRovuziveError::serverRejected(QStringLiteral("HTTP 307"))));
    EXPECT_EQ(server_.requests().size(), 3u);
}

TEST_F(DaziRovuziveUploadTest, TransportFailuresCarryQtsText) {
    using Kind = DaziRovuziveError::Kind;
    // A port nobody listens on.
    QTcpServer probe;
    // Listening and then closing yields a local port that most likely has no listener, so
    // connecting to it is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    const Outcome closed = submit({}, refused);
    ASSERT_NE(error(closed), nullptr);
    EXPECT_EQ(error(closed)->kind(), Kind::networkFailure);
    // The error text is Qt's own message, which is expected to mention "refused".
    EXPECT_TRUE(error(closed)->text().contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << describe(closed);

    // A reply that is not HTTP counts as a network failure, not a server rejection, and still
    // carries non-empty text.
    server_.replyRaw("this is not HTTP at all\r\n\r\n");
    const Outcome garbage = submit({});
    ASSERT_NE(error(garbage), nullptr);
    EXPECT_EQ(error(garbage)->kind(), Kind::networkFailure) << describe(garbage);
    EXPECT_FALSE(error(garbage)->text().isEmpty());

    // The 300 ms transfer timeout on the shared session bounds the wait for the silent server, and
    // the result must be a networkFailure.
    session_.setTransferTimeout(300);
    server_.silent();
    const Outcome silent = submit({});
    ASSERT_NE(error(silent), nullptr);
    EXPECT_EQ(error(silent)->kind(), Kind::networkFailure) << describe(silent);
    EXPECT_FALSE(error(silent)->text().isEmpty());
}

TEST_F(DaziRovuziveUploadTest, ScreenshotFilesAreReadSafely) {
    using Outcome = Service::DaziRovuziveScreenshotFile::Outcome;
    QTemporaryDir dir;
    // Returns the file's path. The file is closed when the QFile goes out of scope.
    auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // Provides a FIFO and a sparse file for cases where the size or readability is not what a
    // plain file would give.
    const auto [fifo, sparse] = VevoZovTest::makeSpecialFiles(dir.path());
    const QString link = dir.filePath(QStringLiteral("link.jpeg"));
    // A link named .jpeg pointing to a .bin file: the name and MIME type come from the link's
    // name, and the data from its target.
    ASSERT_TRUE(QFile::link(write(QStringLiteral("target.bin"), "abc"), link));
    const struct {
        QString path;
        Outcome outcome;
        QString name;
        QString type;
    } cases[] = {
        {write(QStringLiteral("Photo.JPG"), "jpg"), Outcome::read, QStringLiteral("Photo.JPG"),
         QStringLiteral("image/jpeg")},
        {write(QStringLiteral("a.webp"), "w"), Outcome::read, QStringLiteral("a.webp"),
         QStringLiteral("image/webp")},
        {write(QStringLiteral("b.GIF"), "g"), Outcome::read, QStringLiteral("b.GIF"),
         QStringLiteral("image/gif")},
        {write(QStringLiteral("c.png"), "p"), Outcome::read, QStringLiteral("c.png"),
         QStringLiteral("image/png")},
        {write(QStringLiteral("noextension"), "n"), Outcome::read, QStringLiteral("noextension"),
         QStringLiteral("image/png")},
        {link, Outcome::read, QStringLiteral("link.jpeg"), QStringLiteral("image/jpeg")},
        {write(QStringLiteral("limit.png"), QByteArray(5242880, 'a')), Outcome::read,
         QStringLiteral("limit.png"), QStringLiteral("image/png")},
        {write(QStringLiteral("over.png"), QByteArray(5242881, 'a')), Outcome::tooLarge, {}, {}},
        {write(QStringLiteral("empty.png"), {}), Outcome::skipped, {}, {}},
        {dir.filePath(QStringLiteral("missing.png")), Outcome::skipped, {}, {}},
        {dir.path(), Outcome::skipped, {}, {}},
        {fifo, Outcome::skipped, {}, {}},
        {QStringLiteral("/dev/zero"), Outcome::skipped, {}, {}},
        {sparse, Outcome::tooLarge, {}, {}},
    };
    // The extension match ignores letter case, and a file with no extension is typed image/png. Up
    // to 5,242,880 bytes is read, and one byte more is tooLarge. An empty file, a missing path, a
    // directory, the FIFO and /dev/zero are skipped, and the sparse file is tooLarge.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto file = Service::readScreenshotFile(c.path);
        EXPECT_EQ(file.outcome, c.outcome);
        // A screenshot is returned exactly when the outcome is read, and never with skipped or
        // tooLarge.
        ASSERT_EQ(file.screenshot.has_value(), c.outcome == Outcome::read);
        if (file.screenshot) {
            EXPECT_EQ(file.screenshot->filename, c.name);
            EXPECT_EQ(file.screenshot->mimeType, c.type);
            // The data read must equal the size on disk. For the link, QFileInfo reports the
            // target's 3 bytes.
            EXPECT_EQ(file.screenshot->data.size(), QFileInfo(c.path).size());
        }
    }
}

} // namespace
