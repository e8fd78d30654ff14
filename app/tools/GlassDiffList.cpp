#include "tools/GlassDiffList.h"

#include "widgets/StudioPalette.h"

#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeScrollBarStyle.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

using VedeRirurCore::DiffLine;
using VedeRirurCore::DiffLineKind;
using VedeRirurCore::DiffResult;
using VevoZov::withAlpha;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

// The code point at `at` of valid UTF-8 (the engine's lines come from QStrings), stepping past it.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    ++at;
    for (; extra > 0 && at < text.size() && (byte(at) & 0xC0) == 0x80; --extra, ++at)
        c = (c << 6) | (byte(at) & 0x3F);
    return c;
}

// Where a walk through a line has got to: in columns of the shown text, and in its UTF-16 units.
struct ShownPosition {
    qint64 columns = 0;
    qint64 units = 0;

    void step(char32_t c) {
        if (c == U'\t') {
            const qint64 spaces = DiffRows::tabColumns - columns % DiffRows::tabColumns;
            columns += spaces;
            units += spaces;
        } else {
            columns += DiffRows::columnsOf(c);
            units += c > 0xFFFF ? 2 : 1;
        }
    }
};

// The shape of a line, with the span between the bytes [from, to) marked as changed; the marks of a long
// line go to `marks`.
DiffRowShape shapeOf(std::string_view text, std::size_t from, std::size_t to,
                     std::vector<DiffTextMark>& marks) {
    DiffRowShape shape;
    ShownPosition position;
    qint64 characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        if (at == from)
            shape.changedStart = position.units;
        if (at == to)
            shape.changedEnd = position.units;
        if (characters > 0 && characters % DiffRows::markSpacing == 0)
            marks.push_back({at, position.columns, position.units});
        position.step(nextCodePoint(text, at));
    }
    if (to >= text.size())
        shape.changedEnd = position.units;
    if (from >= text.size())
        shape.changedStart = position.units;
    shape.columns = std::max<qint64>(1, position.columns);
    return shape;
}

bool isContinuation(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The shapes of a removed and an added line paired up: what lies between their common head and tail.
void shapePair(std::string_view removed, std::string_view added, DiffRowShape& removedShape,
               DiffRowShape& addedShape, std::vector<DiffTextMark>& removedMarks,
               std::vector<DiffTextMark>& addedMarks) {
    const std::size_t shorter = std::min(removed.size(), added.size());
    std::size_t head = 0;
    while (head < shorter && removed[head] == added[head])
        ++head;
    // Back to the start of a character both lines share.
    while (head > 0 && (isContinuation(removed, head) || isContinuation(added, head)))
        --head;
    std::size_t tail = 0;
    while (tail < shorter - head && removed[removed.size() - 1 - tail] == added[added.size() - 1 - tail])
        ++tail;
    // Forward to the start of a character.
    while (tail > 0 && isContinuation(removed, removed.size() - tail))
        --tail;
    removedShape = shapeOf(removed, head, removed.size() - tail, removedMarks);
    addedShape = shapeOf(added, head, added.size() - tail, addedMarks);
}

// How one side's lines changed from an earlier diff to a new one: the lines both share at the start and
// at the end stay, the rest between was replaced.
DiffSideEdit sideEdit(const DiffResult& earlier, const std::vector<int>& earlierRows,
                      const std::vector<DiffLine>& lines, const std::vector<int>& rows) {
    const auto same = [&](std::size_t earlierLine, std::size_t line) {
        return earlier.lines[static_cast<std::size_t>(earlierRows[earlierLine])].text ==
               lines[static_cast<std::size_t>(rows[line])].text;
    };
    const std::size_t before = earlierRows.size();
    const std::size_t after = rows.size();
    const std::size_t shorter = std::min(before, after);
    std::size_t head = 0;
    while (head < shorter && same(head, head))
        ++head;
    if (head == before && head == after)
        return {};
    std::size_t tail = 0;
    while (tail < shorter - head && same(before - 1 - tail, after - 1 - tail))
        ++tail;
    return {static_cast<qint64>(head) + 1, static_cast<qint64>(before - tail),
            static_cast<qint64>(after) - static_cast<qint64>(before)};
}

} // namespace

// ---- DiffRows ----

