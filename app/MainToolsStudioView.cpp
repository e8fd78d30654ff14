#include "MainToolsStudioView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ToolCatalog.h"
#include "chrome/VazeUnifiedHeaderBar.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"

using namespace VedeRirurCore;

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr int kToolRole = Qt::UserRole + 1;

} // namespace

MainToolsStudioView::MainToolsStudioView(QWidget* parent) : QWidget(parent) {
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

    sidebar_ = new QTreeWidget(this);
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    sidebar_->setHeaderHidden(true);
    sidebar_->setFixedWidth(260);
    sidebar_->setRootIsDecorated(false);
    for (ToolGroup group : allToolGroups) {
        auto* groupItem = new QTreeWidgetItem(sidebar_, {qs(titleEN(group))});
        groupItem->setFlags(Qt::ItemIsEnabled);
        QFont font = groupItem->font(0);
        font.setBold(true);
        groupItem->setFont(0, font);
        for (ToolIdentifier tool : tools(group)) {
            auto* toolItem = new QTreeWidgetItem(groupItem, {qs(titleEN(tool))});
            toolItem->setData(0, kToolRole, static_cast<int>(tool));
            toolItem->setToolTip(0, qs(subtitleEN(tool)));
        }
    }
    sidebar_->expandAll();

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("toolTitle"));
    title_->setTextFormat(Qt::PlainText);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("toolSubtitle"));
    subtitle_->setTextFormat(Qt::PlainText);

    auto* workspace = new QVBoxLayout;
    workspace->addWidget(title_);
    workspace->addWidget(subtitle_);
    workspace->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(sidebar_);
    body->addLayout(workspace, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addLayout(body, 1);

    connect(sidebar_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, kToolRole).isValid())
            showTool(item->data(0, kToolRole).toInt());
    });
    sidebar_->setCurrentItem(sidebar_->topLevelItem(0)->child(0));
}

void MainToolsStudioView::showTool(int toolIndex) {
    const auto tool = static_cast<ToolIdentifier>(toolIndex);
    title_->setText(qs(titleEN(tool)));
    subtitle_->setText(qs(subtitleEN(tool)));
}
