/*
 * Builds the shared pieces of a tool page, such as captions, black wells, an editable code card
 * tied to a text binding, a read-only output card, elided labels, pills, a check box and the tool
 * header. Most of these widgets paint their own background through VazeGlassPainter::paintShape
 * and set their text color through palette roles. GlassCodeEditor keeps a two-way link with its
 * binding: edits go out on textChanged and outside changes come back through writeBack, and
 * lastText_ tells the two apart. GlassCodeOutput hands its content to a GlassTextViewer, which may
 * index a large text over several event-loop turns, and passes the viewer's textShown on as
 * contentShown. Captions and the header show text again for a new language, through
 * applyCaptionLanguage or through the header model's observer.
 */
#include "widgets/SharedToolComponents.h"

#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeProductPalette.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeVersionBadge.h"
#include "foundation/VazeAppVersion.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace VevoZov;

namespace {

// File-local palette helper: sets both WindowText (the role labels paint with) and Text, so the
// color holds whichever of the two roles the widget uses.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The color arrives by value, so the caller's color is left as it is; alpha is a fraction from 0
// to 1.
QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// A caption row: the caption, a flexible spacer, then the trailing control when there is one.
QHBoxLayout* captionRow(QLabel* caption, QWidget* trailing) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption);
    row->addStretch(1);
    // A null trailing control is allowed: the row then holds only the caption and the stretch,
    // which pushes nothing to the right.
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

// Wraps content in a GlassWell filled with black at the given opacity (0.28 gives black at 28%
// alpha), inset by one pixel so the well's border stays visible around the content.
GlassWell* wellAround(QWidget* content, qreal radius, qreal opacity, int minHeight, QWidget* parent) {
    auto* well = new GlassWell(radius, opacity, parent);
    auto* layout = new QVBoxLayout(well);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
    well->setMinimumHeight(minHeight);
    return well;
}

} // namespace

// ---- ToolHoverState ----

ToolHoverState::ToolHoverState(QWidget* owner) : QObject(owner) {
    // WA_Hover makes the owner receive HoverEnter and HoverLeave; the filter also reacts to Enter
    // and Leave, so either kind of event updates the state.
    owner->setAttribute(Qt::WA_Hover);
    owner->installEventFilter(this);
}

void ToolHoverState::setIsHovered(bool hovered) {
    // Emits only on a real change, so Enter followed by HoverEnter for the same entry gives one
    // signal.
    if (isHovered_ == hovered)
        return;
    isHovered_ = hovered;
    Q_EMIT isHoveredChanged();
}

bool ToolHoverState::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
        setIsHovered(true);
    else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
        setIsHovered(false);
    // The event is never consumed: after the state update it still reaches the owner.
    return QObject::eventFilter(watched, event);
}

const QColor& vedeRirurAccent() {
    // Built once on the first call and shared afterwards; the returned reference stays valid
    // because it refers to a function-local static.
    static const QColor accent = VazeProductPalette(VazeProductPalette::deepAmber).accentColor();
    return accent;
}

QString catalogText(std::string_view text) {
    // A string_view need not end in a terminator, so its length is passed explicitly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString toolTitle(VedeRirurCore::ToolIdentifier tool, VazeLanguage language) {
    // Both the English and the Turkish catalog strings go to vazeText together with the language;
    // the third argument is left empty.
    return vazeText(catalogText(VedeRirurCore::titleEN(tool)), catalogText(VedeRirurCore::titleTR(tool)),
                    std::nullopt, language);
}

QString toolSubtitle(VedeRirurCore::ToolIdentifier tool, VazeLanguage language) {
    return vazeText(catalogText(VedeRirurCore::subtitleEN(tool)),
                    catalogText(VedeRirurCore::subtitleTR(tool)), std::nullopt, language);
}

QLabel* makeGlassLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                       QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // Plain text, so markup-like characters in tool data show as typed rather than as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

