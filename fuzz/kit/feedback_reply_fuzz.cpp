// The feedback server's reply: any status and body. A status of 200 to 299 always gives a receipt (the
// server's values where they have the right type, the defaults elsewhere); any other status is a rejection
// with a message that is never empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "feedback/DaziRovuziveError.h"
#include "feedback/DaziRovuziveService.h"

using namespace VevoZov;
namespace Service = VevoZov::DaziRovuziveService;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    // Two bytes of status (0 to 65535, so odd and out-of-range ones too), one of screenshot count, the body.
    const int status = data[0] << 8 | data[1];
    const qsizetype screenshots = data[2] % 6;
    const QByteArray body(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));
    const bool success = status >= 200 && status <= 299;
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        try {
            const DaziRovuziveReceipt receipt =
                Service::receiptFromReply(status, body, screenshots, language);
            if (!success)
                std::abort();
            // Without a JSON object every value is the default one (keys may hide behind escapes, so the
            // object's own keys are what counts).
            const QJsonObject object = QJsonDocument::fromJson(body).object();
            if (!object.contains(QLatin1String("attachments_count")) &&
                receipt.attachmentsCount != screenshots)
                std::abort();
            if (!object.contains(QLatin1String("reference_code")) &&
                receipt.referenceCode != Service::defaultReferenceCode)
                std::abort();
            if (!object.contains(QLatin1String("message")) &&
                receipt.message != Service::defaultThankYou(language))
                std::abort();
        } catch (const DaziRovuziveError& error) {
            if (success || error.kind() != DaziRovuziveError::Kind::serverRejected || error.text().isEmpty())
                std::abort();
        }
    }
    return 0;
}
