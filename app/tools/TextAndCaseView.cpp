/*
 * Shows counts of the view model's source text and its conversion into every naming case, and
 * offers line tools that rewrite the text. The constructor builds the tools card, the editor bound
 * to the view model's textInput and the grid of case cards, then registers the pills and case
 * labels as the output worker's dependents. When the text has changed, each refresh runs compute,
 * which is static and touches no widget, so it can run off the GUI thread. showOutputs then puts
 * the result on screen and keeps it in outputs_, where copies and the labels' own requests read it
 * through wholeCase. Line tools run on their own worker and write their result back to the view
 * model.
 */
#include "tools/TextAndCaseView.h"

#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/StatPill.h"
#include "widgets/StudioPalette.h"

#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "format/FormatAndConvertEngine.h"
#include "foundation/VazeByteFormatter.h"
#include "foundation/VazeUtf8.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <future>
#include <optional>

using VedeRirurCore::TextCaseMode;
using VevoZov::VazeButton;
using VevoZov::VazeGlassButtonStyle;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

namespace {

// Ties a line tool to its button's object name and the English and Turkish captions that refresh
// passes to text() as a pair.
struct LineToolLabel {
    TextAndCaseView::LineTool tool;
    const char* objectName;
    const char16_t* en;
    const char16_t* tr;
};

// Indexed like lineTools_: buildToolsCard creates button i from entry i and refresh captions
// button i from it, so this order is the order of the buttons.
constexpr LineToolLabel lineToolLabels[] = {
    {TextAndCaseView::LineTool::sortAscending, "sortAscendingButton", u"Sort A→Z", u"Sırala A→Z"},
    {TextAndCaseView::LineTool::sortDescending, "sortDescendingButton", u"Sort Z→A", u"Sırala Z→A"},
    {TextAndCaseView::LineTool::deduplicate, "deduplicateButton", u"Deduplicate Lines", u"Tekrarları Sil"},
    {TextAndCaseView::LineTool::reverse, "reverseButton", u"Reverse Lines", u"Satırları Ters Çevir"},
    {TextAndCaseView::LineTool::trimEmpty, "trimEmptyButton", u"Trim Empty", u"Boş Satırları Temizle"},
};

struct PillLabel {
    const char16_t* en;
    const char16_t* tr;
};

// Characters, without spaces, words, lines, UTF-8 size: the order of the pills.
constexpr PillLabel pillLabels[] = {
    {u"Chars", u"Karakter"}, {u"No Spaces", u"Boşluksuz"}, {u"Words", u"Kelime"},
    {u"Lines", u"Satır"},    {u"UTF-8", u"UTF-8"},
};

// Above this many UTF-8 bytes the statistics of ASCII text are counted in parts side by side.
constexpr std::size_t parallelFrom = 256 * 1024;
// The calling thread counts the first part and std::async counts the other three.
constexpr std::size_t statsParts = 4;

// The start of the text that gives every card its lines: up to and including the LF that ends its
// (lines + 1)-th LF-ended line, so a card knows there is more; the whole text when it has fewer. Every
// conversion breaks its lines at each LF (the word-based ones at CR too, and CR LF as one break), and each
// line converts on its own, so the conversion of this start is the start of the whole text's conversion.
std::string_view leadingLines(std::string_view text, int lines) {
    std::size_t at = 0;
    for (int found = 0; found <= lines; ++found) {
        const std::size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos)
            return text;
        at = lf + 1;
    }
    // When the last LF found ends the text, this is the whole text, and compute reads that as
    // whole; "a\nb\nc\nd\n" is such a case.
    return text.substr(0, at);
}

