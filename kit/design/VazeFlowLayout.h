#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace VevoZov {

// A wrapping row layout: items keep their ideal size and run left to right, starting a new row when the
// next one would pass the right edge; rows are `lineSpacing` apart and items in a row share a top edge.
// An item wider than the row sits alone on its row and overflows. Hidden widgets take no place.
class VazeFlowLayout : public QLayout {
    Q_OBJECT

public:
    explicit VazeFlowLayout(qreal spacing = 8, qreal lineSpacing = 8, QWidget* parent = nullptr);
    ~VazeFlowLayout() override;

    qreal itemSpacing() const { return spacing_; }
    qreal lineSpacing() const { return lineSpacing_; }
    void setItemSpacing(qreal spacing);
    void setLineSpacing(qreal lineSpacing);

    // The sizing pass: the size claimed for a proposed width (none: unbounded). A finite proposal is
    // claimed whole; unbounded, the width is the widest row. No tolerance: an item that passes the
    // proposed width by any amount wraps.
    static QSizeF sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& sizes,
                               double spacing, double lineSpacing);
    // The placing pass: each item's top-left corner within bounds. It lets an item pass the right edge by
    // half a pixel before wrapping, so rounding never moves an item the sizing pass kept on its row.
    static std::vector<QPointF> placements(const QRectF& bounds, const std::vector<QSizeF>& sizes,
                                           double spacing, double lineSpacing);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSizeF> visibleSizes() const;

    QList<QLayoutItem*> items_;
    qreal spacing_;
    qreal lineSpacing_;
};

} // namespace VevoZov