// The idle property selects a transparent handle; GlassCodeEditor sets it when its bar has nothing
// to scroll. Arrow buttons take no room, and the page areas are transparent.
QString glassScrollBarStyleSheet() {
    return QStringLiteral("QScrollBar { background: transparent; width: 8px; height: 8px; margin: 2px; }"
                          "QScrollBar::handle { background: rgba(255,255,255,0.22); border-radius: 2px;"
                          " min-width: 24px; min-height: 24px; }"
                          "QScrollBar[idle=\"true\"]::handle { background: transparent; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}

GlassCaption::GlassCaption(const QString& title, QWidget* parent)
    : QLabel(parent), language_(VazeLanguage::current()) {
    setObjectName(QStringLiteral("caption"));
    setTextFormat(Qt::PlainText);
    setFont(VazeFonts::system(11.5, QFont::DemiBold));
    setTextColor(this, VazeGlassTokens::textSecondary());
    setTitle(title);
}

void GlassCaption::setTitle(const QString& title) {
    // The untransformed title is kept, so a later language change can uppercase it again with that
    // language.
    title_ = title;
    setText(vazeUppercased(title_, language_));
}

void GlassCaption::setLanguage(VazeLanguage language) {
    // Same language: the shown text is not recomputed.
    if (language_ == language)
        return;
    language_ = language;
    setText(vazeUppercased(title_, language_));
}

GlassCaption* makeGlassCaption(const QString& title, QWidget* parent) {
    return new GlassCaption(title, parent);
}

void applyCaptionLanguage(QWidget* root, VazeLanguage language) {
    // findChildren searches recursively by default, so it reaches captions anywhere under root,
    // nested cards included.
    for (GlassCaption* caption : root->findChildren<GlassCaption*>())
        caption->setLanguage(language);
}

// ---- GlassWell ----

GlassWell::GlassWell(qreal cornerRadius, qreal blackOpacity, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), blackOpacity_(blackOpacity) {
    // Only the opacity is stored; the black fill is built from it on every paint.
    setObjectName(QStringLiteral("well"));
}

void GlassWell::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), cornerRadius_, withAlpha(Qt::black, blackOpacity_),
                                 VazeGlassTokens::borderSubtle(), event->rect());
}

// ---- GlassCodeEditor ----

GlassCodeEditor::GlassCodeEditor(const QString& title, GlassTextBinding text, qreal minHeight,
                                 const std::function<QWidget*()>& trailingActions, QWidget* parent)
    : VazeGlassCard(12, 12, parent), binding_(std::move(text)), editor_(new GlassTextEditor) {
    // Content goes into the card's layout in order: the caption row first, then the well holding
    // the editor.
    setObjectName(QStringLiteral("codeEditor"));
    contentLayout()->setSpacing(8);
    // trailingActions is a factory called once, here; it may return null, and the caption row then
    // has no trailing control.
    if (trailingActions) {
        trailing_ = trailingActions();
        // The factory's widget gets a name only when it has none, so a name the caller chose is
        // kept.
        if (trailing_ && trailing_->objectName().isEmpty())
            trailing_->setObjectName(QStringLiteral("trailingActions"));
    }
    caption_ = makeGlassCaption(title);
    contentLayout()->addLayout(captionRow(caption_, trailing_));

    editor_->setObjectName(QStringLiteral("codeEditorText"));
    vazeLeftToRightContent(editor_);
    // A wrapping editor indexes its rows again when its width changes: the bar keeps its place, so a
    // 20 MB paste does not change the width; its handle shows only when it scrolls.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = editor_->verticalScrollBar();
    // Sets the bar's idle property when the range maximum becomes zero and clears it when it stops
    // being zero. A style sheet property selector is evaluated again only after unpolish and
    // polish, hence the two calls.
    auto showHandle = [bar](int, int maximum) {
        // Returns early when the idle state would not change, so the many range changes while text
        // grows cost no repolish.
        if (bar->property("idle").toBool() == (maximum == 0))
            return;
        bar->setProperty("idle", maximum == 0);
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
    };
    connect(bar, &QScrollBar::rangeChanged, this, showHandle);
    // Called once directly, so the handle has the right state before any rangeChanged arrives.
    showHandle(0, bar->maximum());
    // Stretch factor 1 gives the well the card's spare height; minHeight is rounded up, so 120.4
    // becomes 121.
    contentLayout()->addWidget(wellAround(editor_, 8, 0.28, static_cast<int>(std::ceil(minHeight)), this), 1);

    // lastText_ records what the editor shows, so writeBack can recognise the binding handing back
    // the editor's own text.
    lastText_ = binding_.get();
    editor_->setText(lastText_);
    // The binding gets the editor's own string, shared: no copy of the text per keystroke.
    connect(editor_, &GlassTextEditor::textChanged, this, [this] {
        // Updated before binding_.set: if the observer runs writeBack in response, it finds the
        // text equal to lastText_ and returns without touching the editor.
        lastText_ = editor_->text();
        binding_.set(lastText_);
    });
    // Changes made to the binding from elsewhere come back through writeBack.
    binding_.observe(this, [this] { writeBack(); });
}