bool isASCII(std::string_view text) {
    // Any byte from 0x80 up is part of a multi-byte UTF-8 sequence, so a single one keeps the text
    // on the one-call path in statsOf.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The statistics of the whole text. ASCII text splits after any LF into parts whose counts add up: no
// character, word or line spans an LF, and each part counts its own last line once.
VedeRirurCore::TextStats statsOf(std::string_view text) {
    // Short or non-ASCII text is counted in one call on the calling thread.
    if (text.size() < parallelFrom || !isASCII(text))
        return Engine::textStats(text);
    std::array<std::string_view, statsParts> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i < statsParts; ++i) {
        // Each of the first three parts ends just after the first LF at or after its quarter of
        // the text. The search starts no earlier than the previous end, so a long line cannot make
        // a part end before it begins. For 1,000,000 bytes the first cut falls after the first LF
        // at or beyond offset 250,000. With no LF left, the part runs to the end and the later
        // parts are empty.
        std::size_t to = i + 1 == statsParts
                             ? std::string_view::npos
                             : text.find('\n', std::max(from, text.size() * (i + 1) / statsParts));
        to = to == std::string_view::npos ? text.size() : to + 1;
        parts[i] = text.substr(from, to - from);
        from = to;
    }
    // Parts 1 to 3 are counted in parallel under launch::async while part 0 is counted here; get()
    // then waits for each in turn.
    std::array<std::future<VedeRirurCore::TextStats>, statsParts - 1> counted;
    for (std::size_t i = 1; i < statsParts; ++i)
        counted[i - 1] =
            std::async(std::launch::async, [part = parts[i]] { return Engine::textStats(part); });
    VedeRirurCore::TextStats total = Engine::textStats(parts[0]);
    // Lines merge as breaks: each counted part adds its lines minus one, and one is added back at
    // the end. Parts of 3, 2, 2 and 1 lines give 2+1+1+0, plus 1, which is 5.
    long long breaks = total.lines - 1;
    for (std::future<VedeRirurCore::TextStats>& part : counted) {
        const VedeRirurCore::TextStats stats = part.get();
        // An empty part, left when no LF followed an earlier cut, is skipped, so its line count
        // adds no break.
        if (stats.utf8Bytes == 0)
            continue;
        total.characters += stats.characters;
        total.charactersWithoutSpaces += stats.charactersWithoutSpaces;
        total.words += stats.words;
        total.utf8Bytes += stats.utf8Bytes;
        breaks += stats.lines - 1;
    }
    total.lines = breaks + 1;
    return total;
}

QString fromUtf16(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The modes are listed in declaration order, so a mode's value is its card's index.
std::size_t caseIndex(TextCaseMode mode) {
    return static_cast<std::size_t>(mode);
}

// Runs a line tool on UTF-8 text; the flag passed to sortLines is false for A→Z and true for Z→A.
std::string applyTool(TextAndCaseView::LineTool tool, std::string_view text) {
    switch (tool) {
    case TextAndCaseView::LineTool::sortAscending:
        return Engine::sortLines(text, false);
    case TextAndCaseView::LineTool::sortDescending:
        return Engine::sortLines(text, true);
    case TextAndCaseView::LineTool::deduplicate:
        return Engine::deduplicateLines(text);
    case TextAndCaseView::LineTool::reverse:
        // CR LF is one break here, so reversing Windows text inserts no blank lines.
        return Engine::reverseLines(text);
    case TextAndCaseView::LineTool::trimEmpty:
        return Engine::trimEmptyLines(text);
    }
    // Reached only by a value outside the enumerators, which leaves the text as it was.
    return std::string(text);
}

} // namespace

// The three workers share one threshold and are created with this view as their parent.
TextAndCaseView::TextAndCaseView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), outputWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)),
      lineToolWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)),
      copyWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("textAndCase"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildToolsCard());

    ToolsStudioViewModel& model = viewModel;
    // The editor reads and writes the view model's textInput through its getter, setter and change
    // signal.
    editor_ = new GlassCodeEditor(QString(),
                                  GlassTextBinding::of(&model, &ToolsStudioViewModel::textInput,
                                                       &ToolsStudioViewModel::setTextInput,
                                                       &ToolsStudioViewModel::textInputChanged),
                                  140, {}, this);
    editor_->setObjectName(QStringLiteral("textInputEditor"));
    body->addWidget(editor_, 1);
    body->addWidget(buildCaseGrid());

    // The pills and case labels exist by now, so they can be handed to the output worker as its
    // dependents; the line tool and copy workers get none.
    QList<QWidget*> dependents(pills_.begin(), pills_.end());
    for (GlassLineLimitedLabel* text : caseTexts_)
        dependents.append(text);
    addWorker(outputWorker_, dependents);
    addWorker(lineToolWorker_, {});
    addWorker(copyWorker_, {});

    watch(&ToolsStudioViewModel::textInputChanged);
}

TextAndCaseView::~TextAndCaseView() = default;

