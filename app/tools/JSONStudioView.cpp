/*
 * Runs the JSON page: a toolbar with the validity pill, indent picker, sort-keys box and Minify; a
 * tab row choosing the output kind, with a root-type field for the code tabs; and the input editor
 * beside the output panel. Three LatestOnlyWorkers split the work: one for the output that refresh
 * requests, one each for the Minify and Format In-Place buttons. refresh relabels the page, copies
 * model state into the controls, and starts compute only when the Request changed; the result goes
 * to showOutputs. Minify ends on the clipboard, while Format In-Place writes back into the model's
 * input.
 */
#include "tools/JSONStudioView.h"

#include "tools/LatestOnlyWorker.h"
#include "tools/ToolCheckBox.h"
#include "tools/ToolPanelRow.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/StatusBadgePill.h"

#include "design/VazeAccessible.h"
#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "format/FormatAndConvertEngine.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <string>

using VevoZov::VazeButton;
using VevoZov::VazeGlassButtonStyle;
using VevoZov::VazeGlassTokens::textSecondary;
namespace Engine = VedeRirurCore::FormatAndConvertEngine;

namespace {

// One output tab: its value, English and Turkish captions, and symbol name.
struct TabLabel {
    JSONOutputTab tab;
    const char16_t* en;
    const char16_t* tr;
    const char* symbol;
};

// Read by the same index as tabs_, and the loops run to tabs_.size(), so this table needs an entry
// for every tab, in the tabs' order.
constexpr TabLabel tabLabels[] = {
    {JSONOutputTab::formatted, u"Pretty JSON", u"Biçimli JSON", "curlybraces"},
    {JSONOutputTab::swiftCodable, u"Swift Codable", u"Swift Codable", "swift"},
    {JSONOutputTab::typeScript, u"TypeScript Interface", u"TypeScript Arayüzü",
     "chevron.left.forwardslash.chevron.right"},
};

// Reads a null-terminated UTF-16 literal.
QString fromUtf16(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Made without text; refresh sets the caption in the current language.
VazeButton* glassButton(const QString& objectName, QWidget* parent) {
    auto* button = new VazeButton(QString(), VazeGlassButtonStyle{false}, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

JSONStudioView::JSONStudioView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), outputWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)),
      minifyWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)),
      formatWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("jsonStudio"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildToolbar());
    body->addWidget(buildTabRow());
    body->addWidget(buildEditorRow(), 1);

    addWorker(outputWorker_, {pill_, output_});
    addWorker(minifyWorker_, {});
    addWorker(formatWorker_, {});

    watch(&ToolsStudioViewModel::jsonInputChanged, &ToolsStudioViewModel::jsonIndentSpacesChanged,
          &ToolsStudioViewModel::jsonSortKeysChanged, &ToolsStudioViewModel::jsonRootModelNameChanged,
          &ToolsStudioViewModel::jsonOutputTabChanged);
}

JSONStudioView::~JSONStudioView() = default;

QWidget* JSONStudioView::buildToolbar() {
    auto* card = new VevoZov::VazeGlassCard(12, 12, this);
    card->setObjectName(QStringLiteral("jsonToolbar"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    card->contentLayout()->addLayout(row);

    pill_ = new StatusBadgePill(QString(), false, card);
    pill_->setObjectName(QStringLiteral("validityPill"));
    row->addWidget(pill_, 0, Qt::AlignVCenter);
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);
    row->addStretch(1);

    // Isolated, so a right-to-left window does not read them "Spaces 2".
    indentPicker_ = new GlassSegmentedPicker(
        {VevoZov::vazeIsolated(u"2 Spaces"), VevoZov::vazeIsolated(u"4 Spaces")}, card);
    indentPicker_->setObjectName(QStringLiteral("indentPicker"));
    indentPicker_->setFixedWidth(156);
    // Segment 1 means four spaces; any other index means two.
    connect(indentPicker_, &GlassSegmentedPicker::activated, this,
            [this](int index) { viewModel().setJsonIndentSpaces(index == 1 ? 4 : 2); });
    row->addWidget(indentPicker_, 0, Qt::AlignVCenter);

    sortKeys_ =
        makeToolCheckBox(QStringLiteral("sortKeysToggle"),
                         VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body), textSecondary(), card);
    connect(sortKeys_, &QAbstractButton::clicked, this,
            [this](bool checked) { viewModel().setJsonSortKeys(checked); });
    row->addWidget(sortKeys_, 0, Qt::AlignVCenter);

    minifyButton_ = glassButton(QStringLiteral("minifyButton"), card);
    connect(minifyButton_, &QAbstractButton::clicked, this, &JSONStudioView::minify);
    row->addWidget(minifyButton_, 0, Qt::AlignVCenter);
    return card;
}

