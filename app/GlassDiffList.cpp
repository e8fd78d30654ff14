/*
 * Shows a line diff as a list. DiffLineListModel exposes the rows of a shared DiffResult and
 * converts a row's text only when a role asks for it. DiffRowDelegate paints each row with its
 * numbers, marker and elided head of text, and GlassDiffList wires the two together. The list's
 * setResult resets the model first, then fits the delegate's number columns to the model's largest
 * line number. The list sizes itself to its rows and hands copied text to a closure set from
 * outside.
 */
#include "GlassDiffList.h"

#include "SharedToolComponents.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassMenu.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <utility>

using VedeRirurCore::DiffLine;
using VedeRirurCore::DiffLineKind;
using VedeRirurCore::DiffResult;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

QColor withAlpha(QColor color, float alpha) {
    color.setAlphaF(alpha);
    return color;
}

} // namespace

// ---- DiffLineListModel ----

DiffLineListModel::DiffLineListModel(QObject* parent) : QAbstractListModel(parent) {}

// Scans from the last line backward and stops at the first line carrying both numbers; lines after
// it have one side only and may hold larger numbers. Example: lines unchanged (10, 12), removed
// (11, none), removed (12, none), added (none, 13), scanned from the end, give 13 and stop at the
// unchanged line. A null or empty result leaves 0.
void DiffLineListModel::setResult(std::shared_ptr<const DiffResult> result) {
    beginResetModel();
    result_ = std::move(result);
    largestLineNumber_ = 0;
    // Both sides count up, so the last line carrying a number holds the largest.
    if (result_)
        for (auto line = result_->lines.rbegin(); line != result_->lines.rend(); ++line) {
            largestLineNumber_ =
                std::max({largestLineNumber_, static_cast<qint64>(line->leftLineNumber.value_or(0)),
                          static_cast<qint64>(line->rightLineNumber.value_or(0))});
            if (line->leftLineNumber && line->rightLineNumber)
                break;
        }
    endResetModel();
}

int DiffLineListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !result_)
        return 0;
    // The count is capped at the largest int, and rows beyond it are not shown.
    return static_cast<int>(std::min<std::size_t>(result_->lines.size(), std::numeric_limits<int>::max()));
}

QVariant DiffLineListModel::data(const QModelIndex& index, int role) const {
    // rowCount is 0 for a null result, so the dereference below only runs with a result present.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DiffLine& line = result_->lines[static_cast<std::size_t>(index.row())];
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
        // An absent number gives an invalid variant, which the delegate leaves unpainted.
        return line.leftLineNumber ? QVariant(static_cast<qint64>(*line.leftLineNumber)) : QVariant();
    case RightNumberRole:
        return line.rightLineNumber ? QVariant(static_cast<qint64>(*line.rightLineNumber)) : QVariant();
    default:
        return {};
    }
}

// ---- DiffRowDelegate ----

DiffRowDelegate::DiffRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), font_(VevoZov::VazeFonts::monospaced(12)),
      markerFont_(VevoZov::VazeFonts::monospaced(12, QFont::Bold)) {}

// Measures the digits of the largest number in the row font, so every smaller number fits
// right-aligned in the same column.
void DiffRowDelegate::fitNumbers(qint64 largestLineNumber) {
    numberWidth_ = std::max(numberColumnWidth,
                            QFontMetrics(font_).horizontalAdvance(QString::number(largestLineNumber)));
}

int DiffRowDelegate::rowHeight() const {
    // The font's line height plus top and bottom padding, plus the gap left unpainted below each
    // row.
    return QFontMetrics(font_).height() + 2 * paddingY + rowSpacing;
}

QString DiffRowDelegate::displayText(const QVariant& value, const QLocale&) const {
    const QString text = value.toString();
    // An empty line keeps a glyph, so the row reads as a line.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QSize DiffRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Counts only the fixed columns; the text takes whatever width the view gives. Example: with
    // numberWidth 28, this is 16 + 72 + 14 + 8 = 110.
    return {2 * paddingX + 2 * (numberWidth_ + gap) + markerWidth + gap, rowHeight()};
}

void DiffRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const auto kind = static_cast<DiffLineKind>(index.data(DiffLineListModel::KindRole).toInt());
    QColor fill;
    QColor markerColor;
    QString marker;
    switch (kind) {
    case DiffLineKind::unchanged:
        fill = withAlpha(Qt::black, 0.16f);
        markerColor = Tokens::textMuted();
        marker = QStringLiteral(" ");
        break;
    case DiffLineKind::added:
        fill = withAlpha(Tokens::success(), 0.14f);
        markerColor = Tokens::success();
        marker = QStringLiteral("+");
        break;
    case DiffLineKind::removed:
        fill = withAlpha(Tokens::danger(), 0.16f);
        markerColor = Tokens::danger();
        marker = QStringLiteral("-");
        break;
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The bottom rowSpacing pixels stay unpainted and form the gap between rows.
    const QRect row = option.rect.adjusted(0, 0, 0, -rowSpacing);
    const QPainterPath shape = VevoZov::VazeGlassPainter::continuousRect(QRectF(row), 4);
    painter->fillPath(shape, fill);
    // The selection tint goes over the kind's fill, so the kind still shows beneath it.
    if (option.state & QStyle::State_Selected)
        painter->fillPath(shape, withAlpha(vedeRirurAccent(), 0.30f));

    int x = row.left() + paddingX;
    // Hands out consecutive column rectangles from left to right, each followed by gap.
    const auto cell = [&](int width) {
        const QRect rect(x, row.top(), width, row.height());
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

    // The text gets what remains between the columns and the right padding, clamped so the width
    // is never negative.
    const QRect textRect(x, row.top(), std::max(0, row.right() + 1 - paddingX - x), row.height());
    // Painted from HeadRole, so a long line is never converted whole just to be elided.
    const QString text = displayText(index.data(DiffLineListModel::HeadRole), QLocale());
    painter->setFont(font_);
    painter->setPen(Tokens::textPrimary());
    painter->drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
        QFontMetrics(font_).elidedText(text, Qt::ElideRight, textRect.width(), Qt::TextExpandTabs));
    painter->restore();
}

// ---- GlassDiffList ----

GlassDiffList::GlassDiffList(QWidget* parent)
    : QListView(parent), model_(new DiffLineListModel(this)), delegate_(new DiffRowDelegate(this)),
      copyAction_(new QAction(this)) {
    setObjectName(QStringLiteral("diffList"));
    setModel(model_);
    setItemDelegate(delegate_);
    // Lets the view take one row's size for all rows instead of asking for each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One scroll-bar step moves exactly one row height.
    verticalScrollBar()->setSingleStep(delegate_->rowHeight());
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }") +
                  glassScrollBarStyleSheet());
    // The Maximum vertical policy keeps the list from growing past sizeHint, which is the height
    // of all rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    copyAction_->setObjectName(QStringLiteral("diffCopyAction"));
    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction_, &QAction::triggered, this, &GlassDiffList::copySelection);
}

void GlassDiffList::setResult(std::shared_ptr<const DiffResult> result) {
    model_->setResult(std::move(result));
    delegate_->fitNumbers(model_->largestLineNumber());
    // An empty result hides the list; updateGeometry is needed because sizeHint depends on the row
    // count.
    setVisible(model_->rowCount() > 0);
    updateGeometry();
}

void GlassDiffList::setCopyLabel(const QString& label) {
    copyAction_->setText(label);
}

void GlassDiffList::setCopyHandler(std::function<void(const QString&)> copy) {
    copy_ = std::move(copy);
}

QString GlassDiffList::selectedText() const {
    // selectedRows is not guaranteed to be in row order, hence the sort; each row's text comes
    // whole from DisplayRole, not from the painted head.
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
    const qint64 rows = model_->rowCount();
    // Capped at half of QWIDGETSIZE_MAX, so the int conversion and the added frame cannot
    // overflow. Example: with a row height of 20, 500 000 rows would ask for 10 000 000 pixels and
    // get 8 388 607.
    const qint64 height = std::min<qint64>(rows * delegate_->rowHeight(), QWIDGETSIZE_MAX / 2);
    return {QListView::sizeHint().width(), static_cast<int>(height) + 2 * frameWidth()};
}

QSize GlassDiffList::minimumSizeHint() const {
    // One row tall when there are rows, and only the frame when the list is empty.
    return {0, std::min(model_->rowCount(), 1) * delegate_->rowHeight() + 2 * frameWidth()};
}

bool GlassDiffList::event(QEvent* event) {
    // Ctrl+C copies the rows' texts here, before any shortcut of the window takes it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Accepting the override makes Qt deliver the key as a key press, which keyPressEvent
        // below turns into copySelection.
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
    // A menu still open from an earlier request is closed first; it deletes itself on close, which
    // clears the QPointer.
    if (contextMenu_)
        contextMenu_->close();
    auto* menu = new VevoZov::VazeGlassMenu(this);
    menu->setObjectName(QStringLiteral("diffContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The same action serves every menu, so its enabled state is set afresh each time to match the
    // current selection.
    copyAction_->setEnabled(selectionModel()->hasSelection());
    menu->addAction(copyAction_);
    contextMenu_ = menu;
    // popup does not block, so the event returns while the menu is still open.
    menu->popup(event->globalPos());
    event->accept();
}