int DiffRows::columnsOf(char32_t c) {
    if (c < 0x1100)
        return 1;
    // East Asian wide and full-width ranges, and the emoji blocks: two cells of a monospaced line.
    const bool wide = c <= 0x115F || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

QString DiffRows::shownText(const QString& text, qint64 startColumn) {
    if (text.isEmpty())
        return startColumn == 0 ? QStringLiteral(" ") : QString();
    if (!text.contains(u'\t'))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    qint64 columns = startColumn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t') {
            const qint64 spaces = tabColumns - columns % tabColumns;
            shown.append(QString(static_cast<qsizetype>(spaces), u' '));
            columns += spaces;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            columns += columnsOf(QChar::surrogateToUcs4(c, text[i + 1]));
            shown.append(c);
            shown.append(text[++i]);
        } else {
            columns += columnsOf(c.unicode());
            shown.append(c);
        }
    }
    return shown;
}

qint64 DiffSideEdit::lineAfter(qint64 line) const {
    if (first == 0 || line < first)
        return line;
    if (line > last)
        return line + delta;
    // A replaced line keeps its number while the replacement reaches it; removed ones give way to the line
    // after them.
    return std::max(first, std::min(line, last + delta));
}

std::shared_ptr<const DiffRows> DiffRows::make(std::shared_ptr<const DiffResult> result,
                                               std::shared_ptr<const DiffRows> earlier) {
    auto rows = std::make_shared<DiffRows>();
    rows->result = std::move(result);
    if (!rows->result)
        return rows;
    const std::vector<DiffLine>& lines = rows->result->lines;
    rows->shapes.resize(lines.size());
    std::vector<std::size_t> removed;
    std::vector<std::size_t> added;
    std::vector<DiffTextMark> marks;
    std::vector<DiffTextMark> pairedMarks;
    // Only a long line keeps its marks.
    const auto keep = [&rows](std::size_t row, std::vector<DiffTextMark>& kept) {
        if (!kept.empty())
            rows->marks.emplace(row, std::move(kept));
        kept.clear();
    };
    // Each run of changed lines pairs its removed lines with its added ones in order; the rest have no span.
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (i < lines.size() && lines[i].kind != DiffLineKind::unchanged) {
            (lines[i].kind == DiffLineKind::removed ? removed : added).push_back(i);
            continue;
        }
        const std::size_t pairs = std::min(removed.size(), added.size());
        for (std::size_t p = 0; p < pairs; ++p) {
            shapePair(lines[removed[p]].text, lines[added[p]].text, rows->shapes[removed[p]],
                      rows->shapes[added[p]], marks, pairedMarks);
            keep(removed[p], marks);
            keep(added[p], pairedMarks);
        }
        for (const std::vector<std::size_t>* side : {&removed, &added})
            for (std::size_t p = pairs; p < side->size(); ++p) {
                const std::string& text = lines[(*side)[p]].text;
                rows->shapes[(*side)[p]] = shapeOf(text, text.size(), text.size(), marks);
                keep((*side)[p], marks);
            }
        removed.clear();
        added.clear();
        if (i < lines.size()) {
            rows->shapes[i] = shapeOf(lines[i].text, lines[i].text.size(), lines[i].text.size(), marks);
            keep(i, marks);
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].leftLineNumber)
            rows->leftRows.push_back(static_cast<int>(i));
        if (lines[i].rightLineNumber)
            rows->rightRows.push_back(static_cast<int>(i));
    }
    if (earlier && earlier->result) {
        rows->follows = earlier;
        rows->leftEdit = sideEdit(*earlier->result, earlier->leftRows, lines, rows->leftRows);
        rows->rightEdit = sideEdit(*earlier->result, earlier->rightRows, lines, rows->rightRows);
    }
    return rows;
}

// ---- DiffLineListModel ----

DiffLineListModel::DiffLineListModel(QObject* parent) : QAbstractListModel(parent) {}

void DiffLineListModel::setRows(std::shared_ptr<const DiffRows> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    largestLineNumber_ = 0;
    // Both sides count up, so the last line carrying a number holds the largest.
    if (rows_ && rows_->result) {
        const std::vector<DiffLine>& lines = rows_->result->lines;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            largestLineNumber_ =
                std::max({largestLineNumber_, static_cast<qint64>(line->leftLineNumber.value_or(0)),
                          static_cast<qint64>(line->rightLineNumber.value_or(0))});
            if (line->leftLineNumber && line->rightLineNumber)
                break;
        }
    }
    endResetModel();
}

int DiffLineListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !rows_ || !rows_->result)
        return 0;
    return static_cast<int>(
        std::min<std::size_t>(rows_->result->lines.size(), std::numeric_limits<int>::max()));
}

QString DiffLineListModel::headOf(int row, qint64 units) const {
    if (row < 0 || row >= rowCount() || units <= 0)
        return {};
    const std::string& text = rows_->result->lines[static_cast<std::size_t>(row)].text;
    // At most three bytes a UTF-16 unit: this many bytes hold the first `units` units whole; a character the
    // cut splits decodes after them.
    const std::size_t bytes =
        units >= static_cast<qint64>(text.size()) ? text.size() : static_cast<std::size_t>(units) * 3;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(bytes, text.size())))
        .left(static_cast<qsizetype>(units));
}

DiffTextMark DiffLineListModel::markAt(int row, qint64 column) const {
    if (row < 0 || row >= rowCount())
        return {};
    DiffTextMark mark;
    if (const auto found = rows_->marks.find(static_cast<std::size_t>(row)); found != rows_->marks.end()) {
        const std::vector<DiffTextMark>& marks = found->second;
        const auto after = std::upper_bound(marks.begin(), marks.end(), column,
                                            [](qint64 c, const DiffTextMark& m) { return c < m.columns; });
        if (after != marks.begin())
            mark = *std::prev(after);
    }
    const std::string& text = rows_->result->lines[static_cast<std::size_t>(row)].text;
    ShownPosition position{mark.columns, mark.units};
    for (std::size_t at = mark.byte; at < text.size();) {
        ShownPosition next = position;
        std::size_t end = at;
        next.step(nextCodePoint(text, end));
        if (next.columns > column)
            break;
        position = next;
        at = end;
        mark = {at, position.columns, position.units};
    }
    return mark;
}

QString DiffLineListModel::shownFrom(int row, const DiffTextMark& from, qint64 columns) const {
    if (row < 0 || row >= rowCount())
        return {};
    const std::string& text = rows_->result->lines[static_cast<std::size_t>(row)].text;
    const std::size_t start = std::min(from.byte, text.size());
    // Every character takes a column at least and four bytes at most; a character the cut splits decodes
    // past the columns asked for.
    const std::size_t bytes =
        std::min<std::size_t>(text.size() - start, 4 * (static_cast<std::size_t>(columns) + 1));
    return DiffRows::shownText(QString::fromUtf8(text.data() + start, static_cast<qsizetype>(bytes)),
                               from.columns);
}

QVariant DiffLineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DiffLine& line = rows_->result->lines[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(line.text);
    case HeadRole: {
        // At most four bytes a character: this many bytes hold at least headLength UTF-16 units before a
        // character the cut may have split.
        const std::size_t bytes = std::min<std::size_t>(line.text.size(), headLength * 4);
        return QString::fromUtf8(line.text.data(), static_cast<qsizetype>(bytes)).left(headLength);
    }
    case KindRole:
        return static_cast<int>(line.kind);
    case LeftNumberRole:
        return line.leftLineNumber ? QVariant(static_cast<qint64>(*line.leftLineNumber)) : QVariant();
    case RightNumberRole:
        return line.rightLineNumber ? QVariant(static_cast<qint64>(*line.rightLineNumber)) : QVariant();
    default:
        return {};
    }
}

// ---- DiffRowDelegate ----

DiffRowDelegate::DiffRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), font_(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::codeSmall)),
      markerFont_(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::codeStrong)),
      advance_(QFontMetricsF(font_).horizontalAdvance(u'M')) {}

void DiffRowDelegate::fitNumbers(qint64 largestLineNumber) {
    numberWidth_ = std::max(numberColumnWidth,
                            QFontMetrics(font_).horizontalAdvance(QString::number(largestLineNumber)));
}

int DiffRowDelegate::textLeft() const {
    return paddingX + 2 * (numberWidth_ + gap) + markerWidth + gap;
}

