#pragma once

#include "chrome/VazeWindowSheet.h"
#include "localization/VazeLanguage.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace VedeRirurCore {
struct SmartDetectMatch;
}

class PasteAndDetectHeaderButton;
class QAbstractButton;
class QLabel;
class QScrollArea;
class StudioSidebar;
class StudioToast;
class StudioWorkspace;
class ToolsStudioViewModel;
class VedeRirurVersionPill;

namespace VevoZov {
class DaziRovuziveButton;
class VazeBrandMark;
class VazeButton;
class VazeLanguageMenuButton;
class VazeUnifiedHeaderBar;
} // namespace VevoZov

// The whole content of the studio window on its deep-amber ground: the header row in the window's title
// strip, then the tool sidebar beside the workspace of the selected tool, the toast floating over both, and
// the version and logs sheet. It makes the window that hosts it frameless with the kit's window buttons. It
// keeps no state of its own: the toast, the sheet flag, the language and the selection live in the view
// model. It stays left to right in every language.
class MainToolsStudioView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 1240;
    static constexpr int kDefaultHeight = 780;
    static constexpr int kMinimumWidth = 1060;
    static constexpr int kMinimumHeight = 680;
    // The version and logs sheet's panel, where the window leaves room for it.
    static constexpr QSize sheetSize{680, 600};

    explicit MainToolsStudioView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    // Reads the version from bundleInfo instead of the main bundle.
    MainToolsStudioView(ToolsStudioViewModel& viewModel, std::function<QVariantMap()> bundleInfo,
                        QWidget* parent = nullptr);

    StudioSidebar* sidebar() const { return sidebar_; }
    StudioWorkspace* workspace() const { return workspace_; }
    // The vertical scroll view around the workspace.
    QScrollArea* workspaceScroll() const { return scroll_; }
    // The first row, in the window's title strip: it clears the window buttons and drags the window.
    VevoZov::VazeUnifiedHeaderBar* header() const { return header_; }
    VevoZov::VazeBrandMark* brandMark() const { return brandMark_; }
    QLabel* brandTitle() const { return brandTitle_; }
    QAbstractButton* versionButton() const { return versionButton_; }
    VedeRirurVersionPill* versionPill() const { return versionPill_; }
    VevoZov::DaziRovuziveButton* feedbackButton() const { return feedback_; }
    PasteAndDetectHeaderButton* pasteDetectButton() const { return pasteDetect_; }
    VevoZov::VazeButton* loupeButton() const { return loupe_; }
    VevoZov::VazeLanguageMenuButton* languageButton() const { return languageButton_; }
    StudioToast* toast() const { return toast_; }
    // The version and logs sheet, inside the window over its dimmed content, while it is open; else null.
    VevoZov::VazeWindowSheet* sheet() const { return sheet_; }

    // Where Tab stops in the window, in order: the window buttons, the header, the sidebar, then the page,
    // each in reading order, then anything else in the window.
    QList<QWidget*> tabStops() const;
    // Tab (next) or Backtab along tabStops() from the focus; the window hands its own Tab here.
    bool moveFocus(bool next);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void configureWindow();
    QList<QWidget*> focusRegions() const;

    void applyLanguage();
    void applySuggestion();
    QString suggestionSummary(const VedeRirurCore::SmartDetectMatch& suggestion) const;
    void applyToast();
    void applySheet();
    void followLoadedTool();
    void chooseLanguage(VevoZov::VazeLanguage language);
    QString text(const QString& en, const QString& tr) const;

    ToolsStudioViewModel& viewModel_;
    std::function<QVariantMap()> bundleInfo_;

    VevoZov::VazeUnifiedHeaderBar* header_ = nullptr;
    VevoZov::VazeBrandMark* brandMark_ = nullptr;
    QLabel* brandTitle_ = nullptr;
    QAbstractButton* versionButton_ = nullptr;
    VedeRirurVersionPill* versionPill_ = nullptr;
    VevoZov::DaziRovuziveButton* feedback_ = nullptr;
    PasteAndDetectHeaderButton* pasteDetect_ = nullptr;
    VevoZov::VazeButton* loupe_ = nullptr;
    VevoZov::VazeLanguageMenuButton* languageButton_ = nullptr;
    StudioSidebar* sidebar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    StudioWorkspace* workspace_ = nullptr;
    StudioToast* toast_ = nullptr;
    QPointer<VevoZov::VazeWindowSheet> sheet_;
    // The window whose chrome this view set up.
    QPointer<QWidget> chromeWindow_;
    bool configuring_ = false;
};
