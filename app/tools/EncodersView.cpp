/*
 * Builds the encoders workspace: a picker row over a stacked widget holding three pages (Base64,
 * URL and query, HTML entities), with each input editor bound to view-model text. refresh relabels
 * everything in the current language, points the picker and the stack at the view model's mode,
 * mirrors the Base64 state, and hands a changed input on the shown URL or HTML page to that page's
 * LatestOnlyWorker, whose result callback fills the widgets. Base64 runs only from its buttons or
 * the view model's bound runner, and its result goes back into the view model rather than into the
 * widgets. url_ keeps the last URL result shown, and urlRequested_ and htmlRequested_ hold the
 * last inputs handed out. Each copy action goes through whenSettled on the matching worker.
 */
#include "tools/EncodersView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/LatestRequest.h"
#include "tools/ToolCheckBox.h"
#include "tools/ToolPanelRow.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"
#include "widgets/StatPill.h"
#include "widgets/StatusBadgePill.h"
#include "widgets/StudioPalette.h"

#include "crypto/EncodeAndCryptoEngine.h"
#include "design/VazeButton.h"
#include "design/VazeFlowLayout.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "foundation/VazeUtf8.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>
#include <string>

using VevoZov::fromUtf8;
using VevoZov::VazeButton;
using VevoZov::VazeGlassCard;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

namespace {

// The order here is the picker's segment order and the stack's page order: 0 is Base64, 1 is URL
// and query, 2 is HTML. Both the picker's activated handler and refresh translate through this
// array, so a reorder must also reorder the addWidget calls in the constructor.
constexpr EncoderSubMode modes[] = {EncoderSubMode::base64, EncoderSubMode::urlAndQuery,
                                    EncoderSubMode::htmlEntities};

// A linear search over the three modes. A mode not in the array falls back to index 0, so the
// Base64 page is shown. The bound 3 is the array's length.
int modeIndex(EncoderSubMode mode) {
    for (int i = 0; i < 3; ++i)
        if (modes[i] == mode)
            return i;
    return 0;
}

// The breakdown's pills in order: caption, and the widest its value is shown (elided in the middle), so a
// megabyte path is never measured and five pills fit the card's width.
struct PillSpec {
    // Used both as the pill's caption and, prefixed with "pill", as its object name, e.g.
    // "pillHost".
    const char* caption;
    // A width in pixels handed to elideMiddle in showURL. For example, a 600-character path keeps
    // its start and end and loses its middle so that it fits 240.
    int maxValueWidth;
};
// Indexed with the same i as pills_ and URLOutputs::pills, so the order must match the Pill enum
// (scheme, host, port, path, hash) and there must be exactly pillCount entries.
constexpr PillSpec pillSpecs[] = {
    {"Scheme", 90}, {"Host", 220}, {"Port", 70}, {"Path", 240}, {"Hash", 140},
};

// A page of the stack: a vertical stack, leading, spacing 12.
QVBoxLayout* pageLayout(QWidget* page) {
    // The layout is parented to the page at construction, so the page owns it. The zero margins
    // let the page's edges line up with the picker row.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    return layout;
}

using TextGetter = const QString& (ToolsStudioViewModel::*)() const;
using TextSetter = void (ToolsStudioViewModel::*)(const QString&);
using TextChanged = void (ToolsStudioViewModel::*)();

// A page's input editor bound to its view-model text, as tall as its minimum: the outputs below take the
// rest of the page.
GlassCodeEditor* pageEditor(ToolsStudioViewModel& model, TextGetter get, TextSetter set, TextChanged changed,
                            qreal minHeight, const QString& objectName, QWidget* page) {
    // The binding ties the editor to the model's getter, setter and change signal, so typing
    // writes into the view model.
    auto* editor =
        new GlassCodeEditor(QString(), GlassTextBinding::of(&model, get, set, changed), minHeight, {}, page);
    editor->setObjectName(objectName);
    // The fixed vertical policy and the fixed height set to the minimum size hint stop the editor
    // from growing. The stretch given to the page's later widgets then takes all the spare height;
    // minHeight is 82 on the URL page and 110 on the HTML page.
    editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    editor->setFixedHeight(editor->minimumSizeHint().height());
    return editor;
}

} // namespace