bool DiffRowDelegate::fitWidth(int rowWidth) {
    // A column of slack: glyph positions round.
    const int room = rowWidth - textLeft() - paddingX - 1;
    const int columns = std::max(8, static_cast<int>(room / advance_));
    if (columns == wrapColumns_)
        return false;
    wrapColumns_ = columns;
    return true;
}

int DiffRowDelegate::rowHeight(qint64 lines) const {
    const qint64 height = lines * QFontMetrics(font_).height() + 2 * paddingY + rowSpacing;
    return static_cast<int>(std::min<qint64>(height, QWIDGETSIZE_MAX / 4));
}

qint64 DiffRowDelegate::linesOf(const QModelIndex& index) const {
    const auto* model = qobject_cast<const DiffLineListModel*>(index.model());
    if (!model || !model->rows() || index.row() >= static_cast<int>(model->rows()->shapes.size()))
        return 1;
    const qint64 columns = model->shape(index.row()).columns;
    return std::max<qint64>(1, (columns + wrapColumns_ - 1) / wrapColumns_);
}

QString DiffRowDelegate::displayText(const QVariant& value, const QLocale&) const {
    return DiffRows::shownText(value.toString());
}

QSize DiffRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {textLeft() + paddingX, rowHeight(linesOf(index))};
}

void DiffRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const auto kind = static_cast<DiffLineKind>(index.data(DiffLineListModel::KindRole).toInt());
    QColor fill;
    QColor markerColor;
    QColor changeColor;
    QString marker;
    switch (kind) {
    case DiffLineKind::unchanged:
        fill = Tokens::wellFaint();
        markerColor = Tokens::textMuted();
        marker = QStringLiteral(" ");
        break;
    case DiffLineKind::added:
        fill = withAlpha(Tokens::success(), 0.14);
        changeColor = withAlpha(Tokens::success(), 0.40);
        markerColor = Tokens::success();
        marker = QStringLiteral("+");
        break;
    case DiffLineKind::removed:
        fill = withAlpha(Tokens::danger(), 0.16);
        changeColor = withAlpha(Tokens::danger(), 0.42);
        markerColor = Tokens::danger();
        marker = QStringLiteral("-");
        break;
    }

    // Qt's list keeps an item's rectangle within 32,767 pixels while its scroll range holds the whole row:
    // the row's extent comes from its lines, from the top the list gives it.
    const QRect row(option.rect.topLeft(),
                    QSize(option.rect.width(), rowHeight(linesOf(index)) - rowSpacing));
    // Only the part in view is drawn: a row may be millions of pixels tall.
    QRect visible = row;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        visible &= view->viewport()->rect();
    if (visible.isEmpty())
        return;

    painter->save();
    // Diff rows are code: left to right in every language (a painter takes the application's direction).
    painter->setLayoutDirection(Qt::LeftToRight);
    painter->setRenderHint(QPainter::Antialiasing);
    // The fill's rounded ends lie beyond the view where the row goes on past it.
    const QPainterPath shape =
        VevoZov::VazeGlassPainter::continuousRect(QRectF(row & visible.adjusted(0, -8, 0, 8)), 4);
    painter->fillPath(shape, fill);
    if (option.state & QStyle::State_Selected)
        painter->fillPath(shape, withAlpha(vedeRirurAccent(), 0.30));

    // Numbers and marker sit on the first line, however many the text wraps to.
    const int lineHeight = QFontMetrics(font_).height();
    int x = row.left() + paddingX;
    const auto cell = [&](int width) {
        const QRect rect(x, row.top() + paddingY, width, lineHeight);
        x += width + gap;
        return rect;
    };
    painter->setFont(font_);
    painter->setPen(Tokens::textMuted());
    for (const int role : {DiffLineListModel::LeftNumberRole, DiffLineListModel::RightNumberRole}) {
        const QRect rect = cell(numberWidth_);
        const QVariant number = index.data(role);
        if (number.isValid())
            painter->drawText(rect, Qt::AlignRight | Qt::AlignVCenter, QString::number(number.toLongLong()));
    }
    painter->setFont(markerFont_);
    painter->setPen(markerColor);
    painter->drawText(cell(markerWidth), Qt::AlignCenter, marker);

    // Only the lines in view are cut out and drawn: a row may hold megabytes.
    const int textTop = row.top() + paddingY;
    const qint64 firstLine = std::max(0, (visible.top() - textTop) / lineHeight);
    const qint64 lastLine = std::max<qint64>(firstLine, (visible.bottom() - textTop) / lineHeight);
    const qint64 wrap = wrapColumns_;
    const auto* model = qobject_cast<const DiffLineListModel*>(index.model());
    const DiffRowShape* rowShape =
        model && model->rows() && index.row() < static_cast<int>(model->rows()->shapes.size())
            ? &model->shape(index.row())
            : nullptr;
    // The text from the character that reaches into the first line in view, up to the last line in view.
    const DiffTextMark start = model ? model->markAt(index.row(), firstLine * wrap) : DiffTextMark{};
    const QString text = model ? model->shownFrom(index.row(), start, (lastLine + 1) * wrap - start.columns)
                               : displayText(index.data(Qt::DisplayRole), QLocale());
    const QFontMetricsF metrics(font_);
    painter->setFont(font_);
    qint64 columns = start.columns;
    qsizetype at = 0;
    for (qint64 line = start.columns / wrap; line <= lastLine && at < text.size(); ++line) {
        // A line holds the characters that start within its columns.
        const qsizetype from = at;
        while (at < text.size() && columns < (line + 1) * wrap) {
            const QChar c = text[at];
            if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
                columns += DiffRows::columnsOf(QChar::surrogateToUcs4(c, text[at + 1]));
                at += 2;
            } else {
                columns += DiffRows::columnsOf(c.unicode());
                ++at;
            }
        }
        if (line < firstLine)
            continue;
        const QString shown = text.mid(from, at - from);
        const qreal top = textTop + static_cast<qreal>(line) * lineHeight;
        // The changed span counts units from the line's start.
        const qint64 lineFrom = start.units + from;
        const qint64 lineTo = start.units + at;
        if (rowShape && rowShape->hasChange() && rowShape->changedStart < lineTo &&
            rowShape->changedEnd > lineFrom) {
            const qsizetype spanStart = std::max<qint64>(rowShape->changedStart, lineFrom) - lineFrom;
            const qsizetype spanEnd = std::min<qint64>(rowShape->changedEnd, lineTo) - lineFrom;
            const qreal left = x + metrics.horizontalAdvance(shown.left(spanStart));
            const qreal right = x + metrics.horizontalAdvance(shown.left(spanEnd));
            painter->fillPath(
                VevoZov::VazeGlassPainter::continuousRect(QRectF(left, top, right - left, lineHeight), 2),
                changeColor);
        }
        painter->setPen(Tokens::textPrimary());
        painter->drawText(QRectF(x, top, row.right() + 1 - x, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

// ---- GlassDiffList ----

GlassDiffList::GlassDiffList(QWidget* parent)
    : QListView(parent), model_(new DiffLineListModel(this)), delegate_(new DiffRowDelegate(this)) {
    setObjectName(QStringLiteral("diffList"));
    VevoZov::vazeLeftToRightContent(this);
    setModel(model_);
    setItemDelegate(delegate_);
    // Rows wrap, so their heights differ; a big diff is laid out a slice per event-loop turn.
    setUniformItemSizes(false);
    setLayoutMode(QListView::Batched);
    setBatchSize(layoutBatch);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(delegate_->rowHeight());
    // A kept place beyond the rows laid out so far is taken as the layout reaches it, unless the reader
    // scrolls first.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (pendingValue_ >= 0 && pendingValue_ <= maximum)
            verticalScrollBar()->setValue(std::exchange(pendingValue_, -1));
    });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { pendingValue_ = -1; });
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }") +
                  VevoZov::VazeScrollBarStyle::styleSheet());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void GlassDiffList::setResult(std::shared_ptr<const DiffResult> result) {
    setRows(DiffRows::make(std::move(result)));
}

