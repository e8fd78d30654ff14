#include "widgets/GlassCopyRowList.h"

#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"

#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeScrollBarStyle.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// A label is shown in at most labelWidth pixels; no glyph is narrower than about two, so this many
// characters always fill it and the rest of a long key is never measured.
constexpr qsizetype measuredLabelCharacters = GlassCopyRow::labelWidth;

QString elidedLabel(const QString& label, const QFontMetrics& metrics, int width) {
    if (label.size() <= measuredLabelCharacters)
        return metrics.elidedText(label, Qt::ElideRight, width);
    qsizetype end = measuredLabelCharacters;
    if (label[end - 1].isHighSurrogate())
        --end;
    return metrics.elidedText(label.first(end) + QChar(0x2026), Qt::ElideRight, width);
}

} // namespace

// ---- The model: the rows, read by the delegate ----

class GlassCopyRowList::Model final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const Rows& rows() const { return rows_; }
    void setRows(const Rows& rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(std::min<qsizetype>(rows_.size(), INT_MAX));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_.size())
            return {};
        const Row& row = rows_.at(index.row());
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.label;
        if (role == Qt::ToolTipRole)
            return row.label.size() > measuredLabelCharacters ? QVariant() : QVariant(row.label);
        return {};
    }

private:
    Rows rows_;
};

// ---- The delegate: paints a row from the list's chrome ----

class GlassCopyRowList::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(GlassCopyRowList* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {1, list_->rowHeight_ + rowSpacing};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const Rows& rows = list_->model_->rows();
        if (index.row() >= rows.size())
            return;
        const QRect rect(option.rect.left(), option.rect.top(), list_->viewport()->width(),
                         list_->rowHeight_);
        list_->paintRow(*painter, rect, rows.at(index.row()), index.row() == list_->pressedRow_);
    }

private:
    GlassCopyRowList* list_;
};

// ---- GlassCopyRowList ----

GlassCopyRowList::GlassCopyRowList(QWidget* parent)
    : QListView(parent), model_(new Model(this)),
      stamp_(std::make_unique<GlassCopyRow>(QStringLiteral("Wg"), QStringLiteral("Wg"),
                                            std::function<void()>())) {
    setObjectName(QStringLiteral("copyRowList"));
    setModel(model_);
    setItemDelegate(new Delegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }") +
                  VevoZov::VazeScrollBarStyle::styleSheet());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The stamp gives each part's place from the leading edge; a right-to-left list mirrors them.
    stamp_->setLayoutDirection(Qt::LeftToRight);
    rowHeight_ = stamp_->sizeHint().height();
    verticalScrollBar()->setSingleStep((rowHeight_ + rowSpacing) / 2);
    renderChrome();
}

GlassCopyRowList::~GlassCopyRowList() = default;

const GlassCopyRowList::Rows& GlassCopyRowList::rows() const {
    return model_->rows();
}

void GlassCopyRowList::setRows(const Rows& rows) {
    pressedRow_ = -1;
    model_->setRows(rows);
    updateGeometry();
}

QSize GlassCopyRowList::sizeHint() const {
    // Each row's gap included, the last one's too: that is the height the view scrolls over. Bounded: a
    // layout only needs to know that all rows do not fit.
    const qint64 height = qint64(model_->rows().size()) * (rowHeight_ + rowSpacing);
    return {QListView::sizeHint().width(), static_cast<int>(std::min<qint64>(height, 1 << 20))};
}

QSize GlassCopyRowList::minimumSizeHint() const {
    return {0, model_->rows().isEmpty() ? 0 : rowHeight_};
}

QRect GlassCopyRowList::placed(const QRect& leading, const QRect& row) const {
    // Mirrored within the row's chrome, which is as wide as the viewport unless that is narrower.
    const QRect bounds(row.left(), row.top(), stamp_->width(), rowHeight_);
    return VevoZov::vazeLeadingRect(this, QRectF(bounds), QRectF(leading.translated(row.topLeft()))).toRect();
}

QRect GlassCopyRowList::partRect(int row, const QRect& leading) const {
    const QModelIndex index = model_->index(row);
    if (!index.isValid())
        return {};
    return placed(leading, visualRect(index));
}

QRect GlassCopyRowList::copyButtonRect(int row) const {
    return partRect(row, buttonRect_);
}

