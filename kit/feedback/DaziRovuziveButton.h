#pragma once

#include "feedback/DaziRovuziveKind.h"
#include "foundation/VazeAppVersion.h"
#include "localization/VazeLanguage.h"

#include <QWidget>

#include <optional>

class QAbstractButton;

namespace VevoZov {

class VazeButton;

enum class DaziRovuziveButtonStyle {
    // A small capsule with the symbol alone, at its own size in any layout.
    compactIcon,
    // A glass button with the symbol and "Send Feedback & Ideas".
    labeledPill
};

// The invitation to send feedback: a click opens the maker's web feedback page for its fields through
// DaziRovuziveService::openInBrowser, and does nothing else. Its texts and the page follow `language`, which
// the owner updates.
class DaziRovuziveButton : public QWidget {
    Q_OBJECT

public:
    DaziRovuziveButton(const QString& appName, const VazeAppVersion& version, DaziRovuziveKind kind,
                       VazeLanguage language, DaziRovuziveButtonStyle style,
                       const std::optional<QString>& baseURL = std::nullopt, QWidget* parent = nullptr);

    static inline const QString symbolName = QStringLiteral("bubble.left.and.exclamationmark.bubble.right");

    const QString& appName() const { return appName_; }
    const VazeAppVersion& version() const { return version_; }
    DaziRovuziveKind kind() const { return kind_; }
    VazeLanguage language() const { return language_; }
    DaziRovuziveButtonStyle buttonStyle() const { return style_; }
    const std::optional<QString>& baseURL() const { return baseURL_; }

    void setAppName(const QString& appName) { appName_ = appName; }
    void setVersion(const VazeAppVersion& version) { version_ = version; }
    void setKind(DaziRovuziveKind kind) { kind_ = kind; }
    void setBaseURL(const std::optional<QString>& baseURL) { baseURL_ = baseURL; }
    // Relabels the button in the language; the next click opens the page in it.
    void setLanguage(VazeLanguage language);
    void setButtonStyle(DaziRovuziveButtonStyle style);

    // The control of the current style (objectName "feedbackPillButton" or "feedbackIconButton").
    QAbstractButton* button() const;
    // The pill's title and the tooltip of both styles, in `language`.
    QString title() const;
    QString toolTipText() const;

private:
    void retranslate();
    void open();

    QString appName_;
    VazeAppVersion version_;
    DaziRovuziveKind kind_;
    VazeLanguage language_;
    DaziRovuziveButtonStyle style_;
    std::optional<QString> baseURL_;
    VazeButton* pill_;
    QAbstractButton* icon_;
};

} // namespace VevoZov
