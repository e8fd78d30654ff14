/*
 * Tests VazeAIClient by sending its calls to a loopback RecordingServer, which parses each raw
 * HTTP request, stores it, and answers with a CannedReply picked by a per-test callback. The
 * server runs on the test thread, so it only accepts and answers while await spins the Qt event
 * loop through QTest::qWaitFor. await turns the returned QFuture into an Outcome holding either
 * the text or the thrown exception; errorOf and clientErrorKind rethrow that exception to sort it
 * by type. The tests cover provider defaults, config JSON, request shape, reply parsing, transport
 * failures, threads, checks made before sending, proxies, TLS trust and localised error texts.
 */
#include "foundation/VazeAIClient.h"

#include "../KitTestSupport.h"
#include "foundation/VazeProcessRunner.h"
#include "localization/VazeLanguage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace VevoZov;

namespace {

// Upper bound in milliseconds, 20 seconds, for a single await before the test records a failure
// and moves on with an empty Outcome.
constexpr int kWaitMs = 20000;

// One request as the server read it off the socket.
struct RawRequest {
    QByteArray method;
    // Second word of the request line: the path for a direct request, or host:port when a proxy
    // receives a CONNECT.
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    // Exactly content-length bytes taken from after the blank line, so trailing bytes of a
    // pipelined request are not included.
    QByteArray body;
};

// Not explicit, so a brace list such as {302, "", "Location: ...\r\n"} converts straight to a
// reply; a default-made reply is a 200 with an empty body.
struct CannedReply {
    CannedReply(int status = 200, QByteArray body = {}, QByteArray extraHeaders = {}, bool silent = false)
        : status(status), body(std::move(body)), extraHeaders(std::move(extraHeaders)), silent(silent) {}
    int status;
    QByteArray body;
    QByteArray extraHeaders; // whole lines, each ending in CRLF
    bool silent;             // read the request, never answer
};

// Returns nullopt until both the blank line ending the headers and the whole body have arrived, so
// the caller can append more bytes and try again. Example: the headers end at index 100 and
// content-length is 20, so the buffer needs at least 100 + 4 + 20 = 124 bytes before a request
// comes out.
std::optional<RawRequest> parseRequest(const QByteArray& buffer) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    // Splitting on '\n' alone leaves a '\r' at the end of each line, which the trimmed() calls
    // below remove.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    RawRequest request;
    // value() yields an empty array when the request line has fewer than two words, so a short
    // line gives an empty method or target and never throws.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // A missing content-length counts as 0, so a bodiless request completes as soon as its headers
    // end; text that is not a number also gives 0.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(headerEnd + 4, length);
    return request;
}

// A loopback HTTP (or, given a TLS configuration, HTTPS) server that records each request and answers it.
class RecordingServer {
public:
    // With a TLS configuration the listener is a QSslServer, and each handshake error it reports
    // increments failedHandshakes; without one it is a plain QTcpServer. Listening on port 0 lets
    // the system choose a free port, which port() and url() read back.
    explicit RecordingServer(std::function<CannedReply(const RawRequest&)> answer,
                             const std::optional<QSslConfiguration>& tls = std::nullopt)
        : answer_(std::move(answer)) {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(*tls);
            QObject::connect(server.get(), &QSslServer::errorOccurred, server.get(),
                             [this](QSslSocket*, QAbstractSocket::SocketError) { ++failedHandshakes; });
            server_ = std::move(server);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        // Drains every queued socket each time the signal fires, since one emission can stand for
        // several connections.
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                serve(socket);
        });
        EXPECT_TRUE(server_->listen(QHostAddress::Any));
    }

    quint16 port() const { return server_->serverPort(); }
    QString url(const QString& path, const QString& host = QStringLiteral("127.0.0.1"),
                const QString& scheme = QStringLiteral("http")) const {
        return QStringLiteral("%1://%2:%3%4").arg(scheme, host).arg(port()).arg(path);
    }

    // Every complete request from every connection, in the order parsed; tests clear it between
    // cases so counts refer to one call.
    std::vector<RawRequest> requests;
    // Counts accepted sockets, including ones that never send a complete request, which lets a
    // test show that no connection was made at all.
    int connections = 0;
    int failedHandshakes = 0;

