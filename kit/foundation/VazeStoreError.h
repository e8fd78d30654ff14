#pragma once

#include "foundation/VazeError.h"

#include <QString>

namespace VevoZov {

// Failures of the keychain and bookmark stores, described in the current language each time the text is
// read. No case carries a secret.
class VazeStoreError : public VazeError {
public:
    enum class Kind {
        // The Secret Service refused the item; `detail` is its own message.
        keychainServiceError,
        keychainNoDefaultCollection,
        keychainLocked,
        // The URL is not a local file; `detail` is the URL.
        bookmarkNotLocalFile,
        // Nothing exists at the path; `detail` is the path.
        bookmarkTargetMissing
    };

    VazeStoreError(Kind kind, QString detail)
        : VazeError("store error"), kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    const QString& detail() const { return detail_; }
    using VazeError::errorDescription;
    QString errorDescription(VazeLanguage language) const override;

private:
    Kind kind_;
    QString detail_;
};

} // namespace VevoZov
