/*
 * Draws the head of a tool page: an accent tile with the tool's symbol, the title over the
 * subtitle, a stretch, and a pin star. Language and favourites are read and changed only through
 * the ToolHeaderModel callbacks, so the header itself keeps just the tool and its widgets.
 * refresh() rereads both and restyles the pin, and setTool() swaps the symbol before refreshing.
 */
#include "tools/ToolWorkspaceHeader.h"

#include "tools/ToolTitles.h"
#include "widgets/GlassLabel.h"
#include "widgets/StudioPalette.h"

#include "design/VazeAccessible.h"
#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "design/VazeSymbolLabel.h"
#include "foundation/VazeUtf8.h"
#include "localization/VazeLocalizationStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace VevoZov;

namespace {

// The accent tile behind a tool's symbol.
class ToolIconTile : public QWidget {
public:
    ToolIconTile(const QString& symbol, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("toolIconTile"));
        setFixedSize(36, 36);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        glyph_ = new VazeSymbolLabel(symbol, 16, vedeRirurAccent(), this);
        glyph_->setObjectName(QStringLiteral("toolIconSymbol"));
        layout->addWidget(glyph_, 0, Qt::AlignCenter);
    }

    VazeSymbolLabel* glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VazeGlassPainter::paintShape(painter, QRectF(rect()), 10, withAlpha(vedeRirurAccent(), 0.2),
                                     withAlpha(vedeRirurAccent(), 0.45));
    }

private:
    VazeSymbolLabel* glyph_;
};

} // namespace

ToolWorkspaceHeader::ToolWorkspaceHeader(VedeRirurCore::ToolIdentifier tool, ToolHeaderModel model,
                                         QWidget* parent)
    : QWidget(parent), tool_(tool), model_(std::move(model)),
      pin_(new VazeButton(QString(), VazeGlassButtonStyle{false})) {
    setObjectName(QStringLiteral("toolWorkspaceHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VazeSpacing::xl);
    auto* tile = new ToolIconTile(fromUtf8(VedeRirurCore::icon(tool)), this);
    symbol_ = tile->glyph();
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(VazeSpacing::xxs);
    title_ = makeGlassLabel(QString(), VazeFonts::font(VazeTextStyle::toolTitle),
                            VazeGlassTokens::textPrimary(), QStringLiteral("toolTitle"), this);
    subtitle_ = makeGlassLabel(QString(), VazeFonts::font(VazeTextStyle::body),
                               VazeGlassTokens::textSecondary(), QStringLiteral("toolSubtitle"), this);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    row->addLayout(column);
    row->addStretch(1);

    pin_->setObjectName(QStringLiteral("pinButton"));
    vazeSetActiveMeaning(pin_, VazeActiveMeaning::toggle);
    pin_->setParent(this);
    // The click only asks the model to toggle; the star's look changes when refresh() runs again,
    // for example through the observe callback.
    connect(pin_, &QAbstractButton::clicked, this, [this] { model_.toggleFavorite(tool_); });
    row->addWidget(pin_, 0, Qt::AlignVCenter);

    // observe is optional; without it the header updates only when setTool() or refresh() is
    // called.
    if (model_.observe)
        model_.observe(this, [this] { refresh(); });
    // The title and subtitle labels were made with empty text, so this first call fills them and
    // sets the pin's state.
    refresh();
}

void ToolWorkspaceHeader::setTool(VedeRirurCore::ToolIdentifier tool) {
    // The same tool returns without refreshing, so a language change needs a direct refresh() call
    // rather than setTool().
    if (tool_ == tool)
        return;
    tool_ = tool;
    symbol_->setSymbol(fromUtf8(VedeRirurCore::icon(tool)));
    refresh();
}

void ToolWorkspaceHeader::refresh() {
    const VazeLanguage language = model_.language();
    title_->setText(toolTitle(tool_, language));
    subtitle_->setText(toolSubtitle(tool_, language));
    const bool favorite = model_.isFavorite(tool_);
    pin_->setSymbol(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"));
    pin_->setSymbolColor(favorite ? vedeRirurAccent() : VazeGlassTokens::textSecondary());
    // The active state mirrors the favourite flag, matching the toggle meaning set on the button
    // in the constructor.
    pin_->setActive(favorite);
    pin_->setToolTip(vazeText(QStringLiteral("Pin tool to favorites"),
                              QStringLiteral("Aracı favorilere sabitle"), std::nullopt, language));
}
