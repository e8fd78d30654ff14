/*
 * Builds and keeps current the studio's sidebar: a search capsule, a scrolling list of tool
 * sections, a rule, and a footer with the launch-at-login box and a shortcut hint. sections_ holds
 * the pinned section first, built with a row for every tool, then one section per tool group. Each
 * section's rows are indexed by the tool's enum value, and the loops below skip the null entries
 * for tools a section lacks. Widgets forward user input to the view model. Its change signals
 * drive applySearch, applyPinned, applySelection, applyLanguage and syncLaunchAtLogin, and the
 * constructor runs these once to fill in the first state, reaching applyPinned through
 * applySearch.
 */
#include "shell/StudioSidebar.h"

#include "shell/SidebarToolRow.h"
#include "shell/StudioShortcuts.h"
#include "tools/ToolTitles.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/StudioPalette.h"
#include "widgets/StudioRule.h"

#include "design/VazeColors.h"
#include "design/VazeElidingLabel.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeScrollBarStyle.h"
#include "design/VazeSpacing.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeSymbols.h"
#include "foundation/VazeUtf8.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

using namespace VevoZov;
using VedeRirurCore::ToolGroup;
using VedeRirurCore::ToolIdentifier;

namespace {

// Uses the enum's underlying value as an array position; the per-tool arrays here are sized by
// allToolIdentifiers.size().
std::size_t indexOf(ToolIdentifier tool) {
    return static_cast<std::size_t>(tool);
}

QLabel* makeLabel(const QString& objectName, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new VazeElidingLabel(parent);
    label->setObjectName(objectName);
    // Plain text, so a title holding '<' is shown as written and never parsed as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

// The search field's capsule: black at 0.22 with a 0.5-pixel borderSubtle edge at 0.75.
class SearchFieldFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        // Filled with an 8-pixel corner; the outline below is inset by 0.25 with radius 7.75 so
        // its 0.5-pixel stroke stays inside and concentric.
        painter.fillPath(VazeGlassPainter::continuousRect(frame, 8), VazeGlassTokens::wellField());
        painter.setPen(
            QPen(withAlpha(VazeGlassTokens::borderSubtle(), VazeGlassTokens::borderSubtle().alphaF() * 0.75),
                 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(VazeGlassPainter::continuousRect(frame.adjusted(0.25, 0.25, -0.25, -0.25), 7.75));
    }
};

// The search field's clear control: the filled cross in textMuted, nothing else.
class ClearSearchButton : public QAbstractButton {
public:
    explicit ClearSearchButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        VazeFocusRing::setShape(this, VazeGlassPainter::kCapsule);
        // 14 pixels around the 12-pixel symbol leaves one pixel on each side.
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = 12;
        const QRectF symbol(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        // While pressed, the cross is drawn in textSecondary instead of textMuted.
        VazeSymbols::paint(painter, u"xmark.circle.fill", symbol,
                           isDown() ? VazeGlassTokens::textSecondary() : VazeGlassTokens::textMuted());
    }
};

} // namespace

StudioSidebar::StudioSidebar(ToolsStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), accent_(vedeRirurAccent()) {
    setObjectName(QStringLiteral("sidebar"));
    // The width is fixed; narrower titles are elided by the rows and labels, and the layout never
    // widens the sidebar.
    setFixedWidth(sidebarWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(VazeSpacing::l);
    column->addWidget(buildSearchField());

    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("sidebarList"));
    list_->setFrameShape(QFrame::NoFrame);
    // Tab goes through its rows, not to the list.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the viewport not filling its background, the sidebar's own paintEvent shows under the
    // rows.
    list_->viewport()->setAutoFillBackground(false);
    list_->verticalScrollBar()->setStyleSheet(VazeScrollBarStyle::styleSheet());
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sidebarListContent"));
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(VazeSpacing::l, 0, VazeSpacing::l, VazeSpacing::xl);
    stack->setSpacing(VazeSpacing::xxl);
    // The pinned section goes first and gets a row for every tool, since any tool can become a
    // favourite; pinnedRow and applyPinned read it as sections_.front().
    sections_.push_back(buildSection(
        std::nullopt, {VedeRirurCore::allToolIdentifiers.begin(), VedeRirurCore::allToolIdentifiers.end()},
        content));
    // groupSection and groupRow find a group at 1 + its enum value, which matches this loop when
    // allToolGroups lists groups in enum order.
    for (ToolGroup group : VedeRirurCore::allToolGroups)
        sections_.push_back(buildSection(group, VedeRirurCore::tools(group), content));
    for (const Section& section : sections_)
        stack->addWidget(section.widget);
    // The stretch keeps the sections at the top when they are shorter than the viewport.
    stack->addStretch(1);
    list_->setWidget(content);
    // setWidget gives the content an opaque background; the sidebar's glass shows through instead.
    content->setAutoFillBackground(false);
    column->addWidget(list_, 1);

    column->addWidget(new StudioRule(
        Qt::Horizontal,
        withAlpha(VazeGlassTokens::borderSubtle(), VazeGlassTokens::borderSubtle().alphaF() * 0.6), this));
    column->addWidget(buildFooter());

    connect(&viewModel_, &ToolsStudioViewModel::searchTextChanged, this, &StudioSidebar::applySearch);
    connect(&viewModel_, &ToolsStudioViewModel::configChanged, this, &StudioSidebar::applyPinned);
    connect(&viewModel_, &ToolsStudioViewModel::selectedToolChanged, this, &StudioSidebar::applySelection);
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this, &StudioSidebar::applyLanguage);
    connect(&viewModel_, &ToolsStudioViewModel::launchAtLoginChanged, this,
            &StudioSidebar::syncLaunchAtLogin);
    connect(&viewModel_, &ToolsStudioViewModel::launchAtLoginRefusalChanged, this,
            &StudioSidebar::syncLaunchAtLogin);
    // Rows are made with empty titles and unselected, so these calls give them their text,
    // selection, visibility and the box's state before first show; applySearch also places the
    // pinned rows.
    applyLanguage();
    applySelection();
    applySearch();
    syncLaunchAtLogin();
}

