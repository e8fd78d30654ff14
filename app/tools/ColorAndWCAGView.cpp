/*
 * Builds the colour tool's page and keeps it in step with the view model. The input card holds the
 * foreground and background fields, swap, screen pick, a parse-error pill and the recent swatches.
 * The contrast card shows the ratio, a preview, four WCAG grade pills and an accessible
 * suggestion; the formats card has copy rows, and the harmonies card has clickable chips. Every
 * widget is made once by the build functions; refresh() reads the view model and rewrites texts,
 * colours and visibility in place. Edits go one way: a field writes the model's input string, and
 * the model's input-changed signal runs followInput, which parses it and sets the colour.
 */
#include "tools/ColorAndWCAGView.h"

#include "tools/GlassColorChip.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassPageScrollArea.h"
#include "widgets/StatusBadgePill.h"

#include "design/DesignAndColorEngine.h"
#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "design/VazeSymbolLabel.h"
#include "foundation/VazeUtf8.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

using VedeRirurCore::ColorValue;
using VevoZov::fromUtf8;
using VevoZov::setTextColor;
using VevoZov::VazeButton;
namespace Engine = VedeRirurCore::DesignAndColorEngine;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

// Inner padding of every card and of the preview plate; showError subtracts it twice from the
// viewport width to find the width a card's content gets.
constexpr int cardPadding = 14;

struct Text {
    const char16_t* en;
    const char16_t* tr;
};

// Pairs a pill's label with a pointer to the report flag it shows, so refresh reads each flag
// through report.*passes in one loop. The labels have no Turkish form.
struct GradeSpec {
    const char16_t* label;
    bool VedeRirurCore::WCAGContrastReport::*passes;
};

// Index i is placed at grid row i / 2, column i % 2: both AA grades on the first row, both AAA
// grades on the second.
constexpr GradeSpec gradeSpecs[ColorAndWCAGView::gradeCount] = {
    {u"AA Normal (≥4.5)", &VedeRirurCore::WCAGContrastReport::passesAANormal},
    {u"AA Large (≥3.0)", &VedeRirurCore::WCAGContrastReport::passesAALarge},
    {u"AAA Normal (≥7.0)", &VedeRirurCore::WCAGContrastReport::passesAAANormal},
    {u"AAA Large (≥4.5)", &VedeRirurCore::WCAGContrastReport::passesAAALarge},
};

// The order must match formatValues_ in refresh, because the rows and copyFormat both index by
// position: HEX first, CSS Var last.
constexpr const char16_t* formatLabels[ColorAndWCAGView::formatCount] = {
    u"HEX", u"RGB", u"HSL", u"HSB", u"CMYK", u"SwiftUI", u"CSS Var",
};

constexpr Text harmonyTitles[ColorAndWCAGView::harmonyRowCount] = {
    {u"Complementary", u"Tamamlayıcı"}, {u"Analogous", u"Komşu"},    {u"Triadic", u"Üçlü"},
    {u"Tints", u"Açık Tonlar"},         {u"Shades", u"Koyu Tonlar"},
};
// Chips per harmony row, matching the lists refresh builds. Complementary pairs the foreground
// with its complement; analogous and triadic put the foreground among two others; tints and shades
// take five. refresh reads each list with at(), so each must hold at least this many colours.
constexpr int harmonyChipCounts[ColorAndWCAGView::harmonyRowCount] = {2, 3, 3, 5, 5};