void GlassCodeEditor::setTitle(const QString& title) {
    // The constructor creates caption_ with makeGlassCaption, so it is a GlassCaption and the
    // static cast holds.
    static_cast<GlassCaption*>(caption_)->setTitle(title);
}

void GlassCodeEditor::writeBack() {
    // The test below is cheap for echoes: sizes first, then the shared data pointer, and a full
    // character comparison only for equal-sized strings in different buffers.
    const QString current = binding_.get();
    // Our own edit coming back, or the same text set again: the editor already shows it.
    if (current.size() == lastText_.size() &&
        (current.constData() == lastText_.constData() || current == lastText_))
        return;
    lastText_ = current;
    // A tool's rewrite (Format In-Place, Swap Sides, a Paste button, a sample) is one undo step.
    const QSignalBlocker blocker(editor_);
    // With signals blocked, replaceAll emits no textChanged, which would otherwise push the same
    // text back into the binding; lastText_ already holds it.
    editor_->replaceAll(current);
}

// ---- GlassCodeOutput ----

GlassCodeOutput::GlassCodeOutput(const QString& title, const QString& content, qreal minHeight,
                                 std::function<void()> onCopy, const QString& copyLabel, QWidget* parent)
    : VazeGlassCard(12, 12, parent), view_(new GlassTextViewer) {
    setObjectName(QStringLiteral("codeOutput"));
    contentLayout()->setSpacing(8);
    if (onCopy) {
        // The copy button is made only when onCopy is given; without it the caption row has no
        // trailing control and setCopyLabel does nothing.
        copyButton_ = new VazeButton(copyLabel, VazeGlassButtonStyle{false});
        copyButton_->setObjectName(QStringLiteral("copyButton"));
        copyButton_->setSymbol(QStringLiteral("doc.on.doc"));
        copyButton_->setLabelFont(VazeFonts::system(11.5, QFont::Medium));
        // onCopy is moved into the lambda, so the connection owns the callback from here on.
        connect(copyButton_, &QAbstractButton::clicked, this, [onCopy = std::move(onCopy)] { onCopy(); });
    }
    caption_ = makeGlassCaption(title);
    contentLayout()->addLayout(captionRow(caption_, copyButton_));

    view_->setObjectName(QStringLiteral("codeOutputText"));
    vazeLeftToRightContent(view_);
    contentLayout()->addWidget(wellAround(view_, 8, 0.32, static_cast<int>(std::ceil(minHeight)), this), 1);
    // The viewer's textShown, sent once the whole text is indexed, is passed on as contentShown.
    connect(view_, &GlassTextViewer::textShown, this, &GlassCodeOutput::contentShown);
    // Going through setContent gives an empty initial content the placeholder as well.
    setContent(content);
}

GlassCodeOutput::~GlassCodeOutput() = default;

void GlassCodeOutput::setTitle(const QString& title) {
    static_cast<GlassCaption*>(caption_)->setTitle(title);
}

void GlassCodeOutput::setCopyLabel(const QString& label) {
    if (copyButton_)
        copyButton_->setText(label);
}

void GlassCodeOutput::setWrapsAtWidth(bool wraps) {
    view_->setWrapsAtWidth(wraps);
}

bool GlassCodeOutput::isFeeding() const {
    // True while the viewer is still indexing rows for the last text or measuring them again,
    // which can last several event-loop turns for a large text.
    return view_->isIndexing();
}

void GlassCodeOutput::setContent(const QString& content) {
    // The same non-empty content again, with indexing finished: the viewer already shows it, so
    // only contentShown is emitted, and callers waiting for it still get it. An empty content
    // always goes on to the viewer.
    if (!isFeeding() && !content.isEmpty() && content.size() == content_.size() && content == content_) {
        Q_EMIT contentShown();
        return;
    }
    content_ = content;
    // Empty content shows as a single placeholder character, while content_ itself stays empty.
    view_->setText(content_.isEmpty() ? QStringLiteral("\u2014") : content_);
}

