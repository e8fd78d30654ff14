/*
 * Builds a scrollable view of an application's version, its release history and its runtime log,
 * and a badge button that opens that view in a dialog. The constructor builds the cards, whose
 * build methods store the empty-state labels, row layouts, filter segments and copy button that
 * showReleases and showEntries later fill. Nothing is loaded at construction: each non-spontaneous
 * show runs reloadAll, which reads the bundled releases (or the fallback list) and asks the logger
 * for recent entries at minimumLevel_. A filter click, Refresh and Clear all end in reloadEntries,
 * which rebuilds every log row from scratch. Whether onClose is given decides whether the view
 * paints its own ground, shows a header with a close button and answers Escape.
 */
#include "feedback/VazeVersionAndLogsView.h"

#include "design/VazeAppIdentity.h"
#include "design/VazeBrandMark.h"
#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeSymbols.h"
#include "design/VazeVersionBadge.h"
#include "feedback/DaziRovuziveButton.h"
#include "feedback/VazeSheetParts.h"
#include "localization/VazeLanguageCatalog.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace VevoZov {

namespace {

using namespace VazeSheetParts;

// The release row's version heading, bolder than the monospaced captions beside it.
QFont subheadlineMonoFont() {
    return VazeFonts::monospaced(11, QFont::Bold);
}

// One segment of the level filter: the chosen one is raised as an active glass capsule.
class FilterSegment : public QAbstractButton {
public:
    // Checkable but not in a button group; the click handler in buildLogsCard keeps exactly one
    // segment checked.
    FilterSegment(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches every segment, as it does a picker's; a click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
        // The focus ring's radius of 7 matches the capsule painted for the checked segment.
        VazeFocusRing::setShape(this, 7);
        setFont(VazeFonts::system(11, QFont::Medium));
        // Ignored horizontally, so the picker's fixed width is shared out among the segments by
        // their equal stretch rather than by the length of each label.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // The text's advance plus 12 across and the line height plus 8 down; a font 14 pixels high
    // gives a segment 22 high.
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 12, fm.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the checked segment paints a capsule; unchecked ones let the picker's track show
        // through.
        if (isChecked())
            VazeGlassPainter::paintShape(painter, QRectF(rect()), 7, VazeGlassTokens::surface3(),
                                         VazeGlassTokens::borderStrong());
        painter.setPen(isChecked() ? VazeGlassTokens::textPrimary() : VazeGlassTokens::textSecondary());
        // Elided to the width less 4, so a translated label too long for its share ends in an
        // ellipsis instead of being cut at the edge.
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - 4));
    }
};

// The track behind the segments. Its radius of 9 is the segments' 7 plus the 2-pixel margin set in
// buildLogsCard, so the inner and outer corners stay concentric.
class FilterPicker : public QWidget {
public:
    explicit FilterPicker(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VazeGlassPainter::paintShape(painter, QRectF(rect()), 9, VazeGlassTokens::surface2(),
                                     VazeGlassTokens::borderSubtle());
    }
};

// One filter segment: the minimum level it selects and the object name its segment gets.
struct FilterChoice {
    VazeLogLevel level;
    const char* objectName;
};
// Index by index this matches the labels array in buildLogsCard; "All" pairs with debug, and each
// other segment with the level its label names.
constexpr std::array<FilterChoice, 4> kFilterChoices{{{VazeLogLevel::debug, "logFilterAll"},
                                                      {VazeLogLevel::info, "logFilterInfo"},
                                                      {VazeLogLevel::warn, "logFilterWarn"},
                                                      {VazeLogLevel::error, "logFilterError"}}};

// The colour of a level's cell in a log row; error breaks out to the final return, which also
// serves any value not listed.
const QColor& levelColor(VazeLogLevel level) {
    switch (level) {
    case VazeLogLevel::debug:
        return VazeGlassTokens::textMuted();
    case VazeLogLevel::info:
        return VazeGlassTokens::success();
    case VazeLogLevel::warn:
        return VazeGlassTokens::warning();
    case VazeLogLevel::error:
        break;
    }
    return VazeGlassTokens::danger();
}

