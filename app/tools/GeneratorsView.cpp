/*
 * Builds the generators workspace: a segmented picker above a stack of four pages (identifiers,
 * password, lorem text, QR code), each made of steppers, check boxes, buttons and outputs tied to
 * ToolsStudioViewModel. Control handlers write a setting into the view model and then ask it to
 * regenerate, while refresh reads every shown value back out of the model into the widgets, in
 * English or Turkish through text(). Pages are built once in the constructor and afterwards only
 * refreshed, and refresh blocks signals while it checks boxes or moves the slider so that writing
 * the model's state into a widget is not taken as a user edit. The QR preview is re-rendered only
 * when the input and correction level pass qrRequested_.changeTo. Copies go to the clipboard, with
 * the password written as secret text.
 */
#include "tools/GeneratorsView.h"

#include "tools/ToolCheckBox.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassQRPreview.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassSlider.h"
#include "widgets/GlassStepper.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/StatPill.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "generators/GeneratorsEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <string>

using VevoZov::VazeButton;
using VevoZov::VazeGlassCard;
using VevoZov::VazeGlassCheckBox;
namespace Engine = VedeRirurCore::GeneratorsEngine;
namespace Fonts = VevoZov::VazeFonts;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

// Picker segments and stacked pages are indexed by a mode's integer value: the picker handler maps
// an index to a mode through this list, and refresh casts the mode back to an index, so pages must
// be added in this order.
constexpr auto modes = StudioSubModes::allCases<GeneratorSubMode>();

// Index-aligned with the level picker's four segments: refreshQR looks the stored level up here to
// select a segment, and the picker handler writes levels[index] back to the model.
constexpr const char* levels[] = {"L", "M", "Q", "H"};

using Flag = const bool& (ToolsStudioViewModel::*)() const;
using SetFlag = void (ToolsStudioViewModel::*)(const bool&);

// The password's character classes: object name, texts, the view-model field.
struct PasswordClass {
    // Object name given to the class's check box.
    const char* name;
    // English and Turkish labels, chosen between by text() on each refreshPassword.
    const char16_t* en;
    const char16_t* tr;
    // The getter is read into the box on refresh; the setter is called with the box's new state on
    // click, followed by a password regeneration.
    Flag get;
    SetFlag set;
};
// Row order of the class check boxes; buildPasswordPage and refreshPassword both pair this table
// with passwordClasses_ by position.
const PasswordClass passwordClasses[] = {
    {"upperToggle", u"A-Z", u"A-Z", &ToolsStudioViewModel::passwordUpper,
     &ToolsStudioViewModel::setPasswordUpper},
    {"lowerToggle", u"a-z", u"a-z", &ToolsStudioViewModel::passwordLower,
     &ToolsStudioViewModel::setPasswordLower},
    {"digitsToggle", u"0-9", u"0-9", &ToolsStudioViewModel::passwordDigits,
     &ToolsStudioViewModel::setPasswordDigits},
    {"symbolsToggle", u"!@#$%", u"!@#$%", &ToolsStudioViewModel::passwordSymbols,
     &ToolsStudioViewModel::setPasswordSymbols},
    {"excludeAmbiguousToggle", u"Exclude ambiguous (0Ol1I)", u"Karışanları hariç tut (0Ol1I)",
     &ToolsStudioViewModel::passwordExcludeAmbiguous, &ToolsStudioViewModel::setPasswordExcludeAmbiguous},
};

// Turns a table label, kept as a UTF-16 literal so the Turkish text needs no encoding step, into a
// QString.
QString fromUtf16(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A section's vertical stack: leading, spacing 12.
QVBoxLayout* pageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    return layout;
}

// A card holding one horizontal row of controls.
QHBoxLayout* cardRow(VazeGlassCard* card, int spacing) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // The row is nested in the card's own content layout, so the card's padding surrounds it and
    // any later row stacks below it.
    card->contentLayout()->addLayout(row);
    return row;
}

// No text is passed here; refresh sets the label in the current language.
VazeGlassCheckBox* checkBox(const QString& objectName, VevoZov::VazeTextStyle style, QWidget* parent) {
    return makeToolCheckBox(objectName, Fonts::font(style), Tokens::textPrimary(), parent);
}

// The stepper is bounded to [minimum, maximum] and only its label font is set here; the label text
// comes from showStepper on each refresh.
GlassStepper* stepper(int minimum, int maximum, const QString& objectName, VevoZov::VazeTextStyle style,
                      QWidget* parent) {
    auto* made = new GlassStepper(minimum, maximum, parent);
    made->setObjectName(objectName);
    made->labelView()->setFont(Fonts::font(style));
    return made;
}

