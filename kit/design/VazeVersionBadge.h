#pragma once

#include "foundation/VazeAppVersion.h"

#include <QWidget>

namespace VevoZov {

// The small capsule that shows a version: its tag ("v2.4.1"), or with showBuild its detailed display
// ("v2.4.1 (318)"), in the monospaced font at 10 px semibold, textSecondary on surface2 with a borderSubtle
// edge. It has no action of its own.
class VazeVersionBadge : public QWidget {
    Q_OBJECT

public:
    explicit VazeVersionBadge(const VazeAppVersion& version = VazeAppVersion::current(),
                              bool showBuild = false, QWidget* parent = nullptr);

    const VazeAppVersion& version() const { return version_; }
    bool showsBuild() const { return showBuild_; }
    void setVersion(const VazeAppVersion& version, bool showBuild);
    // The text shown.
    QString text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VazeAppVersion version_;
    bool showBuild_;
    QString text_;
    QFont font_;
};

} // namespace VevoZov
