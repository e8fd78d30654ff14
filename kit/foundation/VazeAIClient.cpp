/*
 * Maps each provider case to its raw, display, endpoint and model strings, reads and writes
 * configurations as JSON, and sends one chat request through the network module, ending a QFuture
 * with the reply text or an exception. complete() checks the endpoint and then the key at once,
 * returning an already-failed future when either is rejected, then builds a JSON POST and hands it
 * to the module with a callback that fills a shared promise. The callback turns a cancelled reply
 * into a timeout and a failure without an error status into VazeAITransportError. Every other
 * reply goes to replyText(), which turns a non-2xx status into httpError with the key hidden, and
 * otherwise tries three reply shapes in turn.
 */
#include "foundation/VazeAIClient.h"

#include "localization/VazeLanguage.h"
#include "localization/VazeLanguageCatalog.h"
#include "localization/VazeLocalizationStore.h"
#include "network/VazeNetworkModule.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace VevoZov {

// ---- Providers and configuration ----

QString VazeAIProvider::rawValue() const {
    // Each case returns; the empty string after the switch is only reached by a value_ outside the
    // three cases.
    switch (value_) {
    case ollamaLocal:
        return QStringLiteral("ollamaLocal");
    case openAI:
        return QStringLiteral("openAI");
    case zivurerOrCredits:
        return QStringLiteral("zivurerOrCredits");
    }
    return {};
}

QString VazeAIProvider::displayName() const {
    // The language is read once per call, so a change between calls shows on the next call.
    const VazeLanguage language = VazeLanguage::current();
    switch (value_) {
    case ollamaLocal:
        return vazeText(QStringLiteral("Local Ollama (100% Offline)"),
                        QStringLiteral("Yerel Ollama (%100 Çevrimdışı)"), std::nullopt, language);
    case openAI:
        return vazeText(QStringLiteral("OpenAI-Compatible (BYO Key)"),
                        QStringLiteral("OpenAI Uyumlu (Kendi Anahtarın)"), std::nullopt, language);
    case zivurerOrCredits: {
        // The same parenthesised account site is appended in both languages.
        const QString site = QStringLiteral(" (") + QString::fromUtf16(VazeAIHosts::makerAccountSite) + u')';
        return vazeText(QStringLiteral("ZivurerOr Credits") + site,
                        QStringLiteral("ZivurerOr Kredisi") + site, std::nullopt, language);
    }
    }
    return {};
}

QString VazeAIProvider::defaultEndpoint() const {
    switch (value_) {
    case ollamaLocal:
        // endpointFor lets plain http through only for a host VazeNetwork::isLoopbackHost accepts,
        // and this default relies on that.
        return QStringLiteral("http://127.0.0.1:11434/api/chat");
    case openAI:
        return QStringLiteral("https://") + QString::fromUtf16(VazeAIHosts::outsideAPI) +
               QStringLiteral("/v1/chat/completions");
    case zivurerOrCredits:
        return QStringLiteral("https://") + QString::fromUtf16(VazeAIHosts::makerAPI) +
               QStringLiteral("/v1/ai/chat");
    }
    return {};
}

QString VazeAIProvider::defaultModel() const {
    switch (value_) {
    case ollamaLocal:
        return QStringLiteral("llama3.2");
    case openAI:
        return QStringLiteral("gpt-4o-mini");
    case zivurerOrCredits:
        return QStringLiteral("zivureror-doc-fast");
    }
    return {};
}

const std::array<VazeAIProvider, VazeAIProvider::caseCount>& VazeAIProvider::allCases() {
    // A function-local static is built once, and this order is the order fromRawValue scans.
    static const std::array<VazeAIProvider, caseCount> cases{ollamaLocal, openAI, zivurerOrCredits};
    return cases;
}

// A linear scan of exact, case-sensitive matches: "openAI" finds a provider, "openai" yields
// nothing.
std::optional<VazeAIProvider> VazeAIProvider::fromRawValue(QStringView raw) {
    for (const VazeAIProvider provider : allCases()) {
        if (provider.rawValue() == raw)
            return provider;
    }
    return std::nullopt;
}

std::optional<VazeAIProvider> VazeAIProvider::fromJson(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return fromRawValue(value.toString());
}

// Only a missing value falls back, so VazeAIConfig(openAI) gets the https endpoint and
// "gpt-4o-mini", while an empty string passed in stays empty.
VazeAIConfig::VazeAIConfig(VazeAIProvider provider, std::optional<QString> endpointURL,
                           std::optional<QString> model)
    : provider(provider), endpointURL(endpointURL ? std::move(*endpointURL) : provider.defaultEndpoint()),
      model(model ? std::move(*model) : provider.defaultModel()) {}

QJsonObject VazeAIConfig::toJson() const {
    return QJsonObject{{QStringLiteral("provider"), provider.toJson()},
                       {QStringLiteral("endpointURL"), endpointURL},
                       {QStringLiteral("model"), model}};
}