// All three workers are parented to the view, so they are deleted with it. Each starts at
// defaultWorkerThreshold until setWorkerThreshold changes it.
EncodersView::EncodersView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), base64Worker_(new LatestOnlyWorker(defaultWorkerThreshold, this)),
      urlWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)),
      htmlWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("encoders"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildPickerRow());

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("encoderPages"));
    // The add order must follow the modes array, since refresh uses one index for both the picker
    // and this stack.
    pages_->addWidget(buildBase64Page());
    pages_->addWidget(buildURLPage());
    pages_->addWidget(buildHTMLPage());
    body->addWidget(pages_, 1);

    // Ties each worker to the widgets its results fill: the Base64 output, the two URL rows and
    // the breakdown card, and the two HTML outputs.
    addWorker(base64Worker_, {base64Output_});
    addWorker(urlWorker_, {encodedRow_, decodedRow_, breakdown_});
    addWorker(htmlWorker_, {htmlEncoded_, htmlDecoded_});
    // Paste & Detect's decode takes the same road as the buttons, so an older press cannot land after it.
    viewModel.bindBase64Runner(this, [this](bool decode) { runBase64(decode); });

    // base64InputChanged is not in this list, so typing into the Base64 editor does not trigger a
    // refresh. Its output changes only when the buttons run, through the watched
    // base64OutputChanged and base64ErrorChanged.
    watch(&ToolsStudioViewModel::encoderModeChanged, &ToolsStudioViewModel::base64URLSafeChanged,
          &ToolsStudioViewModel::base64OutputChanged, &ToolsStudioViewModel::base64ErrorChanged,
          &ToolsStudioViewModel::urlInputChanged, &ToolsStudioViewModel::htmlInputChanged);
}

EncodersView::~EncodersView() = default;

QWidget* EncodersView::buildPickerRow() {
    auto* pickerRow = new QWidget(this);
    pickerRow->setObjectName(QStringLiteral("encoderPickerRow"));
    auto* row = new QHBoxLayout(pickerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    // The three labels start empty because refresh sets them each time it runs, in the language of
    // that moment.
    picker_ = new GlassSegmentedPicker({QString(), QString(), QString()}, pickerRow);
    picker_->setObjectName(QStringLiteral("encoderPicker"));
    picker_->setMaximumWidth(480);
    // This only records the chosen mode in the model. The page switch happens in refresh, which
    // reads the mode back from the model.
    connect(picker_, &GlassSegmentedPicker::activated, this,
            [this](int index) { viewModel().setEncoderMode(modes[index]); });
    row->addWidget(picker_, 0, Qt::AlignVCenter);
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);
    row->addStretch(1);
    return pickerRow;
}

QWidget* EncodersView::buildBase64Page() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("base64Page"));
    QVBoxLayout* layout = pageLayout(page);

    auto* card = new VazeGlassCard(12, 12, page);
    card->setObjectName(QStringLiteral("base64Toolbar"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    card->contentLayout()->addLayout(row);
    // A click writes the flag to the model. refresh then mirrors the model's value back under a
    // signal blocker, so the two cannot drift apart.
    urlSafe_ = makeToolCheckBox(QStringLiteral("urlSafeToggle"),
                                VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body),
                                VevoZov::VazeGlassTokens::textPrimary(), card);
    connect(urlSafe_, &QAbstractButton::clicked, this,
            [this](bool checked) { viewModel().setBase64URLSafe(checked); });
    row->addWidget(urlSafe_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    encodeButton_ = new VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, card);
    encodeButton_->setObjectName(QStringLiteral("encodeButton"));
    // Encode passes false and Decode passes true; both go through runBase64, the same path the
    // bound runner uses.
    connect(encodeButton_, &QAbstractButton::clicked, this, [this] { runBase64(false); });
    row->addWidget(encodeButton_, 0, Qt::AlignVCenter);
    decodeButton_ = new VazeButton(QString(), VevoZov::VazeGlassButtonStyle{false}, card);
    decodeButton_->setObjectName(QStringLiteral("decodeButton"));
    connect(decodeButton_, &QAbstractButton::clicked, this, [this] { runBase64(true); });
    row->addWidget(decodeButton_, 0, Qt::AlignVCenter);
    layout->addWidget(card);

    // Hidden until the model holds an error. refresh toggles it on every run.
    base64Error_ = new StatusBadgePill(QString(), false, page);
    base64Error_->setObjectName(QStringLiteral("base64ErrorPill"));
    base64Error_->hide();
    layout->addWidget(base64Error_, 0, Qt::AlignLeft);

    // The copy callback reads the view model's Base64 output, not this widget's content.
    base64Output_ = new GlassCodeOutput(
        QString(), QString(), 320, [this] { copyBase64Output(); }, QString(), page);
    base64Output_->setObjectName(QStringLiteral("base64Output"));
    // Outputs here are often one long line (a Base64 text, an escaped element).
    base64Output_->setWrapsAtWidth(true);
    ToolsStudioViewModel& model = viewModel();
    // Unlike pageEditor, this editor is not given a fixed height. It sits beside the output in a
    // panel row that takes the page's stretch.
    base64Editor_ = new GlassCodeEditor(QString(),
                                        GlassTextBinding::of(&model, &ToolsStudioViewModel::base64Input,
                                                             &ToolsStudioViewModel::setBase64Input,
                                                             &ToolsStudioViewModel::base64InputChanged),
                                        320, {}, page);
    base64Editor_->setObjectName(QStringLiteral("base64InputEditor"));
    layout->addWidget(makeToolPanelRow(QStringLiteral("base64EditorRow"), base64Editor_, base64Output_, page),
                      1);
    return page;
}