QWidget* StudioSidebar::buildSearchField() {
    auto* frame = new SearchFieldFrame(this);
    frame->setObjectName(QStringLiteral("sidebarSearch"));
    auto* row = new QHBoxLayout(frame);
    // 9 by 6.5 inside the capsule; Qt takes whole pixels, so the half goes below.
    row->setContentsMargins(VazeSpacing::sidebarSearchX, VazeSpacing::s, VazeSpacing::sidebarSearchX,
                            VazeSpacing::sidebarRowGap);
    row->setSpacing(VazeSpacing::sidebarRowGap);
    row->addWidget(
        new VazeSymbolLabel(QStringLiteral("magnifyingglass"), 12, VazeGlassTokens::textMuted(), frame), 0,
        Qt::AlignVCenter);
    searchField_ = new QLineEdit(frame);
    searchField_->setObjectName(QStringLiteral("sidebarSearchField"));
    vazeGlassInputText(searchField_);
    searchField_->setFont(VazeFonts::font(VazeTextStyle::body));
    VazeFocusRing::setShape(frame, 8);
    VazeFocusRing::setFrame(searchField_, frame);
    row->addWidget(searchField_, 1);
    clearButton_ = new ClearSearchButton(frame);
    clearButton_->setObjectName(QStringLiteral("sidebarSearchClear"));
    row->addWidget(clearButton_, 0, Qt::AlignVCenter);

    // applySearch blocks this field's signals when it writes the view model's text back, so that
    // write does not loop into setSearchText again.
    connect(searchField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { viewModel_.setSearchText(text); });
    // Emptying the search makes the view model signal searchTextChanged, and applySearch then
    // hides this button; focus is read first for that reason.
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        // Pressed from the keyboard, it hides under the focus: the focus goes back to the emptied field.
        const bool fromKeyboard = clearButton_->hasFocus();
        viewModel_.setSearchText(QString());
        if (fromKeyboard)
            searchField_->setFocus(Qt::TabFocusReason);
    });

    // The wrapper adds xl margins above and to the sides of the capsule but none below, where the
    // column's own spacing follows.
    auto* padded = new QWidget(this);
    auto* padding = new QHBoxLayout(padded);
    padding->setContentsMargins(VazeSpacing::xl, VazeSpacing::xl, VazeSpacing::xl, 0);
    padding->addWidget(frame);
    return padded;
}

