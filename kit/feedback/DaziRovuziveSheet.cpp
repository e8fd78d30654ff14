/*
 * Holds one feedback note in a state object and shows it in a sheet widget that re-renders from
 * that state. Each edit goes from a widget to a state setter, the setter emits changed, and
 * showState writes every widget back from the state under signal blockers, so no edit loops back.
 * Single-value setters emit only when the value differs, while the screenshot setters emit every
 * time. Screenshots come from the clipboard or a file chooser within the count and size limits.
 * submitFeedback hands a snapshot of the note to DaziRovuziveService::submit, and a watcher turns
 * the future into a receipt card, which replaces the composer until sendAnotherNote clears it.
 */
#include "feedback/DaziRovuziveSheet.h"

#include "design/VazeAppIdentity.h"
#include "design/VazeBrandMark.h"
#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"
#include "design/VazeSymbolLabel.h"
#include "feedback/DaziRovuziveError.h"
#include "feedback/DaziRovuziveService.h"
#include "feedback/VazeSheetParts.h"
#include "localization/VazeLocalizationStore.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace VevoZov {

// ---- DaziRovuziveSheetState ----

namespace {

// Stores the value and emits changed only when it differs by ==, so a widget re-sending the text
// it already holds causes no render. For the optional fields, a null value and a present one
// always differ, even when the present one is an empty string.
template <typename T>
void assign(DaziRovuziveSheetState* state, T& field, T value) {
    if (field == value)
        return;
    field = std::move(value);
    emit state->changed();
}

} // namespace

void DaziRovuziveSheetState::setKind(DaziRovuziveKind kind) {
    assign(this, kind_, kind);
}
void DaziRovuziveSheetState::setEmail(const QString& email) {
    assign(this, email_, email);
}
void DaziRovuziveSheetState::setSenderName(const QString& senderName) {
    assign(this, senderName_, senderName);
}
void DaziRovuziveSheetState::setSubject(const QString& subject) {
    assign(this, subject_, subject);
}
void DaziRovuziveSheetState::setMessage(const QString& message) {
    assign(this, message_, message);
}
// Emits every time, even when the list is unchanged; sendAnotherNote relies on this to clear the
// strip.
void DaziRovuziveSheetState::setScreenshots(std::vector<DaziRovuziveScreenshot> screenshots) {
    screenshots_ = std::move(screenshots);
    emit changed();
}
void DaziRovuziveSheetState::addScreenshot(DaziRovuziveScreenshot screenshot) {
    screenshots_.push_back(std::move(screenshot));
    emit changed();
}
// Erases every screenshot with this id. It emits changed even when no screenshot matched.
void DaziRovuziveSheetState::removeScreenshot(const QUuid& id) {
    std::erase_if(screenshots_, [&id](const DaziRovuziveScreenshot& shot) { return shot.id == id; });
    emit changed();
}
void DaziRovuziveSheetState::setSubmitting(bool submitting) {
    assign(this, isSubmitting_, submitting);
}
void DaziRovuziveSheetState::setErrorMessage(const std::optional<QString>& message) {
    assign(this, errorMessage_, message);
}
void DaziRovuziveSheetState::setStatusHint(const std::optional<QString>& hint) {
    assign(this, statusHint_, hint);
}
void DaziRovuziveSheetState::setReceipt(const std::optional<DaziRovuziveReceipt>& receipt) {
    assign(this, receipt_, receipt);
}

// ---- DaziRovuziveSheet ----

namespace {

using namespace VazeSheetParts;

// The label above a field.
QLabel* fieldLabel(const QString& text, const QString& objectName, QWidget* parent) {
    return plainLabel(text, captionFont(QFont::DemiBold), VazeGlassTokens::textSecondary(), objectName,
                      parent);
}

// One kind to choose: its symbol and title on a rounded chip, raised and outlined in the accent when
// chosen. The title is a plain label, so an "&" in it stays a character and makes no mnemonic.
class KindChip : public QAbstractButton {
public:
    // The object name is "feedbackKind-" plus the kind's raw value. The accessible name is the
    // localized title, so assistive tools read the same text the chip shows.
    KindChip(DaziRovuziveKind kind, VazeLanguage language, const QColor& accent, QWidget* parent)
        : QAbstractButton(parent), kind_(kind), accent_(accent) {
        setObjectName(QStringLiteral("feedbackKind-") + kind.rawValue());
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        setAccessibleName(kind.title(language));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        symbol_ = new VazeSymbolLabel(kind.symbolName(), 13, VazeGlassTokens::textSecondary(), this);
        title_ = plainLabel(kind.title(language), captionFont(QFont::Medium), Qt::white,
                            QStringLiteral("feedbackKindTitle"), this);
        // Clicks on the title pass through to the chip, so the whole chip is one button.
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(symbol_, 0, Qt::AlignVCenter);
        row->addWidget(title_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Restyles the symbol's colour and the title's weight whenever the chip emits toggled.
        connect(this, &QAbstractButton::toggled, this, [this](bool on) { showSelection(on); });
    }

    DaziRovuziveKind kind() const { return kind_; }
    // The chip's size is that of its row: symbol, title and the 10/8 margins.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // A click chooses the kind; only the state checks and unchecks a chip.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        // The radius is 10. A chosen chip gets the raised surface and the accent outline at 85%
        // alpha; any other chip gets the base surface and the subtle border.
        VazeGlassPainter::paintShape(painter, QRectF(rect()), 10,
                                     on ? VazeGlassTokens::surface3() : VazeGlassTokens::surface1(),
                                     on ? withAlpha(accent_, 0.85) : VazeGlassTokens::borderSubtle());
    }

private:
    void showSelection(bool on) {
        symbol_->setColor(on ? accent_ : VazeGlassTokens::textSecondary());
        title_->setFont(captionFont(on ? QFont::DemiBold : QFont::Medium));
    }

