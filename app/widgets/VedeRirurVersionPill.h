#pragma once

#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace VevoZov {
class VazeVersionBadge;
} // namespace VevoZov

// The running version as a badge without the build; the version is read again at each refresh.
class VedeRirurVersionPill : public QWidget {
    Q_OBJECT

public:
    explicit VedeRirurVersionPill(QWidget* parent = nullptr);
    // Reads the version from bundleInfo instead of the main bundle.
    VedeRirurVersionPill(std::function<QVariantMap()> bundleInfo, QWidget* parent = nullptr);

    void refresh();
    VevoZov::VazeVersionBadge* badge() const { return badge_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QVariantMap()> bundleInfo_;
    VevoZov::VazeVersionBadge* badge_;
};