QWidget* TextAndCaseView::buildToolsCard() {
    auto* card = new VevoZov::VazeGlassCard(12, 12, this);
    card->setObjectName(QStringLiteral("textToolsCard"));
    card->contentLayout()->setSpacing(VevoZov::VazeSpacing::l);

    auto* stats = new QHBoxLayout;
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(VevoZov::VazeSpacing::m);
    // One pill per entry of pillLabels: refresh sets its caption and showOutputs its value, both
    // by index.
    for (std::size_t i = 0; i < pills_.size(); ++i) {
        pills_[i] = new StatPill(QString(), QString(), vedeRirurAccent(), card);
        pills_[i]->setObjectName(QStringLiteral("statPill%1").arg(i));
        stats->addWidget(pills_[i], 0, Qt::AlignVCenter);
    }
    stats->addWidget(workingMark(), 0, Qt::AlignVCenter);
    stats->addStretch(1);
    card->contentLayout()->addLayout(stats);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(VevoZov::VazeSpacing::m);
    for (std::size_t i = 0; i < lineTools_.size(); ++i) {
        const LineToolLabel& label = lineToolLabels[i];
        auto* button = new VazeButton(QString(), VazeGlassButtonStyle{false}, card);
        button->setObjectName(QString::fromLatin1(label.objectName));
        // The tool is captured by value, so each button keeps its own.
        connect(button, &QAbstractButton::clicked, this, [this, tool = label.tool] { applyLineTool(tool); });
        tools->addWidget(button, 0, Qt::AlignVCenter);
        lineTools_[i] = button;
    }
    tools->addStretch(1);
    card->contentLayout()->addLayout(tools);
    return card;
}

QWidget* TextAndCaseView::buildCaseGrid() {
    auto* grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("caseGrid"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(VevoZov::VazeSpacing::l);
    // Rows of cards as far apart as the parts inside a card, so the page fits the default window with the
    // editor at its smallest.
    layout->setVerticalSpacing(VevoZov::VazeSpacing::cardRowGap);
    // Card i sits at row i / 3 and column i % 3, so i = 7 lands in row 2, column 1. Equal stretch
    // gives the columns equal widths.
    constexpr int columns = 3;
    for (int column = 0; column < columns; ++column) {
        layout->setColumnStretch(column, 1);
        layout->setColumnMinimumWidth(column, 10);
    }
    for (std::size_t i = 0; i < caseCount; ++i) {
        const TextCaseMode mode = VedeRirurCore::allTextCaseModes[i];
        const QString id = VevoZov::fromUtf8(VedeRirurCore::id(mode));
        auto* card = new VevoZov::VazeGlassCard(12, 11, grid);
        card->setObjectName(QStringLiteral("caseCard_") + id);
        card->contentLayout()->setSpacing(VevoZov::VazeSpacing::cardRowGap);

        auto* header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 0);
        header->addWidget(makeGlassLabel(VevoZov::fromUtf8(VedeRirurCore::displayName(mode)),
                                         VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::caseName),
                                         vedeRirurAccent(), QStringLiteral("caseName"), card),
                          0, Qt::AlignVCenter);
        header->addStretch(1);
        auto* copy = new VazeButton(QString(), VazeGlassButtonStyle{false}, card);
        copy->setObjectName(QStringLiteral("caseCopy_") + id);
        copy->setSymbol(QStringLiteral("doc.on.doc"));
        copy->setLabelFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::small));
        copy->setAccessibleName(VevoZov::fromUtf8(VedeRirurCore::displayName(mode)));
        connect(copy, &QAbstractButton::clicked, this, [this, mode] { copyCase(mode); });
        header->addWidget(copy, 0, Qt::AlignVCenter);
        card->contentLayout()->addLayout(header);

        auto* text = new GlassLineLimitedLabel(cardLines, card);
        text->setObjectName(QStringLiteral("caseText_") + id);
        text->setFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::codeSmall));
        VevoZov::setTextColor(text, VevoZov::VazeGlassTokens::textPrimary());
        // The label asks for its full text through this source, which goes through wholeCase and
        // may convert the whole input on the copy worker.
        text->setValueSource(
            [this, mode](const std::function<void(const QString&)>& deliver) { wholeCase(mode, deliver); });
        card->contentLayout()->addWidget(text);
        caseTexts_[i] = text;

        layout->addWidget(card, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
    return grid;
}

GlassLineLimitedLabel* TextAndCaseView::caseText(TextCaseMode mode) const {
    // Relies on buildCaseGrid filling caseTexts_ in the order of allTextCaseModes.
    return caseTexts_[caseIndex(mode)];
}

void TextAndCaseView::setWorkerThreshold(qsizetype threshold) {
    // All three workers take the same threshold, so the output, line tool and copy paths move to a
    // worker at the same text size.
    outputWorker_->setThreshold(threshold);
    lineToolWorker_->setThreshold(threshold);
    copyWorker_->setThreshold(threshold);
}