QWidget* EncodersView::buildURLPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("urlPage"));
    QVBoxLayout* layout = pageLayout(page);

    urlEditor_ =
        pageEditor(viewModel(), &ToolsStudioViewModel::urlInput, &ToolsStudioViewModel::setUrlInput,
                   &ToolsStudioViewModel::urlInputChanged, 82, QStringLiteral("urlInputEditor"), page);
    layout->addWidget(urlEditor_);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(VevoZov::VazeSpacing::cardRowGap);
    encodedRow_ = new GlassCopyRow(
        QStringLiteral("URL Encoded"), QString(), [this] { copyEncodedURL(); }, page);
    encodedRow_->setObjectName(QStringLiteral("urlEncodedRow"));
    rows->addWidget(encodedRow_);
    decodedRow_ = new GlassCopyRow(
        QStringLiteral("URL Decoded"), QString(), [this] { copyDecodedURL(); }, page);
    decodedRow_->setObjectName(QStringLiteral("urlDecodedRow"));
    rows->addWidget(decodedRow_);
    layout->addLayout(rows);

    // Shown at first. showURL hides the whole card whenever the last URL result did not parse.
    breakdown_ = new VazeGlassCard(14, 12, page);
    breakdown_->setObjectName(QStringLiteral("urlBreakdown"));
    QVBoxLayout* card = breakdown_->contentLayout();
    card->setSpacing(VevoZov::VazeSpacing::l);
    auto* pillRow = new QWidget(breakdown_);
    pillRow->setObjectName(QStringLiteral("urlPills"));
    // Wraps only when five long parts do not fit one line.
    auto* pills = new VevoZov::VazeFlowLayout(8, 8, pillRow);
    pills->setContentsMargins(0, 0, 0, 0);
    // Each pill starts hidden. showURL reveals only the ones that parsed to a non-empty value,
    // e.g. no Port pill for a URL without a port.
    for (int i = 0; i < pillCount; ++i) {
        pills_[i] =
            new StatPill(QString::fromLatin1(pillSpecs[i].caption), QString(), vedeRirurAccent(), pillRow);
        pills_[i]->setObjectName(QStringLiteral("pill") + QString::fromLatin1(pillSpecs[i].caption));
        pills_[i]->hide();
        pills->addWidget(pills_[i]);
    }
    card->addWidget(pillRow);
    queryHeading_ =
        makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::sectionHeading),
                       VevoZov::VazeGlassTokens::textSecondary(), QStringLiteral("queryHeading"), breakdown_);
    card->addWidget(queryHeading_);
    queryList_ = new GlassCopyRowList(breakdown_);
    queryList_->setObjectName(QStringLiteral("queryList"));
    // The list reports a row index, and copyQueryValue checks that index against url_ before
    // reading it.
    connect(queryList_, &GlassCopyRowList::copyRequested, this, &EncodersView::copyQueryValue);
    card->addWidget(queryList_, 1);
    noQuery_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body),
                              VevoZov::VazeGlassTokens::textMuted(), QStringLiteral("noQueryParameters"),
                              breakdown_);
    card->addWidget(noQuery_);
    layout->addWidget(breakdown_);
    // The trailing stretch keeps the rows and the card at the top instead of spreading them over
    // the page.
    layout->addStretch(1);
    return page;
}