QWidget* JSONStudioView::buildTabRow() {
    auto* tabRow = new QWidget(this);
    tabRow->setObjectName(QStringLiteral("jsonTabRow"));
    auto* row = new QHBoxLayout(tabRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::m);
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const TabLabel& label = tabLabels[i];
        // The object name joins "tab_" and the tab's raw value.
        auto* tab = glassButton(QStringLiteral("tab_") + rawValue(label.tab), tabRow);
        VevoZov::vazeSetActiveMeaning(tab, VevoZov::VazeActiveMeaning::choice);
        tab->setSymbol(QString::fromLatin1(label.symbol));
        // A click takes the focus as well, so the ring leaves the control it was on (the Root Type field
        // that a click on "Pretty JSON" hides).
        tab->setFocusPolicy(Qt::StrongFocus);
        connect(tab, &QAbstractButton::clicked, this,
                [this, which = label.tab] { viewModel().setJsonOutputTab(which); });
        row->addWidget(tab, 0, Qt::AlignVCenter);
        tabs_[i] = tab;
    }
    row->addStretch(1);

    rootRow_ = new QWidget(tabRow);
    rootRow_->setObjectName(QStringLiteral("rootTypeRow"));
    auto* root = new QHBoxLayout(rootRow_);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(VevoZov::VazeSpacing::controlGap);
    rootCaption_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::secondary),
                                  textSecondary(), QStringLiteral("rootTypeCaption"), rootRow_);
    root->addWidget(rootCaption_, 0, Qt::AlignVCenter);
    rootField_ = new QLineEdit(rootRow_);
    rootField_->setObjectName(QStringLiteral("rootTypeField"));
    rootField_->setPlaceholderText(QStringLiteral("RootModel"));
    VevoZov::vazeGlassInputField(rootField_, 7, 8, 4);
    rootField_->setFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body));
    rootField_->setFixedWidth(150);
    connect(rootField_, &QLineEdit::textEdited, this,
            [this](const QString& name) { viewModel().setJsonRootModelName(name); });
    root->addWidget(rootField_, 0, Qt::AlignVCenter);
    row->addWidget(rootRow_, 0, Qt::AlignVCenter);
    return tabRow;
}

QWidget* JSONStudioView::buildEditorRow() {
    ToolsStudioViewModel& model = viewModel();
    // The action factory creates the paste and format buttons and stores them in members; their
    // container is made with no parent.
    editor_ = new GlassCodeEditor(
        QString(),
        GlassTextBinding::of(&model, &ToolsStudioViewModel::jsonInput, &ToolsStudioViewModel::setJsonInput,
                             &ToolsStudioViewModel::jsonInputChanged),
        390,
        [this] {
            auto* actions = new QWidget;
            actions->setObjectName(QStringLiteral("jsonInputActions"));
            auto* buttons = new QHBoxLayout(actions);
            buttons->setContentsMargins(0, 0, 0, 0);
            buttons->setSpacing(VevoZov::VazeSpacing::controlGap);
            pasteButton_ = glassButton(QStringLiteral("pasteButton"), actions);
            formatButton_ = glassButton(QStringLiteral("formatInPlaceButton"), actions);
            connect(pasteButton_, &QAbstractButton::clicked, this, &JSONStudioView::paste);
            connect(formatButton_, &QAbstractButton::clicked, this, &JSONStudioView::formatInPlace);
            buttons->addWidget(pasteButton_);
            buttons->addWidget(formatButton_);
            return actions;
        },
        this);
    editor_->setObjectName(QStringLiteral("jsonInputEditor"));

    // The copy button routes through copyOutput, which waits for pending work.
    output_ = new GlassCodeOutput(
        QString(), QString(), 390, [this] { copyOutput(); }, QString(), this);
    output_->setObjectName(QStringLiteral("jsonOutput"));
    return makeToolPanelRow(QStringLiteral("jsonEditorRow"), editor_, output_, this);
}

