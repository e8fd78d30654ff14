/*
 * Builds the page a tool shows in place of its own view: a glass card whose content layout holds
 * the tool's symbol, title and subtitle between two equal stretches, so the group sits vertically
 * centred. The constructor creates both labels through makeCentredLabel, then connects the view
 * model's languageChanged signal to relabel and calls relabel once, so the texts exist before any
 * language change. The presets are only stored.
 */
#include "StudioPlaceholderPage.h"

#include "tools/ToolTitles.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/StudioPalette.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "foundation/VazeUtf8.h"
#include "localization/VazeLocalizationStore.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace VevoZov;

namespace {

// Plain text keeps a title from ever being read as markup. Word wrap with horizontal centring lets
// a long title break inside the card's width. The colour is set on the WindowText role, which
// QLabel paints its text with.
QLabel* makeCentredLabel(const QString& objectName, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

StudioPlaceholderPage::StudioPlaceholderPage(VedeRirurCore::ToolIdentifier tool,
                                             ToolsStudioViewModel& viewModel, std::vector<CronPreset> presets,
                                             QWidget* parent)
    : VazeGlassCard(24, 16, parent), tool_(tool), viewModel_(viewModel), presets_(std::move(presets)) {
    // The object name is "placeholderPage_" followed by the tool's raw value.
    setObjectName(QStringLiteral("placeholderPage_") + fromUtf8(VedeRirurCore::rawValue(tool)));
    QVBoxLayout* layout = contentLayout();
    layout->setSpacing(8);
    layout->addStretch(1);
    auto* symbol = new VazeSymbolLabel(fromUtf8(VedeRirurCore::icon(tool)), 32, vedeRirurAccent(), this);
    symbol->setObjectName(QStringLiteral("placeholderSymbol"));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    title_ = makeCentredLabel(QStringLiteral("placeholderTitle"), VazeFonts::system(17, QFont::DemiBold),
                              VazeGlassTokens::textPrimary(), this);
    subtitle_ = makeCentredLabel(QStringLiteral("placeholderSubtitle"), VazeFonts::system(12),
                                 VazeGlassTokens::textSecondary(), this);
    layout->addWidget(title_);
    layout->addWidget(subtitle_);
    layout->addStretch(1);
    // Keeps the card at least 220 pixels tall when the two stretches have nothing left to share.
    setMinimumHeight(220);
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this, &StudioPlaceholderPage::relabel);
    // The connection only fires on later changes, so the first texts come from this call.
    relabel();
}

// Reads the language from the view model each time instead of taking it from the signal.
void StudioPlaceholderPage::relabel() {
    const VazeLanguage language = viewModel_.language();
    title_->setText(toolTitle(tool_, language));
    subtitle_->setText(toolSubtitle(tool_, language));
}