QWidget* EncodersView::buildHTMLPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("htmlPage"));
    QVBoxLayout* layout = pageLayout(page);

    htmlEditor_ =
        pageEditor(viewModel(), &ToolsStudioViewModel::htmlInput, &ToolsStudioViewModel::setHtmlInput,
                   &ToolsStudioViewModel::htmlInputChanged, 110, QStringLiteral("htmlInputEditor"), page);
    layout->addWidget(htmlEditor_);

    htmlEncoded_ = new GlassCodeOutput(
        QString(), QString(), 200, [this] { copyHTML(true); }, QString(), page);
    htmlEncoded_->setObjectName(QStringLiteral("htmlEncodedOutput"));
    htmlEncoded_->setWrapsAtWidth(true);
    htmlDecoded_ = new GlassCodeOutput(
        QString(), QString(), 200, [this] { copyHTML(false); }, QString(), page);
    htmlDecoded_->setObjectName(QStringLiteral("htmlDecodedOutput"));
    htmlDecoded_->setWrapsAtWidth(true);
    layout->addWidget(makeToolPanelRow(QStringLiteral("htmlOutputRow"), htmlEncoded_, htmlDecoded_, page), 1);
    return page;
}

// Applies one threshold to all three workers, so the three pages switch to the worker at the same
// input size.
void EncodersView::setWorkerThreshold(qsizetype threshold) {
    base64Worker_->setThreshold(threshold);
    urlWorker_->setThreshold(threshold);
    htmlWorker_->setThreshold(threshold);
}

// Besides the base check, this waits while any of the three code outputs reports that it is still
// feeding. The URL rows are not checked here.
bool EncodersView::isSettled() const {
    return ToolWorkspaceView::isSettled() && !base64Output_->isFeeding() && !htmlEncoded_->isFeeding() &&
           !htmlDecoded_->isFeeding();
}

void EncodersView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    // One translated "Copy" label, shared by the Base64 output and both HTML outputs.
    const QString copy = text(QStringLiteral("Copy"), QStringLiteral("Kopyala"));

    picker_->setLabels({QStringLiteral("Base64 / Base64URL"),
                        text(QStringLiteral("URL & Query Table"), QStringLiteral("URL & Sorgu Tablosu")),
                        text(QStringLiteral("HTML Entities"), QStringLiteral("HTML Varl\u0131klar\u0131"))});
    // A single index drives both the picker and the stack, so the highlighted segment and the
    // visible page always agree.
    const int shown = modeIndex(model.encoderMode());
    picker_->setCurrentIndex(shown);
    pages_->setCurrentIndex(shown);

    // Base64: only the buttons change the output; the view shows what the view model holds.
    urlSafe_->setText(QStringLiteral("URL-Safe (RFC 4648 \u00a75)"));
    encodeButton_->setText(text(QStringLiteral("Encode \u2192"), QStringLiteral("Kodla \u2192")));
    decodeButton_->setText(text(QStringLiteral("Decode \u2192"), QStringLiteral("\u00c7\u00f6z \u2192")));
    base64Editor_->setTitle(text(QStringLiteral("Input"), QStringLiteral("Girdi")));
    base64Output_->setTitle(text(QStringLiteral("Output"), QStringLiteral("\u00c7\u0131kt\u0131")));
    base64Output_->setCopyLabel(copy);
    {
        // Blocks the box's signals while it mirrors the model, so this sync emits nothing back.
        const QSignalBlocker blocker(urlSafe_);
        urlSafe_->setChecked(model.base64URLSafe());
    }
    // The pill is visible exactly when an error is present. setStatus is called only then, so a
    // cleared error keeps its old text, hidden.
    const std::optional<QString>& error = model.base64Error();
    base64Error_->setVisible(error.has_value());
    if (error)
        base64Error_->setStatus(*error, false);
    // Skips setContent when the output already shows the model's text, so a refresh caused by
    // other signals does not reload a large output.
    if (!RequestText::same(base64Output_->content(), model.base64Output()))
        base64Output_->setContent(model.base64Output());

    urlEditor_->setTitle(text(QStringLiteral("URL or Text"), QStringLiteral("URL veya Metin")));
    relabelQueryHeading();
    noQuery_->setText(text(QStringLiteral("No query parameters found."),
                           QStringLiteral("Sorgu parametresi bulunamad\u0131.")));

    htmlEditor_->setTitle(text(QStringLiteral("HTML / Text Input"), QStringLiteral("HTML / Metin Girdisi")));
    htmlEncoded_->setTitle(text(QStringLiteral("Encoded HTML Entities"),
                                QStringLiteral("Kodlanm\u0131\u015f HTML Varl\u0131klar\u0131")));
    htmlDecoded_->setTitle(
        text(QStringLiteral("Decoded Text"), QStringLiteral("\u00c7\u00f6z\u00fclm\u00fc\u015f Metin")));
    htmlEncoded_->setCopyLabel(copy);
    htmlDecoded_->setCopyLabel(copy);

    // The live outputs of the shown page only; a hidden page's input is computed when it is shown.
    switch (model.encoderMode()) {
    case EncoderSubMode::base64:
        break;
    case EncoderSubMode::urlAndQuery:
        // replaceWith returns false when the input is the same as last time, so a refresh for
        // another reason (a mode switch or a URL-safe toggle) does not recompute. The input is
        // captured by value, so the worker computes the text as it stood at this call.
        if (const QString input = model.urlInput(); urlRequested_.replaceWith(input))
            urlWorker_->run<URLOutputs>(
                input.size(), [input] { return computeURL(input); },
                [this](const URLOutputs& outputs) { showURL(outputs); });
        break;
    case EncoderSubMode::htmlEntities:
        if (const QString input = model.htmlInput(); htmlRequested_.replaceWith(input))
            htmlWorker_->run<HTMLOutputs>(
                input.size(), [input] { return computeHTML(input); },
                [this](const HTMLOutputs& outputs) { showHTML(outputs); });
        break;
    }
}