    DaziRovuziveKind kind_;
    QColor accent_;
    VazeSymbolLabel* symbol_;
    QLabel* title_;
};

// The sheet's prominent action: the accent behind a white label, with a small spinner while busy.
class ProminentButton : public QAbstractButton {
public:
    ProminentButton(const QString& text, const QColor& accent, QWidget* parent)
        : QAbstractButton(parent), accent_(accent) {
        setText(text);
        setFont(calloutFont(QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Advances 30 degrees every 50 ms, which is 12 steps and 600 ms per turn.
        spin_.setInterval(50);
        connect(&spin_, &QTimer::timeout, this, [this] {
            // The modulo keeps the angle within 0 to 330.
            angle_ = (angle_ + 30) % 360;
            update();
        });
    }

    // updateGeometry is needed because sizeHint grows by the spinner's 18 pixels while busy;
    // without it the layout would keep the narrower width.
    void setBusy(bool busy) {
        busy_ = busy;
        if (busy)
            spin_.start();
        else
            spin_.stop();
        updateGeometry();
        update();
    }
    bool isBusy() const { return busy_; }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int spinner = busy_ ? spinnerSide() + 6 : 0;
        // The width is the text's advance, plus 18 when busy, plus 28 of padding; the height is
        // the font height plus 14. For a 100-pixel label the hint is 128 wide when idle and 146
        // when busy.
        return {metrics.horizontalAdvance(text()) + spinner + 28, metrics.height() + 14};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity is 0.55 when disabled, 0.8 while pressed and 1.0 otherwise. The fill and the
        // text are both dimmed.
        painter.setOpacity(!isEnabled() ? 0.55 : isDown() ? 0.8 : 1.0);
        VazeGlassPainter::paintShape(painter, QRectF(rect()), 7, accent_, Qt::transparent);
        QRect textRect = rect();
        if (busy_) {
            const QFontMetrics metrics(font());
            const int spinner = spinnerSide() + 6;
            // This is the left edge of the spinner and text, centred as one block. With a width of
            // 146, text of 100 and a spinner of 18, left is (146 - 100 - 18) / 2 = 14.
            const int left = (width() - metrics.horizontalAdvance(text()) - spinner) / 2;
            // In right-to-left the spinner moves to the mirrored position: 146 - 14 - 12 = 120.
            QRect spinnerRect(isRightToLeft() ? width() - left - spinnerSide() : left,
                              (height() - spinnerSide()) / 2, spinnerSide(), spinnerSide());
            painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
            // Qt angles are in sixteenths of a degree and count counter-clockwise. The arc spans
            // 270 degrees, and its start is -angle, so the gap turns clockwise as angle grows.
            painter.drawArc(QRectF(spinnerRect).adjusted(1, 1, -1, -1), -angle_ * 16, 270 * 16);
            // The text is centred in what remains after the spinner's side is taken away, so the
            // text and spinner do not overlap.
            textRect =
                isRightToLeft() ? textRect.adjusted(0, 0, -spinner, 0) : textRect.adjusted(spinner, 0, 0, 0);
        }
        painter.setPen(Qt::white);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
    static int spinnerSide() { return 12; }

    QColor accent_;
    QTimer spin_;
    int angle_ = 0;
    bool busy_ = false;
};

// A screenshot's picture, scaled to fill its frame and cropped to rounded corners. Decoded once, at
// twice the frame's size so it stays sharp on a 2x screen.
class ThumbnailImage : public QWidget {
public:
    // 112 by 68 pixels; thumbnailCell's width of 124 is this plus its 6-pixel margins.
    static constexpr QSize frame{112, 68};

    ThumbnailImage(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
        setObjectName(QStringLiteral("feedbackThumbnailImage"));
        setFixedSize(frame);
    }

    // Nothing when the bytes are no image Qt can decode.
    static std::optional<QImage> decode(const QByteArray& data) {
        // Reads the bytes through a buffer so QImageReader can detect the format from the content.
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        // Keeping the aspect ratio, this covers at least 224 by 136. A 1000 by 500 image becomes
        // 272 by 136, because matching the width would leave it only 112 high.
        return image.scaled(frame * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipPath(VazeGlassPainter::continuousRect(QRectF(rect()), 8));
        // Fill the frame, cropping the longer side evenly.
        const QSizeF target = QSizeF(size()).scaled(QSizeF(image_.size()), Qt::KeepAspectRatio);
        // Centres that part. In the example it starts at x = (272 - 224) / 2 = 24 and y = 0, so 24
        // pixels are cut from each side.
        const QRectF source((image_.width() - target.width()) / 2, (image_.height() - target.height()) / 2,
                            target.width(), target.height());
        painter.drawImage(QRectF(rect()), image_, source);
    }

private:
    QImage image_;
};

// A rounded cell with the picture, the size text and a remove button. onRemove runs on the
// button's click.
QWidget* thumbnailCell(const DaziRovuziveScreenshot& screenshot, const QString& removeName,
                       std::function<void()> onRemove, QWidget* parent) {
    auto* cell = new RoundedFill(VazeGlassTokens::surface1(), 10, parent);
    cell->setObjectName(QStringLiteral("feedbackThumbnail"));
    cell->setFixedWidth(124);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    // When the bytes cannot be decoded, the cell has no picture and shows only the size and the
    // remove button.
    if (std::optional<QImage> image = ThumbnailImage::decode(screenshot.data))
        column->addWidget(new ThumbnailImage(std::move(*image), cell));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(plainLabel(screenshot.formattedSize(), caption2MonoFont(), VazeGlassTokens::textMuted(),
                              QStringLiteral("feedbackThumbnailSize"), cell),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* remove = new SymbolButton(QStringLiteral("xmark.circle.fill"), 12, VazeGlassTokens::danger(), cell);
    remove->setObjectName(QStringLiteral("feedbackThumbnailRemove"));
    remove->setAccessibleName(removeName);
    // The cell is the connection's context, so the callback is dropped when the cell is deleted.
    QObject::connect(remove, &QAbstractButton::clicked, cell, std::move(onRemove));
    row->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addStretch(1);
    return cell;
}

// In a right-to-left sheet every text starts at the leading (right) edge, Latin ones too (an untranslated
// text, an address, a file size): Qt would otherwise align each by its own script.
void alignToLeadingEdge(QWidget* root) {
    // In left-to-right sheets nothing changes. The function only reaches widgets that exist when
    // it is called, so it is called again for the receipt card and for each new thumbnail cell.
    if (root->layoutDirection() != Qt::RightToLeft)
        return;
    // AlignAbsolute makes AlignRight mean the physical right edge; without it, Qt flips AlignRight
    // to the left in a right-to-left widget.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute;
    for (QLabel* label : root->findChildren<QLabel*>())
        label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | right);
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        edit->setAlignment(right | Qt::AlignVCenter);
    for (QPlainTextEdit* edit : root->findChildren<QPlainTextEdit*>()) {
        // A plain text edit has no alignment setter, so the alignment goes through its document's
        // default text option.
        QTextOption option = edit->document()->defaultTextOption();
        option.setAlignment(right);
        edit->document()->setDefaultTextOption(option);
    }
}

// The details field, five lines high; its text scrolls inside.
class DetailsEditor : public QPlainTextEdit {
public:
    DetailsEditor() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); }
    // Asks for 105 pixels, about five lines, at whatever width the layout gives.
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), 105}; }
};