QRect GlassCopyRowList::labelRect(int row) const {
    return partRect(row, labelRect_);
}

QRect GlassCopyRowList::valueRect(int row) const {
    return partRect(row, valueRect_);
}

int GlassCopyRowList::buttonRowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !copyButtonRect(index.row()).contains(point))
        return -1;
    return index.row();
}

void GlassCopyRowList::mousePressEvent(QMouseEvent* event) {
    // Rows are not selectable: only their buttons answer.
    if (event->button() != Qt::LeftButton)
        return;
    pressedRow_ = buttonRowAt(event->position().toPoint());
    viewport()->update();
}

void GlassCopyRowList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressedRow_ < 0)
        return;
    const int row = pressedRow_;
    pressedRow_ = -1;
    viewport()->update();
    if (buttonRowAt(event->position().toPoint()) == row)
        Q_EMIT copyRequested(row);
}

void GlassCopyRowList::mouseDoubleClickEvent(QMouseEvent* event) {
    // A quick second click is another press of the button.
    mousePressEvent(event);
}

void GlassCopyRowList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (viewport()->width() != chrome_.deviceIndependentSize().toSize().width())
        renderChrome();
}

void GlassCopyRowList::paintEvent(QPaintEvent* event) {
    // Moved to a screen of another scale: the chrome is drawn again at it before the rows use it.
    if (chrome_.devicePixelRatio() != viewport()->devicePixelRatioF())
        renderChrome();
    QListView::paintEvent(event);
}

void GlassCopyRowList::renderChrome() {
    const int width = std::max(viewport()->width(), GlassCopyRow::labelWidth + 120);
    stamp_->resize(width, rowHeight_);
    // A widget never shown gets no resize event: its layout is placed at the new size here.
    stamp_->layout()->setGeometry(stamp_->rect());
    labelRect_ = stamp_->labelView()->geometry();
    valueRect_ = stamp_->valueView()->geometry();
    buttonRect_ = stamp_->copyButton()->geometry();

    const qreal ratio = viewport()->devicePixelRatioF();
    const auto blank = [ratio](QSize size) {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        return pixmap;
    };
    // The row's own painting (the same seen from either side); the button apart, put on the row's
    // trailing side as it is painted. The label and value are drawn per row.
    chrome_ = blank(QSize(width, rowHeight_));
    {
        QPainter painter(&chrome_);
        stamp_->render(&painter, QPoint(), QRegion(), {});
    }
    for (QPixmap* button : {&button_, &pressedButton_}) {
        *button = blank(buttonRect_.size());
        QPainter painter(button);
        stamp_->copyButton()->setDown(button == &pressedButton_);
        stamp_->copyButton()->render(&painter, QPoint(), QRegion(), {});
        stamp_->copyButton()->setDown(false);
    }
}

void GlassCopyRowList::paintRow(QPainter& painter, const QRect& rect, const Row& row, bool pressed) const {
    painter.drawPixmap(rect.topLeft(), chrome_);
    painter.drawPixmap(placed(buttonRect_, rect).topLeft(), pressed ? pressedButton_ : button_);
    // Each text on the row's leading side, read in its own direction as a label reads it.
    const Qt::Alignment leading = (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const QFont labelFont = stamp_->labelView()->font();
    painter.setFont(labelFont);
    painter.setPen(VevoZov::VazeGlassTokens::textSecondary());
    const QRect label = placed(labelRect_, rect);
    const QString shownLabel = elidedLabel(row.label, QFontMetrics(labelFont), label.width());
    painter.drawText(label,
                     int(leading | Qt::AlignVCenter) | Qt::TextSingleLine |
                         (shownLabel.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight),
                     shownLabel);

    // A value (a key, a token, a hash) is left-to-right content in every language, as the copy row's value
    // is: it reads and aligns left to right within its place.
    const QFont valueFont = stamp_->valueView()->font();
    painter.setFont(valueFont);
    painter.setPen(VevoZov::VazeGlassTokens::textPrimary());
    const QRect value = placed(valueRect_, rect);
    painter.drawText(value,
                     Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine |
                         Qt::TextForceLeftToRight,
                     GlassElidedLabel::elideMiddle(row.value, QFontMetrics(valueFont), value.width()));
}

void GlassCopyRowList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        viewport()->update();
}
