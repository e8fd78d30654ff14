/*
 * Builds the studio window's content: a header row with the brand, version badge, feedback,
 * paste-and-detect, color loupe and language controls, a horizontal rule, then a body with the
 * tool sidebar beside a scroll area that holds the workspace. The view model drives it: each of
 * its change signals reaches an apply method that re-reads the current values from the model and
 * pushes them into the widgets, and the constructor runs applyLanguage, applyToast and applySheet
 * once so the first state shows without waiting for a signal. Whenever the view's top-level window
 * changes, a ParentChange event reaches configureWindow, which sets up the frameless chrome on the
 * new window. Tab and Backtab are routed through focusRegions to VazeFocusOrder.
 */
#include "shell/MainToolsStudioView.h"

#include "shell/PasteAndDetectHeaderButton.h"
#include "shell/SidebarToolRow.h"
#include "shell/StudioShortcuts.h"
#include "shell/StudioSidebar.h"
#include "shell/StudioToast.h"
#include "shell/StudioWorkspace.h"
#include "tools/StudioCronDescription.h"
#include "tools/ToolTitles.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/StudioPalette.h"
#include "widgets/StudioRule.h"
#include "widgets/VedeRirurVersionPill.h"

#include "inspect/InspectAndTestEngine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "chrome/VazeUnifiedHeaderBar.h"
#include "chrome/VazeUnifiedTitlebar.h"
#include "chrome/VazeWindowButtons.h"
#include "chrome/VazeWindowSheet.h"
#include "design/VazeBrandMark.h"
#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFocusOrder.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"
#include "design/VazeScrollBarStyle.h"
#include "design/VazeSpacing.h"
#include "design/VazeVersionBadge.h"
#include "feedback/DaziRovuziveButton.h"
#include "feedback/VazeVersionAndLogsView.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLanguagePicker.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeUserDefaults.h"

using namespace VevoZov;