// Deletes every item of a layout, widgets included.
void clearLayout(QLayout* layout) {
    // takeAt(0) until it returns null empties the layout front to back; for a spacer item widget()
    // is null and the delete does nothing.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// A small rounded chip reading "Title: value", the value in bold monospace.
QWidget* infoChip(const QString& title, const QString& value, const QString& objectName, QWidget* parent) {
    auto* chip = new RoundedFill(VazeGlassTokens::surface2(), 6, parent);
    chip->setObjectName(objectName);
    // Title and value read in the title's own direction: an English "Build: #1" stays so in a mirrored
    // window, and a translated title puts its value where its language reads it.
    chip->setLayoutDirection(title.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // The title gives way where the row is narrow; the value always shows whole.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    // The colon is added here, so callers pass the bare title.
    row->addWidget(plainLabel(title + QLatin1Char(':'), caption2Font(), VazeGlassTokens::textMuted(),
                              QStringLiteral("chipTitle"), chip));
    QLabel* shownValue = plainLabel(value, caption2MonoFont(QFont::Bold), VazeGlassTokens::textPrimary(),
                                    QStringLiteral("chipValue"), chip);
    // Fixed, so the value never shrinks; with the chip's Maximum policy only the title can give
    // way.
    shownValue->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(shownValue);
    return chip;
}

// A release record as a rounded row: a heading line, then an optional summary and one bulleted
// line per detail, all in the chosen language. A record with toBuild 42 shows "Build 42 · "
// followed by its bumpKind and section joined by a slash.
QWidget* releaseRow(const VazeReleaseLogRecord& record, VazeLanguage language, const QColor& accent,
                    QWidget* parent) {
    auto* row = new RoundedFill(VazeGlassTokens::surface1(), 10, parent);
    row->setObjectName(QStringLiteral("releaseRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(plainLabel(QStringLiteral("v") + record.toVersion, subheadlineMonoFont(), accent,
                                  QStringLiteral("releaseVersion"), row),
                       0, Qt::AlignVCenter);
    heading->addWidget(plainLabel(QStringLiteral("Build %1 \u00b7 %2/%3")
                                      .arg(QString::number(record.toBuild), record.bumpKind, record.section),
                                  caption2MonoFont(), VazeGlassTokens::textSecondary(),
                                  QStringLiteral("releaseBuild"), row),
                       0, Qt::AlignVCenter);
    // The stretch pushes the date to the trailing end of the heading.
    heading->addStretch(1);
    heading->addWidget(plainLabel(record.shortDate(), caption2MonoFont(), VazeGlassTokens::textMuted(),
                                  QStringLiteral("releaseDate"), row),
                       0, Qt::AlignVCenter);
    column->addLayout(heading);

    // A record with no summary in this language shows only its heading and details.
    const QString summary = record.localizedSummary(language);
    if (!summary.isEmpty())
        column->addWidget(wrappingLabel(summary, captionFont(QFont::Medium), VazeGlassTokens::textPrimary(),
                                        QStringLiteral("releaseSummary"), row));
    for (const QString& line : record.localizedDetails(language))
        column->addWidget(wrappingLabel(QStringLiteral("\u2022 ") + line, caption2Font(),
                                        VazeGlassTokens::textSecondary(), QStringLiteral("releaseDetail"),
                                        row));
    return row;
}

// One log entry as a row of four cells: time, level, category and message.
QWidget* logRow(const VazeLogEntry& entry, const QColor& accent, QWidget* parent) {
    // The release rows' surface at 65 percent of its alpha, so log rows read lighter than release
    // rows.
    auto* row = new RoundedFill(withAlphaScaled(VazeGlassTokens::surface1(), 0.65), 6, parent);
    row->setObjectName(QStringLiteral("logRow"));
    // A log line (time, level, category, message) reads left to right in every language.
    vazeLeftToRightContent(row);
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(6, 3, 6, 3);
    cells->setSpacing(8);

    QLabel* time = plainLabel(VazeVersionAndLogsView::timeOfDay(entry.timestamp), VazeFonts::monospaced(10),
                              VazeGlassTokens::textMuted(), QStringLiteral("logTime"), row);
    // Fixed widths of 66 and 42 keep the time and level columns aligned from row to row; the time
    // is at most eight characters, from timeOfDay.
    time->setFixedWidth(66);
    QLabel* level = plainLabel(label(entry.level), VazeFonts::monospaced(9.5, QFont::Bold),
                               levelColor(entry.level), QStringLiteral("logLevel"), row);
    level->setFixedWidth(42);
    // A message or category with no spaces (a path, a URL, a token) breaks anywhere within its cell.
    QLabel* category =
        wrapAnywhereLabel(QLatin1Char('[') + entry.category + QLatin1Char(']'), VazeFonts::monospaced(10),
                          withAlpha(accent, 0.9), QStringLiteral("logCategory"), row);
    // Its own 82 pixels: a width the row's layout keeps (a label that takes what its row leaves would be
    // given none, and the message would start over it).
    category->setFixedWidth(82);
    // wrapping() left the horizontal policy at Ignored; setting it back to Fixed is what makes the
    // layout honour the fixed width.
    QSizePolicy fixed = category->sizePolicy();
    fixed.setHorizontalPolicy(QSizePolicy::Fixed);
    category->setSizePolicy(fixed);
    QLabel* message = wrapAnywhereLabel(entry.message, VazeFonts::system(11), VazeGlassTokens::textPrimary(),
                                        QStringLiteral("logMessage"), row);

    // Aligned to the top, so a message wrapping over several lines keeps its time, level and
    // category beside its first line; the message alone takes the stretch.
    for (QLabel* cell : {time, level, category})
        cells->addWidget(cell, 0, Qt::AlignTop);
    cells->addWidget(message, 1, Qt::AlignTop);
    return row;
}

} // namespace

// With onClose the view stands alone: it paints its own ground, shows the header and closes on
// Escape. Without it, the view has no header and relies on its host to paint the ground.
VazeVersionAndLogsView::VazeVersionAndLogsView(const QString& appName, const VazeAppVersion& version,
                                               std::shared_ptr<VazeAppLogger> logger,
                                               VazeProductPalette palette, VazeLanguage language,
                                               std::vector<VazeReleaseLogRecord> fallbackReleases,
                                               std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), appName_(appName), version_(version), logger_(std::move(logger)), palette_(palette),
      language_(language), fallbackReleases_(std::move(fallbackReleases)), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("versionAndLogsView"));
    if (onClose_) {
        ground_ = new VazeGroundBackground(palette_, this);
        ground_->setObjectName(QStringLiteral("versionLogsGround"));
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WindowShortcut);
        // WindowShortcut fires wherever the focus is in the view's window, not only on the view.
        connect(escape, &QShortcut::activated, this, [this] { onClose_(); });
    }

    scroll_ = glassScrollArea(QStringLiteral("versionLogsScroll"), this);
    // Tab goes through what it holds (each log row and value too), each brought into view; the area would
    // be a stop with no control to ring.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Named after the view's title, so screen readers announce the area even when no header is
    // shown.
    scroll_->setAccessibleName(text(QStringLiteral("Version & Logs"), QStringLiteral("Sürüm & Loglar")));
    auto* content = new QWidget(scroll_);
    content->setObjectName(QStringLiteral("versionLogsContent"));
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(16);
    // The header is only built with onClose_, since its close button calls it.
    if (onClose_)
        stack->addWidget(buildHeader());
    stack->addWidget(buildVersionCard());
    stack->addWidget(buildReleaseCard());
    stack->addWidget(buildLogsCard());
    stack->addStretch(1);
    // The build methods above must run before any show, since showReleases and showEntries use the
    // labels and layouts they store; until then the cards show no rows.
    scroll_->setWidget(content);
    // setWidget turns the fill on; the ground (the view's or the presenter's) shows through.
    content->setAutoFillBackground(false);

    // The scroll area fills the view edge to edge; the ground, when there is one, is sized
    // separately in resizeEvent.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
}

