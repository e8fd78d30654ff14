/*
 * Runs the regex tester page. It has a pattern card (flag toggles, presets, replace template,
 * count and error pills), a pair of panels for the test text and the replacement preview, and a
 * card that lists the matches. On each refresh the view model's pattern, text, replacement and
 * flags are gathered into a Request; when that differs from the last one, the LatestOnlyWorker
 * runs compute and passes the Outputs to showOutputs, which fills the pills, the preview and the
 * RegexMatchListModel. The model keeps column widths in characters, so RegexMatchDelegate can give
 * every row the same match width and chip slots. The delegate's sizeHint, helpEvent and paint all
 * compute one shared layout from the same width. Resizes of the page's viewport refit the editor
 * row's height and re-elide the error pill.
 */
#include "tools/RegexTesterView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/ToolCheckBox.h"
#include "tools/ToolPanelRow.h"
#include "tools/ToolTitles.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassGrowingListView.h"
#include "widgets/GlassHorizontalStrip.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassPageScrollArea.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/StatPill.h"
#include "widgets/StatusBadgePill.h"
#include "widgets/StudioPalette.h"

#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGlassToolTip.h"
#include "design/VazeSpacing.h"
#include "design/VazeSymbolLabel.h"
#include "foundation/VazeUtf8.h"
#include "inspect/InspectAndTestEngineRegex.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

using VevoZov::fromUtf8;
using VevoZov::VazeButton;
using VevoZov::VazeGlassButtonStyle;
using VevoZov::withAlpha;
namespace Fonts = VevoZov::VazeFonts;
namespace Tokens = VevoZov::VazeGlassTokens;
namespace Engine = VedeRirurCore::InspectAndTestEngine;
using VedeRirurCore::RegexEvaluationResult;
using VedeRirurCore::RegexFlags;
using VedeRirurCore::RegexMatchItem;