private:
    // Gives each socket its own buffer, held by a shared_ptr so that the copies of the lambda
    // stored in the signal connection and the one called directly all append to the same bytes.
    // Once a full request has arrived it is recorded, the callback picks the reply, and the reply
    // is written with Connection: close before the socket disconnects; a silent reply leaves the
    // socket open so the client waits until its own timeout.
    void serve(QTcpSocket* socket) {
        ++connections;
        auto buffer = std::make_shared<QByteArray>();
        const auto read = [this, socket, buffer] {
            buffer->append(socket->readAll());
            const auto request = parseRequest(*buffer);
            if (!request)
                return;
            // Cleared before answering so that a later request on the same socket starts from an
            // empty buffer.
            buffer->clear();
            requests.push_back(*request);
            const CannedReply reply = answer_(*request);
            if (reply.silent)
                return;
            // Content-Length is taken from the real body size, and extraHeaders are placed before
            // the blank line so they count as headers; every reply uses the reason phrase
            // "Canned", whatever its status.
            socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(reply.status) + " Canned\r\n" +
                          "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(reply.body.size()) + "\r\n" + reply.extraHeaders + "\r\n" +
                          reply.body);
            socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, read);
        // The socket is owned by the server and freed through deleteLater once the peer or this
        // side disconnects.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and that signal would then not
        // fire for them, so anything already buffered is parsed at once.
        if (socket->bytesAvailable() > 0)
            read();
    }

    std::function<CannedReply(const RawRequest&)> answer_;
    std::unique_ptr<QTcpServer> server_;
};

// How a call ended: its text, or the exception it carried.
struct Outcome {
    // On a finished call exactly one of text and error is set; when await gives up, both are left
    // empty.
    std::optional<QString> text;
    std::exception_ptr error;
};