VazeVersionAndLogsView::~VazeVersionAndLogsView() = default;

// Keeps what follows the first 'T', or the whole text if there is none, cut to eight characters as
// VazeCharacterText counts them: "…T14:03:27.512" gives "14:03:27".
QString VazeVersionAndLogsView::timeOfDay(const QString& timestamp) {
    const qsizetype t = timestamp.indexOf(QLatin1Char('T'));
    const QStringView rest = t < 0 ? QStringView(timestamp) : QStringView(timestamp).mid(t + 1);
    return rest.left(VazeCharacterText(rest).prefixLength(8)).toString();
}

// Picks the English or Turkish text for the language the view was built with.
QString VazeVersionAndLogsView::text(const QString& en, const QString& tr) const {
    return vazeText(en, tr, std::nullopt, language_);
}

QWidget* VazeVersionAndLogsView::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("versionLogsHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(appBrandMark(appName_, 24, QStringLiteral("versionLogsBrandMark"), header), 0,
                   Qt::AlignVCenter);
    // The title is the application's name, a middle dot, then the localized view name, in white
    // over the ground.
    row->addWidget(plainLabel(appName_ + QStringLiteral(" \u00b7 ") +
                                  text(QStringLiteral("Version & Logs"), QStringLiteral("Sürüm & Loglar")),
                              VazeFonts::system(16, QFont::Bold), Qt::white,
                              QStringLiteral("versionLogsTitle"), header),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* close =
        new SymbolButton(QStringLiteral("xmark.circle.fill"), 18, VazeGlassTokens::textSecondary(), header);
    close->setObjectName(QStringLiteral("versionLogsClose"));
    close->setAccessibleName(text(QStringLiteral("Close"), QStringLiteral("Kapat")));
    // The close button and the Escape shortcut both end in the same onClose_ call.
    connect(close, &QAbstractButton::clicked, this, [this] { onClose_(); });
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

QWidget* VazeVersionAndLogsView::buildVersionCard() {
    VazeGlassCard* card = glassCard(16, QStringLiteral("versionCard"), 10, this);
    QVBoxLayout* column = card->contentLayout();

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(
        symbolTitle(QStringLiteral("tag.fill"),
                    text(QStringLiteral("Version & Release Info"), QStringLiteral("Sürüm Bilgileri")),
                    headlineFont(), palette_.accentColor(), QStringLiteral("versionCardTitle"), card),
        1);
    // The badge shows the build number too, as the true argument asks.
    auto* badge = new VazeVersionBadge(version_, true, card);
    badge->setObjectName(QStringLiteral("versionBadge"));
    titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    column->addWidget(wrappingLabel(
        text(QStringLiteral(
                 "Application version details, full release changelog from initial release to latest, "
                 "and runtime logs."),
             QStringLiteral(
                 "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi ve "
                 "çalışma logları.")),
        captionFont(), VazeGlassTokens::textSecondary(), QStringLiteral("versionCardDescription"), card));

    auto* chips = new QHBoxLayout;
    chips->setSpacing(12);
    chips->addWidget(infoChip(text(QStringLiteral("Version"), QStringLiteral("Sürüm")),
                              QStringLiteral("v") + version_.shortVersion, QStringLiteral("versionChip"),
                              card),
                     0, Qt::AlignVCenter);
    // "Build" reads the same in every language.
    chips->addWidget(infoChip(QStringLiteral("Build"), QStringLiteral("#") + version_.buildNumber,
                              QStringLiteral("buildChip"), card),
                     0, Qt::AlignVCenter);
    chips->addStretch(1);
    // The same feedback button the badge can show beside itself, here as a labeled pill, opening a
    // feature request.
    auto* feedback = new DaziRovuziveButton(appName_, version_, DaziRovuziveKind::feature, language_,
                                            DaziRovuziveButtonStyle::labeledPill, std::nullopt, card);
    chips->addWidget(feedback, 0, Qt::AlignVCenter);
    // Only the file name of the logger's current file is shown, not its folder.
    chips->addWidget(plainLabel(QFileInfo(logger_->currentLogFilePath()).fileName(), caption2MonoFont(),
                                VazeGlassTokens::textMuted(), QStringLiteral("logFileName"), card),
                     0, Qt::AlignVCenter);
    column->addLayout(chips);
    return card;
}

QWidget* VazeVersionAndLogsView::buildReleaseCard() {
    VazeGlassCard* card = glassCard(16, QStringLiteral("releaseCard"), 12, this);
    QVBoxLayout* column = card->contentLayout();
    column->addWidget(symbolTitle(QStringLiteral("clock.arrow.circlepath"),
                                  text(QStringLiteral("Release History (CHANGELOG)"),
                                       QStringLiteral("Sürüm Geçmişi (Değişiklik Logu)")),
                                  headlineFont(), VazeGlassTokens::textPrimary(),
                                  QStringLiteral("releaseCardTitle"), card));
    // Shown or hidden by showReleases; releaseRows_ below stays empty until it runs.
    releasesEmpty_ =
        wrappingLabel(text(QStringLiteral("No release log records found for this build."),
                           QStringLiteral("Bu derleme için sürüm geçmişi kaydı bulunamadı.")),
                      captionFont(), VazeGlassTokens::textSecondary(), QStringLiteral("releasesEmpty"), card);
    column->addWidget(releasesEmpty_);
    releaseRows_ = new QVBoxLayout;
    releaseRows_->setSpacing(12);
    column->addLayout(releaseRows_);
    return card;
}

QWidget* VazeVersionAndLogsView::buildLogsCard() {
    VazeGlassCard* card = glassCard(16, QStringLiteral("logsCard"), 12, this);
    QVBoxLayout* column = card->contentLayout();

    // The title and the filter on one line; the log actions on the next, at its trailing end, so the title
    // never wraps in a narrow sheet.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QWidget* title =
        symbolTitle(QStringLiteral("doc.text.magnifyingglass"),
                    text(QStringLiteral("Rotating Runtime Logs"), QStringLiteral("Uygulama Çalışma Logları")),
                    headlineFont(), VazeGlassTokens::textPrimary(), QStringLiteral("logsCardTitle"), card);
    // symbolTitle gives the title label the object name passed to it, which is how it is found
    // here; the wrap symbolTitle turned on is turned off again.
    title->findChild<QLabel*>(QStringLiteral("logsCardTitle"))->setWordWrap(false);
    titleRow->addWidget(title, 1);

    auto* picker = new FilterPicker(card);
    picker->setObjectName(QStringLiteral("logFilter"));
    // A fixed 230 pixels, which FilterSegment's Ignored policy splits evenly among the four
    // segments.
    picker->setFixedWidth(230);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(2, 2, 2, 2);
    segments->setSpacing(2);
    // No button group: Qt would leave Tab only the chosen segment. A click checks its own and no other.
    const QString labels[] = {text(QStringLiteral("All"), QStringLiteral("Tümü")), QStringLiteral("INFO+"),
                              QStringLiteral("WARN+"), QStringLiteral("ERROR")};
    for (std::size_t i = 0; i < kFilterChoices.size(); ++i) {
        auto* segment = new FilterSegment(vazeIsolated(labels[i]), picker);
        segment->setObjectName(QString::fromLatin1(kFilterChoices[i].objectName));
        // The segment matching the current minimumLevel_ starts checked; if it matches none, none
        // is checked until a click.
        segment->setChecked(kFilterChoices[i].level == minimumLevel_);
        filterSegments_[i] = segment;
        segments->addWidget(segment, 1);
        // Clicking a checked segment first toggles it off; the loop checks it again, so one
        // segment always remains checked after any click. Each click reloads the entries even when
        // the level is unchanged.
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            for (std::size_t j = 0; j < filterSegments_.size(); ++j)
                filterSegments_[j]->setChecked(j == i);
            setMinimumLevel(kFilterChoices[i].level);
        });
    }
    titleRow->addWidget(picker, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    toolbar->addStretch(1);

    // Every toolbar button is a non-prominent glass button with a symbol and the caption font,
    // added after the stretch in the order created, so they sit at the trailing end.
    auto makeButton = [&](const QString& label, const QString& symbol, const QString& objectName) {
        auto* button = new VazeButton(label, VazeGlassButtonStyle{false}, card);
        button->setObjectName(objectName);
        button->setSymbol(symbol);
        button->setLabelFont(captionFont());
        toolbar->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };
    // Symbol only, with an empty label, so its tooltip also serves as its accessible name.
    VazeButton* refresh =
        makeButton(QString(), QStringLiteral("arrow.clockwise"), QStringLiteral("logsRefresh"));
    refresh->setToolTip(text(QStringLiteral("Refresh logs"), QStringLiteral("Logları yenile")));
    refresh->setAccessibleName(refresh->toolTip());
    connect(refresh, &QAbstractButton::clicked, this, &VazeVersionAndLogsView::reloadEntries);
    copyButton_ = makeButton(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")),
                             QStringLiteral("doc.on.doc"), QStringLiteral("logsCopy"));
    connect(copyButton_, &QAbstractButton::clicked, this, &VazeVersionAndLogsView::copyLog);
    VazeButton* folder = makeButton(text(QStringLiteral("Folder"), QStringLiteral("Klasör")),
                                    QStringLiteral("folder"), QStringLiteral("logsFolder"));
    // The logger opens its log folder in the system's file browser.
    connect(folder, &QAbstractButton::clicked, this, [this] { logger_->revealInFinder(); });
    VazeButton* clear = makeButton(text(QStringLiteral("Clear"), QStringLiteral("Temizle")),
                                   QStringLiteral("trash"), QStringLiteral("logsClear"));
    // Clearing goes through the logger and then reloads, so the empty label and the disabled Copy
    // button follow.
    connect(clear, &QAbstractButton::clicked, this, &VazeVersionAndLogsView::clearLog);
    column->addLayout(toolbar);

    logsEmpty_ =
        wrappingLabel(text(QStringLiteral("No runtime log entries match the filter yet."),
                           QStringLiteral("Filtreye uyan çalışma logu henüz yok.")),
                      captionFont(), VazeGlassTokens::textSecondary(), QStringLiteral("logsEmpty"), card);
    // Vertical margins give the empty message room inside the card.
    logsEmpty_->setContentsMargins(0, 8, 0, 8);
    column->addWidget(logsEmpty_);
    logRows_ = new QVBoxLayout;
    logRows_->setSpacing(4);
    column->addLayout(logRows_);
    return card;
}