QString fromUtf16(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Two decimals and a point, whatever the locale.
QString twoDecimals(double value) {
    // A ratio of 4.499 prints as "4.50", and 21 prints as "21.00".
    return QString::number(value, 'f', 2);
}

// A rounded plate of one fill, with an optional inset border, around a padded content layout.
class ColorPlate : public QWidget {
public:
    // Paints one rounded shape through VazeGlassPainter; setFill repaints only when the colour
    // really changes, since refresh sets it on every pass.
    ColorPlate(qreal cornerRadius, const QColor& fill, const QColor& border, int padding, QWidget* parent)
        : QWidget(parent), cornerRadius_(cornerRadius), fill_(fill), border_(border) {
        layout_ = new QHBoxLayout(this);
        layout_->setContentsMargins(padding, padding, padding, padding);
    }
    QHBoxLayout* contentLayout() const { return layout_; }
    void setFill(const QColor& fill) {
        if (fill == fill_)
            return;
        fill_ = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VevoZov::VazeGlassPainter::paintShape(painter, rect(), cornerRadius_, fill_, border_);
    }

private:
    qreal cornerRadius_;
    QColor fill_;
    QColor border_;
    QHBoxLayout* layout_;
};

// Every card shares the same padding; spacing sets the gap between its content rows.
VevoZov::VazeGlassCard* card(const QString& name, int spacing, QWidget* parent) {
    auto* glass = new VevoZov::VazeGlassCard(cardPadding, 12, parent);
    glass->setObjectName(name);
    glass->contentLayout()->setSpacing(spacing);
    return glass;
}

QLabel* cardTitle(const QString& name, QWidget* parent) {
    return makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::sectionHeading),
                          Tokens::textSecondary(), name, parent);
}

// Returned without a parent; the layout it is added to takes ownership. Zero margins let nested
// rows line up with the card's padding.
QHBoxLayout* row(int spacing) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