// Templated on the style because primary and glass button styles are separate types. The text
// starts empty and is set by refresh; the symbol is set only when a name is given.
template <typename Style>
VazeButton* button(const QString& objectName, Style style, QWidget* parent, const char* symbol = nullptr) {
    auto* made = new VazeButton(QString(), style, parent);
    made->setObjectName(objectName);
    if (symbol)
        made->setSymbol(QString::fromLatin1(symbol));
    return made;
}

// Replacing content only when it differs lets repeated refreshes with the same text leave the
// output as it is.
void showContent(GlassCodeOutput* output, const QString& content) {
    if (output->content() != content)
        output->setContent(content);
}

// The stepper shows the stored value (kept within its range) and labels itself with it.
void showStepper(GlassStepper* stepper, qint64 value, const QString& label) {
    // The stored value is 64-bit and the stepper takes an int, so it is clamped first: 5000000000
    // becomes INT_MAX. The label still shows the unclamped number.
    stepper->setValue(static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX)));
    stepper->setLabel(label + QString::number(value));
}

// Signals are blocked while the model's state is written in, so no listener of the box takes a
// refresh for a user change.
void showChecked(QAbstractButton* box, bool checked) {
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

// The password, selectable, wrapped anywhere when longer than the row, as tall as its lines.
class PasswordText final : public QTextEdit {
public:
    explicit PasswordText(QWidget* parent) : QTextEdit(parent) {
        setObjectName(QStringLiteral("passwordText"));
        // Pasted or set text stays plain text.
        setAcceptRichText(false);
        VevoZov::vazeSelectableText(this);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QTextEdit::WidgetWidth);
        // A password has no spaces to break at, so lines wrap at the widget width on any
        // character.
        setWordWrapMode(QTextOption::WrapAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The height is fixed and set by fitHeight from the document, with scroll bars off, so the
        // whole password always shows.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(Fonts::font(VevoZov::VazeTextStyle::password));
        // A zero document margin makes the document height exactly the height of its lines.
        document()->setDocumentMargin(0);
        QPalette colours = palette();
        // Transparent base and no viewport fill let the glass card show through behind the text.
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, Tokens::textPrimary());
        setPalette(colours);
        viewport()->setAutoFillBackground(false);
        // The document size changes when the text or the width changes the wrapped line count, and
        // the height follows it.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { fitHeight(); });
        // First fit, for the empty document, before any password is set.
        fitHeight();
    }

    void setPassword(const QString& password) {
        // setPlainText would clear the selection and lay the text out again, so an unchanged
        // password is left alone.
        if (toPlainText() != password)
            setPlainText(password);
    }

private:
    void fitHeight() {
        // Document height rounded up to whole pixels (37.2 becomes 38), but never below one font
        // line, so an empty password still takes one line.
        const int lines = static_cast<int>(std::ceil(document()->size().height()));
        setFixedHeight(std::max(lines, fontMetrics().height()));
    }
};

// The code at one pixel a module: the engine draws each module as `module` × `module` equal pixels, so
// their first pixels are the whole picture. Nothing larger than the symbol is kept or copied.
QImage moduleImage(const Engine::QRCodeImage& code, int module) {
    // Any module size that is not positive or does not divide both sides falls back to 1, which
    // copies the picture at full size: a width of 250 with module 10 gives 25 columns, while 251
    // with module 10 gives 251.
    if (module < 1 || code.width % module != 0 || code.height % module != 0)
        module = 1;
    QImage image(code.width / module, code.height / module, QImage::Format_Grayscale8);
    // One byte per pixel, so a source row is `width` bytes long.
    const auto stride = static_cast<std::size_t>(code.width);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        // Row y of the small image reads source row y × module, the first pixel row of that module
        // row.
        const std::uint8_t* source = code.pixels.data() + static_cast<std::size_t>(y) * module * stride;
        for (int x = 0; x < image.width(); ++x)
            line[x] = source[static_cast<std::size_t>(x) * module];
    }
    return image;
}

} // namespace