// Spontaneous shows come from the window system, such as a restore from minimized; only a show
// requested by the application reloads, so each presentation starts from fresh data.
void VazeVersionAndLogsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        reloadAll();
}

// A view built without onClose has no ground, and this does nothing.
void VazeVersionAndLogsView::setGroundVisible(bool visible) {
    if (ground_)
        ground_->setVisible(visible);
}

// The ground tracks the view's whole rectangle and is kept below the scroll area, which it shows
// through.
void VazeVersionAndLogsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ground_) {
        ground_->setGeometry(rect());
        ground_->lower();
    }
}

// Records bundled for this application win; the fallback list passed in is used only when none are
// bundled.
void VazeVersionAndLogsView::reloadAll() {
    releases_ = VazeReleaseLogReader::loadBundled(appName_);
    if (releases_.empty())
        releases_ = fallbackReleases_;
    showReleases();
    reloadEntries();
}

// The logger is asked for at most shownEntryLimit entries at minimumLevel_ or above; rows are then
// rebuilt from entries_.
void VazeVersionAndLogsView::reloadEntries() {
    entries_ = logger_->recentEntries(shownEntryLimit, minimumLevel_);
    showEntries();
}

// Rows are parented to the card that holds releasesEmpty_, the widget that owns the row layout.
void VazeVersionAndLogsView::showReleases() {
    clearLayout(releaseRows_);
    releasesEmpty_->setVisible(releases_.empty());
    auto* parent = releasesEmpty_->parentWidget();
    for (const VazeReleaseLogRecord& record : releases_)
        releaseRows_->addWidget(releaseRow(record, language_, palette_.accentColor(), parent));
}

