/*
 * Turns a feedback error's case and stored values into a message in the requested language, with
 * each case choosing between an English and a Turkish text. limit_ fills the two limit messages.
 * Depending on the case, text_ is shown alone or placed inside a sentence.
 */
#include "feedback/DaziRovuziveError.h"

#include "feedback/VazeMakerHost.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"

namespace VevoZov {

QString DaziRovuziveError::errorDescription(VazeLanguage language) const {
    // Formatted once up front, though only the two limit cases use it: a limit of 5 gives "up to 5
    // screenshots".
    const QString number = QString::number(limit_);
    switch (kind_) {
    case Kind::tooManyScreenshots:
        return vazeText(QStringLiteral("You can attach up to ") + number + QStringLiteral(" screenshots."),
                        QStringLiteral("En fazla ") + number +
                            QStringLiteral(" ekran görüntüsü ekleyebilirsiniz."),
                        std::nullopt, language);
    case Kind::screenshotTooLarge:
        return vazeText(
            QStringLiteral("Each screenshot must be smaller than ") + number + QStringLiteral(" MB."),
            QStringLiteral("Her ekran görüntüsü en fazla ") + number + QStringLiteral(" MB olabilir."),
            std::nullopt, language);
    case Kind::serverRejected:
        return text_;
    case Kind::networkFailure: {
        // The maker's host, not the base URL in use: an override leaves the message as it is.
        const QString host = QString::fromLatin1(vazeMakerHost);
        // text_ is the transport detail and goes in parentheses after the host, in both languages.
        return vazeText(QStringLiteral("Could not reach ") + host + QStringLiteral(" (") + text_ +
                            QStringLiteral("). You can open the feedback page in your browser instead."),
                        host + QStringLiteral(" adresine ulaşılamadı (") + text_ +
                            QStringLiteral("). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz."),
                        std::nullopt, language);
    }
    case Kind::networkPartMissing:
        // Here text_ holds the application's name: it opens the Turkish sentence and sits in the
        // middle of the English one.
        return vazeText(QStringLiteral("The network part of ") + text_ +
                            QStringLiteral(" is not installed, so nothing could be sent. You can open the "
                                           "feedback page in your browser instead."),
                        text_ +
                            QStringLiteral(" uygulamasının ağ bileşeni yüklü değil, bu yüzden hiçbir şey "
                                           "gönderilemedi. Dilerseniz geri bildirim sayfasını tarayıcınızda "
                                           "açabilirsiniz."),
                        std::nullopt, language);
    case Kind::invalidEndpoint:
        return vazeText(QStringLiteral("Feedback server address could not be resolved."),
                        QStringLiteral("Geri bildirim sunucu adresi çözümlenemedi."), std::nullopt, language);
    case Kind::invalidEmail:
        return vazeText(QStringLiteral("Please enter a valid email address."),
                        QStringLiteral("Lütfen geçerli bir e-posta adresi girin."), std::nullopt, language);
    case Kind::messageTooShort:
        // The 10 is part of the wording; limit_ is not read in this case.
        return vazeText(QStringLiteral("Please write a bit more detail (at least 10 characters)."),
                        QStringLiteral("Lütfen en az 10 karakterlik kısa bir açıklama yazın."), std::nullopt,
                        language);
    }
    // Reached only for a value outside the enumeration, which gets an empty description.
    return {};
}

} // namespace VevoZov
