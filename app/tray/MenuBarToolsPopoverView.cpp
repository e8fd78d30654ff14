/*
 * Builds the tray popover as one fixed-width column (brand header, the Paste & Detect and screen
 * colour rows, recent swatch chips, a divider, one row per quick tool, a second divider and the
 * footer buttons) and after that only updates it. Three view model signals drive the updates: a
 * language change relabels every text, a clipboard suggestion change retitles Paste & Detect, and
 * a config change reconciles the chip row. Chips live in chips_ keyed by hex and are reused, moved
 * or deleted rather than rebuilt. Actions that leave the popover emit dismissRequested first, then
 * call the view model or the callbacks given to the constructor.
 */
#include "tray/MenuBarToolsPopoverView.h"

#include "tools/ToolTitles.h"
#include "tray/PopoverPasteDetectButton.h"
#include "tray/PopoverRows.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassLabel.h"
#include "widgets/StudioPalette.h"
#include "widgets/StudioRule.h"
#include "widgets/VedeRirurVersionPill.h"

#include "design/VazeBrandMark.h"
#include "design/VazeFocusOrder.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"
#include "design/VazeSpacing.h"
#include "feedback/DaziRovuziveButton.h"
#include "foundation/VazeAppVersion.h"
#include "foundation/VazeUtf8.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using namespace VevoZov;
using VedeRirurCore::ColorValue;
using VedeRirurCore::ToolIdentifier;

namespace {

constexpr int kPadding = VazeSpacing::xl;
constexpr int kSectionSpacing = VazeSpacing::l;

QColor dividerColor() {
    QColor color(Qt::white);
    color.setAlphaF(0.08f);
    return color;
}

// A vertical stack without margins of its own.
QVBoxLayout* stack(QWidget* owner, int spacing) {
    // new QVBoxLayout(owner) installs itself as owner's layout, so each widget is given one stack.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* sectionHeader(const QString& objectName, int horizontalPadding, int bottomPadding, QWidget* parent) {
    // Starts empty: applyLanguage sets the localized header text.
    QLabel* label = makeGlassLabel(QString(), VazeFonts::font(VazeTextStyle::popoverSection),
                                   VazeGlassTokens::textMuted(), objectName, parent);
    label->setContentsMargins(horizontalPadding, 0, horizontalPadding, bottomPadding);
    return label;
}

} // namespace

MenuBarToolsPopoverView::MenuBarToolsPopoverView(ToolsStudioViewModel& viewModel,
                                                 std::function<void()> onOpenStudio,
                                                 std::vector<ToolIdentifier> quickTools,
                                                 std::function<void()> quit, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), onOpenStudio_(std::move(onOpenStudio)),
      quickTools_(std::move(quickTools)), quitApplication_(std::move(quit)) {
    setObjectName(QStringLiteral("menuBarPopover"));
    // Width is fixed at popoverWidth (296); the height comes from sizeHint below, and the Fixed
    // policy holds the widget to it.
    setFixedWidth(popoverWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* column = stack(this, kSectionSpacing);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->addWidget(buildHeader());
    column->addWidget(buildActions());
    column->addWidget(buildSwatches());
    firstDivider_ = new StudioRule(Qt::Horizontal, dividerColor(), this);
    firstDivider_->setObjectName(QStringLiteral("popoverDivider"));
    column->addWidget(firstDivider_);
    column->addWidget(buildQuickTools());
    auto* second = new StudioRule(Qt::Horizontal, dividerColor(), this);
    second->setObjectName(QStringLiteral("popoverDivider2"));
    column->addWidget(second);
    column->addWidget(buildFooter());

    // Connected only once every section exists, since each handler writes to the widgets built
    // above.
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this,
            &MenuBarToolsPopoverView::applyLanguage);
    connect(&viewModel_, &ToolsStudioViewModel::clipboardSuggestionChanged, this,
            &MenuBarToolsPopoverView::applySuggestion);
    connect(&viewModel_, &ToolsStudioViewModel::configChanged, this, &MenuBarToolsPopoverView::applySwatches);
    // The signals fire only on change, so the first language and swatch state are applied by hand;
    // applySuggestion runs inside applyLanguage.
    applyLanguage();
    applySwatches();
}

// ---- Building ----