ColorAndWCAGView::ColorAndWCAGView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent) {
    setObjectName(QStringLiteral("colorAndWCAG"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The page scrolls when the window leaves it less height than its three cards need.
    page_ = new GlassPageScrollArea(this);
    page_->setObjectName(QStringLiteral("colorPage"));
    // The error pill's elided width depends on the viewport's width, so eventFilter re-runs
    // showError when the viewport resizes.
    page_->viewport()->installEventFilter(this);
    outer->addWidget(page_);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("colorPageContent"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGapLoose);
    // The input card spans the page; contrast and formats share the middle line half and half
    // (stretch 1 each), top-aligned so the shorter card keeps its own height. The harmonies card
    // comes last, and the final stretch keeps all the cards at the top.
    body->addWidget(buildInputCard());
    auto* middle = row(VevoZov::VazeSpacing::xl);
    middle->addWidget(buildContrastCard(), 1, Qt::AlignTop);
    middle->addWidget(buildFormatsCard(), 1, Qt::AlignTop);
    body->addLayout(middle);
    body->addWidget(buildHarmoniesCard());
    body->addStretch(1);
    page_->setContent(content);

    // Every change of an input after construction is parsed, whoever wrote it (typing, swap, Apply, Paste &
    // Detect); the initial texts are not.
    connect(&viewModel, &ToolsStudioViewModel::foregroundColorInputChanged, this, [this] {
        // followInput gets the colour to compare against and a member pointer naming the setter,
        // so one routine serves both fields.
        followInput(this->viewModel().foregroundColorInput(), this->viewModel().foregroundColor(),
                    &ToolsStudioViewModel::setForegroundColor);
    });
    connect(&viewModel, &ToolsStudioViewModel::backgroundColorInputChanged, this, [this] {
        followInput(this->viewModel().backgroundColorInput(), this->viewModel().backgroundColor(),
                    &ToolsStudioViewModel::setBackgroundColor);
    });

    watch(&ToolsStudioViewModel::foregroundColorInputChanged,
          &ToolsStudioViewModel::backgroundColorInputChanged, &ToolsStudioViewModel::foregroundColorChanged,
          &ToolsStudioViewModel::backgroundColorChanged, &ToolsStudioViewModel::colorParseErrorChanged,
          &ToolsStudioViewModel::configChanged);
}

ColorAndWCAGView::~ColorAndWCAGView() = default;

// ---- Building ----

QWidget* ColorAndWCAGView::buildInputCard() {
    auto* glass = card(QStringLiteral("colorInputCard"), VevoZov::VazeSpacing::xl, this);
    inputCard_ = glass;

    auto* fields = row(VevoZov::VazeSpacing::xl);
    fields->addWidget(buildColorBlock(foregroundField_, foregroundSwatch_, foregroundCaption_,
                                      QStringLiteral("foreground"), QStringLiteral("#FFA95C")),
                      0, Qt::AlignVCenter);
    // textEdited fires only for the user's own edits, never for setText, so refresh writing a
    // field does not feed back into the model.
    connect(foregroundField_, &QLineEdit::textEdited, this,
            [this](const QString& input) { viewModel().setForegroundColorInput(input); });
    connect(foregroundField_, &QLineEdit::returnPressed, this,
            [this] { viewModel().applyForegroundColorInput(); });

    swapButton_ = new VazeButton(QString(), VevoZov::VazeGlassButtonStyle{false}, glass);
    swapButton_->setObjectName(QStringLiteral("swapButton"));
    swapButton_->setSymbol(QStringLiteral("arrow.left.arrow.right"));
    connect(swapButton_, &QAbstractButton::clicked, this, &ColorAndWCAGView::swapColors);
    fields->addWidget(swapButton_, 0, Qt::AlignVCenter);

    fields->addWidget(buildColorBlock(backgroundField_, backgroundSwatch_, backgroundCaption_,
                                      QStringLiteral("background"), QStringLiteral("#24130C")),
                      0, Qt::AlignVCenter);
    connect(backgroundField_, &QLineEdit::textEdited, this,
            [this](const QString& input) { viewModel().setBackgroundColorInput(input); });
    connect(backgroundField_, &QLineEdit::returnPressed, this,
            [this] { viewModel().applyBackgroundColorInput(); });
    fields->addStretch(1);

    pickButton_ = new VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, glass);
    pickButton_->setObjectName(QStringLiteral("pickScreenPixelButton"));
    pickButton_->setSymbol(QStringLiteral("eyedropper.halffull"));
    connect(pickButton_, &QAbstractButton::clicked, this, &ColorAndWCAGView::pickFromScreen);
    fields->addWidget(pickButton_, 0, Qt::AlignVCenter);
    glass->contentLayout()->addLayout(fields);

    errorPill_ = new StatusBadgePill(QString(), false, glass);
    errorPill_->setObjectName(QStringLiteral("colorErrorPill"));
    errorPill_->hide();
    glass->contentLayout()->addWidget(errorPill_, 0, Qt::AlignLeft);

    recentRow_ = new QWidget(glass);
    recentRow_->setObjectName(QStringLiteral("recentSwatchRow"));
    auto* recent = new QHBoxLayout(recentRow_);
    recent->setContentsMargins(0, 0, 0, 0);
    recent->setSpacing(VevoZov::VazeSpacing::controlGap);
    recentCaption_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::label),
                                    Tokens::textMuted(), QStringLiteral("recentCaption"), recentRow_);
    recent->addWidget(recentCaption_, 0, Qt::AlignVCenter);
    // A fixed pool of chips, built once. refresh shows one chip per stored swatch and hides the
    // rest. Each lambda captures only the slot index, and useRecentSwatch resolves it against the
    // list as it is at click time.
    for (int i = 0; i < maximumRecentChips; ++i) {
        auto* chip = new GlassColorChip(QSize(24, 24), 6, Tokens::borderStrong(), false, recentRow_);
        chip->setObjectName(QStringLiteral("recentSwatch%1").arg(i + 1));
        connect(chip, &QAbstractButton::clicked, this, [this, i] { useRecentSwatch(i); });
        recent->addWidget(chip, 0, Qt::AlignVCenter);
        recent_[static_cast<std::size_t>(i)] = chip;
    }
    recent->addStretch(1);
    glass->contentLayout()->addWidget(recentRow_);
    return glass;
}