namespace {

// Shown as the header title and passed to the feedback button and the version and logs view.
const QString kAppName = QStringLiteral("VedeRirur");

// Used for both rules, the one under the header and the one beside the sidebar: the subtle border
// color with its alpha scaled by 0.65, so an alpha of 0.4 becomes 0.26.
QColor ruleColor() {
    QColor color = VazeGlassTokens::borderSubtle();
    color.setAlphaF(color.alphaF() * 0.65f);
    return color;
}

// The version badge as a plain button: the badge is all it shows, and a click anywhere on it counts.
class VersionBadgeButton : public QAbstractButton {
public:
    // The pill ignores the mouse, so every press lands on the button and fires clicked. The button
    // paints nothing itself, and resizeEvent keeps the pill covering its whole rect.
    VersionBadgeButton(std::function<QVariantMap()> bundleInfo, QWidget* parent)
        : QAbstractButton(parent), pill_(new VedeRirurVersionPill(std::move(bundleInfo), this)) {
        setObjectName(QStringLiteral("headerVersionButton"));
        pill_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFocusPolicy(Qt::TabFocus);
        VazeFocusRing::setShape(this, VazeGlassPainter::kCapsule);
    }
    VedeRirurVersionPill* pill() const { return pill_; }
    QSize sizeHint() const override { return pill_->sizeHint(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { pill_->setGeometry(rect()); }
    // Left empty on purpose: the pill child draws the whole face.
    void paintEvent(QPaintEvent*) override {}

private:
    VedeRirurVersionPill* pill_;
};

} // namespace

// Delegates to the main constructor, taking the version from VazeAppVersion::mainBundleInfo.
MainToolsStudioView::MainToolsStudioView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : MainToolsStudioView(viewModel, &VazeAppVersion::mainBundleInfo, parent) {}

MainToolsStudioView::MainToolsStudioView(ToolsStudioViewModel& viewModel,
                                         std::function<QVariantMap()> bundleInfo, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), bundleInfo_(std::move(bundleInfo)) {
    setObjectName(QStringLiteral("studioContent"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kDefaultWidth, kDefaultHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stacked from the top: header, rule, then the body, whose stretch of 1 takes all spare
    // height.
    layout->addWidget(buildHeader());
    layout->addWidget(new StudioRule(Qt::Horizontal, ruleColor(), this));
    layout->addWidget(buildBody(), 1);

    // Not in the layout, so the toast floats over the header and body instead of taking a row.
    toast_ = new StudioToast(this);
    configureWindow();

    // Each slot re-reads the model instead of taking the signal's values, so a slot gives the same
    // result however many times it runs.
    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this, &MainToolsStudioView::applyLanguage);
    // The workspace's scroll area is read by the tool it shows.
    connect(&viewModel_, &ToolsStudioViewModel::selectedToolChanged, this, [this] {
        scroll_->setAccessibleName(toolTitle(viewModel_.selectedTool(), viewModel_.language()));
    });
    connect(&viewModel_, &ToolsStudioViewModel::toolLoaded, this, &MainToolsStudioView::followLoadedTool);
    connect(&viewModel_, &ToolsStudioViewModel::clipboardSuggestionChanged, this,
            &MainToolsStudioView::applySuggestion);
    connect(&viewModel_, &ToolsStudioViewModel::toastMessageChanged, this, &MainToolsStudioView::applyToast);
    // The message and the error flag each call applyToast, which presents both current values
    // together.
    connect(&viewModel_, &ToolsStudioViewModel::toastIsErrorChanged, this, &MainToolsStudioView::applyToast);
    connect(&viewModel_, &ToolsStudioViewModel::isVersionLogsSheetPresentedChanged, this,
            &MainToolsStudioView::applySheet);
    // Must run after buildHeader and buildBody, since these read the widgets they create.
    applyLanguage();
    applyToast();
    applySheet();
}

// ---- Building ----

QWidget* MainToolsStudioView::buildHeader() {
    // The header bar paints no fill of its own, so the ground painted by paintEvent shows through
    // it.
    VazeUnifiedHeaderBar::Options options;
    options.minHeight = 52;
    options.trailingPadding = 18;
    options.verticalPadding = 8;
    options.backgroundColor = Qt::transparent;
    header_ = new VazeUnifiedHeaderBar(options, this);
    header_->setObjectName(QStringLiteral("studioHeader"));
    QHBoxLayout* row = header_->contentLayout();
    row->setSpacing(VazeSpacing::xl);

    // The identity group keeps the mark, title, version badge and feedback button together at the
    // leading end; the stretch added after it pushes the remaining buttons to the trailing end.
    auto* identity = new QWidget(header_);
    identity->setObjectName(QStringLiteral("headerIdentity"));
    auto* group = new QHBoxLayout(identity);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(VazeSpacing::m);
    brandMark_ = new VazeBrandMark(20, VazeBrandMarkStyle::currentApp(), identity);
    brandMark_->setObjectName(QStringLiteral("headerBrandMark"));
    group->addWidget(brandMark_, 0, Qt::AlignVCenter);
    brandTitle_ = new QLabel(kAppName, identity);
    brandTitle_->setObjectName(QStringLiteral("headerTitle"));
    brandTitle_->setTextFormat(Qt::PlainText);
    brandTitle_->setFont(VazeFonts::font(VazeTextStyle::brandTitle));
    setTextColor(brandTitle_, VazeGlassTokens::textPrimary());
    group->addWidget(brandTitle_, 0, Qt::AlignVCenter);
    auto* version = new VersionBadgeButton(bundleInfo_, identity);
    versionButton_ = version;
    versionPill_ = version->pill();
    // Only the model flag is set here; the sheet opens when isVersionLogsSheetPresentedChanged
    // reaches applySheet.
    connect(versionButton_, &QAbstractButton::clicked, this,
            [this] { viewModel_.setIsVersionLogsSheetPresented(true); });
    group->addWidget(versionButton_, 0, Qt::AlignVCenter);
    // Takes the version as the pill reads it now; applyLanguage hands it over again after each
    // refresh of the pill.
    feedback_ = new DaziRovuziveButton(kAppName, versionPill_->badge()->version(), DaziRovuziveKind::feature,
                                       viewModel_.language(), DaziRovuziveButtonStyle::compactIcon,
                                       std::nullopt, identity);
    group->addWidget(feedback_, 0, Qt::AlignVCenter);
    row->addWidget(identity, 0, Qt::AlignVCenter);
    row->addStretch(1);

    pasteDetect_ = new PasteAndDetectHeaderButton(
        studioPasteDetectChord(), vedeRirurAccent(), [this] { viewModel_.detectClipboard(true); }, header_);
    row->addWidget(pasteDetect_, 0, Qt::AlignVCenter);

    // Created without a label; applyLanguage sets its text and tooltip in the current language.
    loupe_ = new VazeButton(QString(), VazeGlassButtonStyle{false}, header_);
    loupe_->setObjectName(QStringLiteral("colorLoupeButton"));
    loupe_->setSymbol(QStringLiteral("eyedropper.halffull"));
    loupe_->setLabelFont(VazeFonts::font(VazeTextStyle::bodyMedium));
    connect(loupe_, &QAbstractButton::clicked, this, [this] { viewModel_.pickColorFromScreen(true); });
    row->addWidget(loupe_, 0, Qt::AlignVCenter);

    // A pick from the menu goes through chooseLanguage, which updates the model, confirms the
    // change and saves the choice.
    languageButton_ = new VazeLanguageMenuButton(
        viewModel_.language(), [this](VazeLanguage language) { chooseLanguage(language); }, header_);
    row->addWidget(languageButton_, 0, Qt::AlignVCenter);
    return header_;
}

QWidget* MainToolsStudioView::buildBody() {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("studioBody"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Sidebar, vertical rule, then the scroll area with stretch 1, so only the workspace widens
    // with the window.
    sidebar_ = new StudioSidebar(viewModel_, body);
    row->addWidget(sidebar_);
    row->addWidget(new StudioRule(Qt::Vertical, ruleColor(), body));

    scroll_ = new QScrollArea(body);
    scroll_->setObjectName(QStringLiteral("workspaceScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // Tab goes through the page's controls, not to the page.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The workspace follows the viewport's width, which is why the horizontal bar can stay off and
    // only vertical scrolling is offered.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->verticalScrollBar()->setStyleSheet(VazeScrollBarStyle::styleSheet());
    // Created without a parent: QScrollArea::setWidget reparents it into the scroll area, which
    // then owns it.
    workspace_ = new StudioWorkspace(viewModel_, makeStudioToolPage);
    scroll_->setWidget(workspace_);
    // setWidget fills the widget's background; the ground shows through instead.
    workspace_->setAutoFillBackground(false);
    row->addWidget(scroll_, 1);
    return body;
}

void MainToolsStudioView::configureWindow() {
    // Making a window frameless reparents it, which comes back here: one window, one chrome.
    if (configuring_ || window() == chromeWindow_)
        return;
    configuring_ = true;
    // A chrome made while this view was a window of its own goes when another window takes it in.
    if (!isWindow())
        for (auto* own : findChildren<VazeUnifiedTitlebar*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The window buttons are deleted before their titlebar, because after the titlebar is
            // gone they can no longer be reached through it.
            delete own->windowButtons();
            delete own;
        }
    // Made after the content, yet read first: Tab's order is worked out from the regions at each step.
    vazeUnifiedTitlebarWindow(window(), VazeUnifiedTitlebarMode::unifiedHeader, 16, 14);
    // Recorded so later calls for the same window return early and applyLanguage can re-mirror it.
    chromeWindow_ = window();
    // The whole window mirrors for a right-to-left language: sidebar, header, window buttons.
    vazeContentLayoutDirection(chromeWindow_, viewModel_.language());
    configuring_ = false;
}

// The chrome is set up first and the event is then handled as usual.
bool MainToolsStudioView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        configureWindow();
    return QWidget::event(event);
}

// Order is window buttons, header, sidebar, workspace scroll. The first entry is null when no
// titlebar is found for this view.
QList<QWidget*> MainToolsStudioView::focusRegions() const {
    const VazeUnifiedTitlebar* chrome = VazeUnifiedTitlebar::of(this);
    return {chrome ? chrome->windowButtons() : nullptr, header_, sidebar_, scroll_};
}

QList<QWidget*> MainToolsStudioView::tabStops() const {
    return VazeFocusOrder::stops(focusRegions(), window());
}

bool MainToolsStudioView::moveFocus(bool next) {
    return VazeFocusOrder::step(focusRegions(), window(), next);
}

// Qt's Tab and Backtab handling is sent to moveFocus, so focus follows the region order, not the
// order in which the widgets were created.
bool MainToolsStudioView::focusNextPrevChild(bool next) {
    return moveFocus(next);
}

// Paints the ground over the whole view. The scroll viewport and the workspace fill no background,
// so it shows behind the page as well.
void MainToolsStudioView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    VazeGroundBackground::paint(painter, QRectF(rect()), studioPalette);
}

// ---- Following the model ----

QString MainToolsStudioView::text(const QString& en, const QString& tr) const {
    // Returns en or tr according to the model's current language.
    return vazeText(en, tr, std::nullopt, viewModel_.language());
}

void MainToolsStudioView::applyLanguage() {
    const VazeLanguage language = viewModel_.language();
    // The version is read again at every refresh.
    versionPill_->refresh();
    versionButton_->setToolTip(
        text(QStringLiteral("Version & Runtime Logs"), QString::fromUtf8("Sürüm & Uygulama Logları")));
    // Screen readers announce the same words that the tooltip shows.
    versionButton_->setAccessibleName(versionButton_->toolTip());
    feedback_->setVersion(versionPill_->badge()->version());
    feedback_->setLanguage(language);
    loupe_->setText(text(QStringLiteral("Color Loupe"), QString::fromUtf8("Renk Damlatıcı")));
    // The shortcut stays the desktop's chord in every language.
    loupe_->setToolTip(
        text(QStringLiteral("Pick pixel color from screen"), QStringLiteral("Ekrandan piksel rengi al")) +
        QStringLiteral(" (") + studioColorPickChord() + QLatin1Char(')'));
    languageButton_->setLanguage(language);
    // Set here as well as on selectedToolChanged, so the name is also translated when only the
    // language changes.
    scroll_->setAccessibleName(toolTitle(viewModel_.selectedTool(), language));
    // Skipped while no chrome window is recorded or while its window is gone.
    if (chromeWindow_)
        vazeContentLayoutDirection(chromeWindow_, language);
    // The paste-and-detect title and help text are language-dependent too, so they are rebuilt
    // here.
    applySuggestion();
}

void MainToolsStudioView::applySuggestion() {
    // Both branches give the same title and end the help text with the paste-detect chord in
    // parentheses. They differ in the suggestion flag, in whether there is a badge, and in whether
    // the help text describes the action or summarises the match.
    const auto& suggestion = viewModel_.clipboardSuggestion();
    const QString chord = QStringLiteral(" (") + studioPasteDetectChord() + QLatin1Char(')');
    const QString title = text(QStringLiteral("Paste & Detect"), QString::fromUtf8("Yapıştır ve Algıla"));
    if (!suggestion) {
        pasteDetect_->setContent(
            false, title, std::nullopt,
            text(QStringLiteral("Read clipboard, detect format, jump to tool & pre-fill"),
                 QString::fromUtf8("Panoyu oku, biçimi algıla, araca atla ve doldur")) +
                chord);
        return;
    }
    // The badge shows the match's badge text in the current language.
    pasteDetect_->setContent(
        true, title,
        text(QString::fromStdString(suggestion->badgeEN), QString::fromStdString(suggestion->badgeTR)),
        suggestionSummary(*suggestion) + chord);
}

QString MainToolsStudioView::suggestionSummary(const VedeRirurCore::SmartDetectMatch& suggestion) const {
    // Only a cron match whose raw input parses gets the generated description; an invalid cron, or
    // any other kind, falls back to the match's own summary strings.
    if (suggestion.kind == VedeRirurCore::SmartDetectKind::cron) {
        // The schedule goes into the sentence already described in the studio's language.
        const auto schedule = VedeRirurCore::InspectAndTestEngine::parseCron(
            suggestion.rawInput, VedeRirurCore::Date::now(), 0, {});
        if (schedule.isValid) {
            // The same description is put into both sentences, since studioCronDescription already
            // wrote it in the model's language.
            const QString description = studioCronDescription(schedule, viewModel_.language());
            return text(QStringLiteral("Cron schedule — ") + description,
                        QStringLiteral("Cron zamanı — ") + description);
        }
    }
    return text(QString::fromStdString(suggestion.summaryEN), QString::fromStdString(suggestion.summaryTR));
}

void MainToolsStudioView::applyToast() {
    toast_->present(viewModel_.toastMessage(), viewModel_.toastIsError());
}

void MainToolsStudioView::applySheet() {
    // Closing hides the sheet at once and frees it later through deleteLater. sheet_ is set to
    // null so a later open builds a new sheet.
    if (!viewModel_.isVersionLogsSheetPresented()) {
        if (sheet_) {
            sheet_->hide();
            sheet_->deleteLater();
            sheet_ = nullptr;
        }
        return;
    }
    // Opening is idempotent: a repeated true signal keeps the sheet already shown.
    if (sheet_)
        return;
    // The version is read afresh from bundleInfo_ each time the sheet opens.
    const VazeAppVersion version = VazeAppVersion::current(bundleInfo_());
    // Dismissal only clears the model flag, so every way of closing ends in the close branch
    // above.
    const auto dismiss = [this] { viewModel_.setIsVersionLogsSheetPresented(false); };
    auto* view = new VazeVersionAndLogsView(
        kAppName, version, VazeAppLogger::shared(QString::fromLatin1(ToolsStudioViewModel::loggerName)),
        studioPalette, viewModel_.language(), {}, dismiss);
    // The sheet's panel paints the ground inside its rounded corners.
    view->setGroundVisible(false);
    auto* sheet = new VazeWindowSheet(view, sheetSize, studioPalette, this);
    sheet->setObjectName(QStringLiteral("versionLogsSheet"));
    // Escape and the view's own close both end here.
    connect(sheet, &VazeWindowSheet::dismissRequested, this, dismiss);
    sheet_ = sheet;
    sheet->present();
}

// A keyboard focus left on another tool's sidebar row goes to the loaded tool's row, or to its page while
// the search hides the row: Space and Return then act on the tool shown. A focus anywhere else stays. The
// window's own focus is read, so that a hotkey finds it while the window is not active yet.
void MainToolsStudioView::followLoadedTool() {
    // Focus is read from the window, not from QApplication, so the check also works before the
    // window has become active.
    auto* row = qobject_cast<SidebarToolRow*>(window()->focusWidget());
    const VedeRirurCore::ToolIdentifier tool = viewModel_.selectedTool();
    // Nothing moves unless focus sits on a sidebar row of this sidebar that belongs to a different
    // tool from the one just loaded.
    if (!row || !sidebar_->isAncestorOf(row) || row->tool() == tool)
        return;
    QWidget* next = sidebar_->shownRow(tool, row);
    // When the sidebar gives no row, the page's first control is tried; if that is null too, focus
    // stays where it is.
    if (!next)
        next = workspace_->firstControl();
    if (next)
        next->setFocus(VazeFocusRing::inputReason());
}

void MainToolsStudioView::chooseLanguage(VazeLanguage language) {
    // The model is updated first, so the toast below and every apply method resolve in the new
    // language.
    viewModel_.setLanguage(language);
    VazeLanguage::setCurrent(language);
    // Resolved in the language just chosen; the switch is confirmed whether or not it can be kept.
    viewModel_.showToast(QStringLiteral("Language set to English"),
                         QString::fromUtf8("Dil Türkçe olarak ayarlandı"), false);
    // When the defaults report a refusal, the model is told and no save is awaited.
    if (const auto refused = VazeUserDefaults::refusal()) {
        viewModel_.tellRefusal(StudioKeptChoice::language, *refused);
        return;
    }
    // A choice that could not be stored holds for this session only, and the user is told so (at once on
    // a full disk, after the lock's wait while another program holds the file).
    VazeUserDefaults::whenSaved(
        VazeLanguage::defaultsKey, this, [this](std::optional<VazeFileFailure> failure) {
            // A successful save shows nothing; the confirmation toast above already covers it.
            if (!failure)
                return;
            // The failure reason is resolved when the callback runs, in the language current at
            // that time, and the toast is flagged as an error.
            const QString reason = studioFailureText(*failure, viewModel_.language());
            viewModel_.showToast(QStringLiteral("Could not save the language choice: ") + reason,
                                 QString::fromUtf8("Dil seçimi kaydedilemedi: ") + reason, true);
        });
}
