#pragma once

#include <QList>
#include <QListView>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <memory>

class GlassCopyRow;

// Label and value rows that look like GlassCopyRow, each with its own copy button, for lists of any
// length: the rows live in a model and only the visible ones are painted; a click is hit-tested against
// the row's button. The list asks for the height of all its rows and scrolls when given less.
class GlassCopyRowList : public QListView {
    Q_OBJECT

public:
    struct Row {
        QString label;
        QString value;
    };
    using Rows = QList<Row>;

    // The gap between two rows.
    static constexpr int rowSpacing = 6;

    explicit GlassCopyRowList(QWidget* parent = nullptr);
    ~GlassCopyRowList() override;

    const Rows& rows() const;
    void setRows(const Rows& rows);
    // A row's height without the gap below it.
    int rowHeight() const { return rowHeight_; }
    // Where the row's copy button, label and value are, in viewport coordinates (empty for a row out of
    // range); mirrored in a right-to-left list.
    QRect copyButtonRect(int row) const;
    QRect labelRect(int row) const;
    QRect valueRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The copy button of the row was clicked.
    void copyRequested(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Model;
    class Delegate;

    // The row at a viewport point whose copy button is there, or -1.
    int buttonRowAt(const QPoint& point) const;
    // Paints the row's chrome (background and copy button, at rest and pressed) at the viewport's width.
    void renderChrome();
    void paintRow(QPainter& painter, const QRect& rect, const Row& row, bool pressed) const;
    // A part laid out from the leading edge of the row at `row`, put on the list's side of it.
    QRect placed(const QRect& leading, const QRect& row) const;
    QRect partRect(int row, const QRect& leading) const;

    Model* model_;
    // A copy row that is never shown: it gives the rows their metrics and their chrome.
    std::unique_ptr<GlassCopyRow> stamp_;
    int rowHeight_ = 0;
    QRect labelRect_;
    QRect valueRect_;
    QRect buttonRect_;
    QPixmap chrome_;
    QPixmap button_;
    QPixmap pressedButton_;
    int pressedRow_ = -1;
};