QWidget* ColorAndWCAGView::buildColorBlock(QLineEdit*& field, GlassColorChip*& swatch, QLabel*& caption,
                                           const QString& name, const QString& placeholder) {
    auto* block = new QWidget(this);
    block->setObjectName(name + QStringLiteral("Block"));
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(VevoZov::VazeSpacing::m);

    swatch = new GlassColorChip(QSize(34, 34), 8, Tokens::borderStrong(), false, block);
    swatch->setObjectName(name + QStringLiteral("Swatch"));
    // A plain swatch: clicks go to nothing.
    swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    swatch->setCursor(Qt::ArrowCursor);
    layout->addWidget(swatch, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(VevoZov::VazeSpacing::xxs);
    caption = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::colourFieldCaption),
                             Tokens::textSecondary(), name + QStringLiteral("Caption"), block);
    column->addWidget(caption);
    field = new QLineEdit(block);
    field->setObjectName(name + QStringLiteral("Field"));
    field->setPlaceholderText(placeholder);
    VevoZov::vazeGlassInputField(field, 7, 8, 4);
    field->setFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::code));
    field->setFixedWidth(155);
    column->addWidget(field);
    layout->addLayout(column);
    return block;
}

QWidget* ColorAndWCAGView::buildContrastCard() {
    auto* glass = card(QStringLiteral("contrastCard"), VevoZov::VazeSpacing::xl, this);
    auto* header = row(VevoZov::VazeSpacing::m);
    auto* title = cardTitle(QStringLiteral("contrastTitle"), glass);
    // Not localised, so set once here rather than in refresh.
    title->setText(QStringLiteral("WCAG 2.1 CONTRAST"));
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    ratio_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::contrastRatio),
                            Tokens::success(), QStringLiteral("contrastRatio"), glass);
    header->addWidget(ratio_, 0, Qt::AlignVCenter);
    glass->contentLayout()->addLayout(header);

    // The black fill is replaced in refresh by the background colour.
    auto* preview = new ColorPlate(10, Qt::black, Tokens::borderSubtle(), cardPadding, glass);
    preview->setObjectName(QStringLiteral("contrastPreview"));
    auto* previewColumn = new QVBoxLayout;
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(VevoZov::VazeSpacing::s);
    previewHeading_ =
        makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::previewHeading), Qt::white,
                       QStringLiteral("previewHeading"), preview);
    previewBody_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::previewBody),
                                  Qt::white, QStringLiteral("previewBody"), preview);
    previewBody_->setWordWrap(true);
    previewColumn->addWidget(previewHeading_);
    previewColumn->addWidget(previewBody_);
    preview->contentLayout()->addLayout(previewColumn, 1);
    preview_ = preview;
    glass->contentLayout()->addWidget(preview_);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(VevoZov::VazeSpacing::m);
    for (int i = 0; i < gradeCount; ++i) {
        auto* pill = new StatusBadgePill(fromUtf16(gradeSpecs[i].label), false, glass);
        pill->setObjectName(QStringLiteral("gradePill%1").arg(i + 1));
        // Worked example: i = 3 goes to row 1, column 1.
        grid->addWidget(pill, i / 2, i % 2, Qt::AlignCenter);
        grades_[static_cast<std::size_t>(i)] = pill;
    }
    // Equal stretch splits the card's width evenly between the two pill columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    glass->contentLayout()->addLayout(grid);

    // Shown only while the colours fail AA normal (see refresh).
    auto* suggestion = new ColorPlate(9, Tokens::wellRow(), Qt::transparent, 10, glass);
    suggestion->setObjectName(QStringLiteral("suggestionRow"));
    suggestion->contentLayout()->setSpacing(VevoZov::VazeSpacing::m);
    suggestionSwatch_ = new GlassColorChip(QSize(24, 24), 6, Tokens::borderStrong(), false, suggestion);
    suggestionSwatch_->setObjectName(QStringLiteral("suggestionSwatch"));
    suggestionSwatch_->setAttribute(Qt::WA_TransparentForMouseEvents);
    suggestionSwatch_->setCursor(Qt::ArrowCursor);
    suggestion->contentLayout()->addWidget(suggestionSwatch_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(VevoZov::VazeSpacing::hairline);
    suggestionTitle_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::label),
                                      Tokens::textSecondary(), QStringLiteral("suggestionTitle"), suggestion);
    suggestionText_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::codeSmall),
                                     Tokens::textPrimary(), QStringLiteral("suggestionText"), suggestion);
    texts->addWidget(suggestionTitle_);
    texts->addWidget(suggestionText_);
    suggestion->contentLayout()->addLayout(texts);
    suggestion->contentLayout()->addStretch(1);
    applyButton_ = new VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, suggestion);
    applyButton_->setObjectName(QStringLiteral("applySuggestionButton"));
    connect(applyButton_, &QAbstractButton::clicked, this, &ColorAndWCAGView::applySuggestion);
    suggestion->contentLayout()->addWidget(applyButton_, 0, Qt::AlignVCenter);
    suggestion_ = suggestion;
    glass->contentLayout()->addWidget(suggestion_);
    return glass;
}

