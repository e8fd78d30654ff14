// A chat service's reply is outside input: any status and body must give a trimmed text or one of the
// client's designed errors, and an error body stays within its 300 characters without the key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QByteArray>
#include <QString>

#include "foundation/VazeAIClient.h"
#include "localization/VazeLanguageCatalog.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes choose the status (0: the response was not HTTP); the rest is the body.
    const int code = (data[0] << 8 | data[1]) % 600;
    const std::optional<int> status = code == 0 ? std::nullopt : std::optional<int>(code);
    const QByteArray body(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    const QString secret = QStringLiteral("sk-fuzz");
    try {
        const QString text = VazeAIClient::replyText(status, body, secret);
        if (text != text.trimmed() || !status || *status < 200 || *status > 299)
            std::abort();
    } catch (const VazeAIClientError& error) {
        if (error.kind() == VazeAIClientError::Kind::httpError) {
            if (VazeCharacterText(error.body()).characterCount() > VazeAIClient::errorBodyCharacters ||
                error.body().contains(secret) || error.statusCode() != code)
                std::abort();
        } else if (error.kind() != VazeAIClientError::Kind::emptyResponse) {
            std::abort();
        }
    } catch (const VazeAIJSONError& error) {
        if (error.error() == QJsonParseError::NoError)
            std::abort();
    }
    return 0;
}