VazeButton* glassButton(const QString& label, const QString& symbol, const QString& objectName,
                        QWidget* parent) {
    auto* button = new VazeButton(label, VazeGlassButtonStyle{false}, parent);
    button->setObjectName(objectName);
    // A button with an empty symbol name shows only its label.
    if (!symbol.isEmpty())
        button->setSymbol(symbol);
    button->setLabelFont(captionFont());
    return button;
}

// Returns the chosen paths, or an empty list when the dialog is cancelled. The filter lists both
// letter cases so upper-case extensions match on file systems that are case-sensitive.
QStringList chooseImageFiles(QWidget* parent, VazeLanguage language) {
    return QFileDialog::getOpenFileNames(
        parent,
        vazeText(QStringLiteral("Choose Image…"), QStringLiteral("Görsel Seç…"), std::nullopt, language),
        QString(),
        vazeText(QStringLiteral("Images"), QStringLiteral("Görseller"), std::nullopt, language) +
            QStringLiteral(" (*.png *.jpg *.jpeg *.webp *.gif *.PNG *.JPG *.JPEG *.WEBP *.GIF)"),
        nullptr);
}

} // namespace

DaziRovuziveSheet::DaziRovuziveSheet(const QString& appName, const VazeAppVersion& version,
                                     VazeProductPalette palette, VazeLanguage language,
                                     std::optional<QString> baseURL, std::function<void()> onClose,
                                     QWidget* parent)
    : QWidget(parent), appName_(appName), version_(version), palette_(palette), language_(language),
      baseURL_(std::move(baseURL)), onClose_(std::move(onClose)), state_(new DaziRovuziveSheetState(this)) {
    setObjectName(QStringLiteral("feedbackSheet"));
    // The sheet's direction follows the language, and every child inherits it, including the later
    // right-to-left alignment.
    setLayoutDirection(language_.layoutDirection());
    setMinimumSize(minimumSheetSize);
    // The default chooser captures the language by value; setFileChooser can replace it.
    fileChooser_ = [language](QWidget* parentWidget) { return chooseImageFiles(parentWidget, language); };

    ground_ = new VazeGroundBackground(palette_, this);
    ground_->setObjectName(QStringLiteral("feedbackGround"));
    // Escape is bound only when there is a close callback. Its context is the whole window, so it
    // works from any focused field.
    if (onClose_) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, this, [this] { onClose_(); });
    }

    // The header and composer sit in one scrolling column, so a short window scrolls instead of
    // squeezing the cards.
    QScrollArea* scroll = glassScrollArea(QStringLiteral("feedbackScroll"), this);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("feedbackContent"));
    stack_ = new QVBoxLayout(content);
    stack_->setContentsMargins(20, 20, 20, 20);
    stack_->setSpacing(16);
    stack_->addWidget(buildHeader());
    composer_ = buildComposer();
    stack_->addWidget(composer_);
    stack_->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Connected before the first showState. That first call also sets the send button's text,
    // which is created empty.
    connect(state_, &DaziRovuziveSheetState::changed, this, &DaziRovuziveSheet::showState);
    showState();
    // Runs after every child is built, because the function only reaches widgets that already
    // exist.
    alignToLeadingEdge(this);
}