GeneratorsView::GeneratorsView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent) {
    setObjectName(QStringLiteral("generators"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGapLoose);
    // The picker row comes first, above the page stack.
    body->addWidget(buildPickerRow());

    // Built once: switching shows another page, and every page keeps what it shows.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("generatorPages"));
    // Page order must follow the `modes` order, since refresh selects the page by the mode's
    // integer value.
    pages_->addWidget(buildIdentifiersPage());
    pages_->addWidget(buildPasswordPage());
    pages_->addWidget(buildLoremPage());
    pages_->addWidget(buildQRPage());
    // Stretch 1 gives the page stack all the height the picker row leaves.
    body->addWidget(pages_, 1);

    // Change signals of the view-model values that the pages display.
    watch(&ToolsStudioViewModel::generatorModeChanged, &ToolsStudioViewModel::idBatchCountChanged,
          &ToolsStudioViewModel::uuidUppercaseChanged, &ToolsStudioViewModel::uuidStripHyphensChanged,
          &ToolsStudioViewModel::nanoIDLengthChanged, &ToolsStudioViewModel::generatedUUIDsChanged,
          &ToolsStudioViewModel::generatedULIDsChanged, &ToolsStudioViewModel::generatedNanoIDsChanged,
          &ToolsStudioViewModel::passwordLengthChanged, &ToolsStudioViewModel::passwordUpperChanged,
          &ToolsStudioViewModel::passwordLowerChanged, &ToolsStudioViewModel::passwordDigitsChanged,
          &ToolsStudioViewModel::passwordSymbolsChanged,
          &ToolsStudioViewModel::passwordExcludeAmbiguousChanged,
          &ToolsStudioViewModel::passwordResultChanged, &ToolsStudioViewModel::loremParagraphsChanged,
          &ToolsStudioViewModel::loremSentencesChanged, &ToolsStudioViewModel::loremOutputChanged,
          &ToolsStudioViewModel::qrInputChanged, &ToolsStudioViewModel::qrCorrectionLevelChanged);
}

GeneratorsView::~GeneratorsView() = default;

QWidget* GeneratorsView::buildPickerRow() {
    auto* pickerRow = new QWidget(this);
    pickerRow->setObjectName(QStringLiteral("generatorPickerRow"));
    auto* row = new QHBoxLayout(pickerRow);
    row->setContentsMargins(0, 0, 0, 0);
    QStringList labels;
    // One empty label per mode: the real labels are set in refresh, in the current language.
    for (std::size_t i = 0; i < modes.size(); ++i)
        labels << QString();
    picker_ = new GlassSegmentedPicker(labels, pickerRow);
    picker_->setObjectName(QStringLiteral("generatorPicker"));
    // Width capped at 540; the trailing stretch keeps the picker at the row's left edge.
    picker_->setMaximumWidth(540);
    connect(picker_, &GlassSegmentedPicker::activated, this,
            [this](int index) { viewModel().setGeneratorMode(modes.at(static_cast<std::size_t>(index))); });
    row->addWidget(picker_, 1);
    row->addStretch(0);
    return pickerRow;
}

QWidget* GeneratorsView::buildIdentifiersPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("identifiersPage"));
    QVBoxLayout* layout = pageLayout(page);

    auto* card = new VazeGlassCard(12, 12, page);
    card->setObjectName(QStringLiteral("identifiersToolbar"));
    QHBoxLayout* row = cardRow(card, VevoZov::VazeSpacing::xxl);
    // Batch count from 1 to 50.
    countStepper_ = stepper(1, 50, QStringLiteral("countStepper"), VevoZov::VazeTextStyle::body, card);
    // Each setting handler stores the value and then regenerates, so the three columns match the
    // settings they show.
    connect(countStepper_, &GlassStepper::stepped, this, [this](int count) {
        viewModel().setIdBatchCount(count);
        viewModel().regenerateIdentifiers();
    });
    uppercase_ = checkBox(QStringLiteral("uppercaseToggle"), VevoZov::VazeTextStyle::body, card);
    connect(uppercase_, &QAbstractButton::clicked, this, [this](bool checked) {
        viewModel().setUuidUppercase(checked);
        viewModel().regenerateIdentifiers();
    });
    stripHyphens_ = checkBox(QStringLiteral("noHyphensToggle"), VevoZov::VazeTextStyle::body, card);
    connect(stripHyphens_, &QAbstractButton::clicked, this, [this](bool checked) {
        viewModel().setUuidStripHyphens(checked);
        viewModel().regenerateIdentifiers();
    });
    // NanoID length from 8 to 48.
    nanoIDStepper_ = stepper(8, 48, QStringLiteral("nanoIDStepper"), VevoZov::VazeTextStyle::body, card);
    connect(nanoIDStepper_, &GlassStepper::stepped, this, [this](int length) {
        viewModel().setNanoIDLength(length);
        viewModel().regenerateIdentifiers();
    });
    regenerateIdentifiers_ = button(QStringLiteral("regenerateButton"), VevoZov::VazePrimaryButtonStyle{},
                                    card, "arrow.clockwise");
    connect(regenerateIdentifiers_, &QAbstractButton::clicked, this,
            [this] { viewModel().regenerateIdentifiers(); });
    // Settings sit at the left, then a stretch, then the regenerate button at the right edge.
    for (QWidget* control :
         std::initializer_list<QWidget*>{countStepper_, uppercase_, stripHyphens_, nanoIDStepper_})
        row->addWidget(control, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(regenerateIdentifiers_, 0, Qt::AlignVCenter);
    layout->addWidget(card);

    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(VevoZov::VazeSpacing::xl);
    // Column order 0 UUID, 1 ULID, 2 NanoID, matching refreshIdentifiers' titles and lists and
    // copyIdentifiers' lists.
    const char* names[] = {"uuidOutput", "ulidOutput", "nanoIDOutput"};
    for (int i = 0; i < 3; ++i) {
        auto* output = new GlassCodeOutput(
            QString(), QString(), 240, [this, i] { copyIdentifiers(i); }, QString(), page);
        output->setObjectName(QString::fromLatin1(names[i]));
        // Three equal columns, whatever their identifiers' lengths; one identifier to a row, whole: one
        // longer than its column scrolls sideways, never breaks.
        output->setWrapsAtWidth(false);
        QSizePolicy policy = output->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        output->setSizePolicy(policy);
        panels->addWidget(output, 1);
        idOutputs_[static_cast<std::size_t>(i)] = output;
    }
    // The columns take all height left below the toolbar.
    layout->addLayout(panels, 1);
    return page;
}