QWidget* ColorAndWCAGView::buildFormatsCard() {
    auto* glass = card(QStringLiteral("formatsCard"), VevoZov::VazeSpacing::m, this);
    formatsTitle_ = cardTitle(QStringLiteral("formatsTitle"), glass);
    glass->contentLayout()->addWidget(formatsTitle_);
    for (int i = 0; i < formatCount; ++i) {
        auto* copyRow = new GlassCopyRow(
            fromUtf16(formatLabels[i]), QString(), [this, i] { copyFormat(i); }, glass);
        copyRow->setObjectName(QStringLiteral("formatRow%1").arg(i + 1));
        // A value is copied, so it shows whole: a long one (a translucent SwiftUI colour) wraps.
        copyRow->valueView()->setWrapsWhole(true);
        glass->contentLayout()->addWidget(copyRow);
        formats_[static_cast<std::size_t>(i)] = copyRow;
    }
    return glass;
}

QWidget* ColorAndWCAGView::buildHarmoniesCard() {
    auto* glass = card(QStringLiteral("harmoniesCard"), VevoZov::VazeSpacing::l, this);
    harmoniesTitle_ = cardTitle(QStringLiteral("harmoniesTitle"), glass);
    glass->contentLayout()->addWidget(harmoniesTitle_);
    QHBoxLayout* line = nullptr;
    for (int i = 0; i < harmonyRowCount; ++i) {
        // Complementary, analogous and triadic on the first line; tints and shades on the second.
        if (i == 0 || i == 3) {
            if (line)
                line->addStretch(1);
            line = row(VevoZov::VazeSpacing::xxxl);
            glass->contentLayout()->addLayout(line);
        }
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(VevoZov::VazeSpacing::pill);
        auto* title =
            makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::statLabel),
                           Tokens::textSecondary(), QStringLiteral("harmonyTitle%1").arg(i + 1), glass);
        column->addWidget(title);
        harmonyTitles_[static_cast<std::size_t>(i)] = title;
        auto* chips = row(VevoZov::VazeSpacing::pill);
        for (int c = 0; c < harmonyChipCounts[i]; ++c) {
            auto* chip = new GlassColorChip(QSize(44, 28), 6, Tokens::borderSubtle(), true, glass);
            chip->setObjectName(QStringLiteral("harmonyChip%1_%2").arg(i + 1).arg(c + 1));
            // copyHarmony reads the chip's colour when clicked, so it copies what refresh last
            // painted.
            connect(chip, &QAbstractButton::clicked, this, [this, chip] { copyHarmony(chip); });
            chips->addWidget(chip);
            harmonyChips_[static_cast<std::size_t>(i)].append(chip);
        }
        column->addLayout(chips);
        line->addLayout(column);
    }
    line->addStretch(1);
    return glass;
}