// Every call drops all log rows and builds new ones; nothing is reused between filters.
void VazeVersionAndLogsView::showEntries() {
    // Off screen while rebuilding, so the rows are laid out once.
    setUpdatesEnabled(false);
    clearLayout(logRows_);
    logsEmpty_->setVisible(entries_.empty());
    // A filter that lists nothing leaves nothing to copy.
    copyButton_->setEnabled(!entries_.empty());
    auto* parent = logsEmpty_->parentWidget();
    for (const VazeLogEntry& entry : entries_)
        logRows_->addWidget(logRow(entry, palette_.accentColor(), parent));
    // Turning updates back on repaints the view once with the new rows.
    setUpdatesEnabled(true);
}

// Stores the level before reloading, since reloadEntries and copyLog both read minimumLevel_.
void VazeVersionAndLogsView::setMinimumLevel(VazeLogLevel level) {
    minimumLevel_ = level;
    reloadEntries();
}

// Exports up to copiedEntryLimit entries at the current filter; an empty export leaves the
// clipboard and the button untouched.
void VazeVersionAndLogsView::copyLog() {
    const QString log = logger_->exportPlainText(copiedEntryLimit, minimumLevel_);
    if (log.isEmpty())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard is cleared before the text is set, so no earlier contents or formats remain
    // beside the log.
    clipboard->clear();
    clipboard->setText(log);
    copied_ = true;
    // copied_ and the "Copied" label are set only after the text is on the clipboard.
    copyButton_->setText(text(QStringLiteral("Copied"), QStringLiteral("Kopyalandı")));
}

