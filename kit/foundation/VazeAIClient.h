#pragma once

#include "foundation/VazeError.h"

#include <QByteArray>
#include <QFuture>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QNetworkReply>
#include <QString>
#include <QStringView>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

namespace VevoZov {

// The remote hosts the kit knows; every endpoint and display name takes them from here.
namespace VazeAIHosts {
inline constexpr char16_t outsideAPI[] = u"api.openai.com";
inline constexpr char16_t makerAPI[] = u"api.zivureror.com";
inline constexpr char16_t makerAccountSite[] = u"zivureror.com";
} // namespace VazeAIHosts

// The chat services a call can go to. A value type around the case, like VazeLanguage.
class VazeAIProvider {
public:
    enum Case : std::uint8_t {
        ollamaLocal,
        openAI,
        zivurerOrCredits
    };
    static constexpr std::size_t caseCount = 3;

    constexpr VazeAIProvider(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    // "ollamaLocal", "openAI", "zivurerOrCredits"; also the provider's identifier.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // In the current language, read on every call.
    QString displayName() const;
    // An absolute URL: the local server over plain http on the loopback address, the others over https.
    QString defaultEndpoint() const;
    QString defaultModel() const;
    // Only the local server takes requests without a key.
    bool requiresAPIKey() const { return value_ != ollamaLocal; }

    // Exactly the raw values, case-sensitive.
    static std::optional<VazeAIProvider> fromRawValue(QStringView raw);
    static const std::array<VazeAIProvider, caseCount>& allCases();

    QJsonValue toJson() const { return rawValue(); }
    // Nothing for a value that is not one of the raw values.
    static std::optional<VazeAIProvider> fromJson(const QJsonValue& value);

private:
    Case value_;
};

inline std::size_t qHash(VazeAIProvider provider, std::size_t seed = 0) noexcept {
    return ::qHash(static_cast<unsigned>(VazeAIProvider::Case(provider)), seed);
}

// Where a chat call goes and which model answers it.
struct VazeAIConfig {
    // A missing endpoint or model takes the provider's default; an empty one stays empty.
    explicit VazeAIConfig(VazeAIProvider provider, std::optional<QString> endpointURL = std::nullopt,
                          std::optional<QString> model = std::nullopt);

    VazeAIProvider provider;
    QString endpointURL;
    QString model;

    // The keys "provider", "endpointURL" and "model", all three written and all three required.
    QJsonObject toJson() const;
    static std::optional<VazeAIConfig> fromJson(const QJsonObject& object);
    bool operator==(const VazeAIConfig&) const = default;
};

// The client's own failures, described in the current language each time the text is read.
class VazeAIClientError : public VazeError {
public:
    enum class Kind {
        httpError,
        invalidEndpoint,
        missingAPIKey,
        emptyResponse
    };

    static VazeAIClientError httpError(int statusCode, const QString& body);
    static VazeAIClientError invalidEndpoint() { return VazeAIClientError(Kind::invalidEndpoint, 0, {}); }
    static VazeAIClientError missingAPIKey() { return VazeAIClientError(Kind::missingAPIKey, 0, {}); }
    static VazeAIClientError emptyResponse() { return VazeAIClientError(Kind::emptyResponse, 0, {}); }

    Kind kind() const { return kind_; }
    int statusCode() const { return statusCode_; }
    const QString& body() const { return body_; }
    using VazeError::errorDescription;
    QString errorDescription(VazeLanguage language) const override;

private:
    VazeAIClientError(Kind kind, int statusCode, QString body)
        : VazeError("AI client error"), kind_(kind), statusCode_(statusCode), body_(std::move(body)) {}
    Kind kind_;
    int statusCode_;
    QString body_;
};

// A 2xx reply that is not JSON: the parser's message and the byte offset where it stopped.
class VazeAIJSONError : public std::exception {
public:
    explicit VazeAIJSONError(const QJsonParseError& error);
    QJsonParseError::ParseError error() const { return error_; }
    int offset() const { return offset_; }
    QString errorDescription() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QJsonParseError::ParseError error_;
    int offset_;
    QString message_;
    QByteArray what_;
};

// The request never got an HTTP status: Qt's code and text (refused, timed out, TLS failure, …).
class VazeAITransportError : public std::exception {
public:
    VazeAITransportError(QNetworkReply::NetworkError code, QString text);
    QNetworkReply::NetworkError code() const { return code_; }
    QString errorDescription() const { return text_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QNetworkReply::NetworkError code_;
    QString text_;
    QByteArray what_;
};

// One-shot chat completions: a system and a user prompt in, the reply text out.
class VazeAIClient {
public:
    static constexpr std::chrono::milliseconds defaultTransferTimeout{90000};
    // At most this many characters of an error reply's body go into an httpError.
    static constexpr std::size_t errorBodyCharacters = 300;

    VazeAIClient() = default;
    // Tests shorten how long a request may go without any data moving.
    explicit VazeAIClient(std::chrono::milliseconds transferTimeout) : transferTimeout_(transferTimeout) {}

    // Sends one chat request from the calling thread, which must run an event loop until the future ends.
    // The future holds the trimmed reply text, or the exception: VazeAIClientError (invalidEndpoint and
    // missingAPIKey before anything is sent), VazeAIJSONError or VazeAITransportError. The key is sent
    // trimmed as a bearer token to the providers that need one, and never appears in an error text.
    QFuture<QString> complete(const QString& systemPrompt, const QString& userPrompt,
                              const VazeAIConfig& config,
                              const std::optional<QString>& apiKey = std::nullopt) const;

    // The reply text for a response with this HTTP status (nothing when the response was not HTTP) and
    // body, or the exception complete() reports for it. Occurrences of `secret` in an error body are
    // hidden.
    static QString replyText(std::optional<int> statusCode, const QByteArray& body,
                             const QString& secret = {});

private:
    std::chrono::milliseconds transferTimeout_ = defaultTransferTimeout;
};

} // namespace VevoZov

template <>
struct std::hash<VevoZov::VazeAIProvider> {
    std::size_t operator()(VevoZov::VazeAIProvider provider) const noexcept { return qHash(provider); }
};
