#pragma once

#include "shell/StudioShortcuts.h"

#include "base/ColorValue.h"
#include "studio/ToolCatalog.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QHBoxLayout;
class QLabel;
class PopoverActionRow;
class PopoverFooterButton;
class PopoverPasteDetectButton;
class PopoverSwatchChip;
class PopoverToolRow;
class StudioRule;
class ToolsStudioViewModel;
class VedeRirurVersionPill;

namespace VevoZov {
class DaziRovuziveButton;
class VazeBrandMark;
} // namespace VevoZov

// The tray popup's content, 296 pixels wide and as tall as its content: the brand header with the feedback
// entry and the version pill, Paste & Detect and the screen colour pick, up to eight recent swatches, the
// quick tools, and Open Studio and Quit. It keeps no state of its own: everything shown is read from the view
// model, and its widgets are built once (swatch chips are keyed by hex, tool rows by tool) and only
// relabelled, shown, hidden and reordered when the model changes.
class MenuBarToolsPopoverView : public QWidget {
    Q_OBJECT

public:
    static constexpr int popoverWidth = 296;
    static constexpr int maximumChips = 8;
    // The shortcut reminders, the same in every language: this desktop's chords.
    static inline const QString pasteDetectHint = studioPasteDetectChord();
    static inline const QString colorPickHint = studioColorPickChord();

    // onOpenStudio opens or raises the studio window; quit ends the application.
    MenuBarToolsPopoverView(ToolsStudioViewModel& viewModel, std::function<void()> onOpenStudio,
                            std::vector<VedeRirurCore::ToolIdentifier> quickTools,
                            std::function<void()> quit = &QCoreApplication::quit, QWidget* parent = nullptr);

    // The actions, as the buttons run them (the tray's menu runs the same ones).
    // Detects what the clipboard holds and routes it, then opens the studio whatever the outcome.
    void pasteAndDetect();
    // Starts the screen colour pick without opening the studio.
    void pickScreenColor();
    // Copies the swatch's hex and says so in a toast; the popover stays.
    void copySwatch(const VedeRirurCore::ColorValue& swatch);
    // Selects the tool, then opens the studio.
    void openTool(VedeRirurCore::ToolIdentifier tool);
    void openStudio();
    void quit();

    VevoZov::VazeBrandMark* brandMark() const { return brandMark_; }
    QLabel* titleLabel() const { return title_; }
    VevoZov::DaziRovuziveButton* feedbackButton() const { return feedback_; }
    VedeRirurVersionPill* versionPill() const { return versionPill_; }
    PopoverPasteDetectButton* pasteDetectButton() const { return pasteDetect_; }
    PopoverActionRow* colorRow() const { return colorRow_; }
    QWidget* swatchBlock() const { return swatchBlock_; }
    QLabel* swatchHeader() const { return swatchHeader_; }
    // The chips shown, in order (newest first).
    std::vector<PopoverSwatchChip*> chips() const;
    QLabel* toolsHeader() const { return toolsHeader_; }
    PopoverToolRow* toolRow(VedeRirurCore::ToolIdentifier tool) const;
    PopoverFooterButton* openStudioButton() const { return openStudioButton_; }
    PopoverFooterButton* quitButton() const { return quitButton_; }
    // The top-level sections in layout order, dividers included.
    QList<QWidget*> sections() const;
    StudioRule* firstDivider() const { return firstDivider_; }

    // The fixed width, and the height the content needs at it.
    QSize sizeHint() const override;

Q_SIGNALS:
    // Emitted before an action hands over to the studio, the colour sampler or quitting: the window showing
    // the popover should close first.
    void dismissRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildHeader();
    QWidget* buildActions();
    QWidget* buildSwatches();
    QWidget* buildQuickTools();
    QWidget* buildFooter();

    QString text(const char* en, const char* tr) const;
    void applyLanguage();
    void applySuggestion();
    void applySwatches();

    ToolsStudioViewModel& viewModel_;
    std::function<void()> onOpenStudio_;
    std::vector<VedeRirurCore::ToolIdentifier> quickTools_;
    std::function<void()> quitApplication_;

    VevoZov::VazeBrandMark* brandMark_ = nullptr;
    QLabel* title_ = nullptr;
    VevoZov::DaziRovuziveButton* feedback_ = nullptr;
    VedeRirurVersionPill* versionPill_ = nullptr;
    PopoverPasteDetectButton* pasteDetect_ = nullptr;
    PopoverActionRow* colorRow_ = nullptr;
    QWidget* swatchBlock_ = nullptr;
    QLabel* swatchHeader_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    // Every chip alive, by hex; those shown are also in chipRow_, in order.
    std::map<QString, PopoverSwatchChip*> chips_;
    QLabel* toolsHeader_ = nullptr;
    std::vector<PopoverToolRow*> toolRows_;
    PopoverFooterButton* openStudioButton_ = nullptr;
    PopoverFooterButton* quitButton_ = nullptr;
    StudioRule* firstDivider_ = nullptr;
};