void TextAndCaseView::refresh() {
    // Captions are rewritten on every refresh, before the check for a changed text, so they follow
    // text() even when nothing is computed.
    for (std::size_t i = 0; i < pills_.size(); ++i)
        pills_[i]->setLabel(text(fromUtf16(pillLabels[i].en), fromUtf16(pillLabels[i].tr)));
    for (std::size_t i = 0; i < lineTools_.size(); ++i)
        lineTools_[i]->setText(text(fromUtf16(lineToolLabels[i].en), fromUtf16(lineToolLabels[i].tr)));
    editor_->setTitle(text(QStringLiteral("Source Text"), QStringLiteral("Kaynak Metin")));

    const QString input = viewModel().textInput();
    if (!requested_.changeTo({input}))
        return;
    // The size in UTF-16 units is what the worker compares with its threshold. compute gets its
    // own copy of the input, and only the second callable, showOutputs, touches the view.
    outputWorker_->run<std::shared_ptr<const Outputs>>(
        input.size(), [input] { return compute(input); },
        [this](const std::shared_ptr<const Outputs>& outputs) { showOutputs(outputs); });
}

std::shared_ptr<const TextAndCaseView::Outputs> TextAndCaseView::compute(const QString& input) {
    // Works in UTF-8: the cards convert only the leading lines, while the statistics count the
    // whole text.
    const std::string text = input.toStdString();
    auto outputs = std::make_shared<Outputs>();
    outputs->input = input;
    const std::string_view shown = leadingLines(text, cardLines);
    outputs->whole = shown.size() == text.size();
    for (std::size_t i = 0; i < caseCount; ++i) {
        CaseOutput& out = outputs->cases[i];
        std::string converted = Engine::convertCase(shown, VedeRirurCore::allTextCaseModes[i]);
        out.head = GlassLineLimitedLabel::headOf(converted, cardLines);
        // A partial conversion is not kept as text; for such outputs wholeCase converts the whole
        // input again.
        if (outputs->whole)
            out.text = std::move(converted);
    }
    outputs->stats = statsOf(text);
    return outputs;
}

void TextAndCaseView::showOutputs(const std::shared_ptr<const Outputs>& outputs) {
    // outputs_ is set before the widgets change, so a copy requested afterward reads the outputs
    // now on screen.
    outputs_ = outputs;
    const VedeRirurCore::TextStats& stats = outputs->stats;
    pills_[0]->setValue(QString::number(stats.characters));
    pills_[1]->setValue(QString::number(stats.charactersWithoutSpaces));
    pills_[2]->setValue(QString::number(stats.words));
    pills_[3]->setValue(QString::number(stats.lines));
    pills_[4]->setValue(VevoZov::VazeByteFormatter::format(stats.utf8Bytes));
    for (std::size_t i = 0; i < caseCount; ++i) {
        const CaseOutput& out = outputs->cases[i];
        // A conversion that is empty with nothing more to show gets an em dash, so the card is not
        // blank.
        caseTexts_[i]->setHead(out.head.text.isEmpty() && !out.head.more
                                   ? GlassLineLimitedLabel::Head{QStringLiteral("\u2014"), false}
                                   : out.head);
    }
}

void TextAndCaseView::applyLineTool(LineTool tool) {
    // The tool works on a captured copy of the text, converted to UTF-8 and back, and writes its
    // result through setTextInput, the setter the editor's binding also uses.
    const QString input = viewModel().textInput();
    lineToolWorker_->run<QString>(
        input.size(), [input, tool] { return QString::fromStdString(applyTool(tool, input.toStdString())); },
        [this, input](const QString& result) {
            // A text edited while the tool ran keeps the edit.
            if (RequestText::same(viewModel().textInput(), input))
                viewModel().setTextInput(result);
        });
}

void TextAndCaseView::copyCase(TextCaseMode mode) {
    // The same display name goes into both the English and the Turkish clipboard message.
    const QString name = VevoZov::fromUtf8(VedeRirurCore::displayName(mode));
    wholeCase(mode, [this, name](const QString& text) {
        copyToClipboard(text, QStringLiteral("Copied ") + name, name + QStringLiteral(" kopyalandı"));
    });
}

void TextAndCaseView::wholeCase(TextCaseMode mode, std::function<void(const QString&)> deliver) {
    // outputs_ is read only inside this callback, once whenSettled runs it for the output worker.
    // With no outputs yet, an empty string is delivered.
    whenSettled(outputWorker_, [this, mode, deliver = std::move(deliver)] {
        if (!outputs_ || outputs_->whole) {
            deliver(outputs_ ? QString::fromStdString(outputs_->cases[caseIndex(mode)].text) : QString());
            return;
        }
        // The card showed the first lines only: the whole text converts now.
        const QString input = outputs_->input;
        copyWorker_->run<QString>(
            input.size(),
            [input, mode] { return QString::fromStdString(Engine::convertCase(input.toStdString(), mode)); },
            deliver);
    });
}