namespace {

// Ties a toggle's caption and object name to the RegexFlags member it writes, through a pointer to
// member, so buildPatternCard, refresh and writeFlag all share one table.
struct FlagLabel {
    const char* label;
    bool RegexFlags::*flag;
    const char* objectName;
};

// Kept in step with flagToggles_: toggle i reads and writes flagLabels[i].flag. The loops run to
// flagToggles_.size(), so this array must have at least that many entries.
constexpr FlagLabel flagLabels[] = {
    {"i (Case)", &RegexFlags::caseInsensitive, "caseInsensitiveToggle"},
    {"m (Lines)", &RegexFlags::anchorsMatchLines, "anchorsMatchLinesToggle"},
    {"s (DotAll)", &RegexFlags::dotMatchesLineSeparators, "dotMatchesLineSeparatorsToggle"},
};

// At most `bytes` bytes of the UTF-8 text, cut before a whole character, with line breaks shown as symbols
// so a row stays one line.
QString shownHeadOf(const std::string& text, std::size_t bytes) {
    // The loop moves the cut back past continuation bytes (10xxxxxx), so a multi-byte character is
    // never split. For example, with "aé" (three bytes) and bytes = 2, text[2] is the second byte
    // of "é", so cut drops to 1 and the head is "a". When cut equals the text's size there is no
    // byte after it to test.
    std::size_t cut = std::min(bytes, text.size());
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    QString head = QString::fromUtf8(text.data(), static_cast<qsizetype>(cut));
    // Carriage return and line feed each become the return symbol, so a CRLF pair shows as two
    // symbols.
    for (QChar& c : head) {
        if (c == u'\n' || c == u'\r')
            c = QChar(0x21B5);
        else if (c == u'\t')
            c = u' ';
    }
    return head;
}

// The cards' padding, and the spacing of the pattern card's lines.
constexpr int cardPadding = 14;
constexpr int lineSpacing = VevoZov::VazeSpacing::l;

// The row's look.
constexpr qreal rowPaddingX = 10;
constexpr qreal rowPaddingY = 7;
constexpr qreal rowSpacing = 10;
constexpr int rowGap = 6;
constexpr qreal numberColumn = 28;
constexpr qreal chipPaddingX = 7;
constexpr qreal chipPaddingY = 3;
// A chip narrower than this is not drawn at all.
constexpr qreal smallestChip = 28;

QFont numberFont() {
    return Fonts::font(VevoZov::VazeTextStyle::regexFlag);
}
QFont matchFont() {
    return Fonts::font(VevoZov::VazeTextStyle::regexGroup);
}
QFont rangeFont() {
    return Fonts::font(VevoZov::VazeTextStyle::regexRange);
}
QFont chipFont() {
    return Fonts::font(VevoZov::VazeTextStyle::regexIndex);
}

// Rounded up to a whole pixel. Layout and paint both use it for the chip's slot height.
qreal chipHeight() {
    return std::ceil(QFontMetricsF(chipFont()).height() + 2 * chipPaddingY);
}

// Between two chips, and between two lines of a row.
constexpr qreal chipGap = 6;
constexpr qreal lineGap = 4;

// The first line holds both chips and match text, so a line is as tall as the taller of the two.
qreal lineHeight() {
    return std::max(chipHeight(), QFontMetricsF(matchFont()).height());
}

// The characters the first `bytes` bytes of the UTF-8 text show as.
qsizetype shownLength(const std::string& text, std::size_t bytes) {
    // Counts lead bytes (those not of the form 10xxxxxx), which gives code points rather than
    // UTF-16 units. A character whose lead byte lies inside the limit is counted even if its tail
    // lies beyond it.
    const std::size_t end = std::min(bytes, text.size());
    qsizetype characters = 0;
    for (std::size_t i = 0; i < end; ++i)
        characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return characters;
}

QString chipLabel(std::size_t group) {
    // Groups are numbered from 1 in the label: group index 0 shows as "$1: ", which is four
    // characters.
    return QStringLiteral("$%1: ").arg(group + 1);
}

// The row's width: the list's viewport when the row is in one, so size and paint agree.
qreal rowWidthOf(const QStyleOptionViewItem& option) {
    // Outside an item view, falls back to the option's own rect.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

} // namespace

// ---- RegexMatchListModel ----

RegexMatchListModel::Columns RegexMatchListModel::columnsOf(const RegexEvaluationResult& result) {
    // Across all matches, records the widest shown match and, for each group index, the widest
    // chip (label plus bounded head), all in characters. The chips vector grows to the largest
    // group count. For example, with matches holding groups ("ab") and ("x","yz"), chips[0] =
    // max(4+2, 4+1) = 6 and chips[1] = 4+2 = 6.
    Columns columns;
    // Measures the same bounded head the rows display, so a very long match cannot widen the
    // columns past shownHead bytes' worth of characters.
    const auto head = static_cast<std::size_t>(shownHead);
    for (const RegexMatchItem& match : result.matches) {
        columns.match = std::max(columns.match, shownLength(match.fullMatch, head));
        if (columns.chips.size() < match.captureGroups.size())
            columns.chips.resize(match.captureGroups.size());
        for (std::size_t i = 0; i < match.captureGroups.size(); ++i)
            columns.chips[i] =
                std::max(columns.chips[i], chipLabel(i).size() + shownLength(match.captureGroups[i], head));
    }
    return columns;
}

// A null result gives empty columns and a model with no rows.
void RegexMatchListModel::setResult(std::shared_ptr<const RegexEvaluationResult> result) {
    Columns columns = result ? columnsOf(*result) : Columns();
    setResult(std::move(result), std::move(columns));
}

// This form lets compute build the columns away from the view, so the interface only swaps them
// in. It is a full reset because the rows and the widths change together.
void RegexMatchListModel::setResult(std::shared_ptr<const RegexEvaluationResult> result, Columns columns) {
    beginResetModel();
    result_ = std::move(result);
    columns_ = std::move(columns);
    endResetModel();
}

int RegexMatchListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !result_)
        return 0;
    // Clamped because Qt counts rows with an int.
    return static_cast<int>(std::min<std::size_t>(result_->matches.size(), INT_MAX));
}

QVariant RegexMatchListModel::data(const QModelIndex& index, int role) const {
    // rowCount() is 0 without a result, so result_ is non-null past this check.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RegexMatchItem& match = result_->matches[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return shownHeadOf(match.fullMatch, static_cast<std::size_t>(shownHead));
    case numberRole:
        // The id is shown from one: id 0 shows as "#1".
        return QStringLiteral("#%1").arg(match.id + 1);
    case rangeRole:
        // Start and end of the match: location 5 and length 3 show as "[5..8]".
        return QStringLiteral("[%1..%2]")
            .arg(match.rangeLocation)
            .arg(match.rangeLocation + match.rangeLength);
    // One labelled string per group, in group order. The delegate pairs the i-th string with
    // layout.chips[i].
    case chipsRole: {
        QStringList chips;
        chips.reserve(static_cast<qsizetype>(match.captureGroups.size()));
        for (std::size_t i = 0; i < match.captureGroups.size(); ++i)
            chips.append(chipLabel(i) +
                         shownHeadOf(match.captureGroups[i], static_cast<std::size_t>(shownHead)));
        return chips;
    }
    case fullMatchRole:
        // The whole match, not the bounded head, so copying gives the full text.
        return fromUtf8(match.fullMatch);
    default:
        return {};
    }
}

// ---- RegexMatchDelegate ----