// ---- Reading the view model ----

QList<GlassColorChip*> ColorAndWCAGView::recentChips() const {
    QList<GlassColorChip*> shown;
    // isHidden, not isVisible: the result stays right while the page itself is not on screen.
    for (GlassColorChip* chip : recent_)
        if (!chip->isHidden())
            shown.append(chip);
    return shown;
}

QList<GlassColorChip*> ColorAndWCAGView::harmonyChips(int row) const {
    // at() checks the row index; valid rows are 0 to harmonyRowCount − 1.
    return harmonyChips_.at(static_cast<std::size_t>(row));
}

void ColorAndWCAGView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    const ColorValue& foreground = model.foregroundColor();
    const ColorValue& background = model.backgroundColor();

    foregroundCaption_->setText(
        text(QStringLiteral("Foreground / Primary"), QStringLiteral("Ön Plan / Ana Renk")));
    backgroundCaption_->setText(text(QStringLiteral("Background"), QStringLiteral("Arka Plan")));
    // Each field is named by its caption.
    foregroundField_->setAccessibleName(foregroundCaption_->text());
    backgroundField_->setAccessibleName(backgroundCaption_->text());
    swapButton_->setToolTip(text(QStringLiteral("Swap foreground & background"),
                                 QStringLiteral("Ön plan & arka planı değiştir")));
    pickButton_->setText(text(QStringLiteral("Pick Screen Pixel (Super+Alt+P)"),
                              QStringLiteral("Ekrandan Piksel Al (Super+Alt+P)")));
    recentCaption_->setText(text(QStringLiteral("Recent:"), QStringLiteral("Son:")));
    previewHeading_->setText(
        text(QStringLiteral("Large Heading 18pt Bold"), QStringLiteral("Büyük Başlık 18pt Kalın")));
    previewBody_->setText(
        text(QStringLiteral("Normal body copy (14pt) preview against your selected background."),
             QStringLiteral("Seçili arka plan üzerinde normal gövde metni (14pt) önizlemesi.")));
    suggestionTitle_->setText(
        text(QStringLiteral("Accessible Suggestion"), QStringLiteral("Erişilebilir Öneri")));
    applyButton_->setText(text(QStringLiteral("Apply"), QStringLiteral("Uygula")));
    formatsTitle_->setText(text(QStringLiteral("COLOR FORMATS"), QStringLiteral("RENK FORMATLARI")));
    harmoniesTitle_->setText(text(QStringLiteral("HARMONIES, TINTS & SHADES"),
                                  QStringLiteral("RENK UYUMLARI, AÇIK & KOYU TONLAR")));
    for (std::size_t i = 0; i < harmonyTitles_.size(); ++i)
        harmonyTitles_[i]->setText(text(fromUtf16(harmonyTitles[i].en), fromUtf16(harmonyTitles[i].tr)));

    // A field cuts a longer text at its limit; comparing with that cut keeps the cursor where it is.
    for (auto [field, input] : {std::pair{foregroundField_, &model.foregroundColorInput()},
                                std::pair{backgroundField_, &model.backgroundColorInput()}}) {
        // Worked example: QLineEdit's default limit is 32,767 characters. A 40,000-character input
        // leaves the field holding its first 32,767; these compare equal, so setText is skipped.
        // The signal blocker keeps the write from reaching anything connected to the field.
        if (field->text() != input->first(std::min(input->size(), qsizetype(field->maxLength())))) {
            const QSignalBlocker blocker(field);
            field->setText(*input);
        }
    }
    foregroundSwatch_->setColor(foreground);
    backgroundSwatch_->setColor(background);
    showError();

    const std::vector<ColorValue>& swatches = model.config().recentSwatches;
    // Worked example: with three swatches the row shows and chips 0 to 2 appear; with none the
    // whole row, caption included, is hidden.
    recentRow_->setVisible(!swatches.empty());
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        GlassColorChip* chip = recent_[i];
        chip->setVisible(i < swatches.size());
        if (i < swatches.size()) {
            chip->setColor(swatches[i]);
            chip->setToolTip(fromUtf8(swatches[i].hexWithOptionalAlpha()));
        }
    }

    // The flags decide on the unrounded ratio: 4.499 reads "4.50" and still fails AA normal.
    const VedeRirurCore::WCAGContrastReport report = Engine::wcagReport(foreground, background);
    ratio_->setText(twoDecimals(report.ratio) + QStringLiteral(" : 1"));
    // Worked example: a ratio of 3.5 fails AA normal (4.5) but passes AA large (3.0), so it shows
    // in the warning colour; below 3.0 it shows in the danger colour.
    setTextColor(ratio_, report.passesAANormal  ? Tokens::success()
                         : report.passesAALarge ? Tokens::warning()
                                                : Tokens::danger());
    // The cast holds because buildContrastCard creates preview_ as a ColorPlate.
    static_cast<ColorPlate*>(preview_)->setFill(GlassColorChip::toQColor(background));
    const QColor ink = GlassColorChip::toQColor(foreground);
    setTextColor(previewHeading_, ink);
    setTextColor(previewBody_, ink);
    for (std::size_t i = 0; i < grades_.size(); ++i)
        grades_[i]->setStatus(fromUtf16(gradeSpecs[i].label), report.*gradeSpecs[i].passes);
    // The suggestion's swatch and text are rewritten only while the row is shown; when it is
    // hidden they keep their last values.
    suggestion_->setVisible(!report.passesAANormal);
    if (!report.passesAANormal) {
        suggestionSwatch_->setColor(report.suggestedForeground);
        // Reads as the suggested colour's hex, then its ratio to two decimals in parentheses.
        suggestionText_->setText(fromUtf8(report.suggestedForeground.hexString()) + QStringLiteral(" (") +
                                 twoDecimals(report.suggestedRatio) + QStringLiteral(":1)"));
    }

    // Every value here is derived from the foreground colour alone.
    formatValues_ = {fromUtf8(foreground.hexWithOptionalAlpha()),
                     fromUtf8(foreground.rgbString()),
                     fromUtf8(Engine::hslString(foreground)),
                     fromUtf8(Engine::hsbString(foreground)),
                     fromUtf8(Engine::cmykString(foreground)),
                     fromUtf8(foreground.swiftUICode()),
                     fromUtf8(foreground.cssCustomProperty("brand-accent"))};
    for (std::size_t i = 0; i < formats_.size(); ++i)
        formats_[i]->valueView()->setFullText(formatValues_[i]);

    const VedeRirurCore::ColorHarmonies h = Engine::harmonies(foreground);
    // Each list lines up with harmonyChipCounts; the foreground also appears as a chip in the
    // first three rows.
    const std::vector<ColorValue> rows[harmonyRowCount] = {
        {foreground, h.complementary},
        {h.analogous.at(0), foreground, h.analogous.at(1)},
        {foreground, h.triadic.at(0), h.triadic.at(1)},
        h.tints,
        h.shades,
    };
    for (int r = 0; r < harmonyRowCount; ++r) {
        const QList<GlassColorChip*>& chips = harmonyChips_[static_cast<std::size_t>(r)];
        for (qsizetype c = 0; c < chips.size(); ++c)
            chips[c]->setColor(rows[r].at(static_cast<std::size_t>(c)));
    }
}