void JSONStudioView::setWorkerThreshold(qsizetype threshold) {
    // All three workers share one threshold.
    for (LatestOnlyWorker* worker : {outputWorker_, minifyWorker_, formatWorker_})
        worker->setThreshold(threshold);
}

// Also waits while the output panel is still feeding in content.
bool JSONStudioView::isSettled() const {
    return ToolWorkspaceView::isSettled() && !output_->isFeeding();
}

void JSONStudioView::refresh() {
    ToolsStudioViewModel& model = viewModel();
    const JSONOutputTab tab = model.jsonOutputTab();

    sortKeys_->setText(text(QStringLiteral("Sort Keys"), QStringLiteral("Anahtarları Sırala")));
    minifyButton_->setText(text(QStringLiteral("Minify"), QStringLiteral("Küçült")));
    rootCaption_->setText(text(QStringLiteral("Root Type:"), QStringLiteral("Kök Tip:")));
    rootField_->setAccessibleName(rootCaption_->text());
    editor_->setTitle(text(QStringLiteral("JSON Input"), QStringLiteral("JSON Girdisi")));
    pasteButton_->setText(text(QStringLiteral("Paste"), QStringLiteral("Yapıştır")));
    formatButton_->setText(text(QStringLiteral("Format In-Place"), QStringLiteral("Yerinde Biçimle")));
    output_->setCopyLabel(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")));
    // Titles of the code tabs stay the same in both languages.
    switch (tab) {
    case JSONOutputTab::formatted:
        output_->setTitle(text(QStringLiteral("Formatted JSON"), QStringLiteral("Biçimlenmiş JSON")));
        break;
    case JSONOutputTab::swiftCodable:
        output_->setTitle(QStringLiteral("Swift 6 Codable + Sendable"));
        break;
    case JSONOutputTab::typeScript:
        output_->setTitle(QStringLiteral("TypeScript Interfaces"));
        break;
    }
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setText(text(fromUtf16(tabLabels[i].en), fromUtf16(tabLabels[i].tr)));
        // Only the tab matching the model's choice shows as active.
        tabs_[i]->setActive(tabLabels[i].tab == tab);
    }

    // An indent other than 2 or 4 selects no segment.
    indentPicker_->setCurrentIndex(model.jsonIndentSpaces() == 4   ? 1
                                   : model.jsonIndentSpaces() == 2 ? 0
                                                                   : -1);
    {
        const QSignalBlocker blocker(sortKeys_);
        sortKeys_->setChecked(model.jsonSortKeys());
    }
    rootRow_->setVisible(tab != JSONOutputTab::formatted);
    // Set only when it differs, so text typed into the field is not rewritten mid-edit;
    // QLineEdit::setText moves the cursor to the end.
    if (rootField_->text() != model.jsonRootModelName()) {
        const QSignalBlocker blocker(rootField_);
        rootField_->setText(model.jsonRootModelName());
    }

    Request request{{model.jsonInput()},
                    tab,
                    model.jsonIndentSpaces(),
                    model.jsonSortKeys(),
                    tab == JSONOutputTab::formatted ? QString() : model.jsonRootModelName()};
    if (!requested_.changeTo(request))
        return;
    outputWorker_->run<Outputs>(
        request.input.text.size(), [request] { return compute(request); },
        [this](const Outputs& outputs) { showOutputs(outputs); });
}