int RegexMatchDelegate::rowHeight() {
    return rowHeight(1);
}

// For example, with lineHeight 20 and two lines: ceil(40 + 4 + 14) = 58, plus rowGap 6, gives 64.
// rowGap stays outside the ceil, and paint leaves it as empty space under the row.
int RegexMatchDelegate::rowHeight(int lines) {
    return static_cast<int>(std::ceil(lines * lineHeight() + (lines - 1) * lineGap + 2 * rowPaddingY)) +
           rowGap;
}

// Gives the number column's width, the match's width, each chip's slot relative to the row's
// top-left, and the line count. It is static and depends only on the model and the width, so
// sizeHint, helpEvent and paint get identical results.
RegexMatchDelegate::Layout RegexMatchDelegate::layout(const QModelIndex& index, qreal width) {
    Layout layout;
    const QAbstractItemModel* model = index.model();
    const auto* matches = qobject_cast<const RegexMatchListModel*>(model);
    // This is the row count of the whole model, so every row gets the same number width and range
    // width.
    const int rows = model->rowCount();
    // The number column keeps the design's 28 pixels until numbers need more; then all rows widen alike.
    layout.numberWidth =
        std::max(numberColumn,
                 std::ceil(QFontMetricsF(numberFont()).horizontalAdvance(QStringLiteral("#%1").arg(rows))));
    // The last match has the longest range.
    const qreal rangeWidth = std::ceil(
        QFontMetricsF(rangeFont())
            .horizontalAdvance(model->index(rows - 1, 0).data(RegexMatchListModel::rangeRole).toString()));
    // inner is the usable width. matchRoom is what the match may take on the first line once the
    // number column, the range and two spacings are left out; it never goes below 0.
    const qreal inner = width - 2 * rowPaddingX;
    const qreal matchLeft = layout.numberWidth + rowSpacing;
    const qreal matchRoom = std::max<qreal>(0, inner - matchLeft - rowSpacing - rangeWidth);
    const qreal matchAdvance = QFontMetricsF(matchFont()).horizontalAdvance(u'M');
    const qreal chipAdvance = QFontMetricsF(chipFont()).horizontalAdvance(u'M');
    const qsizetype matchColumns = matches ? matches->columns().match : 0;
    // The match gets as many 'M' advances as its column, plus one pixel, capped by matchRoom. For
    // example, 10 columns at 8 px give 81, but with matchRoom 60 the match gets 60. Without a
    // RegexMatchListModel the width is 0.
    layout.matchWidth = std::min(matchRoom, std::ceil(static_cast<qreal>(matchColumns) * matchAdvance) + 1);

    std::vector<qreal> widths;
    qreal together = 0;
    if (matches)
        for (const qsizetype columns : matches->columns().chips) {
            const qreal natural = std::ceil(static_cast<qreal>(columns) * chipAdvance) + 2 * chipPaddingX;
            // A slot's natural width is capped by chipLimit and by the room right of the number
            // column, but it never goes below smallestChip, so even a very narrow row gets a
            // usable chip.
            widths.push_back(std::max(smallestChip, std::min({natural, chipLimit, inner - matchLeft})));
            // Adds a gap after every chip. The test below takes the last one back off.
            together += widths.back() + chipGap;
        }
    // Beside the match when every chip fits there; otherwise from the second line, under the match.
    const qreal besideLeft = matchLeft + layout.matchWidth + rowSpacing + rangeWidth + rowSpacing;
    const bool beside = together - chipGap <= inner - besideLeft;
    qreal x = beside ? besideLeft : matchLeft;
    int line = beside ? 0 : 1;
    const qreal chipInset = (lineHeight() - chipHeight()) / 2;
    for (const qreal chip : widths) {
        // Under the match, a chip wraps to a new line when it would pass inner. The x > matchLeft
        // test keeps at least one chip per line, so a chip wider than the line sits alone rather
        // than wrapping again and again.
        if (!beside && x > matchLeft && x + chip > inner) {
            ++line;
            x = matchLeft;
        }
        layout.chips.emplace_back(rowPaddingX + x, rowPaddingY + line * (lineHeight() + lineGap) + chipInset,
                                  chip, chipHeight());
        x += chip + chipGap;
    }
    layout.lines = widths.empty() ? 1 : line + 1;
    return layout;
}

QSize RegexMatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Only the height carries information; the width is a token 1.
    return {1, rowHeight(layout(index, rowWidthOf(option)).lines)};
}