// qWaitFor keeps processing events while it waits, which the loopback server needs in order to
// accept and answer on this thread. result() rethrows an exception stored in the future, which the
// catch-all captures as an exception_ptr.
Outcome await(QFuture<QString> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, kWaitMs)) {
        ADD_FAILURE() << "the call did not finish";
        return {};
    }
    try {
        return {future.result(), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}

// Rethrows the stored exception and returns a copy only if it is an E; any other type is swallowed
// and gives nullopt, the same as no error.
template <class E>
std::optional<E> errorOf(const Outcome& outcome) {
    if (!outcome.error)
        return std::nullopt;
    try {
        std::rethrow_exception(outcome.error);
    } catch (const E& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<VazeAIClientError::Kind> clientErrorKind(const Outcome& outcome) {
    const auto error = errorOf<VazeAIClientError>(outcome);
    return error ? std::optional(error->kind()) : std::nullopt;
}

// Text for failure messages only: the text of a success, or the what() of a stored std::exception.
QString describe(const Outcome& outcome) {
    if (outcome.text)
        return QStringLiteral("text \"%1\"").arg(*outcome.text);
    try {
        std::rethrow_exception(outcome.error);
    } catch (const std::exception& error) {
        return QStringLiteral("error \"%1\"").arg(QString::fromUtf8(error.what()));
    }
}

// Compact form, no spaces or line breaks, for building reply bodies from QJsonObject literals.
QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class VazeAIClientTest : public VevoZovTest::KitEnvironment {};

} // namespace

// The table order must match allCases() position by position, and each provider's raw value must
// round-trip through fromRawValue and also serve as its id.
TEST_F(VazeAIClientTest, ProvidersHaveTheirNamesDefaultsAndRawValues) {
    struct Case {
        VazeAIProvider provider;
        const char* raw;
        QString endpoint;
        const char* model;
        const char* en;
        const char* tr;
    };
    // The host names come from VazeAIHosts as UTF-16 data and are converted here, so the expected
    // endpoints and names follow whatever those constants hold.
    const QString outside = QString::fromUtf16(VazeAIHosts::outsideAPI);
    const QString maker = QString::fromUtf16(VazeAIHosts::makerAPI);
    const QString site = QString::fromUtf16(VazeAIHosts::makerAccountSite);
    const Case cases[] = {
        {VazeAIProvider::ollamaLocal, "ollamaLocal", QStringLiteral("http://127.0.0.1:11434/api/chat"),
         "llama3.2", "Local Ollama (100% Offline)", "Yerel Ollama (%100 Çevrimdışı)"},
        {VazeAIProvider::openAI, "openAI", "https://" + outside + "/v1/chat/completions", "gpt-4o-mini",
         "OpenAI-Compatible (BYO Key)", "OpenAI Uyumlu (Kendi Anahtarın)"},
        {VazeAIProvider::zivurerOrCredits, "zivurerOrCredits", "https://" + maker + "/v1/ai/chat",
         "zivureror-doc-fast", "ZivurerOr Credits (", "ZivurerOr Kredisi ("},
    };
    ASSERT_EQ(VazeAIProvider::allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(VazeAIProvider::allCases()[i], c.provider);
        EXPECT_EQ(c.provider.rawValue(), QLatin1String(c.raw));
        EXPECT_EQ(c.provider.id(), QLatin1String(c.raw));
        EXPECT_EQ(VazeAIProvider::fromRawValue(QString::fromLatin1(c.raw)), c.provider);
        EXPECT_EQ(c.provider.defaultEndpoint(), c.endpoint);
        EXPECT_EQ(c.provider.defaultModel(), QLatin1String(c.model));
        // The credits provider's display name carries the account site and a closing bracket after
        // the text in the table, in both languages; the other providers carry no suffix.
        const QString suffix = c.provider == VazeAIProvider::zivurerOrCredits ? site + u')' : QString();
        VazeLanguage::setCurrent(VazeLanguage::en);
        EXPECT_EQ(c.provider.displayName(), QString::fromUtf8(c.en) + suffix);
        VazeLanguage::setCurrent(VazeLanguage::tr);
        EXPECT_EQ(c.provider.displayName(), QString::fromUtf8(c.tr) + suffix);
    }
    // fromRawValue matches exactly: an empty string, a different case, a prefix or a trailing
    // space all give an empty result.
    for (const char* raw : {"", "OpenAI", "ollama", "openAI "})
        EXPECT_FALSE(VazeAIProvider::fromRawValue(QString::fromLatin1(raw))) << raw;
    // Only checks that hashing the same value twice agrees, which is what its use as a hash-map
    // key needs.
    EXPECT_EQ(std::hash<VazeAIProvider>{}(VazeAIProvider::openAI),
              std::hash<VazeAIProvider>{}(VazeAIProvider::openAI));
}

// Defaults are filled in only when an argument is left out: explicitly passing empty strings keeps
// them empty. fromJson needs all three keys and a provider given as a known raw-value string.
TEST_F(VazeAIClientTest, ConfigTakesDefaultsOnlyForMissingFieldsAndDecodesStrictly) {
    const VazeAIConfig defaults(VazeAIProvider::openAI);
    EXPECT_EQ(defaults.endpointURL, VazeAIProvider(VazeAIProvider::openAI).defaultEndpoint());
    EXPECT_TRUE(defaults.endpointURL.endsWith(u"/v1/chat/completions"));
    EXPECT_EQ(defaults.model, QStringLiteral("gpt-4o-mini"));
    const VazeAIConfig empty(VazeAIProvider::openAI, QString(), QString());
    EXPECT_TRUE(empty.endpointURL.isEmpty());
    EXPECT_TRUE(empty.model.isEmpty());

    const VazeAIConfig config(VazeAIProvider::zivurerOrCredits,
                              QStringLiteral("https://relay.example.test/x"), QStringLiteral("m"));
    const QJsonObject encoded = config.toJson();
    EXPECT_EQ(encoded, (QJsonObject{{"provider", "zivurerOrCredits"},
                                    {"endpointURL", "https://relay.example.test/x"},
                                    {"model", "m"}}));
    EXPECT_EQ(VazeAIConfig::fromJson(encoded), config);
    for (const char* key : {"provider", "endpointURL", "model"}) {
        QJsonObject missing = encoded;
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(VazeAIConfig::fromJson(missing)) << key;
    }
    QJsonObject unknown = encoded;
    unknown.insert("provider", "claude");
    EXPECT_FALSE(VazeAIConfig::fromJson(unknown));
    // A number in the provider field is refused as well, not converted or looked up by position.
    unknown.insert("provider", 1);
    EXPECT_FALSE(VazeAIConfig::fromJson(unknown));
}

// Covers every provider, both loopback spellings and IPv6 loopback: a key is trimmed before use,
// sent as a Bearer header, and never sent for ollamaLocal even when one is given.
TEST_F(VazeAIClientTest, RequestsCarryTheProvidersMethodPathHeadersAndBody) {
    RecordingServer server([](const RawRequest&) {
        // The content has spaces and a newline around it so that the check below also shows that
        // the reply text is trimmed.
        return CannedReply{200, R"({"choices":[{"message":{"role":"assistant","content":" answer \n"}}]})"};
    });
    struct Case {
        const char* name;
        VazeAIProvider provider;
        QString host;
        QString path;
        std::optional<QString> key;
        // The expected authorization header value; empty means the header must be absent.
        QByteArray authorization; // empty: none sent
    };
    const Case cases[] = {
        {"local, no key", VazeAIProvider::ollamaLocal, "127.0.0.1", "/api/chat", std::nullopt, {}},
        {"local ignores a key",
         VazeAIProvider::ollamaLocal,
         "localhost",
         "/api/chat",
         QStringLiteral("sk-x"),
         {}},
        {"openAI trims the key", VazeAIProvider::openAI, "127.0.0.1", "/v1/chat/completions",
         QStringLiteral(" \tsk-test-123 \n"), "Bearer sk-test-123"},
        {"credits over localhost", VazeAIProvider::zivurerOrCredits, "localhost", "/v1/ai/chat",
         QStringLiteral("credit-token"), "Bearer credit-token"},
        {"openAI over IPv6 loopback", VazeAIProvider::openAI, "[::1]", "/v1/chat/completions",
         QStringLiteral("k"), "Bearer k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        // Putting the case name in the model lets the body check tell each case's request apart.
        const VazeAIConfig config(c.provider, server.url(c.path, c.host), QStringLiteral("model-") + c.name);
        const Outcome outcome =
            await(VazeAIClient().complete(QString(), QStringLiteral("Grüße 👋🏽"), config, c.key));
        EXPECT_EQ(outcome.text, QStringLiteral("answer")) << describe(outcome).toStdString();
        ASSERT_EQ(server.requests.size(), 1u);
        const RawRequest& request = server.requests.front();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, c.path.toUtf8());
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        EXPECT_EQ(request.headers.contains("authorization"), !c.authorization.isEmpty());
        EXPECT_EQ(request.headers.value("authorization"), c.authorization);

        QJsonParseError error{};
        const QJsonObject body = QJsonDocument::fromJson(request.body, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        const QJsonArray messages{
            QJsonObject{{"role", "system"}, {"content", ""}},
            QJsonObject{{"role", "user"}, {"content", QStringLiteral("Grüße 👋🏽")}}};
        QJsonObject expected{{"model", QStringLiteral("model-") + c.name}, {"messages", messages}};
        // Only ollamaLocal requests carry "stream": false; the other providers send just model and
        // messages.
        if (c.provider == VazeAIProvider::ollamaLocal)
            expected.insert("stream", false);
        EXPECT_EQ(body, expected);
        // Compact: byte for byte what Qt writes without spaces or line breaks.
        EXPECT_EQ(request.body, QJsonDocument(expected).toJson(QJsonDocument::Compact));
    }
}

// Reply handling: a 2xx status is success, and then choices[0].message.content wins over
// message.content, which wins over response; the chosen text is trimmed. A status outside 2xx is
// an httpError whose description is the status and the start of the body, with the key hidden.
TEST_F(VazeAIClientTest, RepliesAreReadByStatusThenByTheFirstTextPath) {
    const QString key = QStringLiteral("sk-secret-1234567890");
    // Grapheme clusters of several code points: a family emoji and an e with two combining marks.
    QString longBody;
    // A family emoji is 5 code points and 8 UTF-16 units, and the accented e is 3 of each, so 150
    // pairs give 300 grapheme clusters but 1650 UTF-16 units; the 401 case thus shows the cut is
    // counted in clusters.
    for (int i = 0; i < 500; ++i)
        longBody += (i % 2 == 0) ? QStringLiteral("👨‍👩‍👧") : QStringLiteral("e\u0301\u0323");
    QString first300;
    for (int i = 0; i < 150; ++i)
        first300 += QStringLiteral("👨‍👩‍👧") + QStringLiteral("e\u0301\u0323");

    using K = VazeAIClientError::Kind;
    struct Case {
        Case(const char* name, CannedReply reply, std::optional<QString> text,
             std::optional<K> kind = std::nullopt, QString description = {})
            : name(name), reply(std::move(reply)), text(std::move(text)), kind(kind),
              description(std::move(description)) {}
        const char* name;
        CannedReply reply;
        std::optional<QString> text;
        std::optional<K> kind;
        QString description; // of the error, when not empty
    };
    const Case cases[] = {
        {"OpenAI form",
         {200, R"({"choices":[{"message":{"content":"\n  Hello  \t"}}],"response":"no"})"},
         QStringLiteral("Hello")},
        {"empty choices fall to message",
         {200, R"({"choices":[],"message":{"content":" hi\n"}})"},
         QStringLiteral("hi")},
        {"choices not all objects",
         {200, R"({"choices":[{"message":{"content":"a"}},1],"response":"r"})"},
         QStringLiteral("r")},
        {"message content of another type",
         {200, R"({"message":{"content":5},"response":" fallback "})"},
         QStringLiteral("fallback")},
        {"blank content is the empty text",
         {200, R"({"choices":[{"message":{"content":"   "}}]})"},
         QString("")},
        {"201 counts as success", {201, R"({"response":"made"})"}, QStringLiteral("made")},
        {"response of another type", {200, R"({"response":42})"}, std::nullopt, K::emptyResponse},
        {"no known path", {200, R"({"choices":[{"text":"x"}]})"}, std::nullopt, K::emptyResponse},
        {"array at the top", {200, R"([{"response":"x"}])"}, std::nullopt, K::emptyResponse},
        {"401 keeps 300 characters",
         {401, longBody.toUtf8()},
         std::nullopt,
         K::httpError,
         QStringLiteral("HTTP 401: ") + first300},
        {"body not UTF-8",
         {500, QByteArray("oops \xC3\x28 \xFF")},
         std::nullopt,
         K::httpError,
         QStringLiteral("HTTP 500: ")},
        {"quoted key is hidden",
         {403, "Incorrect API key provided: " + key.toUtf8() + "."},
         std::nullopt,
         K::httpError,
         QStringLiteral("HTTP 403: Incorrect API key provided: [REDACTED_KEY].")},
        {"redirect to another host",
         {302, "", "Location: http://elsewhere.example.test/steal\r\n"},
         std::nullopt,
         K::httpError,
         QStringLiteral("HTTP 302: ")},
    };
    // Each case gets its own path, so one server answers the whole table by looking up the request
    // target.
    const auto casePath = [](std::size_t index) { return "/case/" + QByteArray::number(index); };
    std::map<QByteArray, CannedReply> replies;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        replies[casePath(i)] = cases[i].reply;
    replies["/moved"] = {307, "", "Location: /redirected\r\n"};
    replies["/redirected"] = {200, R"({"response":"followed"})"};
    // operator[] inserts a default 200 with an empty body for a path it does not know, and the map
    // is captured by reference, so replies added later, such as /garbage, take effect.
    RecordingServer server([&](const RawRequest& request) { return replies[request.target]; });

    const auto call = [&](const QByteArray& path) {
        // The model argument is left out, so the provider's default model is used; the key is
        // passed on every call so the redaction and redirect checks have one to look for.
        const VazeAIConfig config(VazeAIProvider::openAI, server.url(QString::fromUtf8(path)));
        return await(VazeAIClient().complete(QStringLiteral("s"), QStringLiteral("u"), config, key));
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Outcome outcome = call(casePath(i));
        EXPECT_EQ(outcome.text, c.text) << describe(outcome).toStdString();
        EXPECT_EQ(clientErrorKind(outcome), c.kind) << describe(outcome).toStdString();
        if (!c.description.isEmpty()) {
            const auto error = errorOf<VazeAIClientError>(outcome);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->errorDescription(), c.description);
            // what() is checked as well as errorDescription(), so the key must not leak through
            // either.
            EXPECT_FALSE(QString::fromUtf8(error->what()).contains(key));
        }
    }

    // A redirect within the same origin is followed, with the method and body kept.
    server.requests.clear();
    // The 307 points to a relative path on the same server; the client sends a second request, and
    // the checks below show it is still a POST and still carries the Bearer key.
    EXPECT_EQ(call("/moved").text, QStringLiteral("followed"));
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1].method, "POST");
    EXPECT_EQ(server.requests[1].headers.value("authorization"), "Bearer " + key.toUtf8());

    // A 2xx body that is not JSON: the parser's message and where it stopped.
    replies["/garbage"] = {200, "not json"};
    // A 2xx body that is not JSON gives a VazeAIJSONError, not a VazeAIClientError, carrying the
    // parser's error code and stopping offset.
    const auto parse = errorOf<VazeAIJSONError>(call("/garbage"));
    ASSERT_TRUE(parse);
    EXPECT_NE(parse->error(), QJsonParseError::NoError);
    EXPECT_TRUE(parse->errorDescription().contains(QStringLiteral("offset %1").arg(parse->offset())));
}