QWidget* MenuBarToolsPopoverView::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("popoverHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(VazeSpacing::xs, 0, VazeSpacing::xs, 0);
    row->setSpacing(VazeSpacing::m);
    brandMark_ = new VazeBrandMark(18, VazeBrandMarkStyle::currentApp(), header);
    brandMark_->setObjectName(QStringLiteral("popoverBrandMark"));
    row->addWidget(brandMark_, 0, Qt::AlignVCenter);
    title_ = makeGlassLabel(QStringLiteral("VedeRirur"), VazeFonts::font(VazeTextStyle::popoverTitle),
                            VazeGlassTokens::textPrimary(), QStringLiteral("popoverTitle"), header);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The feedback button gets the language at build time; applyLanguage passes later changes on
    // through setLanguage.
    feedback_ = new DaziRovuziveButton(QStringLiteral("VedeRirur"),
                                       VazeAppVersion::current(VazeAppVersion::mainBundleInfo()),
                                       DaziRovuziveKind::feature, viewModel_.language(),
                                       DaziRovuziveButtonStyle::compactIcon, std::nullopt, header);
    row->addWidget(feedback_, 0, Qt::AlignVCenter);
    versionPill_ = new VedeRirurVersionPill(header);
    row->addWidget(versionPill_, 0, Qt::AlignVCenter);
    return header;
}

QWidget* MenuBarToolsPopoverView::buildActions() {
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("popoverActions"));
    auto* column = stack(block, VazeSpacing::xs);
    // The button draws this chord beside its title; the title itself is set by applySuggestion.
    pasteDetect_ = new PopoverPasteDetectButton(pasteDetectHint, block);
    pasteDetect_->setObjectName(QStringLiteral("popoverPasteDetect"));
    connect(pasteDetect_, &QAbstractButton::clicked, this, &MenuBarToolsPopoverView::pasteAndDetect);
    column->addWidget(pasteDetect_);
    colorRow_ = new PopoverActionRow(
        QStringLiteral("eyedropper.halffull"), vedeRirurAccent(), QString(), colorPickHint,
        [this] { pickScreenColor(); }, block);
    colorRow_->setObjectName(QStringLiteral("popoverColorRow"));
    column->addWidget(colorRow_);
    return block;
}

QWidget* MenuBarToolsPopoverView::buildSwatches() {
    swatchBlock_ = new QWidget(this);
    swatchBlock_->setObjectName(QStringLiteral("popoverSwatches"));
    auto* column = stack(swatchBlock_, VazeSpacing::s);
    column->setContentsMargins(0, VazeSpacing::xxs, 0, 0);
    swatchHeader_ = sectionHeader(QStringLiteral("popoverSwatchHeader"), VazeSpacing::xs, 0, swatchBlock_);
    column->addWidget(swatchHeader_);
    auto* chips = new QWidget(swatchBlock_);
    chips->setObjectName(QStringLiteral("popoverChipRow"));
    chipRow_ = new QHBoxLayout(chips);
    // Each chip keeps room around its tile for the hover growth, so the tiles stand 6 pixels apart and the
    // row is inset by 4.
    chipRow_->setContentsMargins(VazeSpacing::xxs, 0, VazeSpacing::xxs, 0);
    chipRow_->setSpacing(VazeSpacing::xxs);
    // The stretch goes in first and chips are later inserted at positions 0 to n-1 ahead of it, so
    // it stays last and the chips pack to the leading edge.
    chipRow_->addStretch(1);
    column->addWidget(chips);
    return swatchBlock_;
}

QWidget* MenuBarToolsPopoverView::buildQuickTools() {
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("popoverQuickTools"));
    auto* column = stack(block, VazeSpacing::xxs);
    toolsHeader_ =
        sectionHeader(QStringLiteral("popoverToolsHeader"), VazeSpacing::s, VazeSpacing::xxs, block);
    column->addWidget(toolsHeader_);
    // Rows are appended in quickTools_ order, so toolRows_[i] belongs to quickTools_[i];
    // applyLanguage and toolRow both rely on that pairing.
    for (const ToolIdentifier tool : quickTools_) {
        auto* row = new PopoverToolRow(
            fromUtf8(VedeRirurCore::icon(tool)), QString(), vedeRirurAccent(),
            [this, tool] { openTool(tool); }, block);
        // Named from the tool's raw value, so each tool's row has its own name.
        row->setObjectName(QStringLiteral("popoverTool_") + fromUtf8(VedeRirurCore::rawValue(tool)));
        toolRows_.push_back(row);
        column->addWidget(row);
    }
    return block;
}