bool RegexMatchDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Uses the same layout as paint, so the hover test hits the slots as drawn. at is in row
    // coordinates, like the slots.
    const Layout layout = RegexMatchDelegate::layout(index, rowWidthOf(option));
    const QPointF at = event->pos() - option.rect.topLeft();
    // The group as its chip shows it, before eliding to the chip's width: a bounded head of a long group.
    const QStringList chips = index.data(RegexMatchListModel::chipsRole).toStringList();
    // Tests the whole slot, not the narrower capsule that paint draws, so hovering the empty part
    // of a slot also shows the group.
    for (std::size_t i = 0; i < layout.chips.size() && i < static_cast<std::size_t>(chips.size()); ++i)
        if (layout.chips[i].contains(at)) {
            VevoZov::VazeGlassToolTip::showText(event->globalPos(), chips[static_cast<qsizetype>(i)], view);
            return true;
        }
    // Outside any chip, hides a tooltip that is showing and passes the event on as ignored.
    VevoZov::VazeGlassToolTip::hideText();
    event->ignore();
    return false;
}

void RegexMatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    // A match, its range and its groups are data: left to right in every language (a painter takes the
    // application's direction).
    painter->setLayoutDirection(Qt::LeftToRight);
    painter->setRenderHint(QPainter::Antialiasing);
    // The bottom rowGap that rowHeight added stays unpainted, leaving a gap between rows.
    const QRectF row = QRectF(option.rect).adjusted(0, 0, 0, -rowGap);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // A selected row gets an accent outline at 0.7 alpha plus a 0.14 accent fill over the well.
    VevoZov::VazeGlassPainter::paintShape(*painter, row, 8, Tokens::wellRow(),
                                          selected ? withAlpha(vedeRirurAccent(), 0.7)
                                                   : QColor(Qt::transparent));
    if (selected)
        VevoZov::VazeGlassPainter::paintShape(*painter, row, 8, withAlpha(vedeRirurAccent(), 0.14),
                                              Qt::transparent);

    const Layout layout = RegexMatchDelegate::layout(index, rowWidthOf(option));
    const QRectF firstLine(row.left() + rowPaddingX, row.top() + rowPaddingY, row.width() - 2 * rowPaddingX,
                           lineHeight());
    // x moves left to right across number, match and range. textRect reads it at each call through
    // its reference capture.
    qreal x = firstLine.left();
    auto textRect = [&](qreal width) {
        return QRectF(x, firstLine.top(), std::max<qreal>(0, width), firstLine.height());
    };

    painter->setFont(numberFont());
    painter->setPen(vedeRirurAccent());
    painter->drawText(textRect(layout.numberWidth), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(RegexMatchListModel::numberRole).toString());
    x += layout.numberWidth + rowSpacing;

    const QFontMetricsF matchMetrics(matchFont());
    const QString shown =
        matchMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, layout.matchWidth);
    painter->setFont(matchFont());
    painter->setPen(Tokens::textPrimary());
    painter->drawText(textRect(layout.matchWidth + 1), Qt::AlignLeft | Qt::AlignVCenter, shown);
    x += layout.matchWidth + rowSpacing;

    painter->setFont(rangeFont());
    painter->setPen(Tokens::textMuted());
    // The range takes whatever remains of the first line.
    painter->drawText(textRect(firstLine.right() - x), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(RegexMatchListModel::rangeRole).toString());

    const QStringList chips = index.data(RegexMatchListModel::chipsRole).toStringList();
    const QFontMetricsF chipMetrics(chipFont());
    painter->setFont(chipFont());
    for (std::size_t i = 0; i < layout.chips.size() && i < static_cast<std::size_t>(chips.size()); ++i) {
        const QString& chip = chips[static_cast<qsizetype>(i)];
        // Layout slots are relative to the row, so they are moved into the view's coordinates.
        const QRectF slot = layout.chips[i].translated(row.topLeft());
        // The chip as wide as its own text, within its group's slot.
        const qreal width =
            std::min(slot.width(), std::ceil(chipMetrics.horizontalAdvance(chip)) + 2 * chipPaddingX);
        const QRectF shape(slot.left(), slot.top(), width, slot.height());
        VevoZov::VazeGlassPainter::paintShape(*painter, shape, VevoZov::VazeGlassPainter::kCapsule,
                                              withAlpha(Tokens::success(), 0.16), Qt::transparent);
        painter->setPen(Tokens::success());
        // The text is elided to fit the capsule less its padding. helpEvent shows the unelided
        // chip text as a tooltip.
        painter->drawText(shape.adjusted(chipPaddingX, 0, -chipPaddingX + 1, 0),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          chipMetrics.elidedText(chip, Qt::ElideRight, width - 2 * chipPaddingX + 1));
    }
    painter->restore();
}

// ---- RegexTesterView ----