QWidget* GeneratorsView::buildPasswordPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("passwordPage"));
    QVBoxLayout* layout = pageLayout(page);

    auto* resultCard = new VazeGlassCard(18, 14, page);
    resultCard->setObjectName(QStringLiteral("passwordCard"));
    resultCard->contentLayout()->setSpacing(VevoZov::VazeSpacing::xl);
    QHBoxLayout* passwordRow = cardRow(resultCard, VevoZov::VazeSpacing::m);
    password_ = new PasswordText(resultCard);
    // The password expands along the row, and the copy and regenerate buttons keep their own width
    // at its right.
    passwordRow->addWidget(password_, 1, Qt::AlignVCenter);
    copyPassword_ = button(QStringLiteral("copyPasswordButton"), VevoZov::VazePrimaryButtonStyle{},
                           resultCard, "doc.on.doc");
    connect(copyPassword_, &QAbstractButton::clicked, this, &GeneratorsView::copyPassword);
    passwordRow->addWidget(copyPassword_, 0, Qt::AlignVCenter);
    regeneratePassword_ = button(QStringLiteral("regeneratePasswordButton"),
                                 VevoZov::VazeGlassButtonStyle{false}, resultCard, "arrow.clockwise");
    connect(regeneratePassword_, &QAbstractButton::clicked, this,
            [this] { viewModel().regeneratePassword(); });
    passwordRow->addWidget(regeneratePassword_, 0, Qt::AlignVCenter);

    QHBoxLayout* pills = cardRow(resultCard, VevoZov::VazeSpacing::l);
    // Both pills start with the warning tint; refreshPassword sets the real tint from the entropy.
    entropy_ = new StatPill(QString(), QString(), Tokens::warning(), resultCard);
    entropy_->setObjectName(QStringLiteral("entropyPill"));
    strength_ = new StatPill(QString(), QString(), Tokens::warning(), resultCard);
    strength_->setObjectName(QStringLiteral("strengthPill"));
    pills->addWidget(entropy_, 0, Qt::AlignVCenter);
    pills->addWidget(strength_, 0, Qt::AlignVCenter);
    pills->addStretch(1);
    layout->addWidget(resultCard);

    auto* optionsCard = new VazeGlassCard(14, 12, page);
    optionsCard->setObjectName(QStringLiteral("passwordOptions"));
    optionsCard->contentLayout()->setSpacing(VevoZov::VazeSpacing::xl);
    QHBoxLayout* lengthRow = cardRow(optionsCard, VevoZov::VazeSpacing::m);
    lengthLabel_ = makeGlassLabel(QString(), Fonts::font(VevoZov::VazeTextStyle::passwordLength),
                                  Tokens::textPrimary(), QStringLiteral("lengthLabel"), optionsCard);
    // A fixed width keeps the slider from moving as the number changes digits, as from "Length: 9"
    // to "Length: 128".
    lengthLabel_->setFixedWidth(120);
    lengthRow->addWidget(lengthLabel_, 0, Qt::AlignVCenter);
    lengthSlider_ = new GlassSlider(minimumPasswordLength, maximumPasswordLength, optionsCard);
    lengthSlider_->setObjectName(QStringLiteral("lengthSlider"));
    // Every value the slider reports goes through followSlider, which walks the stored length one
    // step at a time.
    connect(lengthSlider_, &QSlider::valueChanged, this, &GeneratorsView::followSlider);
    lengthRow->addWidget(lengthSlider_, 1, Qt::AlignVCenter);

    QHBoxLayout* classRow = cardRow(optionsCard, VevoZov::VazeSpacing::xxxl);
    for (std::size_t i = 0; i < passwordClasses_.size(); ++i) {
        const PasswordClass& spec = passwordClasses[i];
        VazeGlassCheckBox* box =
            checkBox(QString::fromLatin1(spec.name), VevoZov::VazeTextStyle::control, optionsCard);
        // The setter is captured by value, so each box calls its own class's setter through the
        // pointer-to-member and then regenerates.
        connect(box, &QAbstractButton::clicked, this, [this, set = spec.set](bool checked) {
            (viewModel().*set)(checked);
            viewModel().regeneratePassword();
        });
        classRow->addWidget(box, 0, Qt::AlignVCenter);
        // Stored at the table's index so refreshPassword can pair the box with its getter and
        // labels.
        passwordClasses_[i] = box;
    }
    classRow->addStretch(1);
    layout->addWidget(optionsCard);
    layout->addStretch(1);
    return page;
}