TEST_F(VazeAIClientTest, TransportFailuresComeWithQtsCode) {
    // The silent server reads the request and never answers, so only the client's 300 ms timeout
    // can end the call; one recorded request shows there was no retry.
    RecordingServer silent([](const RawRequest&) { return CannedReply{200, {}, {}, true}; });
    const VazeAIClient impatient(std::chrono::milliseconds(300));
    const Outcome timedOut =
        await(impatient.complete(QStringLiteral("s"), QStringLiteral("u"),
                                 VazeAIConfig(VazeAIProvider::ollamaLocal, silent.url("/api/chat"))));
    const auto timeout = errorOf<VazeAITransportError>(timedOut);
    ASSERT_TRUE(timeout) << describe(timedOut).toStdString();
    EXPECT_EQ(timeout->code(), QNetworkReply::TimeoutError) << timeout->what();
    EXPECT_EQ(silent.requests.size(), 1u);

    // The probe takes a free port and releases it when it goes out of scope at the end of the
    // block, leaving nothing listening there.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const Outcome refused = await(VazeAIClient().complete(
        QStringLiteral("s"), QStringLiteral("u"),
        VazeAIConfig(VazeAIProvider::openAI,
                     QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(closedPort)),
        QStringLiteral("sk-secret")));
    const auto connection = errorOf<VazeAITransportError>(refused);
    ASSERT_TRUE(connection) << describe(refused).toStdString();
    EXPECT_EQ(connection->code(), QNetworkReply::ConnectionRefusedError);
    EXPECT_FALSE(connection->errorDescription().isEmpty());
    // The transport error's description must not include the key that was passed.
    EXPECT_FALSE(connection->errorDescription().contains(u"sk-secret"));
}