QWidget* StudioSidebar::buildFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("sidebarFooter"));
    // The Linux chords are too long to share the 240-pixel line with the box, so the hint goes below it.
    auto* row = new QVBoxLayout(footer);
    row->setContentsMargins(VazeSpacing::xl, 0, VazeSpacing::xl, VazeSpacing::l);
    row->setSpacing(VazeSpacing::controlGap);
    launchAtLogin_ = new VazeGlassCheckBox(QString(), footer);
    launchAtLogin_->setObjectName(QStringLiteral("launchAtLogin"));
    launchAtLogin_->setFont(VazeFonts::font(VazeTextStyle::small));
    launchAtLogin_->setTextColor(VazeGlassTokens::textSecondary());
    launchAtLogin_->setAccent(accent_);
    row->addWidget(launchAtLogin_, 0, Qt::AlignLeft);
    // The two chords as this desktop has them, the same in every language.
    shortcutHint_ = makeLabel(QStringLiteral("shortcutHint"), VazeFonts::font(VazeTextStyle::hint),
                              VazeGlassTokens::textMuted(), footer);
    // A middle dot with a space on each side separates the two chords.
    shortcutHint_->setText(studioPasteDetectChord() + QString::fromUtf8(" \u00b7 ") + studioColorPickChord());
    row->addWidget(shortcutHint_, 0, Qt::AlignLeft);

    // The box shows the view model's state; a click asks the view model, which may refuse, so the box is
    // set back from the state read afterwards. An unavailable box says why, unless its folder was made
    // private meanwhile: then the click acts.
    connect(launchAtLogin_, &QAbstractButton::clicked, this, [this](bool checked) {
        if (launchAtLogin_->isUnavailable()) {
            viewModel_.refreshLaunchAtLogin();
            if (viewModel_.launchAtLoginRefusal())
                viewModel_.explainLaunchAtLoginRefusal();
            else
                viewModel_.toggleLaunchAtLogin(!viewModel_.launchAtLogin());
        } else {
            viewModel_.toggleLaunchAtLogin(checked);
        }
        // The click has already flipped the box, so it is read back from the view model; a refused
        // toggle springs back.
        syncLaunchAtLogin();
    });
    return footer;
}