DaziRovuziveSheet::~DaziRovuziveSheet() = default;

void DaziRovuziveSheet::setFileChooser(FileChooser chooser) {
    fileChooser_ = std::move(chooser);
}

// Picks the English or the Turkish text for the sheet's language.
QString DaziRovuziveSheet::text(const QString& en, const QString& tr) const {
    return vazeText(en, tr, std::nullopt, language_);
}

// The ground is not in the layout, so it is resized by hand on every resize and lowered beneath
// the scroll area.
void DaziRovuziveSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ground_->setGeometry(rect());
    ground_->lower();
}

QWidget* DaziRovuziveSheet::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("feedbackHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A 28-pixel brand mark, top-aligned beside the wrapping titles.
    row->addWidget(appBrandMark(appName_, 28, QStringLiteral("feedbackBrandMark"), header), 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(wrappingLabel(
        text(QStringLiteral("We continuously improve our programs by listening to you"),
             QStringLiteral("Sizi dinleyerek programlarımızı sürekli geliştiriyoruz")),
        VazeFonts::system(16, QFont::Bold), Qt::white, QStringLiteral("feedbackTitle"), header));
    titles->addWidget(wrappingLabel(
        text(QStringLiteral("Spotted a bug in ") + appName_ +
                 QStringLiteral(", have a feature wish, or a new app idea? Share your email and an optional "
                                "screenshot."),
             appName_ +
                 QStringLiteral(" içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program "
                                "fikriniz mi var? E-postanız ve ekran görüntüsüyle bize yazın.")),
        captionFont(), VazeGlassTokens::textSecondary(), QStringLiteral("feedbackSubtitle"), header));
    row->addLayout(titles, 1);

    // Close button only when the caller gave a close callback; the same rule holds for Escape and
    // Done.
    if (onClose_) {
        auto* close = new SymbolButton(QStringLiteral("xmark.circle.fill"), 18,
                                       VazeGlassTokens::textSecondary(), header);
        close->setObjectName(QStringLiteral("feedbackClose"));
        close->setAccessibleName(text(QStringLiteral("Close"), QStringLiteral("Kapat")));
        connect(close, &QAbstractButton::clicked, this, [this] { onClose_(); });
        row->addWidget(close, 0, Qt::AlignTop);
    }
    return header;
}

QWidget* DaziRovuziveSheet::buildComposer() {
    auto* composer = new QWidget(this);
    composer->setObjectName(QStringLiteral("feedbackComposer"));
    auto* column = new QVBoxLayout(composer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildKindCard());
    column->addWidget(buildFieldsCard());
    column->addWidget(buildScreenshotsCard());
    column->addWidget(buildBanner());
    column->addWidget(buildActionRow());
    return composer;
}

QWidget* DaziRovuziveSheet::buildKindCard() {
    VazeGlassCard* card = glassCard(14, QStringLiteral("feedbackKindCard"), 10, this);
    QVBoxLayout* column = card->contentLayout();
    column->addWidget(fieldLabel(text(QStringLiteral("What is this about?"), QStringLiteral("Konu türü")),
                                 QStringLiteral("feedbackKindLabel"), card));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(8);
    const auto& kinds = DaziRovuziveKind::allCases();
    // Chips fill two columns row by row: chip i goes to row i / 2, column i % 2. With five kinds
    // the rows are 0, 0, 1, 1, 2.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto* chip = new KindChip(kinds[i], language_, palette_.accentColor(), card);
        // A click only sets the kind in the state. showState then checks the chip whose kind
        // matches and unchecks every other chip.
        connect(chip, &QAbstractButton::clicked, this, [this, kind = kinds[i]] { state_->setKind(kind); });
        grid->addWidget(chip, static_cast<int>(i / 2), static_cast<int>(i % 2));
        chips_.push_back(chip);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    return card;
}

QWidget* DaziRovuziveSheet::buildFieldsCard() {
    VazeGlassCard* card = glassCard(14, QStringLiteral("feedbackFieldsCard"), 12, this);
    QVBoxLayout* column = card->contentLayout();

    // Reparents the input into a box under its label. The label's object name is the input's name
    // plus "Label".
    auto field = [card](const QString& label, const QString& objectName, QWidget* input) {
        auto* box = new QWidget(card);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        stack->addWidget(fieldLabel(label, objectName + QStringLiteral("Label"), box));
        input->setParent(box);
        input->setObjectName(objectName);
        stack->addWidget(input);
        return box;
    };
    // Created without a parent; the field lambda gives it one.
    auto lineEdit = [](const QString& placeholder) {
        auto* edit = new QLineEdit;
        vazeGlassInputField(edit);
        edit->setPlaceholderText(placeholder);
        return edit;
    };

    email_ = lineEdit(text(QStringLiteral("name@example.com"), QStringLiteral("adiniz@ornek.com.tr")));
    senderName_ = lineEdit(text(QStringLiteral("Optional"), QStringLiteral("Opsiyonel")));
    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(10);
    firstRow->addWidget(field(text(QStringLiteral("Your Email *"), QStringLiteral("E-posta Adresiniz *")),
                              QStringLiteral("feedbackEmail"), email_),
                        1);
    firstRow->addWidget(field(text(QStringLiteral("Name (optional)"), QStringLiteral("Adınız (opsiyonel)")),
                              QStringLiteral("feedbackName"), senderName_),
                        1);
    column->addLayout(firstRow);

    subject_ = lineEdit(
        text(QStringLiteral("Summarize in one line…"), QStringLiteral("Konuyu tek cümlede özetleyin…")));
    column->addWidget(field(text(QStringLiteral("Short Title *"), QStringLiteral("Kısa Başlık *")),
                            QStringLiteral("feedbackSubject"), subject_));

    message_ = new DetailsEditor;
    vazeGlassInputField(message_, 8, 6, 6);
    message_->setFont(VazeFonts::system(13));
    message_->setMinimumHeight(105);
    // Tab moves focus to the next widget instead of typing a tab character.
    message_->setTabChangesFocus(true);
    column->addWidget(field(text(QStringLiteral("Details *"), QStringLiteral("Detaylar / Fikriniz *")),
                            QStringLiteral("feedbackMessage"), message_));

    // Every edit goes to the state at once.
    connect(email_, &QLineEdit::textChanged, state_, &DaziRovuziveSheetState::setEmail);
    connect(senderName_, &QLineEdit::textChanged, state_, &DaziRovuziveSheetState::setSenderName);
    connect(subject_, &QLineEdit::textChanged, state_, &DaziRovuziveSheetState::setSubject);
    // QPlainTextEdit::textChanged carries no text, so the lambda reads the whole text on every
    // change.
    connect(message_, &QPlainTextEdit::textChanged, this,
            [this] { state_->setMessage(message_->toPlainText()); });
    return card;
}

QWidget* DaziRovuziveSheet::buildScreenshotsCard() {
    VazeGlassCard* card = glassCard(14, QStringLiteral("feedbackScreenshotsCard"), 10, this);
    QVBoxLayout* column = card->contentLayout();

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(symbolTitle(QStringLiteral("photo.on.rectangle.angled"),
                                    text(QStringLiteral("Screenshots (optional, up to 5)"),
                                         QStringLiteral("Ekran Görüntüleri (opsiyonel, en fazla 5)")),
                                    captionFont(QFont::DemiBold), Qt::white,
                                    QStringLiteral("feedbackScreenshotsTitle"), card),
                        1);
    VazeButton* paste =
        glassButton(text(QStringLiteral("Paste Clipboard"), QStringLiteral("Panodan Yapıştır")),
                    QStringLiteral("doc.on.clipboard"), QStringLiteral("feedbackPaste"), card);
    connect(paste, &QAbstractButton::clicked, this, &DaziRovuziveSheet::pasteFromClipboard);
    titleRow->addWidget(paste, 0, Qt::AlignVCenter);
    VazeButton* choose =
        glassButton(text(QStringLiteral("Choose Image…"), QStringLiteral("Görsel Seç…")),
                    QStringLiteral("plus.circle"), QStringLiteral("feedbackChooseImage"), card);
    connect(choose, &QAbstractButton::clicked, this, &DaziRovuziveSheet::pickScreenshotsFromDisk);
    // Kept as the start of the tab chain that showThumbnails builds through the remove buttons.
    chooseImage_ = choose;
    titleRow->addWidget(choose, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    // Starts empty; showState shows it only while the state holds a status hint.
    hint_ = wrappingLabel(QString(), caption2Font(), VazeGlassTokens::textSecondary(),
                          QStringLiteral("feedbackHint"), card);
    column->addWidget(hint_);

    thumbnails_ = new QScrollArea(card);
    thumbnails_->setObjectName(QStringLiteral("feedbackThumbnails"));
    // Tab goes to the remove buttons, not to the strip; the ring scrolls a focused one into sight.
    thumbnails_->setFocusPolicy(Qt::NoFocus);
    thumbnails_->setFrameShape(QFrame::NoFrame);
    // There are no scroll bars, and showThumbnails fixes the strip's height to its tallest cell.
    thumbnails_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnails_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnails_->setWidgetResizable(true);
    thumbnails_->setAutoFillBackground(false);
    thumbnails_->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget(thumbnails_);
    strip->setObjectName(QStringLiteral("feedbackThumbnailStrip"));
    thumbnailRow_ = new QHBoxLayout(strip);
    thumbnailRow_->setContentsMargins(0, 0, 0, 0);
    thumbnailRow_->setSpacing(10);
    // The trailing stretch keeps the cells at the leading edge. It is the one item that
    // showThumbnails keeps when it rebuilds the row.
    thumbnailRow_->addStretch(1);
    thumbnails_->setWidget(strip);
    strip->setAutoFillBackground(false);
    column->addWidget(thumbnails_);
    return card;
}

QWidget* DaziRovuziveSheet::buildBanner() {
    // The danger colour at 22% alpha; showState shows the banner only while an error message is
    // present.
    banner_ = new RoundedFill(withAlpha(VazeGlassTokens::danger(), 0.22), 10, this);
    banner_->setObjectName(QStringLiteral("feedbackBanner"));
    auto* row = new QHBoxLayout(banner_);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    row->addWidget(new VazeSymbolLabel(QStringLiteral("exclamationmark.triangle.fill"), 12,
                                       VazeGlassTokens::warning(), banner_),
                   0, Qt::AlignVCenter);
    bannerText_ =
        wrappingLabel(QString(), captionFont(), Qt::white, QStringLiteral("feedbackBannerText"), banner_);
    row->addWidget(bannerText_, 1, Qt::AlignVCenter);
    return banner_;
}

QWidget* DaziRovuziveSheet::buildActionRow() {
    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("feedbackActions"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    VazeButton* browser =
        glassButton(text(QStringLiteral("Open in Browser"), QStringLiteral("Tarayıcıda Aç")),
                    QStringLiteral("safari"), QStringLiteral("feedbackOpenInBrowser"), actions);
    // Reads the kind at click time, so the web page opens for the kind chosen at that moment.
    connect(browser, &QAbstractButton::clicked, this, [this] {
        DaziRovuziveService::openInBrowser(appName_, version_, state_->kind(), language_, baseURL_);
    });
    row->addWidget(browser, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Shows the app name, " v" and the short version.
    row->addWidget(plainLabel(appName_ + QStringLiteral(" v") + version_.shortVersion, caption2MonoFont(),
                              VazeGlassTokens::textMuted(), QStringLiteral("feedbackVersion"), actions),
                   0, Qt::AlignVCenter);
    // Created with no text; showState sets "Send Feedback" or "Sending…".
    send_ = new ProminentButton(QString(), palette_.accentColor(), actions);
    send_->setObjectName(QStringLiteral("feedbackSend"));
    connect(send_, &QAbstractButton::clicked, this, &DaziRovuziveSheet::submitFeedback);
    row->addWidget(send_, 0, Qt::AlignVCenter);
    return actions;
}

QWidget* DaziRovuziveSheet::buildReceiptCard(const DaziRovuziveReceipt& receipt) {
    VazeGlassCard* card = glassCard(20, QStringLiteral("feedbackReceipt"), 12, this);
    QVBoxLayout* column = card->contentLayout();

    auto* thanks = new QHBoxLayout;
    thanks->setSpacing(8);
    thanks->addWidget(
        new VazeSymbolLabel(QStringLiteral("checkmark.seal.fill"), 22, VazeGlassTokens::success(), card), 0,
        Qt::AlignVCenter);
    thanks->addWidget(wrappingLabel(text(QStringLiteral("Thank you for sharing!"),
                                         QStringLiteral("Zaman ayırıp yazdığınız için teşekkürler!")),
                                    headlineFont(), Qt::white, QStringLiteral("feedbackThanks"), card),
                      1, Qt::AlignVCenter);
    column->addLayout(thanks);
    column->addWidget(wrappingLabel(receipt.message, calloutFont(), VazeGlassTokens::textSecondary(),
                                    QStringLiteral("feedbackReceiptMessage"), card));

    auto* details = new QHBoxLayout;
    details->setSpacing(10);
    auto* pill = new RoundedFill(VazeGlassTokens::surface2(), 8, card);
    pill->setObjectName(QStringLiteral("feedbackReferencePill"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 5, 10, 5);
    pillRow->addWidget(plainLabel(text(QStringLiteral("Reference"), QStringLiteral("Takip Kodu")) +
                                      QStringLiteral(": ") + receipt.referenceCode,
                                  VazeFonts::monospaced(10, QFont::Bold), Qt::white,
                                  QStringLiteral("feedbackReference"), pill));
    details->addWidget(pill, 0, Qt::AlignVCenter);
    // The camera line appears only when the reply counted one or more attachments.
    if (receipt.attachmentsCount >= 1) {
        // The camera in colour: Qt would otherwise take the first font of any kind that holds the sign.
        QFont font = captionFont();
        // The colour emoji family comes second, so ordinary text uses the system family and only
        // the sign falls back to the emoji font.
        font.setFamilies({VazeFonts::systemFamily(), QStringLiteral("Noto Color Emoji")});
        details->addWidget(plainLabel(QStringLiteral("📷 ") + QString::number(receipt.attachmentsCount), font,
                                      VazeGlassTokens::textSecondary(), QStringLiteral("feedbackAttachments"),
                                      card),
                           0, Qt::AlignVCenter);
    }
    details->addStretch(1);
    column->addLayout(details);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 4, 0, 0);
    VazeButton* another =
        glassButton(text(QStringLiteral("Send Another Note"), QStringLiteral("Yeni Bildirim Gönder")),
                    QString(), QStringLiteral("feedbackSendAnother"), card);
    connect(another, &QAbstractButton::clicked, this, &DaziRovuziveSheet::sendAnotherNote);
    actions->addWidget(another, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    // Done closes the sheet through the same callback as the close button.
    if (onClose_) {
        auto* done = new ProminentButton(text(QStringLiteral("Done"), QStringLiteral("Tamam")),
                                         palette_.accentColor(), card);
        done->setObjectName(QStringLiteral("feedbackDone"));
        connect(done, &QAbstractButton::clicked, this, [this] { onClose_(); });
        actions->addWidget(done, 0, Qt::AlignVCenter);
    }
    column->addLayout(actions);
    return card;
}

void DaziRovuziveSheet::showState() {
    const DaziRovuziveSheetState& state = *state_;
    // chips_ holds only the KindChip objects made in buildKindCard, which the cast relies on.
    for (QAbstractButton* chip : chips_) {
        // The blocker stops setChecked from emitting toggled or clicked, so rendering never feeds
        // back into the state.
        const QSignalBlocker blocker(chip);
        chip->setChecked(static_cast<KindChip*>(chip)->kind() == state.kind());
    }
    // Written back only when different, so the cursor and undo history of an edited field survive.
    for (auto [edit, value] : {std::pair{email_, &state.email()}, std::pair{senderName_, &state.senderName()},
                               std::pair{subject_, &state.subject()}}) {
        if (edit->text() != *value) {
            const QSignalBlocker blocker(edit);
            edit->setText(*value);
        }
    }
    if (message_->toPlainText() != state.message()) {
        const QSignalBlocker blocker(message_);
        message_->setPlainText(state.message());
    }
    // A hint that is present but empty still shows the label.
    hint_->setVisible(state.statusHint().has_value());
    hint_->setText(state.statusHint().value_or(QString()));
    showThumbnails();
    banner_->setVisible(state.errorMessage().has_value());
    bannerText_->setText(state.errorMessage().value_or(QString()));

    // send_ is the ProminentButton made in buildActionRow.
    auto* send = static_cast<ProminentButton*>(send_);
    send->setEnabled(!state.isSubmitting());
    // While submitting, the button is disabled and shows the spinner, which prevents a second
    // upload of the same note.
    send->setBusy(state.isSubmitting());
    send->setText(state.isSubmitting()
                      ? text(QStringLiteral("Sending…"), QStringLiteral("Gönderiliyor…"))
                      : text(QStringLiteral("Send Feedback"), QStringLiteral("Geri Bildirimi Gönder")));
    // The hint depends on the text and on the busy state, so the layout is asked to measure again.
    send->updateGeometry();

    // The receipt card is built once, the first time a receipt appears. It is inserted at the
    // composer's index so it takes the composer's place, and the composer is hidden, not deleted,
    // which keeps its fields for "Send Another Note".
    if (state.receipt() && !receiptCard_) {
        receiptCard_ = buildReceiptCard(*state.receipt());
        alignToLeadingEdge(receiptCard_);
        stack_->insertWidget(stack_->indexOf(composer_), receiptCard_);
        composer_->hide();
    } else if (!state.receipt() && receiptCard_) {
        // Its own "Send Another Note" button may be the sender still on the stack.
        receiptCard_->hide();
        receiptCard_->deleteLater();
        // Clearing the pointer lets the next receipt build a fresh card.
        receiptCard_ = nullptr;
        composer_->show();
    }
}

void DaziRovuziveSheet::showThumbnails() {
    std::vector<QUuid> ids;
    ids.reserve(state_->screenshots().size());
    for (const DaziRovuziveScreenshot& screenshot : state_->screenshots())
        ids.push_back(screenshot.id);
    // Visibility is updated on every call, even when the cells stay the same.
    thumbnails_->setVisible(!ids.empty());
    // Compares the ids in order, so edits to other fields do not rebuild the cells. A removal, an
    // addition or a reordering does rebuild them.
    if (ids == shownThumbnails_)
        return;
    shownThumbnails_ = std::move(ids);
    // Deletes every cell but the trailing stretch, first the widget and then its layout item.
    while (thumbnailRow_->count() > 1) {
        QLayoutItem* item = thumbnailRow_->takeAt(0);
        delete item->widget();
        delete item;
    }
    int index = 0;
    int height = 0;
    // Made after the rest of the sheet, yet read after the buttons that add them.
    QWidget* previous = chooseImage_;
    for (const DaziRovuziveScreenshot& screenshot : state_->screenshots()) {
        QWidget* cell = thumbnailCell(
            screenshot, text(QStringLiteral("Remove Screenshot"), QStringLiteral("Ekran Görüntüsünü Kaldır")),
            [this, id = screenshot.id] { state_->removeScreenshot(id); }, thumbnailRow_->parentWidget());
        alignToLeadingEdge(cell);
        // Inserted before the stretch, in the state's order.
        thumbnailRow_->insertWidget(index++, cell);
        // The strip takes the height of the tallest cell. It becomes 0 when there are no
        // screenshots, and then the strip is hidden anyway.
        height = std::max(height, cell->sizeHint().height());
        auto* remove = cell->findChild<QAbstractButton*>(QStringLiteral("feedbackThumbnailRemove"));
        // Links each remove button after the one before it, starting from the "Choose Image…"
        // button.
        setTabOrder(previous, remove);
        previous = remove;
    }
    thumbnails_->setFixedHeight(height);
}

void DaziRovuziveSheet::pasteFromClipboard() {
    // Clears any old error first, so the banner shows only this attempt's outcome.
    state_->setErrorMessage(std::nullopt);
    // Refuses when the list already holds maxScreenshots - 1 or more... precisely, size > 4: with
    // 5 screenshots, 5 > 4, so a sixth is refused before the clipboard is read.
    if (state_->screenshots().size() > static_cast<std::size_t>(DaziRovuziveService::maxScreenshots - 1)) {
        state_->setErrorMessage(DaziRovuziveError::tooManyScreenshots(DaziRovuziveService::maxScreenshots)
                                    .errorDescription(language_));
        return;
    }
    std::optional<DaziRovuziveScreenshot> screenshot = DaziRovuziveService::readScreenshotFromPasteboard();
    // An empty clipboard is a hint, not an error; the banner stays hidden.
    if (!screenshot) {
        state_->setStatusHint(text(
            QStringLiteral(
                "No image found on the clipboard right now. Take a screenshot first, then click Paste."),
            QStringLiteral("Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a "
                           "tıklayın.")));
        return;
    }
    // Anything over 5,242,880 bytes is refused with the megabyte figure in the message.
    if (screenshot->data.size() > DaziRovuziveService::maxScreenshotBytes) {
        state_->setErrorMessage(
            DaziRovuziveError::screenshotTooLarge(DaziRovuziveService::maxScreenshotMegabytes)
                .errorDescription(language_));
        return;
    }
    // The screenshot is added and then the success hint replaces any earlier hint.
    state_->addScreenshot(std::move(*screenshot));
    state_->setStatusHint(text(QStringLiteral("Screenshot pasted from clipboard."),
                               QStringLiteral("Panodaki ekran görüntüsü eklendi.")));
}

void DaziRovuziveSheet::pickScreenshotsFromDisk() {
    state_->setErrorMessage(std::nullopt);
    // Without a chooser the list is empty and nothing is added.
    const QStringList paths = fileChooser_ ? fileChooser_(this) : QStringList();
    using Outcome = DaziRovuziveService::DaziRovuziveScreenshotFile::Outcome;
    for (const QString& path : paths) {
        // The limit is checked before each file. The first files are kept up to five, and the loop
        // stops with an error at the first path beyond that.
        if (state_->screenshots().size() >
            static_cast<std::size_t>(DaziRovuziveService::maxScreenshots - 1)) {
            state_->setErrorMessage(DaziRovuziveError::tooManyScreenshots(DaziRovuziveService::maxScreenshots)
                                        .errorDescription(language_));
            return;
        }
        DaziRovuziveService::DaziRovuziveScreenshotFile file = DaziRovuziveService::readScreenshotFile(path);
        // A file that is too large sets the error and the loop goes on with the next path; skipped
        // files are passed over without a message.
        if (file.outcome == Outcome::tooLarge)
            state_->setErrorMessage(
                DaziRovuziveError::screenshotTooLarge(DaziRovuziveService::maxScreenshotMegabytes)
                    .errorDescription(language_));
        else if (file.outcome == Outcome::read)
            state_->addScreenshot(std::move(*file.screenshot));
    }
}

void DaziRovuziveSheet::submitFeedback() {
    state_->setErrorMessage(std::nullopt);
    // Setting submitting disables the send button and starts its spinner through showState.
    state_->setSubmitting(true);
    // The note as it is now: later edits do not reach this upload.
    lastUpload_ = DaziRovuziveService::submit(
        appName_, version_, state_->kind(), state_->email(), state_->senderName(), state_->subject(),
        state_->message(), state_->screenshots(), language_, baseURL_, DaziRovuziveService::sharedSession());
    // The watcher belongs to the state: when the sheet goes, it goes, and the answer touches nothing.
    auto* watcher = new QFutureWatcher<DaziRovuziveReceipt>(state_);
    // Captures the state and the language, not the sheet, and runs in the state's context, so the
    // lambda needs nothing from the sheet.
    connect(watcher, &QFutureWatcherBase::finished, state_, [state = state_, watcher, language = language_] {
        // The watcher is deleted once the event loop returns, after this lambda has finished with
        // it.
        watcher->deleteLater();
        QFuture<DaziRovuziveReceipt> upload = watcher->future();
        std::optional<DaziRovuziveReceipt> receipt;
        QString failure;
        try {
            // The future has already finished here. Waiting on it rethrows the DaziRovuziveError
            // that the upload failed with, which the catch below turns into a message.
            upload.waitForFinished();
            // A future that finished without a result is treated as a cancelled network request.
            if (upload.resultCount() > 0)
                receipt = upload.result();
            else
                failure = DaziRovuziveError::networkFailure(QStringLiteral("Operation canceled"))
                              .errorDescription(language);
        } catch (const DaziRovuziveError& error) {
            failure = error.errorDescription(language);
        }
        // Submitting is cleared before the receipt or the error is set, so each change emits and
        // renders in turn.
        state->setSubmitting(false);
        if (receipt)
            state->setReceipt(receipt);
        else
            state->setErrorMessage(failure);
    });
    // The future is set only after the finished connection exists, so even an upload that has
    // already finished reaches the handler.
    watcher->setFuture(lastUpload_);
}

// Clears the receipt first, which removes the card and shows the composer again. The kind, e-mail
// and name are kept; the subject, message, screenshots and error are cleared.
void DaziRovuziveSheet::sendAnotherNote() {
    state_->setReceipt(std::nullopt);
    state_->setSubject(QString());
    state_->setMessage(QString());
    state_->setScreenshots({});
    state_->setErrorMessage(std::nullopt);
}

} // namespace VevoZov