RegexTesterView::RegexTesterView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), worker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("regexTester"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The page scrolls when the matches need more room than the window leaves them.
    auto* page = new GlassPageScrollArea(this);
    page->setObjectName(QStringLiteral("regexPage"));
    // Resizes of the viewport reach eventFilter, which refits the editor row and re-elides the
    // error pill.
    page->viewport()->installEventFilter(this);
    outer->addWidget(page);
    // page_ must be set before buildMatchCard, which takes the list's height limit from
    // page_->viewport(), and before fitEditorRow.
    page_ = page;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("regexPageContent"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    patternCard_ = buildPatternCard();
    body->addWidget(patternCard_);
    // The editors' height follows the window only, never the matches: the match card takes its own
    // height below them and the page scrolls past it.
    editorRow_ = buildEditorRow();
    body->addWidget(editorRow_);
    matchCard_ = buildMatchCard();
    body->addWidget(matchCard_);
    body->addStretch(1);
    page->setContent(content);
    // Runs after setContent, because fitEditorRow reads the content's layout spacing and the cards
    // built above.
    fitEditorRow();

    addWorker(worker_, {countPill_, errorPill_, preview_, matchList_});

    watch(&ToolsStudioViewModel::regexPatternChanged, &ToolsStudioViewModel::regexTestTextChanged,
          &ToolsStudioViewModel::regexReplacementChanged, &ToolsStudioViewModel::regexFlagsChanged);
}

RegexTesterView::~RegexTesterView() = default;

QWidget* RegexTesterView::buildPatternCard() {
    auto* card = new VevoZov::VazeGlassCard(cardPadding, 12, this);
    card->setObjectName(QStringLiteral("regexPatternCard"));
    card->contentLayout()->setSpacing(lineSpacing);

    auto* patternRow = new QHBoxLayout;
    patternRow->setContentsMargins(0, 0, 0, 0);
    patternRow->setSpacing(lineSpacing);
    // Makes the "/" labels around the pattern field.
    auto slash = [card](const char* name) {
        return makeGlassLabel(QStringLiteral("/"), Fonts::font(VevoZov::VazeTextStyle::regexSlash),
                              vedeRirurAccent(), QString::fromLatin1(name), card);
    };
    patternRow->addWidget(slash("patternOpen"), 0, Qt::AlignVCenter);
    patternField_ = new QLineEdit(card);
    patternField_->setObjectName(QStringLiteral("patternField"));
    patternField_->setPlaceholderText(QStringLiteral("Pattern..."));
    VevoZov::vazeGlassInputField(patternField_, 7, 8, 5);
    patternField_->setFont(Fonts::font(VevoZov::VazeTextStyle::regexPattern));
    // textEdited fires only on user edits, so refresh's setText does not write back into the view
    // model.
    connect(patternField_, &QLineEdit::textEdited, this,
            [this](const QString& pattern) { viewModel().setRegexPattern(pattern); });
    patternRow->addWidget(patternField_, 1, Qt::AlignVCenter);
    patternRow->addWidget(slash("patternClose"), 0, Qt::AlignVCenter);
    // One toggle per flag, with its caption and object name from flagLabels.
    for (std::size_t i = 0; i < flagToggles_.size(); ++i) {
        const FlagLabel& label = flagLabels[i];
        auto* toggle =
            makeToolCheckBox(QString::fromLatin1(label.objectName), Fonts::font(VevoZov::VazeTextStyle::body),
                             Tokens::textPrimary(), card);
        toggle->setText(QString::fromLatin1(label.label));
        connect(toggle, &QAbstractButton::clicked, this,
                [this, flag = label.flag](bool checked) { writeFlag(flag, checked); });
        patternRow->addWidget(toggle, 0, Qt::AlignVCenter);
        flagToggles_[i] = toggle;
    }
    card->contentLayout()->addLayout(patternRow);

    auto* strip = new GlassHorizontalStrip(VevoZov::VazeSpacing::controlGap, card);
    strip->setObjectName(QStringLiteral("presetStrip"));
    presetsCaption_ = makeGlassLabel(QString(), Fonts::font(VevoZov::VazeTextStyle::label),
                                     Tokens::textMuted(), QStringLiteral("presetsCaption"), strip->widget());
    strip->row()->addWidget(presetsCaption_, 0, Qt::AlignVCenter);
    // Buttons are appended in preset order, and refresh relies on presetButtons_[i] matching
    // regexPresets()[i]. Their captions are set in refresh.
    for (const VedeRirurCore::RegexPreset& preset : Engine::regexPresets()) {
        auto* button = new VazeButton(QString(), VazeGlassButtonStyle{false}, strip->widget());
        button->setObjectName(QStringLiteral("preset_") + fromUtf8(preset.id));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A preset sets only the pattern and the sample text; the flags and the replacement stay
        // as they are.
        connect(button, &QAbstractButton::clicked, this, [this, &preset] {
            viewModel().setRegexPattern(fromUtf8(preset.pattern));
            viewModel().setRegexTestText(fromUtf8(preset.sampleText));
        });
        strip->row()->addWidget(button, 0, Qt::AlignVCenter);
        presetButtons_.push_back(button);
    }
    strip->row()->addStretch(1);
    card->contentLayout()->addWidget(strip);

    // A widget rather than a bare layout, so elideErrorPill can activate its layout directly.
    replaceRow_ = new QWidget(card);
    replaceRow_->setObjectName(QStringLiteral("replaceRow"));
    auto* replaceRow = new QHBoxLayout(replaceRow_);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->setSpacing(lineSpacing);
    replaceCaption_ = makeGlassLabel(QString(), Fonts::font(VevoZov::VazeTextStyle::bodyMedium),
                                     Tokens::textSecondary(), QStringLiteral("replaceCaption"), replaceRow_);
    replaceRow->addWidget(replaceCaption_, 0, Qt::AlignVCenter);
    replacementField_ = new QLineEdit(replaceRow_);
    replacementField_->setObjectName(QStringLiteral("replacementField"));
    replacementField_->setPlaceholderText(QStringLiteral("$1"));
    VevoZov::vazeGlassInputField(replacementField_, 7, 8, 4);
    replacementField_->setFont(Fonts::font(VevoZov::VazeTextStyle::code));
    // A text field in a row with a spacer takes the whole 280 it may have.
    replacementField_->setFixedWidth(280);
    connect(replacementField_, &QLineEdit::textEdited, this,
            [this](const QString& replacement) { viewModel().setRegexReplacement(replacement); });
    replaceRow->addWidget(replacementField_, 0, Qt::AlignVCenter);
    replaceRow->addStretch(1);
    replaceRow->addWidget(workingMark(), 0, Qt::AlignVCenter);
    countPill_ = new StatPill(QString(), QStringLiteral("0"), Tokens::textSecondary(), replaceRow_);
    countPill_->setObjectName(QStringLiteral("matchCountPill"));
    replaceRow->addWidget(countPill_, 0, Qt::AlignVCenter);
    // Starts hidden. showOutputs shows exactly one of the count pill and the error pill.
    errorPill_ = new StatusBadgePill(QString(), false, replaceRow_);
    errorPill_->setObjectName(QStringLiteral("regexErrorPill"));
    errorPill_->hide();
    replaceRow->addWidget(errorPill_, 0, Qt::AlignVCenter);
    card->contentLayout()->addWidget(replaceRow_);
    return card;
}

QWidget* RegexTesterView::buildEditorRow() {
    ToolsStudioViewModel& model = viewModel();
    // The editor reads and writes the view model's test text through a binding built from its
    // getter, setter and change signal.
    editor_ = new GlassCodeEditor(QString(),
                                  GlassTextBinding::of(&model, &ToolsStudioViewModel::regexTestText,
                                                       &ToolsStudioViewModel::setRegexTestText,
                                                       &ToolsStudioViewModel::regexTestTextChanged),
                                  170, {}, this);
    editor_->setObjectName(QStringLiteral("testTextEditor"));
    preview_ = new GlassCodeOutput(
        QString(), QString(), 170, [this] { copyPreview(); }, QString(), this);
    preview_->setObjectName(QStringLiteral("replacementPreview"));
    // Wrapped like the test text beside it, so a replaced line reads next to its source.
    preview_->setWrapsAtWidth(true);
    return makeToolPanelRow(QStringLiteral("regexEditorRow"), editor_, preview_, this);
}

QWidget* RegexTesterView::buildMatchCard() {
    auto* card = new VevoZov::VazeGlassCard(cardPadding, 12, this);
    card->setObjectName(QStringLiteral("matchCard"));
    card->contentLayout()->setSpacing(VevoZov::VazeSpacing::cardRowGap);
    matchHeading_ = makeGlassLabel(QString(), Fonts::font(VevoZov::VazeTextStyle::sectionHeading),
                                   Tokens::textSecondary(), QStringLiteral("matchHeading"), card);
    card->contentLayout()->addWidget(matchHeading_);
    noMatches_ = makeGlassLabel(QString(), Fonts::font(VevoZov::VazeTextStyle::body), Tokens::textMuted(),
                                QStringLiteral("noMatchesNote"), card);
    card->contentLayout()->addWidget(noMatches_);

    // The view owns the model; the list owns the delegate.
    matchModel_ = new RegexMatchListModel(this);
    matchList_ = new GlassGrowingListView(card);
    matchList_->setObjectName(QStringLiteral("matchList"));
    VevoZov::vazeLeftToRightContent(matchList_);
    matchList_->setItemDelegate(new RegexMatchDelegate(matchList_));
    matchList_->setModel(matchModel_);
    // The whole card stays within the page's visible height.
    const int cardChrome = 2 * cardPadding + matchHeading_->sizeHint().height() + 8;
    matchList_->setHeightLimit(page_->viewport(), cardChrome);
    // The list's copy request passes its rows to copyMatches.
    connect(matchList_, &GlassGrowingListView::copyRequested, this, &RegexTesterView::copyMatches);
    card->contentLayout()->addWidget(matchList_);
    return card;
}

void RegexTesterView::setWorkerThreshold(qsizetype threshold) {
    worker_->setThreshold(threshold);
}

bool RegexTesterView::isSettled() const {
    // Also waits for the preview to finish taking in its content.
    return ToolWorkspaceView::isSettled() && !preview_->isFeeding();
}

// Reads, changes and writes back the whole RegexFlags, so the other flags keep their values.
void RegexTesterView::writeFlag(bool RegexFlags::*flag, bool on) {
    RegexFlags flags = viewModel().regexFlags();
    flags.*flag = on;
    viewModel().setRegexFlags(flags);
}

void RegexTesterView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    presetsCaption_->setText(text(QStringLiteral("Presets:"), QStringLiteral("Hazır Kalıplar:")));
    const auto& presets = Engine::regexPresets();
    for (std::size_t i = 0; i < presetButtons_.size(); ++i)
        presetButtons_[i]->setText(text(fromUtf8(presets[i].nameEN), fromUtf8(presets[i].nameTR)));
    replaceCaption_->setText(
        text(QStringLiteral("Replace Template:"), QStringLiteral("Değiştirme Şablonu:")));
    replacementField_->setAccessibleName(replaceCaption_->text());
    // No label of its own: read by the page's title.
    patternField_->setAccessibleName(toolTitle(VedeRirurCore::ToolIdentifier::regexTester, language()));
    if (auto* strip = findChild<QWidget*>(QStringLiteral("presetStrip")))
        strip->setAccessibleName(presetsCaption_->text());
    countPill_->setLabel(text(QStringLiteral("Matches"), QStringLiteral("Eşleşme")));
    editor_->setTitle(text(QStringLiteral("Test String"), QStringLiteral("Test Metni")));
    preview_->setTitle(text(QStringLiteral("Replacement Preview"), QStringLiteral("Değiştirme Önizlemesi")));
    preview_->setCopyLabel(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")));
    matchHeading_->setText(text(QStringLiteral("MATCH DETAILS & CAPTURE GROUPS"),
                                QStringLiteral("EŞLEŞME DETAYLARI VE YAKALAMA GRUPLARI")));
    noMatches_->setText(text(QStringLiteral("No matches found."), QStringLiteral("Eşleşme bulunamadı.")));
    matchList_->setAccessibleName(matchHeading_->text());
    elideErrorPill(); // the working mark's text changes with the language

    const RegexFlags flags = model.regexFlags();
    for (std::size_t i = 0; i < flagToggles_.size(); ++i) {
        // Blocked so that restoring a toggle's state from the model emits nothing.
        const QSignalBlocker blocker(flagToggles_[i]);
        flagToggles_[i]->setChecked(flags.*(flagLabels[i].flag));
    }
    for (auto [field, value] : {std::pair{patternField_, model.regexPattern()},
                                std::pair{replacementField_, model.regexReplacement()}}) {
        // Set only when different, because QLineEdit::setText moves the cursor to the end and
        // would disturb typing.
        if (field->text() != value) {
            const QSignalBlocker blocker(field);
            field->setText(value);
        }
    }

    Request request{{model.regexPattern()}, {model.regexTestText()}, {model.regexReplacement()}, flags};
    // When changeTo reports no change, no work starts.
    if (!requested_.changeTo(request))
        return;
    // The worker gets the test text's length with the job. The job runs compute on its own copy of
    // the request, and showOutputs receives the Outputs.
    worker_->run<Outputs>(
        request.text.text.size(), [request] { return compute(request); },
        [this](const Outputs& outputs) { showOutputs(outputs); });
}

// Static and fed only by the request, so it touches no widget. The stop check lets the evaluation
// be cut short.
RegexTesterView::Outputs RegexTesterView::compute(const Request& request) {
    auto result = std::make_shared<RegexEvaluationResult>(Engine::evaluateRegex(
        request.pattern.text.toStdString(), request.text.text.toStdString(),
        request.replacement.text.toStdString(), request.flags, LatestOnlyWorker::stopCheck()));
    Outputs outputs;
    outputs.replacedText = fromUtf8(result->replacedText);
    outputs.columns = RegexMatchListModel::columnsOf(*result);
    // The preview holds its own copy; the rows need only the matches.
    std::string().swap(result->replacedText);
    // Empty unless the engine reports an error message.
    if (result->errorMessage)
        outputs.errorMessage = fromUtf8(*result->errorMessage);
    outputs.result = std::move(result);
    return outputs;
}

void RegexTesterView::showOutputs(const Outputs& outputs) {
    const std::size_t count = outputs.result->matches.size();
    const bool failed = outputs.result->errorMessage.has_value();
    // Kept so elideErrorPill can re-elide it after a resize or a language change.
    errorMessage_ = outputs.errorMessage;
    countPill_->setVisible(!failed);
    errorPill_->setVisible(failed);
    if (failed) {
        // The whole message; the glass tooltip shows it as plain text.
        errorPill_->setToolTip(errorMessage_);
        elideErrorPill();
    } else {
        countPill_->setValue(QString::number(count));
        // Green when something matched, neutral at zero.
        countPill_->setTint(count > 0 ? Tokens::success() : Tokens::textSecondary());
    }
    preview_->setContent(outputs.replacedText);
    // Uses the columns computed in compute, so the interface does not measure every match again.
    matchModel_->setResult(outputs.result, outputs.columns);
    noMatches_->setVisible(count == 0);
    matchList_->setVisible(count > 0);
}

// The failure pill takes what the replace line leaves after its caption, field and working mark. The line's
// width comes from the page, not from the line: a pill too wide would widen the page's content and so the
// line itself.
void RegexTesterView::elideErrorPill() {
    // Nothing to fit when there is no message.
    if (errorMessage_.isEmpty())
        return;
    const QFontMetrics metrics(errorPill_->textView()->font());
    const QLayout* pill = errorPill_->layout();
    const int chrome = pill->contentsMargins().left() + pill->contentsMargins().right() + pill->spacing() +
                       errorPill_->symbolView()->sizeHint().width();
    // Width of the card's content: the viewport less the card's padding on both sides.
    const int line = page_->viewport()->width() - 2 * cardPadding;
    // The working mark keeps its place while hidden.
    const int room = line - replaceCaption_->sizeHint().width() - replacementField_->maximumWidth() -
                     workingMark()->sizeHint().width() - 4 * lineSpacing - chrome;
    // The pill keeps at least 60 pixels even when the line has no room left.
    errorPill_->setStatus(metrics.elidedText(errorMessage_, Qt::ElideRight, std::max(60, room)), false);
    // The line makes room at once, not a few event-loop turns later with the text clipped meanwhile.
    errorPill_->updateGeometry();
    replaceRow_->layout()->activate();
}

void RegexTesterView::fitEditorRow() {
    // Below the editors the match card keeps room for its heading and a first match whose groups take
    // three more lines (an access log's ten), so those show without scrolling; the same room whatever
    // the pattern matches, so the editors hold still.
    constexpr int shownMatchLines = 4;
    // The note or a four-line row, whichever is taller, plus the card's padding, heading and 8:
    // the same chrome buildMatchCard uses.
    const int shownMatchCard =
        2 * cardPadding + matchHeading_->sizeHint().height() + 8 +
        std::max(noMatches_->sizeHint().height(), RegexMatchDelegate::rowHeight(shownMatchLines));
    const int spacing = page_->widget()->layout()->spacing();
    const int room =
        page_->viewport()->height() - patternCard_->sizeHint().height() - shownMatchCard - 2 * spacing;
    // Never below the editor row's minimum, so a short window leaves the page to scroll.
    const int height = std::max(editorRow_->minimumSizeHint().height(), room);
    // Set only on a change, so a resize that keeps the height lays nothing out again.
    if (editorRow_->minimumHeight() != height || editorRow_->maximumHeight() != height)
        editorRow_->setFixedHeight(height);
}

bool RegexTesterView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_->viewport() && event->type() == QEvent::Resize) {
        elideErrorPill();
        fitEditorRow();
    }
    return ToolWorkspaceView::eventFilter(watched, event);
}

void RegexTesterView::copyPreview() {
    // Waits for the worker to settle, so the copy holds the latest replacement and not an older
    // preview.
    whenSettled(worker_, [this] {
        copyToClipboard(preview_->content(), QStringLiteral("Copied to clipboard"),
                        QStringLiteral("Panoya kopyalandı"));
    });
}

// Copies the whole matches in the order of the given rows, one per line.
void RegexTesterView::copyMatches(const QModelIndexList& rows) {
    QStringList matches;
    matches.reserve(rows.size());
    for (const QModelIndex& row : rows)
        matches.append(row.data(RegexMatchListModel::fullMatchRole).toString());
    copyToClipboard(matches.join(u'\n'), QStringLiteral("Copied to clipboard"),
                    QStringLiteral("Panoya kopyalandı"));
}