JSONStudioView::Outputs JSONStudioView::compute(const Request& request) {
    // toStdString gives the UTF-8 bytes the engine reads.
    const std::string json = request.input.text.toStdString();
    try {
        if (request.tab == JSONOutputTab::formatted) {
            // The status line and the output from one read of the text.
            const VedeRirurCore::JSONCodec::Rewritten both =
                Engine::validateAndFormatJSON(json, request.indent, request.sortKeys);
            return {both.validation.isValid, QString::fromStdString(both.validation.message),
                    QString::fromStdString(both.output)};
        }
        // For the code tabs, validity comes from its own validation. A generator failure only
        // becomes the output, so the pill can read valid while the panel shows an error.
        const VedeRirurCore::JSONCodec::ValidationResult validation = Engine::validateJSON(json);
        std::string output;
        try {
            output = request.tab == JSONOutputTab::swiftCodable
                         ? Engine::jsonToSwiftCodable(json, request.rootName.toStdString())
                         : Engine::jsonToTypeScriptInterface(json, request.rootName.toStdString());
        } catch (const std::exception& error) {
            // The engine's error description (VedeRirurError's what()) is the output.
            output = error.what();
        }
        return {validation.isValid, QString::fromStdString(validation.message),
                QString::fromStdString(output)};
    } catch (const std::exception& error) {
        // Anything thrown by validation or formatting marks the input invalid and shows the same
        // text in the pill and the panel.
        return {false, QString::fromStdString(error.what()), QString::fromStdString(error.what())};
    }
}

void JSONStudioView::showOutputs(const Outputs& outputs) {
    pill_->setStatus(outputs.message, outputs.isValid);
    // An error is prose and reads whole within the panel; JSON and code keep their lines.
    output_->setWrapsAtWidth(!outputs.isValid);
    output_->setContent(outputs.output);
}

void JSONStudioView::minify() {
    // Input and sort order are copied now, so the worker reads this snapshot even if the model
    // changes meanwhile.
    const QString input = viewModel().jsonInput();
    const bool sortKeys = viewModel().jsonSortKeys();
    minifyWorker_->run<std::optional<QString>>(
        input.size(),
        [input, sortKeys]() -> std::optional<QString> {
            try {
                return QString::fromStdString(Engine::minifyJSON(input.toStdString(), sortKeys));
            } catch (const std::exception&) {
                // Bad JSON copies nothing and shows no message.
                return std::nullopt;
            }
        },
        [this](const std::optional<QString>& minified) {
            if (minified)
                copyToClipboard(*minified, QStringLiteral("Minified JSON copied"),
                                QStringLiteral("Küçültülmüş JSON kopyalandı"));
        });
}

void JSONStudioView::paste() {
    // In turn with the keys typed into the input around it.
    editor_->editor()->pasteOverAll();
}

void JSONStudioView::formatInPlace() {
    // Indent and sort order are read when the button is pressed, not when the result arrives.
    const QString input = viewModel().jsonInput();
    const qint64 indent = viewModel().jsonIndentSpaces();
    const bool sortKeys = viewModel().jsonSortKeys();
    formatWorker_->run<std::optional<QString>>(
        input.size(),
        [input, indent, sortKeys]() -> std::optional<QString> {
            try {
                return QString::fromStdString(Engine::formatJSON(input.toStdString(), indent, sortKeys));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        },
        [this, input](const std::optional<QString>& formatted) {
            // An input edited while the worker formatted keeps the edit.
            if (!formatted || !RequestText::same(viewModel().jsonInput(), input))
                return;
            viewModel().setJsonInput(*formatted);
            // A new layout of the whole text: reading starts again at its top.
            editor_->editor()->setCursorPosition(0);
        });
}

void JSONStudioView::copyOutput() {
    // whenSettled waits on the output worker, so the copy takes the output for the current request
    // rather than a stale one.
    whenSettled(outputWorker_, [this] {
        copyToClipboard(output_->content(), QStringLiteral("Output copied"),
                        QStringLiteral("Çıktı kopyalandı"));
    });
}