// Clearing reloads at once, so the rows, the empty label and the Copy button match the emptied
// log.
void VazeVersionAndLogsView::clearLog() {
    logger_->clear();
    reloadEntries();
}

// ---- VazeVersionBadgeButton ----

namespace {

// The badge as a plain button: it looks like the badge alone.
class BadgeButton : public QAbstractButton {
public:
    // The badge is a child that takes no mouse events, so every click lands on the button; the
    // button takes the badge's text so it has text of its own.
    BadgeButton(const VazeAppVersion& version, bool showBuild, QWidget* parent)
        : QAbstractButton(parent), badge_(new VazeVersionBadge(version, showBuild, this)) {
        badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setText(badge_->text());
    }
    QSize sizeHint() const override { return badge_->sizeHint(); }

protected:
    // The badge is kept the button's exact size, so the whole badge is the click target.
    void resizeEvent(QResizeEvent*) override { badge_->setGeometry(rect()); }
    // Nothing painted here: the child badge draws everything.
    void paintEvent(QPaintEvent*) override {}

private:
    VazeVersionBadge* badge_;
};

} // namespace

// A logger of null falls back to the shared logger for appName.
VazeVersionBadgeButton::VazeVersionBadgeButton(const QString& appName, const VazeAppVersion& version,
                                               std::shared_ptr<VazeAppLogger> logger,
                                               VazeProductPalette palette, VazeLanguage language,
                                               bool showBuild, bool showFeedbackButton, QWidget* parent)
    : QWidget(parent), appName_(appName), version_(version),
      logger_(logger ? std::move(logger) : VazeAppLogger::shared(appName)), palette_(palette),
      language_(language) {
    setObjectName(QStringLiteral("versionBadgeButton"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    badgeButton_ = new BadgeButton(version_, showBuild, this);
    badgeButton_->setObjectName(QStringLiteral("versionBadgeButtonBadge"));
    // The same text serves as tooltip and accessible name.
    badgeButton_->setToolTip(toolTipText());
    badgeButton_->setAccessibleName(toolTipText());
    connect(badgeButton_, &QAbstractButton::clicked, this, &VazeVersionBadgeButton::presentSheet);
    row->addWidget(badgeButton_, 0, Qt::AlignVCenter);
    // The feedback button is optional and sits after the badge in the row.
    if (showFeedbackButton) {
        feedbackButton_ = new DaziRovuziveButton(appName_, version_, DaziRovuziveKind::feature, language_,
                                                 DaziRovuziveButtonStyle::compactIcon, std::nullopt, this);
        row->addWidget(feedbackButton_, 0, Qt::AlignVCenter);
    }
}

// Version "1.2" build "34" reads "Version v1.2 (34) — Click to view Release History & Logs", or
// its Turkish form.
QString VazeVersionBadgeButton::toolTipText() const {
    const QString version = QStringLiteral("v%1 (%2)").arg(version_.shortVersion, version_.buildNumber);
    return vazeText(QStringLiteral("Version ") + version +
                        QStringLiteral(" — Click to view Release History & Logs"),
                    QStringLiteral("Sürüm ") + version +
                        QStringLiteral(" — Sürüm Geçmişi ve Logları görmek için tıklayın"),
                    std::nullopt, language_);
}

// While sheet_ is set, a second click brings that dialog forward rather than opening another.
void VazeVersionBadgeButton::presentSheet() {
    if (sheet_) {
        sheet_->raise();
        sheet_->activateWindow();
        return;
    }
    // Parented to the badge's window and modal to it alone; WA_DeleteOnClose frees the dialog, and
    // the view inside it, once it closes.
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("versionLogsSheet"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumSize(minimumSheetSize);
    dialog->setWindowTitle(appName_);
    // The view's close callback holds only this QPointer, so it does nothing once the dialog is
    // gone.
    QPointer<QDialog> guard(dialog);
    // An empty fallback list: the sheet shows only the bundled release records, or the empty
    // message.
    auto* view = new VazeVersionAndLogsView(appName_, version_, logger_, palette_, language_, {}, [guard] {
        if (guard)
            guard->close();
    });
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    sheet_ = dialog;
    // show() returns at once; it is the view's non-spontaneous showEvent that loads the releases
    // and log entries.
    dialog->show();
}

} // namespace VevoZov