QWidget* GeneratorsView::buildLoremPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("loremPage"));
    QVBoxLayout* layout = pageLayout(page);

    auto* card = new VazeGlassCard(12, 12, page);
    card->setObjectName(QStringLiteral("loremToolbar"));
    QHBoxLayout* row = cardRow(card, VevoZov::VazeSpacing::xxxl);
    // Paragraphs from 1 to 12 and sentences from 1 to 10; each step stores the count and then
    // regenerates the text.
    paragraphs_ = stepper(1, 12, QStringLiteral("paragraphsStepper"), VevoZov::VazeTextStyle::control, card);
    connect(paragraphs_, &GlassStepper::stepped, this, [this](int count) {
        viewModel().setLoremParagraphs(count);
        viewModel().regenerateLorem();
    });
    sentences_ = stepper(1, 10, QStringLiteral("sentencesStepper"), VevoZov::VazeTextStyle::control, card);
    connect(sentences_, &GlassStepper::stepped, this, [this](int count) {
        viewModel().setLoremSentences(count);
        viewModel().regenerateLorem();
    });
    // A text-only copy button, with no symbol.
    copyLorem_ = button(QStringLiteral("copyTextButton"), VevoZov::VazePrimaryButtonStyle{}, card);
    connect(copyLorem_, &QAbstractButton::clicked, this, &GeneratorsView::copyLorem);
    row->addWidget(paragraphs_, 0, Qt::AlignVCenter);
    row->addWidget(sentences_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(copyLorem_, 0, Qt::AlignVCenter);
    layout->addWidget(card);

    loremOutput_ = new GlassCodeOutput(
        QStringLiteral("Lorem Ipsum"), QString(), 300, [this] { copyLorem(); }, QString(), page);
    loremOutput_->setObjectName(QStringLiteral("loremOutput"));
    // Lorem paragraphs are long lines.
    loremOutput_->setWrapsAtWidth(true);
    layout->addWidget(loremOutput_, 1);
    return page;
}

QWidget* GeneratorsView::buildQRPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("qrPage"));
    // Two columns: inputs and actions on the left, the preview card on the right.
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(VevoZov::VazeSpacing::pageSectionGapLoose);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    ToolsStudioViewModel& model = viewModel();
    // The binding ties the editor's text to qrInput and setQrInput and follows qrInputChanged, so
    // typing reaches the model without a handler here.
    qrEditor_ = new GlassCodeEditor(QString(),
                                    GlassTextBinding::of(&model, &ToolsStudioViewModel::qrInput,
                                                         &ToolsStudioViewModel::setQrInput,
                                                         &ToolsStudioViewModel::qrInputChanged),
                                    160, {}, page);
    qrEditor_->setObjectName(QStringLiteral("qrInputEditor"));
    left->addWidget(qrEditor_);

    auto* levelCard = new VazeGlassCard(12, 12, page);
    levelCard->setObjectName(QStringLiteral("qrLevelCard"));
    QHBoxLayout* levelRow = cardRow(levelCard, VevoZov::VazeSpacing::l);
    levelCaption_ = makeGlassLabel(QString(), Fonts::font(VevoZov::VazeTextStyle::body),
                                   Tokens::textSecondary(), QStringLiteral("levelCaption"), levelCard);
    levelRow->addWidget(levelCaption_, 0, Qt::AlignVCenter);
    // Segment order matches `levels`: L, M, Q, H.
    levelPicker_ = new GlassSegmentedPicker({QStringLiteral("L (7%)"), QStringLiteral("M (15%)"),
                                             QStringLiteral("Q (25%)"), QStringLiteral("H (30%)")},
                                            levelCard);
    levelPicker_->setObjectName(QStringLiteral("levelPicker"));
    // 240 wide, or as wide as the four labels need in the studio's fonts, so none is cut.
    levelPicker_->setFixedWidth(std::max(240, levelPicker_->sizeHint().width()));
    connect(levelPicker_, &GlassSegmentedPicker::activated, this,
            [this](int index) { viewModel().setQrCorrectionLevel(QString::fromLatin1(levels[index])); });
    levelRow->addWidget(levelPicker_, 0, Qt::AlignVCenter);
    levelRow->addStretch(1);
    left->addWidget(levelCard);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(VevoZov::VazeSpacing::toolbarGap);
    savePNG_ = button(QStringLiteral("savePNGButton"), VevoZov::VazePrimaryButtonStyle{}, page,
                      "square.and.arrow.down");
    // Saving and copying the image are handled by the view model, not by this view.
    connect(savePNG_, &QAbstractButton::clicked, this, [this] { viewModel().saveQRCodePNG(); });
    copyImage_ =
        button(QStringLiteral("copyImageButton"), VevoZov::VazeGlassButtonStyle{false}, page, "doc.on.doc");
    connect(copyImage_, &QAbstractButton::clicked, this, [this] { viewModel().copyQRCodeImage(); });
    buttons->addWidget(savePNG_);
    buttons->addWidget(copyImage_);
    buttons->addStretch(1);
    left->addLayout(buttons);
    left->addStretch(1);
    // The left column takes the spare width; the preview card keeps its own width and sits at the
    // top.
    columns->addLayout(left, 1);

    auto* previewCard = new VazeGlassCard(18, 14, page);
    previewCard->setObjectName(QStringLiteral("qrPreviewCard"));
    previewCard->contentLayout()->setSpacing(VevoZov::VazeSpacing::l);
    qrPreview_ = new GlassQRPreview(previewCard);
    // Preview and caption are centred in the card.
    previewCard->contentLayout()->addWidget(qrPreview_, 0, Qt::AlignHCenter);
    qrCaption_ = makeGlassLabel(QString(), Fonts::font(VevoZov::VazeTextStyle::small),
                                Tokens::textSecondary(), QStringLiteral("qrCaption"), previewCard);
    qrCaption_->setAlignment(Qt::AlignCenter);
    previewCard->contentLayout()->addWidget(qrCaption_, 0, Qt::AlignHCenter);
    columns->addWidget(previewCard, 0, Qt::AlignTop);
    return page;
}