// One unknown provider string or one non-string field rejects the whole object; an empty endpoint
// string is kept rather than defaulted, because it is passed on as a value.
std::optional<VazeAIConfig> VazeAIConfig::fromJson(const QJsonObject& object) {
    const auto provider = VazeAIProvider::fromJson(object.value(QStringLiteral("provider")));
    const QJsonValue endpoint = object.value(QStringLiteral("endpointURL"));
    const QJsonValue model = object.value(QStringLiteral("model"));
    if (!provider || !endpoint.isString() || !model.isString())
        return std::nullopt;
    return VazeAIConfig(*provider, endpoint.toString(), model.toString());
}

// ---- Errors ----

VazeAIClientError VazeAIClientError::httpError(int statusCode, const QString& body) {
    return VazeAIClientError(Kind::httpError, statusCode, body);
}

// Only the http case is not translated: it is the status and the server's own (already redacted)
// body.
QString VazeAIClientError::errorDescription(VazeLanguage language) const {
    switch (kind_) {
    case Kind::httpError:
        // Machine output reads the same in every language.
        return QStringLiteral("HTTP %1: ").arg(statusCode_) + body_;
    case Kind::invalidEndpoint:
        return vazeText(QStringLiteral("Invalid AI endpoint URL."),
                        QStringLiteral("Geçersiz AI uç noktası adresi."), std::nullopt, language);
    case Kind::missingAPIKey:
        return vazeText(
            QStringLiteral("API key or ZivurerOr credit token is required for this provider."),
            QStringLiteral("Bu sağlayıcı için API anahtarı veya ZivurerOr kredi jetonu gereklidir."),
            std::nullopt, language);
    case Kind::emptyResponse:
        return vazeText(QStringLiteral("Provider returned an empty response."),
                        QStringLiteral("Sağlayıcı boş yanıt döndürdü."), std::nullopt, language);
    }
    return {};
}

// message_ is declared before what_, so it is built first and what_ can copy it; what() then
// points into a buffer this object owns.
VazeAIJSONError::VazeAIJSONError(const QJsonParseError& error)
    : error_(error.error), offset_(error.offset),
      message_(error.errorString() + QStringLiteral(" (at offset %1)").arg(error.offset)),
      what_(message_.toUtf8()) {}

// text_ is declared before what_, so what_ reads the moved-into member and not the moved-from
// parameter.
VazeAITransportError::VazeAITransportError(QNetworkReply::NetworkError code, QString text)
    : code_(code), text_(std::move(text)), what_(text_.toUtf8()) {}

// ---- Requests ----

namespace {

// An absolute http or https URL with a host; a prompt is as private as a key, so plain http goes only to this
// machine, whatever the provider.
std::optional<QUrl> endpointFor(const VazeAIConfig& config) {
    const QUrl url(config.endpointURL, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme == u"https")
        return url;
    if (scheme != u"http")
        return std::nullopt;
    if (!VazeNetwork::isLoopbackHost(url.host()))
        return std::nullopt;
    return url;
}

// Trimmed, and only on one header line: a pasted line break inside makes it no key at all.
std::optional<QString> bearerKey(const std::optional<QString>& apiKey) {
    if (!apiKey)
        return std::nullopt;
    // Trimming drops a pasted trailing newline, so "abc\n" becomes "abc", but "ab\ncd" keeps an
    // inner control character and yields no key.
    QString key = apiKey->trimmed();
    const bool hasControl =
        std::any_of(key.cbegin(), key.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (key.isEmpty() || hasControl)
        return std::nullopt;
    return key;
}

QByteArray requestBody(const QString& systemPrompt, const QString& userPrompt, const VazeAIConfig& config) {
    QJsonObject body{
        {QStringLiteral("model"), config.model},
        {QStringLiteral("messages"),
         QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                {QStringLiteral("content"), systemPrompt}},
                    QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                {QStringLiteral("content"), userPrompt}}}},
    };
    // Asks the local server for a single non-streamed reply, which replyText parses as one JSON
    // document.
    if (config.provider == VazeAIProvider::ollamaLocal)
        body.insert(QStringLiteral("stream"), false);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// An already-finished future carrying the exception, so an early rejection reaches the caller the
// same way a network failure does, with nothing sent.
template <typename Error>
QFuture<QString> failed(const Error& error) {
    QPromise<QString> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(error));
    promise.finish();
    return promise.future();
}

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

// The body as UTF-8, the empty text when it is not.
QString strictUTF8(const QByteArray& bytes) {
    // A leading byte-order mark is dropped; any invalid byte empties the whole text, so the
    // httpError then carries just the status.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text;
}

