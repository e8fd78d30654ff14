#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace VevoZov {

// Failures of the keychain and bookmark stores, described in the current language each time the text is
// read. No case carries a secret.
class VazeStoreError : public std::exception {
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

    VazeStoreError(Kind kind, QString detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    const QString& detail() const { return detail_; }
    QString errorDescription() const;
    const char* what() const noexcept override;

private:
    Kind kind_;
    QString detail_;
    mutable QByteArray what_;
};

} // namespace VevoZov