// Returns true on the first call even for an empty input, so an empty page is computed once. After
// that, it returns true only when the text differs. Example: "a", then "a" again, gives true and
// then false.
bool EncodersView::Requested::replaceWith(const QString& input) {
    if (has && RequestText::same(text, input))
        return false;
    text = input;
    has = true;
    return true;
}

void EncodersView::relabelQueryHeading() {
    // The count comes from url_, the result last shown, not from a pending one. Example: three
    // parameters give "QUERY PARAMETERS (3)".
    const QString count = QString::number(url_.queryRows.size());
    queryHeading_->setText(text(QStringLiteral("QUERY PARAMETERS (") + count + u')',
                                QStringLiteral("SORGU PARAMETRELER\u0130 (") + count + u')'));
}

EncodersView::URLOutputs EncodersView::computeURL(const QString& input) {
    // QString::toStdString yields UTF-8, which is the form the engine takes; fromUtf8 converts
    // each answer back.
    const std::string utf8 = input.toStdString();
    URLOutputs outputs;
    // Encode and decode run before the parse and outside the try, so they are filled even when the
    // parse throws.
    outputs.encoded = fromUtf8(Engine::urlEncode(utf8));
    outputs.decoded = fromUtf8(Engine::urlDecode(utf8));
    try {
        const VedeRirurCore::URLParsedBreakdown parts = Engine::parseURL(utf8);
        outputs.parsed = true;
        // The order follows the Pill enum. A fragment "top" becomes "#top", while an empty
        // fragment stays empty so that its pill stays hidden.
        outputs.pills = {fromUtf8(parts.scheme), fromUtf8(parts.host), fromUtf8(parts.port),
                         fromUtf8(parts.path),
                         parts.fragment.empty() ? QString() : u'#' + fromUtf8(parts.fragment)};
        outputs.queryRows.reserve(static_cast<qsizetype>(parts.queryItems.size()));
        for (const VedeRirurCore::URLQueryParamItem& item : parts.queryItems)
            outputs.queryRows.append({fromUtf8(item.key), fromUtf8(item.value)});
    } catch (const std::exception&) {
        // Not a URL: no breakdown; the encoded and decoded rows still show.
        outputs.parsed = false;
    }
    return outputs;
}

// Static and given only its argument, so no widget or view-model state is read while it computes.
EncodersView::HTMLOutputs EncodersView::computeHTML(const QString& input) {
    const std::string utf8 = input.toStdString();
    return {fromUtf8(Engine::htmlEntitiesEncode(utf8)), fromUtf8(Engine::htmlEntitiesDecode(utf8))};
}

