#pragma once

#include "design/VazeProductPalette.h"
#include "foundation/VazeAppLogger.h"
#include "foundation/VazeAppVersion.h"
#include "foundation/VazeLogEntry.h"
#include "foundation/VazeReleaseLog.h"
#include "localization/VazeLanguage.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace VevoZov {

class VazeButton;
class VazeGroundBackground;
class VazeVersionBadge;
class DaziRovuziveButton;

// The sheet that tells which version runs: a version card, the release history read from the bundle's
// release log (else `fallbackReleases`), and the newest runtime log entries with a level filter and log
// actions. With `onClose` it also shows a header (brand mark, title, close button; Escape closes too) over
// the palette's ground. Every showing re-reads the release log and the log file on the GUI thread. The
// filter, the lists and the "Copied" state belong to this widget: presenters build a fresh one each time.
class VazeVersionAndLogsView : public QWidget {
    Q_OBJECT

public:
    VazeVersionAndLogsView(const QString& appName, const VazeAppVersion& version,
                           std::shared_ptr<VazeAppLogger> logger, VazeProductPalette palette,
                           VazeLanguage language, std::vector<VazeReleaseLogRecord> fallbackReleases,
                           std::function<void()> onClose, QWidget* parent = nullptr);
    ~VazeVersionAndLogsView() override;

    // The entries shown per reload and the entries put on the clipboard by Copy.
    static constexpr int shownEntryLimit = 120;
    static constexpr int copiedEntryLimit = 250;

    // The time of day of a log timestamp: up to 8 characters after its first "T", or its first 8 characters
    // when it has none.
    static QString timeOfDay(const QString& timestamp);

    VazeLogLevel minimumLevel() const { return minimumLevel_; }
    const std::vector<VazeLogEntry>& entries() const { return entries_; }
    const std::vector<VazeReleaseLogRecord>& releases() const { return releases_; }
    bool hasCopied() const { return copied_; }
    // Whether the view paints the palette's ground under itself (with onClose it does); a presenter that
    // paints the ground itself turns it off.
    void setGroundVisible(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildVersionCard();
    QWidget* buildReleaseCard();
    QWidget* buildLogsCard();

    void reloadAll();
    void reloadEntries();
    void showReleases();
    void showEntries();
    void setMinimumLevel(VazeLogLevel level);
    void copyLog();
    void clearLog();
    QString text(const QString& en, const QString& tr) const;

    const QString appName_;
    const VazeAppVersion version_;
    const std::shared_ptr<VazeAppLogger> logger_;
    const VazeProductPalette palette_;
    const VazeLanguage language_;
    const std::vector<VazeReleaseLogRecord> fallbackReleases_;
    const std::function<void()> onClose_;

    VazeLogLevel minimumLevel_ = VazeLogLevel::debug;
    std::vector<VazeLogEntry> entries_;
    std::vector<VazeReleaseLogRecord> releases_;
    bool copied_ = false;

    VazeGroundBackground* ground_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* releaseRows_ = nullptr;
    QLabel* releasesEmpty_ = nullptr;
    QVBoxLayout* logRows_ = nullptr;
    QLabel* logsEmpty_ = nullptr;
    std::array<QAbstractButton*, 4> filterSegments_{};
    VazeButton* copyButton_ = nullptr;
};

// A version badge that opens the version and logs view in a window-modal dialog of its own (at least
// 720 × 560), with an optional compact feedback button beside it. Without a logger it takes the process's
// shared logger for `appName`.
class VazeVersionBadgeButton : public QWidget {
    Q_OBJECT

public:
    VazeVersionBadgeButton(const QString& appName, const VazeAppVersion& version,
                           std::shared_ptr<VazeAppLogger> logger, VazeProductPalette palette,
                           VazeLanguage language, bool showBuild, bool showFeedbackButton,
                           QWidget* parent = nullptr);

    static constexpr QSize minimumSheetSize{720, 560};

    QAbstractButton* badgeButton() const { return badgeButton_; }
    // Null without showFeedbackButton.
    DaziRovuziveButton* feedbackButton() const { return feedbackButton_; }
    // The open dialog, or null.
    QDialog* sheet() const { return sheet_; }
    const std::shared_ptr<VazeAppLogger>& logger() const { return logger_; }
    QString toolTipText() const;

    // Opens the dialog with a fresh view (or raises the open one).
    void presentSheet();

private:
    const QString appName_;
    const VazeAppVersion version_;
    const std::shared_ptr<VazeAppLogger> logger_;
    const VazeProductPalette palette_;
    const VazeLanguage language_;
    QAbstractButton* badgeButton_ = nullptr;
    DaziRovuziveButton* feedbackButton_ = nullptr;
    QPointer<QDialog> sheet_;
};

} // namespace VevoZov
