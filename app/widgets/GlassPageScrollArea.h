#pragma once

#include <QScrollArea>

// A tool page that scrolls up and down when its content needs more height than the window leaves it: no
// frame, the thin glass scroll bar, the studio's ground showing through, and never sideways (the content is
// always as wide as the page, so a row short of room squeezes instead of widening the page).
class GlassPageScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit GlassPageScrollArea(QWidget* parent = nullptr);

    // Makes the widget the page's content, owned by the page.
    void setContent(QWidget* content);
};