// Even-numbered calls start on the test thread and odd ones on a worker thread.
// BlockingQueuedConnection makes the loop wait until the worker has stored futures[i], so every
// future is set before awaiting begins. Each reply echoes its own prompt, so crossed replies would
// show up as a mismatch.
TEST_F(VazeAIClientTest, ConcurrentCallsFromTwoThreadsGetTheirOwnReplies) {
    RecordingServer server([](const RawRequest& request) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // messages[0] is the system message, so index 1 holds the user prompt, which is the call's
        // number.
        const QString prompt = body["messages"].toArray()[1].toObject()["content"].toString();
        return CannedReply{200, json({{"message", QJsonObject{{"content", "echo " + prompt}}}})};
    });
    const VazeAIConfig config(VazeAIProvider::ollamaLocal, server.url("/api/chat"));
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    std::vector<QFuture<QString>> futures(8);
    for (int i = 0; i < 8; ++i) {
        const auto start = [&, i] { futures[i] = VazeAIClient().complete("s", QString::number(i), config); };
        if (i % 2 == 0)
            start();
        else
            QMetaObject::invokeMethod(&context, start, Qt::BlockingQueuedConnection);
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(await(futures[i]).text, QStringLiteral("echo %1").arg(i));
    // The worker is stopped and joined before the final count, after every future has finished.
    worker.quit();
    worker.wait();
    EXPECT_EQ(server.requests.size(), 8u);
}