void ColorAndWCAGView::showError() {
    const std::optional<QString>& error = viewModel().colorParseError();
    errorPill_->setVisible(error.has_value());
    // With no error, the pill is hidden and nothing is measured.
    if (!error)
        return;
    // The message quotes the field's text, up to 32,767 characters: elided in the middle to the card.
    const QMargins margins = errorPill_->layout()->contentsMargins();
    // Worked example: with a 600-pixel viewport and 40 pixels of pill chrome, the text gets 600 −
    // 2 × 14 − 40 = 532 pixels. The floor of 40 still leaves some text when the viewport is narrow
    // or not yet laid out.
    const int chrome = margins.left() + margins.right() + errorPill_->layout()->spacing() +
                       errorPill_->symbolView()->sizeHint().width();
    const int available = page_->viewport()->width() - 2 * cardPadding - chrome;
    errorPill_->setStatus(
        GlassElidedLabel::elideMiddle(*error, errorPill_->textView()->fontMetrics(), std::max(available, 40)),
        false);
}

bool ColorAndWCAGView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_->viewport() && event->type() == QEvent::Resize)
        showError();
    return ToolWorkspaceView::eventFilter(watched, event);
}

// ---- Following the inputs ----

void ColorAndWCAGView::followInput(const QString& input, const ColorValue& current,
                                   void (ToolsStudioViewModel::*setColor)(const ColorValue&)) {
    std::optional<ColorValue> color;
    try {
        // If parseColor throws, the method returns, leaving the colour and the shown error as they
        // were.
        color = Engine::parseColor(input.toStdString());
    } catch (const std::exception&) {
        return;
    }
    // A text that names the current colour keeps it unrounded: an applied suggestion whose ratio just
    // reaches 4.5 would otherwise drop below it when its own hex is read back.
    if (color->hexWithOptionalAlpha() != current.hexWithOptionalAlpha())
        (viewModel().*setColor)(*color);
    // A successful parse clears the error even when the colour is kept unchanged.
    viewModel().setColorParseError(std::nullopt);
}