// ---- GlassElidedLabel ----

GlassElidedLabel::GlassElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The Ignored horizontal policy lets layouts give the label less than its text width, which is
    // what triggers eliding; minimumSizeHint also reports zero width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void GlassElidedLabel::setFullText(const QString& text) {
    // fullText_ keeps the whole string; text() holds only the shown, possibly elided, form.
    fullText_ = text;
    reElide();
    updateGeometry();
}

QString GlassElidedLabel::elideMiddle(const QString& text, const QFontMetrics& metrics, int width) {
    // No glyph is narrower than about two pixels, so a head and a tail of width / 2 characters each cover
    // any width; the rest of a long text is never measured.
    const qsizetype side = std::max<qsizetype>(16, width / 2);
    // Short texts go straight to Qt's eliding. For example, width 300 gives side 150, so a text of
    // up to 301 characters is measured whole, and a longer one is first cut to 150 characters, a
    // joining character and 150 characters.
    if (text.size() <= 2 * side + 1)
        return metrics.elidedText(text, Qt::ElideMiddle, width);
    qsizetype headEnd = side;
    // A head ending on a high surrogate would split a surrogate pair, so the cut moves back by
    // one; the tail likewise starts one later when it would begin on a low surrogate.
    if (text[headEnd - 1].isHighSurrogate())
        --headEnd;
    qsizetype tailStart = text.size() - side;
    if (text[tailStart].isLowSurrogate())
        ++tailStart;
    // The shortened string already carries a middle marker; Qt then elides it again to fit the
    // width.
    const QString bounded = text.first(headEnd) + QChar(0x2026) + text.sliced(tailStart);
    const QString elided = metrics.elidedText(bounded, Qt::ElideMiddle, width);
    return elided == bounded ? text.first(headEnd) + QChar(0x2026) + text.sliced(tailStart) : elided;
}

void GlassElidedLabel::setWrapsWhole(bool wraps) {
    if (wraps_ == wraps)
        return;
    wraps_ = wraps;
    // When wrapping, the whole text shows on several lines; otherwise it shows as one elided line.
    setWordWrap(wraps);
    reElide();
    updateGeometry();
}

void GlassElidedLabel::reElide() {
    const QString shown =
        wraps_ ? fullText_ : elideMiddle(fullText_, fontMetrics(), std::max(0, contentsRect().width()));
    // setText is called only on a change, so a resize that leaves the shown text the same causes
    // no extra relayout.
    if (shown != text())
        setText(shown);
    if (wraps_) {
        // Not every layout between here and the page asks for the height at a width: the wrapped lines'
        // height becomes the label's minimum.
        const int needed = heightForWidth(std::max(1, width()));
        // Only a positive height that differs from the current minimum is written, so repeated
        // resizes at the same width leave the minimum alone.
        if (needed > 0 && needed != minimumHeight())
            setMinimumHeight(needed);
    }
}

QSize GlassElidedLabel::minimumSizeHint() const {
    // The zero minimum width lets the label shrink to nothing, while QLabel's height keeps one
    // line visible.
    return {0, QLabel::minimumSizeHint().height()};
}

QSize GlassElidedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Only the first 200 characters are measured, which bounds the cost for very long values;
    // their advance becomes the preferred width.
    const int width = metrics.horizontalAdvance(fullText_.first(std::min<qsizetype>(fullText_.size(), 200)));
    return {width, QLabel::sizeHint().height()};
}

void GlassElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The base handler runs first, so contentsRect has the new size before the text is elided
    // again.
    reElide();
}

// ---- GlassCopyRow ----