// Not settled while the base view is not settled, while the lorem output is still feeding, or
// while any of the three identifier outputs is.
bool GeneratorsView::isSettled() const {
    if (!ToolWorkspaceView::isSettled() || loremOutput_->isFeeding())
        return false;
    return std::none_of(idOutputs_.begin(), idOutputs_.end(),
                        [](const GlassCodeOutput* output) { return output->isFeeding(); });
}

void GeneratorsView::refresh() {
    const GeneratorSubMode mode = viewModel().generatorMode();
    // Picker labels are reset on every refresh, so a language change relabels the segments.
    picker_->setLabels({QStringLiteral("UUID / ULID / NanoID"),
                        text(QStringLiteral("CSPRNG Password"), QStringLiteral("CSPRNG Parola")),
                        QStringLiteral("Lorem Ipsum"),
                        text(QStringLiteral("QR Code"), QStringLiteral("QR Kod"))});
    picker_->setCurrentIndex(static_cast<int>(mode));
    // Picker and page both follow the model's mode through its integer value.
    pages_->setCurrentIndex(static_cast<int>(mode));
    // All four pages are refreshed, not only the visible one, so a hidden page is up to date when
    // it is shown.
    refreshIdentifiers();
    refreshPassword();
    refreshLorem();
    refreshQR();
}

void GeneratorsView::refreshIdentifiers() {
    ToolsStudioViewModel& model = viewModel();
    // The label is the prefix and the value, as "Count: 10".
    showStepper(countStepper_, model.idBatchCount(),
                text(QStringLiteral("Count: "), QStringLiteral("Adet: ")));
    countStepper_->setButtonNames(text(QStringLiteral("Decrease Count"), QStringLiteral("Adedi Azalt")),
                                  text(QStringLiteral("Increase Count"), QStringLiteral("Adedi Artır")));
    showStepper(nanoIDStepper_, model.nanoIDLength(), QStringLiteral("NanoID: "));
    nanoIDStepper_->setButtonNames(
        text(QStringLiteral("Decrease NanoID Length"), QStringLiteral("NanoID Uzunluğunu Azalt")),
        text(QStringLiteral("Increase NanoID Length"), QStringLiteral("NanoID Uzunluğunu Artır")));
    uppercase_->setText(text(QStringLiteral("UPPERCASE UUID"), QStringLiteral("BÜYÜK UUID")));
    showChecked(uppercase_, model.uuidUppercase());
    stripHyphens_->setText(text(QStringLiteral("No Hyphens"), QStringLiteral("Tiresiz")));
    showChecked(stripHyphens_, model.uuidStripHyphens());
    regenerateIdentifiers_->setText(text(QStringLiteral("Regenerate"), QStringLiteral("Yeniden Üret")));

    // The NanoID title carries the current length, as "NanoID (21)".
    const QString titles[] = {QStringLiteral("UUID v4"), QStringLiteral("Monotonic ULID"),
                              QStringLiteral("NanoID (%1)").arg(model.nanoIDLength())};
    const QStringList* lists[] = {&model.generatedUUIDs(), &model.generatedULIDs(),
                                  &model.generatedNanoIDs()};
    for (std::size_t i = 0; i < idOutputs_.size(); ++i) {
        idOutputs_[i]->setTitle(titles[i]);
        idOutputs_[i]->setCopyLabel(text(QStringLiteral("Copy All"), QStringLiteral("Tümünü Kopyala")));
        // One identifier per line; unchanged lists leave the output untouched through showContent.
        showContent(idOutputs_[i], lists[i]->join(u'\n'));
    }
}