// The view model's conversion in halves: the engine runs inside the click for small input and on the
// worker for big input; the output and the error follow the view model once the newest result is applied.
void EncodersView::runBase64(bool decode) {
    // The input and the flag are read when the button is pressed, so later edits do not change a
    // run that is still pending.
    const QString input = viewModel().base64Input();
    const bool urlSafe = viewModel().base64URLSafe();
    base64Worker_->run<ToolsStudioViewModel::Conversion>(
        input.size(),
        [input, urlSafe, decode] {
            return decode ? ToolsStudioViewModel::base64DecodeConversion(input, urlSafe)
                          : ToolsStudioViewModel::base64EncodeConversion(input, urlSafe);
        },
        [this](const ToolsStudioViewModel::Conversion& conversion) { viewModel().applyBase64(conversion); });
}

void EncodersView::showURL(const URLOutputs& outputs) {
    // url_ is stored first, so the copy actions and relabelQueryHeading read this result rather
    // than the previous one.
    url_ = outputs;
    encodedRow_->valueView()->setFullText(outputs.encoded);
    decodedRow_->valueView()->setFullText(outputs.decoded);
    // When the parse failed, the whole card hides, and the encoded and decoded rows still show
    // their values.
    breakdown_->setVisible(outputs.parsed);
    for (int i = 0; i < pillCount; ++i) {
        const QString& value = outputs.pills[i];
        // A pill shows only if the URL parsed and its part is non-empty. The elided value is only
        // for display; url_ keeps the full text.
        pills_[i]->setVisible(outputs.parsed && !value.isEmpty());
        const QFontMetrics metrics(pills_[i]->valueView()->font());
        pills_[i]->setValue(GlassElidedLabel::elideMiddle(value, metrics, pillSpecs[i].maxValueWidth));
    }
    // Exactly one of the list and the "no query parameters" label ends up visible.
    queryList_->setRows(url_.queryRows);
    queryList_->setVisible(!url_.queryRows.isEmpty());
    noQuery_->setVisible(url_.queryRows.isEmpty());
    relabelQueryHeading();
}

void EncodersView::showHTML(const HTMLOutputs& outputs) {
    htmlEncoded_->setContent(outputs.encoded);
    htmlDecoded_->setContent(outputs.decoded);
}

void EncodersView::copyBase64Output() {
    // Waits for any pending Base64 result, then copies the view model's output, so a copy right
    // after a press gets the newest result.
    whenSettled(base64Worker_, [this] {
        copyToClipboard(viewModel().base64Output(), QStringLiteral("Copied to clipboard"),
                        QStringLiteral("Panoya kopyaland\u0131"));
    });
}

void EncodersView::copyEncodedURL() {
    // Copies the full encoded text from url_, not the row's displayed text.
    whenSettled(urlWorker_, [this] {
        copyToClipboard(url_.encoded, QStringLiteral("Encoded URL copied"),
                        QStringLiteral("Kodlu URL kopyaland\u0131"));
    });
}

void EncodersView::copyDecodedURL() {
    whenSettled(urlWorker_, [this] {
        copyToClipboard(url_.decoded, QStringLiteral("Decoded URL copied"),
                        QStringLiteral("\u00c7\u00f6z\u00fclm\u00fc\u015f URL kopyaland\u0131"));
    });
}

void EncodersView::copyQueryValue(int row) {
    // The row of the newest breakdown: a click while a newer one is pending copies from that one.
    whenSettled(urlWorker_, [this, row] {
        // The bounds are checked inside the deferred call because url_ may have been replaced
        // while it waited. Example: row 2 is clicked from three rows, the newer result has one
        // row, and nothing is copied.
        if (row < 0 || row >= url_.queryRows.size())
            return;
        const GlassCopyRowList::Row& item = url_.queryRows.at(row);
        // The message quotes the parameter's key, e.g. key "id" gives "Copied 'id'".
        copyToClipboard(item.value, QStringLiteral("Copied '") + item.label + u'\'',
                        u'\'' + item.label + QStringLiteral("' kopyaland\u0131"));
    });
}

void EncodersView::copyHTML(bool encoded) {
    whenSettled(htmlWorker_, [this, encoded] {
        // Copies the chosen output widget's content once htmlWorker_ has settled, so the newest
        // result is taken.
        copyToClipboard((encoded ? htmlEncoded_ : htmlDecoded_)->content(),
                        QStringLiteral("Copied to clipboard"), QStringLiteral("Panoya kopyaland\u0131"));
    });
}