StudioSidebar::Section StudioSidebar::buildSection(std::optional<ToolGroup> group,
                                                   const std::vector<ToolIdentifier>& tools,
                                                   QWidget* parent) {
    Section section;
    section.group = group;
    section.widget = new QWidget(parent);
    // Rows are named from this, e.g. "pinnedSection_" or "section_" plus the group's raw value,
    // then the tool's raw value.
    section.widget->setObjectName(group
                                      ? QStringLiteral("section_") + fromUtf8(VedeRirurCore::rawValue(*group))
                                      : QStringLiteral("pinnedSection"));
    section.layout = new QVBoxLayout(section.widget);
    section.layout->setContentsMargins(0, 0, 0, 0);
    section.layout->setSpacing(VazeSpacing::xxs);

    auto* header = new QWidget(section.widget);
    header->setObjectName(QStringLiteral("sectionHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(VazeSpacing::m, 0, VazeSpacing::m, VazeSpacing::xxs);
    headerRow->setSpacing(VazeSpacing::pill);
    // The pinned header shows a star tinted with the accent at 0.85; group headers show the
    // group's icon in textMuted.
    section.icon =
        new VazeSymbolLabel(group ? fromUtf8(VedeRirurCore::icon(*group)) : QStringLiteral("star.fill"), 10,
                            group ? VazeGlassTokens::textMuted() : withAlpha(accent_, 0.85), header);
    section.icon->setObjectName(QStringLiteral("sectionIcon"));
    headerRow->addWidget(section.icon, 0, Qt::AlignVCenter);
    section.title = makeLabel(QStringLiteral("sectionTitle"), VazeFonts::font(VazeTextStyle::sidebarSection),
                              VazeGlassTokens::textMuted(), header);
    headerRow->addWidget(section.title, 1, Qt::AlignVCenter);
    section.layout->addWidget(header);

    const QString prefix = section.widget->objectName() + u'_';
    for (ToolIdentifier tool : tools) {
        // The row only asks the view model to select; the change comes back through
        // selectedToolChanged to applySelection, which marks both copies of the tool.
        auto* row = new SidebarToolRow(
            tool, QString(), false, accent_, [this, tool] { viewModel_.setSelectedTool(tool); },
            section.widget);
        row->setObjectName(prefix + fromUtf8(VedeRirurCore::rawValue(tool)));
        // Only tools in this section get an entry, so other positions keep no row.
        section.rows[indexOf(tool)] = row;
        section.layout->addWidget(row);
        // Pinned rows appear only for favourites, placed by applyPinned.
        if (!group)
            row->hide();
    }
    return section;
}

QWidget* StudioSidebar::groupSection(ToolGroup group) const {
    // Relies on the pinned section sitting at index 0 and groups following in enum order.
    return sections_[1 + static_cast<std::size_t>(group)].widget;
}

SidebarToolRow* StudioSidebar::pinnedRow(ToolIdentifier tool) const {
    return sections_.front().rows[indexOf(tool)];
}

SidebarToolRow* StudioSidebar::groupRow(ToolIdentifier tool) const {
    // Every tool has a row in its own group's section, so this is never one of the null entries.
    return sections_[1 + static_cast<std::size_t>(VedeRirurCore::group(tool))].rows[indexOf(tool)];
}

SidebarToolRow* StudioSidebar::shownRow(ToolIdentifier tool, const SidebarToolRow* near) const {
    // The pinned copy is tried first only when near is itself a pinned row; otherwise, or when
    // that copy is hidden (say, during a search), the group copy is returned, and null when
    // neither is visible to the sidebar.
    const bool nearPinned = near && pinnedSection()->isAncestorOf(near);
    for (SidebarToolRow* row : {nearPinned ? pinnedRow(tool) : nullptr, groupRow(tool)})
        if (row && row->isVisibleTo(this))
            return row;
    return nullptr;
}

std::vector<SidebarToolRow*> StudioSidebar::rows() const {
    std::vector<SidebarToolRow*> all;
    // A pinned tool appears twice: once from the pinned section, listed first, and once from its
    // group.
    for (const Section& section : sections_)
        for (SidebarToolRow* row : section.rows)
            if (row)
                all.push_back(row);
    return all;
}

QStringList StudioSidebar::visibleListing() const {
    QStringList lines;
    for (const Section& section : sections_) {
        // isHidden tests the section's own flag, so a listing works before the window is shown.
        if (section.widget->isHidden())
            continue;
        lines << section.title->text();
        // Layout order, which is the order on screen.
        for (int i = 0; i < section.layout->count(); ++i)
            if (auto* row = qobject_cast<SidebarToolRow*>(section.layout->itemAt(i)->widget());
                row && !row->isHidden())
                lines << QStringLiteral("  ") + row->title();
    }
    return lines;
}

void StudioSidebar::applySearch() {
    const QString& search = viewModel_.searchText();
    // The write happens only on a change, so the cursor stays put while typing; the blocker stops
    // the echo back through textChanged.
    if (searchField_->text() != search) {
        const QSignalBlocker blocker(searchField_);
        searchField_->setText(search);
    }
    clearButton_->setVisible(!search.isEmpty());
    // The pinned section shows only while the search is empty, so every search change re-runs it.
    applyPinned();

    // Sections keep group order and rows catalogue order, the order filteredGroups gives, so showing and
    // hiding is enough.
    std::array<bool, VedeRirurCore::allToolIdentifiers.size()> kept{};
    std::array<bool, VedeRirurCore::allToolGroups.size()> groupKept{};
    // Each group the view model returns is marked kept, along with each tool listed under it;
    // anything unmarked stays false and is hidden below.
    for (const auto& [group, tools] : viewModel_.filteredGroups()) {
        groupKept[static_cast<std::size_t>(group)] = true;
        for (ToolIdentifier tool : tools)
            kept[indexOf(tool)] = true;
    }
    // Only changes: showing a widget again lays its contents out again, for every row at start-up.
    const auto show = [](QWidget* widget, bool visible) {
        // isVisibleTo the parent reads the widget's own shown or hidden state, not whether the
        // window is on screen, so the comparison also holds at start-up.
        if (widget->isVisibleTo(widget->parentWidget()) != visible)
            widget->setVisible(visible);
    };
    // Index 0, the pinned section, is skipped; applyPinned alone decides its rows.
    for (std::size_t s = 1; s < sections_.size(); ++s) {
        Section& section = sections_[s];
        for (std::size_t t = 0; t < section.rows.size(); ++t)
            if (section.rows[t])
                show(section.rows[t], kept[t]);
        // Every section past the first was built with a group, so dereferencing it here is sound.
        show(section.widget, groupKept[static_cast<std::size_t>(*section.group)]);
    }
}

void StudioSidebar::applyPinned() {
    Section& pinned = sections_.front();
    const std::vector<ToolIdentifier>& favorites = viewModel_.config().favoriteTools;
    // Work is done only when the favourites differ from the last ones placed, so a config change
    // that leaves them alone does nothing here.
    if (favorites != pinnedOrder_) {
        std::array<bool, VedeRirurCore::allToolIdentifiers.size()> placed{};
        int position = 1; // after the header
        // Example: favourites [b, a, b] put b at position 1 and a at 2, and the second b is
        // skipped, leaving position at 3.
        for (ToolIdentifier tool : favorites) {
            // A tool listed twice in a hand-edited settings file still gets one row.
            if (std::exchange(placed[indexOf(tool)], true))
                continue;
            SidebarToolRow* row = pinned.rows[indexOf(tool)];
            // Moving a row only when it is out of place avoids relaying out rows that already
            // stand right.
            if (pinned.layout->indexOf(row) != position) {
                pinned.layout->removeWidget(row);
                pinned.layout->insertWidget(position, row);
            }
            row->show();
            ++position;
        }
        // Tools dropped from the favourites, or never in them, lose their pinned row.
        for (std::size_t t = 0; t < pinned.rows.size(); ++t)
            if (!placed[t])
                pinned.rows[t]->hide();
        // A screen reader lists the rows as they now stand, not in the order they were made: raising puts
        // each last among its siblings, the shown ones in order, then the hidden ones.
        for (int i = 1; i < position; ++i)
            pinned.layout->itemAt(i)->widget()->raise();
        for (std::size_t t = 0; t < pinned.rows.size(); ++t)
            if (!placed[t])
                pinned.rows[t]->raise();
        pinnedOrder_ = favorites;
    }
    // Hidden during any search, when the group sections show the matches, and when there are no
    // favourites, so an empty PINNED header never appears.
    pinned.widget->setVisible(viewModel_.searchText().isEmpty() && !favorites.empty());
}

// Both the pinned and the group copy of the selected tool are marked; setSelected does nothing for
// rows whose state is unchanged.
void StudioSidebar::applySelection() {
    const ToolIdentifier selected = viewModel_.selectedTool();
    for (const Section& section : sections_)
        for (SidebarToolRow* row : section.rows)
            if (row)
                row->setSelected(row->tool() == selected);
}

QString StudioSidebar::text(const char* en, const char* tr) const {
    return vazeText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, viewModel_.language());
}

void StudioSidebar::applyLanguage() {
    searchField_->setPlaceholderText(text("Search tools...", "Araçlarda ara..."));
    // The field has no visible label, so its placeholder also serves as its accessible name.
    searchField_->setAccessibleName(searchField_->placeholderText());
    clearButton_->setAccessibleName(text("Clear Search", "Aramayı Temizle"));
    list_->setAccessibleName(text("Tools", "Araçlar"));
    launchAtLogin_->setText(text("Launch at login", "Girişte başlat"));
    // The box's text length changes with the language, so its size hint must be re-read.
    launchAtLogin_->updateGeometry();
    // The refusal message is written in the current language, so it is rebuilt here too.
    syncLaunchAtLogin();
    for (Section& section : sections_) {
        // Group titles in capitals by the language's rules: "Biçimle" gives "BİÇİMLE". The pinned header
        // is written in capitals as it stands.
        section.title->setText(section.group
                                   ? vazeUppercased(vazeText(fromUtf8(VedeRirurCore::titleEN(*section.group)),
                                                             fromUtf8(VedeRirurCore::titleTR(*section.group)),
                                                             std::nullopt, viewModel_.language()),
                                                    viewModel_.language())
                                   : text("PINNED", "SABİTLENENLER"));
        // setTitle ignores an unchanged title, so only a real language change relays out a row.
        for (SidebarToolRow* row : section.rows)
            if (row)
                row->setTitle(toolTitle(row->tool(), viewModel_.language()));
    }
}

void StudioSidebar::syncLaunchAtLogin() {
    // The blocker keeps setChecked's toggled signal from reaching any listener while the box is
    // brought in line with the view model.
    const QSignalBlocker blocker(launchAtLogin_);
    // Where the entry's folder is refused the box shows what the desktop will do at login, and why the
    // studio may not change it.
    const auto refusal = viewModel_.launchAtLoginRefusal();
    // The box is marked unavailable whenever the view model reports a refusal, yet still shows the
    // current launch state.
    launchAtLogin_->setUnavailable(refusal.has_value());
    launchAtLogin_->setChecked(viewModel_.launchAtLogin());
    const QString why = refusal ? VevoZov::vazeWithoutDirectionMarks(studioRefusalMessage(
                                      StudioKeptChoice::launchAtLogin, *refusal, viewModel_.language()))
                                : QString();
    // With no refusal the tooltip and description are emptied, so a stale reason never lingers.
    launchAtLogin_->setToolTip(why);
    launchAtLogin_->setAccessibleDescription(why);
}

void StudioSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole sidebar in wellFaint; the list's content and viewport don't fill their
    // backgrounds, so this shows beneath the rows.
    painter.fillRect(rect(), VazeGlassTokens::wellFaint());
}
