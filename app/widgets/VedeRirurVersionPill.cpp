/*
 * Shows the running version in a badge without the build. It reads the version from its
 * bundle-info source on each refresh and each show.
 */
#include "widgets/VedeRirurVersionPill.h"

#include "design/VazeVersionBadge.h"
#include "foundation/VazeAppVersion.h"

#include <QHBoxLayout>

using namespace VevoZov;

VedeRirurVersionPill::VedeRirurVersionPill(QWidget* parent)
    : VedeRirurVersionPill(&VazeAppVersion::mainBundleInfo, parent) {}

VedeRirurVersionPill::VedeRirurVersionPill(std::function<QVariantMap()> bundleInfo, QWidget* parent)
    : QWidget(parent), bundleInfo_(std::move(bundleInfo)),
      badge_(new VazeVersionBadge(VazeAppVersion(), false, this)) {
    setObjectName(QStringLiteral("versionPill"));
    badge_->setObjectName(QStringLiteral("versionBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(badge_);
    // The badge is created with a default VazeAppVersion and only gets the real version here.
    refresh();
}

void VedeRirurVersionPill::refresh() {
    badge_->setVersion(VazeAppVersion::current(bundleInfo_()), false);
}

// Reading the version again on each show lets changed bundle info appear without building the
// widget again.
void VedeRirurVersionPill::showEvent(QShowEvent* event) {
    refresh();
    QWidget::showEvent(event);
}