// Every case is refused synchronously: the future is already finished when complete returns, and
// the server sees no connection. A key that is blank or contains CR, LF or NUL counts as missing.
// Plain http is accepted only for loopback hosts, with or without a key, so a LAN address or a
// name that merely starts with localhost is refused.
TEST_F(VazeAIClientTest, NothingIsSentWithoutAUsableKeyOrEndpoint) {
    RecordingServer server([](const RawRequest&) { return CannedReply{200, R"({"response":"x"})"}; });
    using K = VazeAIClientError::Kind;
    struct Case {
        const char* name;
        VazeAIProvider provider;
        QString endpoint;
        std::optional<QString> key;
        K kind;
    };
    // Reused for the credits case too: the case is refused over its key before the endpoint
    // matters.
    const QString openAIPath = server.url("/v1/chat/completions");
    const Case cases[] = {
        {"no key", VazeAIProvider::openAI, openAIPath, std::nullopt, K::missingAPIKey},
        {"blank key", VazeAIProvider::openAI, openAIPath, QStringLiteral("   "), K::missingAPIKey},
        {"line break inside", VazeAIProvider::zivurerOrCredits, openAIPath,
         QStringLiteral("sk-a\r\nX-Injected: 1"), K::missingAPIKey},
        {"NUL inside", VazeAIProvider::openAI, openAIPath, QStringLiteral("sk-a") + QChar(0) + u'b',
         K::missingAPIKey},
        {"empty endpoint", VazeAIProvider::ollamaLocal, QString(), std::nullopt, K::invalidEndpoint},
        {"empty endpoint with key", VazeAIProvider::openAI, QString(), QStringLiteral("sk"),
         K::invalidEndpoint},
        {"relative", VazeAIProvider::ollamaLocal, QStringLiteral("api/chat"), std::nullopt,
         K::invalidEndpoint},
        {"no host", VazeAIProvider::ollamaLocal, QStringLiteral("http:///api/chat"), std::nullopt,
         K::invalidEndpoint},
        {"other scheme", VazeAIProvider::ollamaLocal, QStringLiteral("ftp://127.0.0.1/api/chat"),
         std::nullopt, K::invalidEndpoint},
        {"key over plain http", VazeAIProvider::openAI,
         QStringLiteral("http://api.example.test/v1/chat/completions"), QStringLiteral("sk"),
         K::invalidEndpoint},
        {"prompt over plain http without a key", VazeAIProvider::ollamaLocal,
         QStringLiteral("http://ollama.example.test:11434/api/chat"), std::nullopt, K::invalidEndpoint},
        {"prompt over plain http to a LAN address", VazeAIProvider::ollamaLocal,
         QStringLiteral("http://192.168.1.20:11434/api/chat"), std::nullopt, K::invalidEndpoint},
        {"loopback-looking host", VazeAIProvider::zivurerOrCredits,
         server.url("/v1/ai/chat", QStringLiteral("localhost.example.test")), QStringLiteral("sk"),
         K::invalidEndpoint},
        {"not a URL", VazeAIProvider::openAI, QStringLiteral("https://exa mple.test/"), QStringLiteral("sk"),
         K::invalidEndpoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFuture<QString> future =
            VazeAIClient().complete("s", "u", VazeAIConfig(c.provider, c.endpoint), c.key);
        // Decided before anything is sent.
        ASSERT_TRUE(future.isFinished());
        const Outcome outcome = await(future);
        EXPECT_EQ(clientErrorKind(outcome), c.kind) << describe(outcome).toStdString();
    }
    // Runs pending events once so any connection attempt would be accepted and counted before the
    // check.
    QTest::qWait(0);
    EXPECT_EQ(server.connections, 0);
}

// The application proxy is pointed at a recorder that answers 502 to everything, so any request
// the client really makes shows up there. The guard puts back the previous proxy when the test
// ends, even after a failed ASSERT.
TEST_F(VazeAIClientTest, AKeyNeverTravelsOverPlainHttpToAnotherHost) {
    // Every connection the client makes goes to this recorder, which plays a proxy that refuses all.
    RecordingServer proxy([](const RawRequest&) { return CannedReply{502, {}}; });
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
    const auto restore = qScopeGuard([&] { QNetworkProxy::setApplicationProxy(before); });

    const VazeAIClient client;
    const Outcome plain = await(client.complete(
        "s", "u", VazeAIConfig(VazeAIProvider::openAI, "http://api.example.test/v1/chat/completions"),
        "sk-proxy"));
    // Plain http to a non-loopback host with a key is refused before any connection, so the proxy
    // records nothing for this call.
    EXPECT_EQ(clientErrorKind(plain), VazeAIClientError::Kind::invalidEndpoint);
    // The same call over https does reach the proxy, and only as a tunnel request.
    const Outcome tunnelled = await(client.complete(
        "s", "u", VazeAIConfig(VazeAIProvider::openAI, "https://api.example.test/v1/chat/completions"),
        "sk-proxy"));
    // Over https the client only sends CONNECT for host:443 with no authorization header; the 502
    // ends the tunnel, giving a transport error, and the key never reaches the proxy.
    EXPECT_TRUE(errorOf<VazeAITransportError>(tunnelled)) << describe(tunnelled).toStdString();
    ASSERT_EQ(proxy.requests.size(), 1u);
    EXPECT_EQ(proxy.requests[0].method, "CONNECT");
    EXPECT_EQ(proxy.requests[0].target, "api.example.test:443");
    EXPECT_FALSE(proxy.requests[0].headers.contains("authorization"));
}

TEST_F(VazeAIClientTest, HttpsCarriesTheKeyOnlyToATrustedCertificate) {
    const auto openssl = VazeBinaryLocator::locate(QStringLiteral("openssl"));
    ASSERT_TRUE(openssl) << "the openssl command is needed to make a throwaway CA";
    VedeRirurTest::TempDir folder;
    const QString dir = QString::fromStdString(folder.path().string());
    const QStringList common{"-newkey", "ec",    "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes",  "-days", "1"};
    const QStringList makeCA = QStringList{"req",     "-x509",         "-subj", "/CN=VedeRirur test CA",
                                           "-keyout", dir + "/ca.key", "-out",  dir + "/ca.crt"} +
                               common;
    const QStringList makeServer = QStringList{"req",     "-x509",
                                               "-subj",   "/CN=localhost",
                                               "-CA",     dir + "/ca.crt",
                                               "-CAkey",  dir + "/ca.key",
                                               "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                                               "-addext", "basicConstraints=critical,CA:FALSE",
                                               "-keyout", dir + "/server.key",
                                               "-out",    dir + "/server.crt"} +
                                   common;
    // The CA is made first because the server certificate's command reads the CA's key and
    // certificate files.
    for (const QStringList& arguments : {makeCA, makeServer}) {
        const VazeProcessResult result = VazeProcessRunner::run(*openssl, arguments);
        ASSERT_EQ(result.exitCode, 0) << result.stderrString().toStdString();
    }
    const auto readFile = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(dir + "/server.crt")));
    tls.setPrivateKey(QSslKey(readFile(dir + "/server.key"), QSsl::Ec));
    // The server does not ask the client for a certificate; only the client's check of the server
    // is being tested.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    RecordingServer server(
        [](const RawRequest&) {
            return CannedReply{200, R"({"response":"over tls"})"};
        },
        tls);

    const auto call = [&](const QString& host) {
        const VazeAIConfig config(VazeAIProvider::openAI, server.url("/v1/chat/completions", host, "https"));
        return await(VazeAIClient().complete("s", "u", config, QStringLiteral("sk-tls")));
    };
    // Not trusted: the handshake fails, so the request line never reaches the server.
    const Outcome untrusted = call(QStringLiteral("localhost"));
    const auto failure = errorOf<VazeAITransportError>(untrusted);
    ASSERT_TRUE(failure) << describe(untrusted).toStdString();
    EXPECT_EQ(failure->code(), QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(server.requests.empty());

    // The CA is added to the process-wide default configuration, which the client's connections
    // use, and the guard restores the previous default when the test ends.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
    QSslConfiguration trusting = before;
    trusting.addCaCertificates(QSslCertificate::fromData(readFile(dir + "/ca.crt")));
    QSslConfiguration::setDefaultConfiguration(trusting);
    for (const QString& host : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")}) {
        SCOPED_TRACE(host.toStdString());
        server.requests.clear();
        const Outcome trusted = call(host);
        EXPECT_EQ(trusted.text, QStringLiteral("over tls")) << describe(trusted).toStdString();
        ASSERT_EQ(server.requests.size(), 1u);
        // Both hostnames match the certificate's names, so each call succeeds and carries the key
        // over TLS.
        EXPECT_EQ(server.requests[0].headers.value("authorization"), "Bearer sk-tls");
    }
}