// ---- Actions ----

void ColorAndWCAGView::swapColors() {
    viewModel().swapContrastColors();
}

void ColorAndWCAGView::pickFromScreen() {
    viewModel().pickColorFromScreen(true);
}

void ColorAndWCAGView::applySuggestion() {
    ToolsStudioViewModel& model = viewModel();
    // The report is recomputed from the current colours, so Apply uses the suggestion as it is at
    // click time, not a stored copy.
    useAsForeground(Engine::wcagReport(model.foregroundColor(), model.backgroundColor()).suggestedForeground);
}

void ColorAndWCAGView::useRecentSwatch(int index) {
    const std::vector<ColorValue>& swatches = viewModel().config().recentSwatches;
    // The index is checked against the live list, because the swatches may have changed since the
    // chip was drawn.
    if (index < 0 || static_cast<std::size_t>(index) >= swatches.size())
        return;
    // A copy: recording the swatch replaces the list it came from.
    useAsForeground(ColorValue(swatches[static_cast<std::size_t>(index)]));
}

void ColorAndWCAGView::useAsForeground(const ColorValue& color) {
    ToolsStudioViewModel& model = viewModel();
    model.setForegroundColor(color);
    // The colour is set before the input text. When the input's change signal runs followInput,
    // the text then names the current colour, so the colour is kept unrounded.
    model.setForegroundColorInput(fromUtf8(color.hexWithOptionalAlpha()));
    model.recordSwatch(color);
    model.setColorParseError(std::nullopt);
}

void ColorAndWCAGView::copyFormat(int index) {
    // Only indices 0 to formatCount − 1 reach formatValues_.
    if (index < 0 || index >= formatCount)
        return;
    copyToClipboard(formatValues_[static_cast<std::size_t>(index)], QStringLiteral("Copied to clipboard"),
                    QStringLiteral("Panoya kopyalandı"));
}

void ColorAndWCAGView::copyHarmony(const GlassColorChip* chip) {
    // hexString is copied for the chip, and the same hex is named in the English and Turkish
    // notices.
    const QString hex = fromUtf8(chip->color().hexString());
    copyToClipboard(hex, QStringLiteral("Copied ") + hex, hex + QStringLiteral(" kopyalandı"));
}
