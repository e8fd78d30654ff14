/*
 * Turns each store failure kind into one user-facing sentence in the requested language. Each case
 * passes an English and a Turkish text to vazeText, and most insert the failure's detail.
 */
#include "foundation/VazeStoreError.h"

#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"

namespace VevoZov {

QString VazeStoreError::errorDescription(VazeLanguage language) const {
    switch (kind_) {
    // Only the service's own message is language-neutral; the lead sentence is translated.
    case Kind::keychainServiceError: {
        // The service's message reads the same in every language.
        const QString lead = vazeText(QStringLiteral("Could not save to the keyring."),
                                      QStringLiteral("Anahtarlığa kaydedilemedi."), std::nullopt, language);
        // The detail is trimmed, so a blank or whitespace-only service message leaves the lead
        // sentence alone, with no trailing space.
        const QString message = detail_.trimmed();
        return message.isEmpty() ? lead : lead + QLatin1Char(' ') + message;
    }
    case Kind::keychainNoDefaultCollection:
        return vazeText(
            QStringLiteral("Could not save to the keyring: there is no login keyring, and none can be "
                           "created without a desktop session."),
            QStringLiteral("Anahtarlığa kaydedilemedi: oturum anahtarlığı yok ve masaüstü oturumu "
                           "olmadan oluşturulamıyor."),
            std::nullopt, language);
    case Kind::keychainLocked:
        return vazeText(
            QStringLiteral("Could not save to the keyring: the login keyring is locked, and it cannot be "
                           "unlocked without a desktop session."),
            QStringLiteral("Anahtarlığa kaydedilemedi: oturum anahtarlığı kilitli ve masaüstü oturumu "
                           "olmadan açılamıyor."),
            std::nullopt, language);
    case Kind::bookmarkNotLocalFile:
        // The detail, the URL here and the path in the next case, is inserted verbatim in both
        // languages.
        return vazeText(QStringLiteral("Only local files and folders can be remembered: ") + detail_,
                        QStringLiteral("Yalnızca yerel dosya ve klasörler hatırlanabilir: ") + detail_,
                        std::nullopt, language);
    case Kind::bookmarkTargetMissing:
        return vazeText(QStringLiteral("'") + detail_ +
                            QStringLiteral("' does not exist, so it cannot be remembered."),
                        QStringLiteral("'") + detail_ + QStringLiteral("' bulunamadığı için hatırlanamıyor."),
                        std::nullopt, language);
    }
    // Reached only for a value outside the declared kinds.
    return {};
}

} // namespace VevoZov
