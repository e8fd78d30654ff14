#pragma once

#include "foundation/VazeError.h"
#include "localization/VazeLanguage.h"

#include <QString>

namespace VevoZov {

// The one error of the feedback path. It keeps its case and values; the description is built in the
// current language each time it is read, so an error caught before a language switch reads in the new one.
class DaziRovuziveError : public VazeError {
public:
    enum class Kind {
        // `limit` is the allowed number of screenshots.
        tooManyScreenshots,
        // `limit` is the size limit in megabytes.
        screenshotTooLarge,
        // `text` is the server's or the status message, shown unchanged in every language.
        serverRejected,
        // `text` is the transport error's description.
        networkFailure,
        // The installation lacks the network module; `text` is the application's name.
        networkPartMissing,
        invalidEndpoint,
        invalidEmail,
        messageTooShort
    };

    static DaziRovuziveError tooManyScreenshots(int max) { return {Kind::tooManyScreenshots, max, {}}; }
    static DaziRovuziveError screenshotTooLarge(int maxMB) { return {Kind::screenshotTooLarge, maxMB, {}}; }
    static DaziRovuziveError serverRejected(QString message) {
        return {Kind::serverRejected, 0, std::move(message)};
    }
    static DaziRovuziveError networkFailure(QString detail) {
        return {Kind::networkFailure, 0, std::move(detail)};
    }
    static DaziRovuziveError networkPartMissing(QString appName) {
        return {Kind::networkPartMissing, 0, std::move(appName)};
    }
    static DaziRovuziveError invalidEndpoint() { return {Kind::invalidEndpoint, 0, {}}; }
    static DaziRovuziveError invalidEmail() { return {Kind::invalidEmail, 0, {}}; }
    static DaziRovuziveError messageTooShort() { return {Kind::messageTooShort, 0, {}}; }

    Kind kind() const { return kind_; }
    int limit() const { return limit_; }
    const QString& text() const { return text_; }

    using VazeError::errorDescription;
    // In the given language, for a view that shows its own.
    QString errorDescription(VazeLanguage language) const override;

    bool operator==(const DaziRovuziveError& other) const {
        return kind_ == other.kind_ && limit_ == other.limit_ && text_ == other.text_;
    }

private:
    DaziRovuziveError(Kind kind, int limit, QString text)
        : VazeError("feedback error"), kind_(kind), limit_(limit), text_(std::move(text)) {}

    Kind kind_;
    int limit_;
    QString text_;
};

} // namespace VevoZov