void GlassDiffList::setRows(std::shared_ptr<const DiffRows> rows, bool keepPlace) {
    // The row at the top of the view and how far above the view its top lies.
    const std::shared_ptr<const DiffRows> earlier = model_->rows();
    int anchor = -1;
    int anchorTop = 0;
    if (keepPlace && earlier && rows && rows->follows.lock() == earlier) {
        const QModelIndex first = indexAt(QPoint(viewport()->width() / 2, 0));
        if (first.isValid()) {
            anchor = first.row();
            anchorTop = visualRect(first).top();
        }
    }
    model_->setRows(std::move(rows));
    delegate_->fitNumbers(model_->largestLineNumber());
    delegate_->fitWidth(viewport()->width());
    const int row = anchor >= 0 ? rowFollowing(*earlier, anchor) : -1;
    const qint64 top = measure(std::max(row, 0));
    // A new result starts at its top, not at the offset of the one before; one that follows an edit keeps
    // the line in view where it was, once the list has laid its rows out that far.
    pendingValue_ = row >= 0 ? static_cast<int>(std::clamp<qint64>(top - anchorTop, 0, QWIDGETSIZE_MAX)) : -1;
    verticalScrollBar()->setValue(std::max(pendingValue_, 0));
    if (pendingValue_ <= verticalScrollBar()->maximum())
        pendingValue_ = -1;
    setVisible(model_->rowCount() > 0);
}

int GlassDiffList::rowFollowing(const DiffRows& earlier, int anchor) const {
    const DiffLine& line = earlier.result->lines[static_cast<std::size_t>(anchor)];
    const DiffRows& rows = *model_->rows();
    int found = -1;
    // The line by its number on either side; the upper row when they differ (a changed line's removed row
    // stands where the line stood).
    const auto follow = [&found](const std::optional<std::size_t>& number, const DiffSideEdit& edit,
                                 const std::vector<int>& rowOf) {
        if (!number || rowOf.empty())
            return;
        const qint64 now = std::clamp<qint64>(edit.lineAfter(static_cast<qint64>(*number)), 1,
                                              static_cast<qint64>(rowOf.size()));
        const int row = rowOf[static_cast<std::size_t>(now - 1)];
        found = found < 0 ? row : std::min(found, row);
    };
    follow(line.leftLineNumber, rows.leftEdit, rows.leftRows);
    follow(line.rightLineNumber, rows.rightEdit, rows.rightRows);
    return found;
}

qint64 GlassDiffList::measure(int row) {
    qint64 height = 0;
    qint64 top = 0;
    const int rows = model_->rowCount();
    if (model_->rows()) {
        const qint64 wrap = delegate_->wrapColumns();
        const int lineHeight = delegate_->rowHeight(2) - delegate_->rowHeight(1);
        const int chrome = delegate_->rowHeight(0);
        for (int at = 0; at < rows; ++at) {
            if (at == row)
                top = height;
            const qint64 columns = model_->shape(at).columns;
            height += chrome + std::max<qint64>(1, (columns + wrap - 1) / wrap) * lineHeight;
        }
    }
    contentHeight_ = height;
    updateGeometry();
    return top;
}

// The viewport's width changes with the list's and with the scroll bar coming or going.
bool GlassDiffList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize && delegate_->fitWidth(viewport()->width())) {
        measure();
        scheduleDelayedItemsLayout();
    }
    return QListView::viewportEvent(event);
}

void GlassDiffList::setCopyHandler(std::function<void(const QString&)> copy) {
    copy_ = std::move(copy);
}

QString GlassDiffList::selectedText() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList texts;
    texts.reserve(rows.size());
    for (const QModelIndex& row : rows)
        texts.append(row.data().toString());
    return texts.join(u'\n');
}

void GlassDiffList::copySelection() {
    if (copy_ && selectionModel()->hasSelection())
        copy_(selectedText());
}

QSize GlassDiffList::sizeHint() const {
    // As tall as every row; the layout gives less when the page has less, and the list scrolls.
    const qint64 height = std::min<qint64>(contentHeight_, QWIDGETSIZE_MAX / 2);
    return {QListView::sizeHint().width(), static_cast<int>(height) + 2 * frameWidth()};
}

QSize GlassDiffList::minimumSizeHint() const {
    return {0, std::min(model_->rowCount(), 1) * delegate_->rowHeight() + 2 * frameWidth()};
}

bool GlassDiffList::event(QEvent* event) {
    // Ctrl+C copies the rows' texts here, before any shortcut of the window takes it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    return QListView::event(event);
}

void GlassDiffList::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void GlassDiffList::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu_)
        contextMenu_->close();
    QMenu* menu = VevoZov::vazeGlassTextMenu(
        VevoZov::VazeTextFieldActions::of(this, [this] { copySelection(); }), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    contextMenu_ = menu;
    menu->popup(event->globalPos());
    event->accept();
}