GlassCopyRow::GlassCopyRow(const QString& label, const QString& value, std::function<void()> onCopy,
                           QWidget* parent)
    : QWidget(parent), copyButton_(new VazeButton(QString(), VazeGlassButtonStyle{false})) {
    setObjectName(QStringLiteral("copyRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);

    label_ = makeGlassLabel(QString(), VazeFonts::system(11.5, QFont::DemiBold),
                            VazeGlassTokens::textSecondary(), QStringLiteral("copyRowLabel"), this);
    // The fixed width lines values up across stacked copy rows; setLabel elides to this same
    // width.
    label_->setFixedWidth(labelWidth);
    // Set through setLabel, so the first label is elided and gets its tooltip in the same way as
    // later labels.
    setLabel(label);
    row->addWidget(label_);

    value_ = new GlassElidedLabel(QString(), this);
    value_->setObjectName(QStringLiteral("copyRowValue"));
    vazeLeftToRightContent(value_);
    value_->setFont(VazeFonts::monospaced(12));
    setTextColor(value_, VazeGlassTokens::textPrimary());
    // Mouse selection works on the shown text, which may be the elided form.
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value_->setFullText(value);
    row->addWidget(value_, 1);
    row->addSpacing(8);

    copyButton_->setObjectName(QStringLiteral("copyRowButton"));
    copyButton_->setSymbol(QStringLiteral("doc.on.doc"));
    copyButton_->setLabelFont(VazeFonts::system(11));
    // Unlike the output card, this button always exists; with an empty onCopy a click does
    // nothing.
    connect(copyButton_, &QAbstractButton::clicked, this, [onCopy = std::move(onCopy)] {
        if (onCopy)
            onCopy();
    });
    row->addWidget(copyButton_);
}

void GlassCopyRow::setLabel(const QString& label) {
    // The tooltip keeps the full label when it is cut at labelWidth with a trailing ellipsis.
    label_->setText(label_->fontMetrics().elidedText(label, Qt::ElideRight, labelWidth));
    label_->setToolTip(label);
}

void GlassCopyRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), 9, withAlpha(Qt::black, 0.24),
                                 VazeGlassTokens::borderSubtle());
}

// ---- StatPill ----

StatPill::StatPill(const QString& label, const QString& value, const QColor& tint, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("statPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(6);
    label_ = makeGlassLabel(label, VazeFonts::system(11, QFont::Medium), VazeGlassTokens::textSecondary(),
                            QStringLiteral("statPillLabel"), this);
    row->addWidget(label_);
    // Only the value takes the tint, and setTint later recolors only the value.
    value_ = makeGlassLabel(value, VazeFonts::monospaced(12, QFont::Bold), tint,
                            QStringLiteral("statPillValue"), this);
    row->addWidget(value_);
}

void StatPill::setValue(const QString& value) {
    value_->setText(value);
}

void StatPill::setLabel(const QString& label) {
    label_->setText(label);
}

void StatPill::setTint(const QColor& tint) {
    setTextColor(value_, tint);
}

void StatPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), VazeGlassPainter::kCapsule,
                                 VazeGlassTokens::surface2(), VazeGlassTokens::borderSubtle());
}

// ---- StatusBadgePill ----

StatusBadgePill::StatusBadgePill(const QString& text, bool isSuccess, QWidget* parent)
    : QWidget(parent), isSuccess_(isSuccess), symbol_(new VazeSymbolLabel(QString(), 11, Qt::white, this)) {
    setObjectName(QStringLiteral("statusBadgePill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(5);
    symbol_->setObjectName(QStringLiteral("statusBadgeSymbol"));
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    text_ = makeGlassLabel(text, VazeFonts::system(11.5, QFont::DemiBold), Qt::white,
                           QStringLiteral("statusBadgeText"), this);
    row->addWidget(text_);
    applyStatus();
}

QColor StatusBadgePill::statusColor() const {
    return isSuccess_ ? VazeGlassTokens::success() : VazeGlassTokens::danger();
}

void StatusBadgePill::setStatus(const QString& text, bool isSuccess) {
    // The same status again (each keystroke of a valid document) repaints nothing.
    if (isSuccess == isSuccess_ && text == text_->text())
        return;
    text_->setText(text);
    isSuccess_ = isSuccess;
    applyStatus();
}

void StatusBadgePill::applyStatus() {
    const QColor color = statusColor();
    symbol_->setSymbol(isSuccess_ ? QStringLiteral("checkmark.circle.fill")
                                  : QStringLiteral("xmark.octagon.fill"));
    symbol_->setColor(color);
    setTextColor(text_, color);
    // update() repaints the capsule, whose fill and border are derived from statusColor.
    update();
}

void StatusBadgePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = statusColor();
    // Fill and border are the status color at 16% and 45% alpha, so success and danger use one
    // shape in two colors.
    VazeGlassPainter::paintShape(painter, QRectF(rect()), VazeGlassPainter::kCapsule, withAlpha(color, 0.16),
                                 withAlpha(color, 0.45));
}

// ---- GlassSegmentedPicker ----

GlassSegmentedPicker::GlassSegmentedPicker(const QStringList& labels, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("segmentedPicker"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new VazeButton(labels[i], VazeGlassButtonStyle{false}, this);
        segment->setObjectName(QStringLiteral("segment%1").arg(i));
        segment->setLabelFont(VazeFonts::system(12, QFont::Medium));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A click first selects its segment, then emits activated with the index; setCurrentIndex
        // emits nothing, so selecting a segment from code sends no activated.
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            setCurrentIndex(i);
            Q_EMIT activated(i);
        });
        row->addWidget(segment, 1);
        segments_.append(segment);
    }
}