QWidget* MenuBarToolsPopoverView::buildFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("popoverFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VazeSpacing::m);
    openStudioButton_ = new PopoverFooterButton(
        QString(), QStringLiteral("macwindow"), VazeGlassTokens::textPrimary(), [this] { openStudio(); },
        footer);
    openStudioButton_->setObjectName(QStringLiteral("popoverOpenStudio"));
    row->addWidget(openStudioButton_);
    row->addStretch(1);
    quitButton_ = new PopoverFooterButton(
        QString(), std::nullopt, VazeGlassTokens::textSecondary(), [this] { quit(); }, footer);
    quitButton_->setObjectName(QStringLiteral("popoverQuit"));
    row->addWidget(quitButton_);
    return footer;
}

// ---- Actions ----

void MenuBarToolsPopoverView::pasteAndDetect() {
    // Dismissal is signalled before detectClipboard runs, so the window showing the popover can
    // close before the studio opens.
    Q_EMIT dismissRequested();
    viewModel_.detectClipboard(true);
    if (onOpenStudio_)
        onOpenStudio_();
}

void MenuBarToolsPopoverView::pickScreenColor() {
    // Hidden first: the popup's pointer grab would keep the sampler's overlay from the clicks.
    Q_EMIT dismissRequested();
    viewModel_.pickColorFromScreen(false);
}

void MenuBarToolsPopoverView::copySwatch(const ColorValue& swatch) {
    const QString hex = QString::fromStdString(swatch.hexWithOptionalAlpha());
    viewModel_.clipboard().writeText(hex);
    // The hex text is written as it is; the toast carries it in both languages' wording.
    viewModel_.showToast(QStringLiteral("Copied ") + hex, hex + QStringLiteral(" kopyalandı"), false);
}

void MenuBarToolsPopoverView::openTool(ToolIdentifier tool) {
    // The tool is chosen first, so it is already current when openStudio dismisses the popover and
    // runs the callback.
    viewModel_.loadTool(tool);
    openStudio();
}

void MenuBarToolsPopoverView::openStudio() {
    Q_EMIT dismissRequested();
    // Either callback may be empty; dismissRequested is emitted regardless.
    if (onOpenStudio_)
        onOpenStudio_();
}

void MenuBarToolsPopoverView::quit() {
    Q_EMIT dismissRequested();
    if (quitApplication_)
        quitApplication_();
}

// ---- Following the model ----

QString MenuBarToolsPopoverView::text(const char* en, const char* tr) const {
    // en and tr are UTF-8 source literals, so Turkish letters such as ı survive the conversion.
    return vazeText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, viewModel_.language());
}

void MenuBarToolsPopoverView::applyLanguage() {
    // Mirrored as a whole for a right-to-left language.
    vazeContentLayoutDirection(this, viewModel_.language());
    // The Paste & Detect title is worded per language too, so it is rebuilt here as well.
    applySuggestion();
    colorRow_->setTitle(text("Pick Screen Pixel Color", "Ekran Piksel Renk Damlatıcı"));
    swatchHeader_->setText(text("RECENT SWATCHES", "SON RENKLER"));
    toolsHeader_->setText(text("QUICK TOOLS", "HIZLI ARAÇLAR"));
    // i indexes both vectors, which are equal in length because buildQuickTools filled them
    // together.
    for (std::size_t i = 0; i < toolRows_.size(); ++i)
        toolRows_[i]->setTitle(toolTitle(quickTools_[i], viewModel_.language()));
    openStudioButton_->setTitle(text("Open Studio", "Stüdyoyu Aç"));
    quitButton_->setTitle(text("Quit", "Çıkış"));
    feedback_->setLanguage(viewModel_.language());
}

void MenuBarToolsPopoverView::applySuggestion() {
    const auto& suggestion = viewModel_.clipboardSuggestion();
    // With a suggestion the title is set single-line, so the button elides it and lets the
    // shortcut chord give way when space runs out; without one the title may wrap to three lines.
    if (suggestion) {
        // The kind in the words the header's pill uses; the title's pattern then carries it as it is.
        const QString badge =
            vazeText(QString::fromStdString(suggestion->badgeEN), QString::fromStdString(suggestion->badgeTR),
                     std::nullopt, viewModel_.language());
        pasteDetect_->setTitle(vazeText(QStringLiteral("Paste & Detect · ") + badge,
                                        QStringLiteral("Yapıştır & Algıla · ") + badge, std::nullopt,
                                        viewModel_.language()),
                               true);
    } else {
        pasteDetect_->setTitle(text("Paste & Detect", "Yapıştır ve Algıla"), false);
    }
}

