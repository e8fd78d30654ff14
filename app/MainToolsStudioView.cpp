/*
 * Builds the studio window as a header bar carrying the brand label, a horizontal rule, then a
 * body row of the tool sidebar, a vertical rule and the workspace. The sidebar and the workspace
 * share the one view model passed in, and the workspace is handed makeStudioToolPage to build each
 * tool's page.
 */
#include "MainToolsStudioView.h"

#include "StudioRule.h"
#include "StudioSidebar.h"
#include "StudioWorkspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "chrome/VazeUnifiedHeaderBar.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"

namespace {

// The subtle border colour at 65% of its own opacity, so both rules draw fainter than other
// borders; an alpha of 0.4 becomes 0.26.
QColor ruleColor() {
    QColor color = VevoZov::VazeGlassTokens::borderSubtle();
    color.setAlphaF(color.alphaF() * 0.65f);
    return color;
}

} // namespace

MainToolsStudioView::MainToolsStudioView(ToolsStudioViewModel& viewModel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("studio"));
    setWindowTitle(QStringLiteral("VedeRirur \u2014 by ZivurerOr"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kDefaultWidth, kDefaultHeight);

    header_ = new VevoZov::VazeUnifiedHeaderBar(this);
    header_->setObjectName(QStringLiteral("studioHeader"));
    auto* brand = new QLabel(QStringLiteral("VedeRirur"), header_);
    brand->setObjectName(QStringLiteral("headerTitle"));
    brand->setTextFormat(Qt::PlainText);
    brand->setFont(VevoZov::VazeFonts::system(15, QFont::DemiBold));
    QPalette brandPalette = brand->palette();
    brandPalette.setColor(QPalette::WindowText, VevoZov::VazeGlassTokens::textPrimary());
    brand->setPalette(brandPalette);
    header_->contentLayout()->addWidget(brand);
    header_->contentLayout()->addStretch(1);

    sidebar_ = new StudioSidebar(viewModel, this);
    workspace_ = new StudioWorkspace(viewModel, makeStudioToolPage, this);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(sidebar_);
    body->addWidget(new StudioRule(Qt::Vertical, ruleColor(), this));
    // Only the workspace has a stretch factor, so it takes the width left over when the window
    // grows.
    body->addWidget(workspace_, 1);

    auto* layout = new QVBoxLayout(this);
    // No margins or spacing, so the header, the rules and the body meet edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(new StudioRule(Qt::Horizontal, ruleColor(), this));
    layout->addLayout(body, 1);
}