void GeneratorsView::refreshPassword() {
    ToolsStudioViewModel& model = viewModel();
    const VedeRirurCore::PasswordGenerationResult& result = model.passwordResult();
    // password_ was created as a PasswordText in buildPasswordPage, which the cast relies on to
    // reach setPassword.
    static_cast<PasswordText*>(password_)->setPassword(QString::fromStdString(result.password));
    copyPassword_->setText(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")));
    // A symbol-only button: its tooltip is also its name for screen readers.
    regeneratePassword_->setToolTip(text(QStringLiteral("Regenerate"), QStringLiteral("Yeniden Üret")));
    regeneratePassword_->setAccessibleName(regeneratePassword_->toolTip());

    // The tint has its own threshold, whatever the strength class says.
    const QColor& tint = result.entropyBits >= 80.0 ? Tokens::success() : Tokens::warning();
    entropy_->setLabel(text(QStringLiteral("Entropy"), QStringLiteral("Entropi")));
    // Always a point: QString::number ignores the locale.
    entropy_->setValue(QString::number(result.entropyBits, 'f', 1) + QStringLiteral(" bits"));
    entropy_->setTint(tint);
    strength_->setLabel(text(QStringLiteral("Strength"), QStringLiteral("Güç")));
    strength_->setValue(
        text(QString::fromStdString(result.strengthEN), QString::fromStdString(result.strengthTR)));
    strength_->setTint(tint);

    // The label shows the stored length as it is, while the slider below is clamped to its range.
    const qint64 length = model.passwordLength();
    lengthLabel_->setText(text(QStringLiteral("Length: "), QStringLiteral("Uzunluk: ")) +
                          QString::number(length));
    password_->setAccessibleName(text(QStringLiteral("Password"), QStringLiteral("Parola")));
    lengthSlider_->setAccessibleName(
        text(QStringLiteral("Password Length"), QStringLiteral("Parola Uzunluğu")));
    {
        // Blocked so that setValue does not emit valueChanged, which would run followSlider and
        // write the model again from a refresh.
        const QSignalBlocker blocker(lengthSlider_);
        lengthSlider_->setValue(
            static_cast<int>(std::clamp<qint64>(length, minimumPasswordLength, maximumPasswordLength)));
    }
    // Labels and states follow the table order used when the boxes were built.
    for (std::size_t i = 0; i < passwordClasses_.size(); ++i) {
        const PasswordClass& spec = passwordClasses[i];
        passwordClasses_[i]->setText(text(fromUtf16(spec.en), fromUtf16(spec.tr)));
        showChecked(passwordClasses_[i], (model.*spec.get)());
    }
}

void GeneratorsView::refreshLorem() {
    ToolsStudioViewModel& model = viewModel();
    // Same label pattern as the identifiers: "Paragraphs: 3", "Sentences: 5".
    showStepper(paragraphs_, model.loremParagraphs(),
                text(QStringLiteral("Paragraphs: "), QStringLiteral("Paragraf: ")));
    paragraphs_->setButtonNames(
        text(QStringLiteral("Decrease Paragraphs"), QStringLiteral("Paragraf Sayısını Azalt")),
        text(QStringLiteral("Increase Paragraphs"), QStringLiteral("Paragraf Sayısını Artır")));
    showStepper(sentences_, model.loremSentences(),
                text(QStringLiteral("Sentences: "), QStringLiteral("Cümle: ")));
    sentences_->setButtonNames(
        text(QStringLiteral("Decrease Sentences"), QStringLiteral("Cümle Sayısını Azalt")),
        text(QStringLiteral("Increase Sentences"), QStringLiteral("Cümle Sayısını Artır")));
    copyLorem_->setText(text(QStringLiteral("Copy Text"), QStringLiteral("Metni Kopyala")));
    loremOutput_->setCopyLabel(text(QStringLiteral("Copy"), QStringLiteral("Kopyala")));
    // Unchanged text leaves the output untouched.
    showContent(loremOutput_, model.loremOutput());
}

void GeneratorsView::refreshQR() {
    ToolsStudioViewModel& model = viewModel();
    qrEditor_->setTitle(text(QStringLiteral("QR Content (URL, Wi-Fi, Text)"),
                             QStringLiteral("QR İçeriği (URL, Wi-Fi, Metin)")));
    levelCaption_->setText(text(QStringLiteral("Error Correction:"), QStringLiteral("Hata Düzeltme:")));
    savePNG_->setText(text(QStringLiteral("Save PNG..."), QStringLiteral("PNG Kaydet...")));
    copyImage_->setText(text(QStringLiteral("Copy Image"), QStringLiteral("Görseli Kopyala")));
    qrPreview_->setPlaceholderText(
        text(QStringLiteral("Enter text to generate QR"), QStringLiteral("QR üretmek için metin girin")));

    const QString& input = model.qrInput();
    const QString& level = model.qrCorrectionLevel();
    // Stays -1 when the stored level matches none of the four letters.
    int levelIndex = -1;
    for (int i = 0; i < static_cast<int>(std::size(levels)); ++i)
        if (level == QLatin1StringView(levels[i]))
            levelIndex = i;
    levelPicker_->setCurrentIndex(levelIndex);

    // The render below runs only when qrRequested_.changeTo accepts the pair of input and level;
    // otherwise the preview and qrBytes_ keep their last values.
    if (qrRequested_.changeTo({{input}, level})) {
        // UTF-8 never has fewer bytes than UTF-16 units: a long text is counted, not converted.
        qrBytes_ = utf8Length(input);
        std::optional<Engine::QRCodeImage> code;
        // Empty input, or more than maximumQRBytes bytes, skips the engine: `code` stays empty and
        // the preview gets a null image, which shows the placeholder.
        if (qrBytes_ > 0 && qrBytes_ <= maximumQRBytes) {
            // Counts the render attempts that reach the engine, including those that throw.
            ++qrRenders_;
            try {
                // The engine draws each module as previewScale × previewScale pixels, which
                // moduleImage shrinks back down to one pixel per module.
                code = Engine::generateQRCodeImage(input.toStdString(), previewScale, level.toStdString());
            } catch (const std::exception&) {
                // A render failure shows the placeholder like any other.
            }
        }
        qrPreview_->setImage(code ? moduleImage(*code, static_cast<int>(previewScale)) : QImage());
    }
    // The caption shows on every refresh, even without an image, as "12 bytes · EC M".
    qrCaption_->setText(QString::number(qrBytes_) + QStringLiteral(" bytes \u00B7 EC ") + level);
}

// Counts the UTF-8 bytes of the text without converting it: "a", U+00E9, U+20AC and a surrogate
// pair for U+1F600 give 1 + 2 + 3 + 4 = 10 bytes.
qsizetype GeneratorsView::utf8Length(QStringView text) {
    qsizetype bytes = 0;
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (!QChar::isSurrogate(unit)) {
            bytes += 3;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            // A lone surrogate is converted to "?".
            bytes += 1;
        }
    }
    return bytes;
}

