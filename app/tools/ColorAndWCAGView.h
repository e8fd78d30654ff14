#pragma once

#include "tools/ToolWorkspaceView.h"

#include "base/ColorValue.h"

#include <QString>

#include <array>

class GlassColorChip;
class GlassCopyRow;
class GlassPageScrollArea;
class QLabel;
class QLineEdit;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
class VazeGlassCard;
} // namespace VevoZov

// The colour and WCAG workspace: a foreground and a background colour typed, swapped, picked from the screen
// or from the recent swatches; their contrast ratio with a preview, four pass/fail pills and, when normal
// text fails, an accessible foreground to apply; the foreground in seven text forms; its harmonies, tints
// and shades. The colours and the swatches live in the view model; each refresh computes one contrast
// report and one set of harmonies (microseconds), inline.
class ColorAndWCAGView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    static constexpr int formatCount = 7;
    static constexpr int gradeCount = 4;
    static constexpr int harmonyRowCount = 5;
    static constexpr int maximumRecentChips = 12;

    explicit ColorAndWCAGView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~ColorAndWCAGView() override;

    QLineEdit* foregroundField() const { return foregroundField_; }
    QLineEdit* backgroundField() const { return backgroundField_; }
    GlassColorChip* foregroundSwatch() const { return foregroundSwatch_; }
    GlassColorChip* backgroundSwatch() const { return backgroundSwatch_; }
    // The parse error of either field, elided in the middle to the card's width; hidden without one.
    StatusBadgePill* errorPill() const { return errorPill_; }
    QWidget* recentRow() const { return recentRow_; }
    // The chips of the recent swatches shown now, newest first.
    QList<GlassColorChip*> recentChips() const;
    QLabel* ratioLabel() const { return ratio_; }
    QWidget* previewBox() const { return preview_; }
    StatusBadgePill* gradePill(int index) const { return grades_.at(static_cast<std::size_t>(index)); }
    QWidget* suggestionRow() const { return suggestion_; }
    QLabel* suggestionText() const { return suggestionText_; }
    GlassCopyRow* formatRow(int index) const { return formats_.at(static_cast<std::size_t>(index)); }
    // Complementary, analogous, triadic, tints, shades.
    QList<GlassColorChip*> harmonyChips(int row) const;

    // The actions of the controls.
    void swapColors();
    void pickFromScreen();
    // Makes the current report's suggestion the foreground (and the newest swatch); the background stays.
    void applySuggestion();
    void useRecentSwatch(int index);
    void copyFormat(int index);
    void copyHarmony(const GlassColorChip* chip);

protected:
    void refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildInputCard();
    QWidget* buildColorBlock(QLineEdit*& field, GlassColorChip*& swatch, QLabel*& caption,
                             const QString& name, const QString& placeholder);
    QWidget* buildContrastCard();
    QWidget* buildFormatsCard();
    QWidget* buildHarmoniesCard();

    // A field's text changed (typed, or written by the view model): a colour that parses becomes the
    // field's colour and clears the error; anything else changes nothing.
    void followInput(const QString& input, const VedeRirurCore::ColorValue& current,
                     void (ToolsStudioViewModel::*setColor)(const VedeRirurCore::ColorValue&));
    // The foreground, its input and the newest swatch become the colour; the error goes.
    void useAsForeground(const VedeRirurCore::ColorValue& color);
    void showError();

    GlassPageScrollArea* page_ = nullptr;
    QWidget* inputCard_ = nullptr;
    QLineEdit* foregroundField_ = nullptr;
    QLineEdit* backgroundField_ = nullptr;
    GlassColorChip* foregroundSwatch_ = nullptr;
    GlassColorChip* backgroundSwatch_ = nullptr;
    QLabel* foregroundCaption_ = nullptr;
    QLabel* backgroundCaption_ = nullptr;
    VevoZov::VazeButton* swapButton_ = nullptr;
    VevoZov::VazeButton* pickButton_ = nullptr;
    StatusBadgePill* errorPill_ = nullptr;
    QWidget* recentRow_ = nullptr;
    QLabel* recentCaption_ = nullptr;
    std::array<GlassColorChip*, maximumRecentChips> recent_{};

    QLabel* ratio_ = nullptr;
    QWidget* preview_ = nullptr;
    QLabel* previewHeading_ = nullptr;
    QLabel* previewBody_ = nullptr;
    std::array<StatusBadgePill*, gradeCount> grades_{};
    QWidget* suggestion_ = nullptr;
    GlassColorChip* suggestionSwatch_ = nullptr;
    QLabel* suggestionTitle_ = nullptr;
    QLabel* suggestionText_ = nullptr;
    VevoZov::VazeButton* applyButton_ = nullptr;

    QLabel* formatsTitle_ = nullptr;
    std::array<GlassCopyRow*, formatCount> formats_{};
    // The values the rows show, which their copies write.
    std::array<QString, formatCount> formatValues_;

    QLabel* harmoniesTitle_ = nullptr;
    std::array<QLabel*, harmonyRowCount> harmonyTitles_{};
    std::array<QList<GlassColorChip*>, harmonyRowCount> harmonyChips_;
};
