#pragma once

#include "tools/ToolWorkspaceView.h"

#include <QString>

#include <array>

class GlassCopyRow;
class QLineEdit;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
class VazeGlassCard;
} // namespace VevoZov

// The timestamp converter: an instant typed or pasted (epoch seconds, milliseconds or microseconds,
// ISO-8601, RFC 2822, …) or set to now by three buttons, shown in eight notations with a copy each, or the
// engine's failure in a pill. The engine answers in microseconds, so each refresh parses once, inline,
// against the clock's "now".
class TimestampConverterView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    static constexpr int rowCount = 8;

    explicit TimestampConverterView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~TimestampConverterView() override;

    QLineEdit* inputField() const { return field_; }
    VevoZov::VazeGlassCard* resultCard() const { return resultCard_; }
    GlassCopyRow* row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    StatusBadgePill* failurePill() const { return failurePill_; }
    // The failure as the engine describes it; the pill shows it elided to the view's width.
    QString failureMessage() const { return failure_; }

    // The actions of the buttons: the field becomes now in whole seconds, in milliseconds, or as ISO-8601.
    void fillNowSeconds();
    void fillNowMilliseconds();
    void fillNowISO8601();
    // Copies the value the row shows.
    void copyRow(int index);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildInputCard();
    QWidget* buildResult();
    // Shows the failure in the pill, elided in the middle to the width the view has.
    void showFailure();

    QLineEdit* field_ = nullptr;
    VevoZov::VazeButton* nowSeconds_ = nullptr;
    VevoZov::VazeButton* nowMilliseconds_ = nullptr;
    VevoZov::VazeButton* nowISO_ = nullptr;
    VevoZov::VazeGlassCard* resultCard_ = nullptr;
    std::array<GlassCopyRow*, rowCount> rows_{};
    // The values the rows show, which their copies write.
    std::array<QString, rowCount> values_;
    StatusBadgePill* failurePill_ = nullptr;
    QString failure_;
};