// Each error's description is built when it is read, not when the error is made, so switching the
// language between reads changes it; what() follows the current language too. The HTTP error text
// is the same in both languages because it is the status code plus the body text.
TEST_F(VazeAIClientTest, ErrorTextsFollowTheCurrentLanguage) {
    struct Case {
        VazeAIClientError error;
        const char* en;
        const char* tr;
    };
    const Case cases[] = {
        {VazeAIClientError::httpError(429, QStringLiteral("slow down")), "HTTP 429: slow down",
         "HTTP 429: slow down"},
        {VazeAIClientError::invalidEndpoint(), "Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi."},
        {VazeAIClientError::missingAPIKey(),
         "API key or ZivurerOr credit token is required for this provider.",
         "Bu sağlayıcı için API anahtarı veya ZivurerOr kredi jetonu gereklidir."},
        {VazeAIClientError::emptyResponse(), "Provider returned an empty response.",
         "Sağlayıcı boş yanıt döndürdü."},
    };
    for (const Case& c : cases) {
        VazeLanguage::setCurrent(VazeLanguage::en);
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.en));
        // Made when read, so a language change in between shows.
        VazeLanguage::setCurrent(VazeLanguage::tr);
        EXPECT_EQ(c.error.errorDescription(), QString::fromUtf8(c.tr));
        EXPECT_STREQ(c.error.what(), c.tr);
    }
}