std::optional<QString> textAt(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> messageContent(const QJsonValue& message) {
    if (!message.isObject())
        return std::nullopt;
    return textAt(message.toObject(), QLatin1StringView("content"));
}

// The OpenAI form: every element of "choices" an object, the first one's "message" holding "content".
std::optional<QString> choicesContent(const QJsonObject& reply) {
    // A single non-object element rejects this shape even when the first element is fine, and
    // replyText moves on to the next shape.
    const QJsonValue choices = reply.value(QLatin1StringView("choices"));
    if (!choices.isArray())
        return std::nullopt;
    const QJsonArray array = choices.toArray();
    if (array.isEmpty() ||
        !std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return std::nullopt;
    return messageContent(array.first().toObject().value(QLatin1StringView("message")));
}

// Qt reports its transfer timeout as a cancellation; say what happened.
VazeAITransportError timedOut() {
    return VazeAITransportError(QNetworkReply::TimeoutError,
                                vazeText(QStringLiteral("The request timed out."),
                                         QStringLiteral("İstek zaman aşımına uğradı."), std::nullopt,
                                         VazeLanguage::current()));
}

} // namespace

QString VazeAIClient::replyText(std::optional<int> statusCode, const QByteArray& body,
                                const QString& secret) {
    // A reply without an HTTP status is reported as empty, not as a transport failure.
    if (!statusCode)
        throw VazeAIClientError::emptyResponse();
    if (!isSuccess(*statusCode)) {
        QString text = strictUTF8(body);
        // A service may quote a rejected key back; it stays out of the error text.
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("[REDACTED_KEY]"));
        // Cut to errorBodyCharacters (300) characters as VazeCharacterText counts them; redaction
        // comes first so a key cut in half at the limit cannot survive.
        text.truncate(VazeCharacterText(text).prefixLength(errorBodyCharacters));
        throw VazeAIClientError::httpError(*statusCode, text);
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw VazeAIJSONError(parseError);
    if (!document.isObject())
        throw VazeAIClientError::emptyResponse();
    const QJsonObject reply = document.object();
    // Shapes are tried in order: choices, then a top-level message.content, then "response". The
    // first string wins, so an empty content string returns "" rather than emptyResponse.
    std::optional<QString> text = choicesContent(reply);
    if (!text)
        text = messageContent(reply.value(QLatin1StringView("message")));
    if (!text)
        text = textAt(reply, QLatin1StringView("response"));
    if (!text)
        throw VazeAIClientError::emptyResponse();
    return text->trimmed();
}

QFuture<QString> VazeAIClient::complete(const QString& systemPrompt, const QString& userPrompt,
                                        const VazeAIConfig& config,
                                        const std::optional<QString>& apiKey) const {
    // The endpoint is checked first, so a bad endpoint is reported even when the key is missing
    // too.
    const std::optional<QUrl> url = endpointFor(config);
    if (!url)
        return failed(VazeAIClientError::invalidEndpoint());
    const std::optional<QString> key = bearerKey(apiKey);
    // For the local provider a missing or rejected key is ignored, and no Authorization header is
    // added below.
    if (config.provider.requiresAPIKey() && !key)
        return failed(VazeAIClientError::missingAPIKey());

    // The loader's reason for a missing module is in the log; the error only says what is missing.
    VazeNetworkModule* network = VazeNetwork::module();
    if (!network)
        return failed(VazeAITransportError(QNetworkReply::UnknownNetworkError,
                                           QStringLiteral("The network part of ") +
                                               QCoreApplication::applicationName() +
                                               QStringLiteral(" is not installed")));

    VazeHttpPost post;
    post.url = *url;
    post.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    // The default is 90000 ms; the test constructor can shorten it.
    post.transferTimeoutMs = static_cast<int>(transferTimeout_.count());
    // No allowRedirect: a redirect to another host would carry the key there.
    QString secret;
    // *key is set here, because the check above returned for any provider that needs a key and has
    // none.
    if (config.provider.requiresAPIKey()) {
        secret = *key;
        post.headers.append(
            {QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + secret.toUtf8()});
    }
    post.body = requestBody(systemPrompt, userPrompt, config);

    // Shared so that the callback's copy keeps the promise alive after complete() returns; it is
    // started before posting so the future is running from the start.
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    // secret is captured by value because it is needed for redaction when the reply arrives.
    network->post(nullptr, std::move(post), [promise, secret](const VazeHttpReply& reply) {
        try {
            // Qt flags 4xx and 5xx (and a refused redirect) as errors too: the status decides first.
            if (reply.error == QNetworkReply::OperationCanceledError)
                throw timedOut(); // nothing else cancels the reply
            // Error plus status 404 goes on to replyText and becomes httpError(404); an error with
            // no status, or with status 200, becomes a transport error.
            if (reply.error != QNetworkReply::NoError && !(reply.status && !isSuccess(*reply.status)))
                throw VazeAITransportError(static_cast<QNetworkReply::NetworkError>(reply.error),
                                           reply.errorText);
            // Anything replyText throws is caught below and stored in the promise instead of
            // escaping the callback.
            promise->addResult(replyText(reply.status, reply.body, secret));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // Called after either the result or the exception, so a waiting future always ends.
        promise->finish();
    });
    return promise->future();
}

} // namespace VevoZov