// Walks the stored length toward the slider's value one step at a time, storing and regenerating
// at each step: a jump from 16 to 20 sets 17, 18, 19 and 20 and regenerates four times. An equal
// value runs no step.
void GeneratorsView::followSlider(int length) {
    ToolsStudioViewModel& model = viewModel();
    // From the length the slider showed: a stored length outside its range shows at the nearer end.
    qint64 stored = std::clamp<qint64>(model.passwordLength(), minimumPasswordLength, maximumPasswordLength);
    // The direction is fixed once, and each step moves one unit toward `length`, so the loop ends
    // exactly on it.
    const int step = length > stored ? 1 : -1;
    while (stored != length) {
        stored += step;
        model.setPasswordLength(stored);
        model.regeneratePassword();
    }
}

// `panel` is the column index 0 to 2 captured by the column's copy callback.
void GeneratorsView::copyIdentifiers(int panel) {
    const ToolsStudioViewModel& model = viewModel();
    const QStringList* lists[] = {&model.generatedUUIDs(), &model.generatedULIDs(),
                                  &model.generatedNanoIDs()};
    // Copied joined by newlines, the same text the column shows.
    copyToClipboard(lists[panel]->join(u'\n'), QStringLiteral("Copied to clipboard"),
                    QStringLiteral("Panoya kopyalandı"));
}

void GeneratorsView::copyPassword() {
    // Marked secret, so clipboard histories leave it out.
    viewModel().clipboard().writeSecretText(QString::fromStdString(viewModel().passwordResult().password));
    viewModel().showToast(QStringLiteral("Password copied"), QStringLiteral("Parola kopyalandı"), false);
}

// Copies the model's text, not what the output widget holds.
void GeneratorsView::copyLorem() {
    copyToClipboard(viewModel().loremOutput(), QStringLiteral("Copied to clipboard"),
                    QStringLiteral("Panoya kopyalandı"));
}