void GlassSegmentedPicker::setCurrentIndex(int index) {
    // Any index out of range, -1 included, clears the choice: no segment is then active.
    current_ = index >= 0 && index < count() ? index : -1;
    for (int i = 0; i < count(); ++i)
        segments_[i]->setActive(i == current_);
}

void GlassSegmentedPicker::setLabels(const QStringList& labels) {
    // Only as many labels are set as both lists hold; extra labels are ignored and extra segments
    // keep their text.
    for (int i = 0; i < count() && i < labels.size(); ++i)
        segments_[i]->setText(labels[i]);
}

void GlassSegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), 9, withAlpha(Qt::black, 0.18),
                                 VazeGlassTokens::borderSubtle());
}

// ---- GlassCheckBox ----

namespace {

constexpr qreal checkBoxSide = 14;
constexpr qreal checkBoxGap = 6;

} // namespace

GlassCheckBox::GlassCheckBox(const QString& text, const QFont& font, const QColor& textColor, QWidget* parent)
    : QAbstractButton(parent), textColor_(textColor) {
    setObjectName(QStringLiteral("checkBox"));
    setCheckable(true);
    setFont(font);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GlassCheckBox::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Width is the box, the gap and the text advance; height is the larger of the box plus 2 and
    // the line height, each rounded up. For example, a text 40.3 wide gives 14 + 6 + 40.3 = 60.3,
    // so 61.
    return {static_cast<int>(std::ceil(checkBoxSide + checkBoxGap + metrics.horizontalAdvance(text()))),
            static_cast<int>(std::ceil(std::max(checkBoxSide + 2, metrics.height())))};
}

void GlassCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed box draws at 0.78 opacity and a disabled one at 0.5; this applies to the label
    // too.
    painter.setOpacity(isEnabled() ? (isDown() ? 0.78 : 1.0) : 0.5);
    // The box is centred vertically and starts half a pixel in from the left edge.
    const QRectF box(0.5, (height() - checkBoxSide) / 2, checkBoxSide, checkBoxSide);
    if (isChecked()) {
        VazeGlassPainter::paintShape(painter, box, 4, vedeRirurAccent(), withAlpha(Qt::black, 0.2));
        QPainterPath tick;
        // The tick's three points are fractions of the box, so the tick scales with checkBoxSide.
        tick.moveTo(box.left() + box.width() * 0.26, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.70);
        tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
        painter.setPen(QPen(QColor(0x1c, 0x12, 0x0c), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        VazeGlassPainter::paintShape(painter, box, 4, VazeGlassTokens::surface2(),
                                     VazeGlassTokens::borderStrong());
    }
    painter.setFont(font());
    painter.setPen(textColor_);
    // The label takes the width left after the box and the gap.
    const QRectF label(box.right() + checkBoxGap, 0, width() - box.right() - checkBoxGap, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

// ---- VedeRirurVersionPill ----

VedeRirurVersionPill::VedeRirurVersionPill(QWidget* parent)
    : VedeRirurVersionPill(&VazeAppVersion::mainBundleInfo, parent) {}

// bundleInfo is called on every refresh, so the version is read again each time the pill is shown.
VedeRirurVersionPill::VedeRirurVersionPill(std::function<QVariantMap()> bundleInfo, QWidget* parent)
    : QWidget(parent), bundleInfo_(std::move(bundleInfo)),
      badge_(new VazeVersionBadge(VazeAppVersion(), false, this)) {
    setObjectName(QStringLiteral("versionPill"));
    badge_->setObjectName(QStringLiteral("versionBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(badge_);
    refresh();
}

void VedeRirurVersionPill::refresh() {
    // Fallback version and build strings go to VazeAppVersion::current together with the bundle
    // info.
    badge_->setVersion(VazeAppVersion::current(bundleInfo_(), QStringLiteral("1.0.0"), QStringLiteral("100")),
                       false);
}

void VedeRirurVersionPill::showEvent(QShowEvent* event) {
    // Refreshing before the base handler leaves the version current by the time the shown pill
    // paints.
    refresh();
    QWidget::showEvent(event);
}

// ---- ToolWorkspaceHeader ----

namespace {

// The accent tile behind a tool's symbol.
class ToolIconTile : public QWidget {
public:
    ToolIconTile(const QString& symbol, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("toolIconTile"));
        setFixedSize(36, 36);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        glyph_ = new VazeSymbolLabel(symbol, 16, vedeRirurAccent(), this);
        glyph_->setObjectName(QStringLiteral("toolIconSymbol"));
        layout->addWidget(glyph_, 0, Qt::AlignCenter);
    }

    // The header keeps this pointer so that setTool can change the symbol.
    VazeSymbolLabel* glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VazeGlassPainter::paintShape(painter, QRectF(rect()), 10, withAlpha(vedeRirurAccent(), 0.2),
                                     withAlpha(vedeRirurAccent(), 0.45));
    }

private:
    VazeSymbolLabel* glyph_;
};

} // namespace

ToolWorkspaceHeader::ToolWorkspaceHeader(VedeRirurCore::ToolIdentifier tool, ToolHeaderModel model,
                                         QWidget* parent)
    : QWidget(parent), tool_(tool), model_(std::move(model)),
      pin_(new VazeButton(QString(), VazeGlassButtonStyle{false})) {
    setObjectName(QStringLiteral("toolWorkspaceHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* tile = new ToolIconTile(catalogText(VedeRirurCore::icon(tool)), this);
    symbol_ = tile->glyph();
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    title_ = makeGlassLabel(QString(), VazeFonts::system(17, QFont::Bold), VazeGlassTokens::textPrimary(),
                            QStringLiteral("toolTitle"), this);
    subtitle_ = makeGlassLabel(QString(), VazeFonts::system(12), VazeGlassTokens::textSecondary(),
                               QStringLiteral("toolSubtitle"), this);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    row->addLayout(column);
    row->addStretch(1);

    pin_->setObjectName(QStringLiteral("pinButton"));
    // pin_ is created without a parent in the initializer list and takes the header as its parent
    // here.
    pin_->setParent(this);
    // A click only asks the model to toggle; the star changes when refresh runs, either through
    // the model's observer or through another refresh call.
    connect(pin_, &QAbstractButton::clicked, this, [this] { model_.toggleFavorite(tool_); });
    row->addWidget(pin_, 0, Qt::AlignVCenter);

    // observe is optional; without it the header updates only when refresh is called, for example
    // by setTool.
    if (model_.observe)
        model_.observe(this, [this] { refresh(); });
    refresh();
}

void ToolWorkspaceHeader::setTool(VedeRirurCore::ToolIdentifier tool) {
    // Same tool: the symbol and texts are not rebuilt.
    if (tool_ == tool)
        return;
    tool_ = tool;
    symbol_->setSymbol(catalogText(VedeRirurCore::icon(tool)));
    refresh();
}

void ToolWorkspaceHeader::refresh() {
    const VazeLanguage language = model_.language();
    title_->setText(toolTitle(tool_, language));
    subtitle_->setText(toolSubtitle(tool_, language));
    // The favorite state sets the star symbol, its color, the active look and, together with the
    // language, the tooltip.
    const bool favorite = model_.isFavorite(tool_);
    pin_->setSymbol(favorite ? QStringLiteral("star.fill") : QStringLiteral("star"));
    pin_->setSymbolColor(favorite ? vedeRirurAccent() : VazeGlassTokens::textSecondary());
    pin_->setActive(favorite);
    pin_->setToolTip(vazeText(QStringLiteral("Pin tool to favorites"),
                              QStringLiteral("Aracı favorilere sabitle"), std::nullopt, language));
}