void MenuBarToolsPopoverView::applySwatches() {
    // Walks the config's swatches in order, keeping the first chip of each hex, up to maximumChips
    // (8). For hexes A, B, A, C it shows three chips, A, B and C; the second A takes no slot.
    const std::vector<ColorValue>& swatches = viewModel_.config().recentSwatches;
    std::vector<PopoverSwatchChip*> shown;
    std::set<QString> keys;
    for (const ColorValue& swatch : swatches) {
        // The cap is checked before the duplicate test, so the loop stops once eight distinct
        // chips are shown and skipped repeats never count towards it.
        if (shown.size() == static_cast<std::size_t>(maximumChips))
            break;
        const QString hex = QString::fromStdString(swatch.hexWithOptionalAlpha());
        // A hand-edited settings file may list one colour twice: it gets one chip.
        if (!keys.insert(hex).second)
            continue;
        // operator[] adds a null entry for a new hex, which the branch below fills; a known hex
        // reuses its chip.
        PopoverSwatchChip*& chip = chips_[hex];
        if (!chip) {
            chip = new PopoverSwatchChip(
                swatch,
                [this, hex] {
                    if (const auto found = chips_.find(hex); found != chips_.end())
                        copySwatch(found->second->swatch());
                },
                chipRow_->parentWidget());
            // The object name drops the hex's first character.
            chip->setObjectName(QStringLiteral("popoverSwatch_") + hex.mid(1));
        }
        chip->setSwatch(swatch);
        shown.push_back(chip);
    }
    // Chips whose hex is not among those kept, including any past the eighth, leave the row, are
    // hidden at once and are deleted later from the event loop; erase returns the next entry.
    for (auto it = chips_.begin(); it != chips_.end();) {
        if (keys.count(it->first)) {
            ++it;
            continue;
        }
        chipRow_->removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        it = chips_.erase(it);
    }
    for (int position = 0; position < static_cast<int>(shown.size()); ++position) {
        PopoverSwatchChip* chip = shown[static_cast<std::size_t>(position)];
        // Moved only when out of place. For shown A, B over a row of B, A, stretch: A sits at 1,
        // so it is taken out and put at 0, after which B is already at 1.
        if (chipRow_->indexOf(chip) != position) {
            chipRow_->removeWidget(chip);
            chipRow_->insertWidget(position, chip);
        }
        // A child added to an already visible parent stays hidden until shown, so new chips need
        // this.
        chip->show();
    }
    // With no chips the whole block, header included, is hidden.
    swatchBlock_->setVisible(!shown.empty());
}

// ---- Queries ----

std::vector<PopoverSwatchChip*> MenuBarToolsPopoverView::chips() const {
    std::vector<PopoverSwatchChip*> inOrder;
    // The layout's stretch item has no widget, so the cast gives null and the item is skipped.
    for (int i = 0; i < chipRow_->count(); ++i)
        if (auto* chip = qobject_cast<PopoverSwatchChip*>(chipRow_->itemAt(i)->widget()))
            inOrder.push_back(chip);
    return inOrder;
}

PopoverToolRow* MenuBarToolsPopoverView::toolRow(ToolIdentifier tool) const {
    // A tool outside quickTools_ gives nullptr; a tool listed twice gives its first row.
    const auto found = std::ranges::find(quickTools_, tool);
    return found == quickTools_.end() ? nullptr
                                      : toolRows_[static_cast<std::size_t>(found - quickTools_.begin())];
}

QList<QWidget*> MenuBarToolsPopoverView::sections() const {
    QList<QWidget*> list;
    // Every item of the constructor's column is a widget, so this yields seven sections, the
    // swatch block even while it is hidden.
    for (int i = 0; i < layout()->count(); ++i)
        if (QWidget* widget = layout()->itemAt(i)->widget())
            list << widget;
    return list;
}

QSize MenuBarToolsPopoverView::sizeHint() const {
    // heightForWidth is used when an item depends on its width, as the Paste & Detect button does
    // while its title may wrap.
    return {popoverWidth,
            layout()->hasHeightForWidth() ? heightForWidth(popoverWidth) : QWidget::sizeHint().height()};
}

void MenuBarToolsPopoverView::showEvent(QShowEvent* event) {
    // The suggestion is refreshed on every opening, before the widget shows, so Paste & Detect
    // names what the clipboard holds at that moment.
    viewModel_.refreshClipboardSuggestion();
    QWidget::showEvent(event);
}

void MenuBarToolsPopoverView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The ground background fills the whole rect with the studio palette; the event's region is
    // not used.
    VazeGroundBackground::paint(painter, QRectF(rect()), studioPalette);
}

bool MenuBarToolsPopoverView::focusNextPrevChild(bool next) {
    // In the order the rows stand on screen, not the order they were made in.
    return VevoZov::VazeFocusOrder::step({this}, nullptr, next);
}
