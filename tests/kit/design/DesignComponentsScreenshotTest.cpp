/*
 * Builds one 980-pixel-wide showcase of the kit's glass components on the deepAmber ground and
 * saves it at two scales, then lays the symbol table out three across and saves that as a second
 * sheet. Small factories (text, caption, section, primary, glass) return unparented widgets; the
 * layouts then reparent them, so each widget's lifetime follows the showcase or sheet it ends up
 * in. The first test first renders the showcase, then waits until the pressed primary button's
 * pressProgress reaches 1.0, and only then saves. It then checks that the @2x image is exactly
 * twice the 1x image, whose width must be 980.
 */
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeFlowLayout.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeSymbols.h"
#include "design/VazeToastBanner.h"
#include "design/VazeVersionBadge.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// Plain text format keeps values such as the URL or the JSON from being read as rich text. The
// colour goes into the palette's WindowText role, which QLabel paints its text with.
QLabel* text(const QString& value, const QFont& font, const QColor& color, QWidget* parent = nullptr) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Muted 11-point medium label, used for the row captions of the button grid and for the names in
// the stat cards.
QLabel* caption(const QString& value) {
    return text(value, VazeFonts::system(11, QFont::Medium), VazeGlassTokens::textMuted());
}

// Returns a card made with the arguments 16 and 14 whose content layout already holds a header
// row: the symbol at 14 in the deepAmber accent, the title, then a stretch that keeps both at the
// left. Callers append their own content below this header.
VazeGlassCard* section(const QString& title, const QString& symbol) {
    auto* card = new VazeGlassCard(16, 14);
    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    header->addWidget(
        new VazeSymbolLabel(symbol, 14, VazeProductPalette(VazeProductPalette::deepAmber).accentColor()));
    header->addWidget(text(title, VazeFonts::system(13, QFont::DemiBold), VazeGlassTokens::textPrimary()));
    header->addStretch(1);
    card->contentLayout()->addLayout(header);
    return card;
}

// A row: a caption column, then the widgets, left-aligned.
void addRow(QGridLayout* grid, int row, const QString& label, std::initializer_list<QWidget*> widgets) {
    // Column 0 holds the caption and column 1 a nested row, so the widgets keep their own widths
    // instead of taking grid cells.
    grid->addWidget(caption(label), row, 0, Qt::AlignVCenter);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    for (QWidget* widget : widgets)
        line->addWidget(widget, 0, Qt::AlignVCenter);
    // The trailing stretch takes up the spare width, which keeps the widgets packed at the left of
    // the column.
    line->addStretch(1);
    grid->addLayout(line, row, 1);
}

// setDown puts the button in its pressed state without a click, so the screenshot can show the
// pressed look. The defaults give a resting, enabled button.
VazeButton* primary(const QString& label, bool pressed = false, bool enabled = true) {
    auto* button = new VazeButton(label, VazePrimaryButtonStyle{});
    button->setDown(pressed);
    button->setEnabled(enabled);
    return button;
}

// The active flag goes into the style. The empty default symbol is passed to setSymbol unchanged.
// The Symbols row passes an empty label with a symbol to get an icon-only button.
VazeButton* glass(const QString& label, bool active, bool pressed = false, const QString& symbol = {},
                  bool enabled = true) {
    auto* button = new VazeButton(label, VazeGlassButtonStyle{active});
    button->setSymbol(symbol);
    button->setDown(pressed);
    button->setEnabled(enabled);
    return button;
}

// A token's colour in a small squircle, with its name.
class Swatch : public QWidget {
public:
    // The font is set before it is measured, so the width matches what paintEvent draws. Width is
    // the 22-pixel chip, a 7-pixel gap and the name's advance; a name 80 pixels wide gives 22 + 7
    // + 80 = 109. The height is the chip alone, which gives the flow layout fixed sizes to pack.
    Swatch(const QString& name, const QColor& color) : name_(name), color_(color) {
        setFont(VazeFonts::monospaced(10.5, QFont::Medium));
        const QFontMetrics fm(font());
        setFixedSize(kChip + 7 + fm.horizontalAdvance(name_), kChip);
    }

protected:
    // Paints the chip as a shape with radius argument 6, filled with the token colour and outlined
    // with borderSubtle. The name follows in the rectangle to the right of the chip, centred on
    // the chip's height.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VazeGlassPainter::paintShape(painter, QRectF(0, 0, kChip, kChip), 6, color_,
                                     VazeGlassTokens::borderSubtle());
        painter.setPen(VazeGlassTokens::textSecondary());
        painter.drawText(QRectF(kChip + 7, 0, width() - kChip - 7, kChip), Qt::AlignLeft | Qt::AlignVCenter,
                         name_);
    }

private:
    // One constant drives both the fixed size and the painted geometry, so the two stay in step.
    static constexpr int kChip = 22;
    QString name_;
    QColor color_;
};

// Every component on the deepAmber ground, as the closing screenshots show them.
class Showcase : public QWidget {
public:
    // Layout order: the header with the title and badges, then two columns of equal stretch
    // (buttons, fields and cards on the left; toasts, flow layout and tokens on the right), then
    // the symbols card across the full width.
    Showcase() {
        setObjectName(QStringLiteral("designComponents"));
        auto* root = new QVBoxLayout(this);
        root->setContentsMargins(28, 24, 28, 28);
        root->setSpacing(16);

        auto* header = new QHBoxLayout;
        header->setSpacing(10);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(3);
        titles->addWidget(text(QStringLiteral("Glass components"), VazeFonts::system(22, QFont::Bold),
                               VazeGlassTokens::textPrimary()));
        titles->addWidget(
            text(QStringLiteral("Tokens, cards, buttons, fields, toasts, flow layout and symbols"),
                 VazeFonts::system(12.5), VazeGlassTokens::textSecondary()));
        header->addLayout(titles);
        header->addStretch(1);
        // One version value feeds two badges, one built with true and one with false, so both
        // renderings of the badge appear side by side.
        const VazeAppVersion version{QStringLiteral("1.0.0"), QStringLiteral("1")};
        header->addWidget(new VazeVersionBadge(version, true), 0, Qt::AlignTop);
        header->addWidget(new VazeVersionBadge(version, false), 0, Qt::AlignTop);
        root->addLayout(header);

        auto* columns = new QHBoxLayout;
        columns->setSpacing(16);
        auto* left = new QVBoxLayout;
        left->setSpacing(16);
        auto* right = new QVBoxLayout;
        right->setSpacing(16);
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);
        root->addLayout(columns);

        // Buttons in every state.
        auto* buttons = section(QStringLiteral("Buttons"), QStringLiteral("wand.and.stars"));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(14);
        grid->setVerticalSpacing(12);
        // Kept in a member so the test can poll this button's pressProgress after rendering.
        pressedPrimary_ = primary(QStringLiteral("Pressed"), true);
        addRow(grid, 0, QStringLiteral("Primary"),
               {primary(QStringLiteral("Generate")), pressedPrimary_,
                primary(QStringLiteral("Disabled"), false, false)});
        addRow(grid, 1, QStringLiteral("Glass"),
               {glass(QStringLiteral("Rest"), false), glass(QStringLiteral("Active"), true),
                glass(QStringLiteral("Pressed"), false, true),
                glass(QStringLiteral("Off"), false, false, {}, false)});
        addRow(grid, 2, QStringLiteral("Symbols"),
               {glass(QStringLiteral("Pretty JSON"), true, false, QStringLiteral("curlybraces")),
                glass(QStringLiteral("Copy"), false, false, QStringLiteral("doc.on.doc")),
                glass({}, false, false, QStringLiteral("arrow.clockwise"))});
        // Column 1 takes all the spare width, so column 0 stays as wide as its longest caption and
        // the rows line up.
        grid->setColumnStretch(1, 1);
        buttons->contentLayout()->addLayout(grid);
        left->addWidget(buttons);

        // Input fields with text.
        auto* fields = section(QStringLiteral("Input fields"), QStringLiteral("textformat.abc"));
        // The line edits get the padding arguments 8, 10 and 7, and the multi-line editor gets 10,
        // 12 and 9. The second field is empty, so it shows its placeholder.
        auto* line = new QLineEdit(QStringLiteral("https://example.com/search?q=glass&lang=en"));
        vazeGlassInputField(line, 8, 10, 7);
        auto* placeholder = new QLineEdit;
        placeholder->setPlaceholderText(QStringLiteral("Secret key"));
        vazeGlassInputField(placeholder, 8, 10, 7);
        auto* editor = new QPlainTextEdit(
            QStringLiteral("{\n  \"name\": \"VedeRirur\",\n  \"tools\": 15,\n  \"offline\": true\n}"));
        vazeGlassInputField(editor, 10, 12, 9);
        // The monospaced font is set after the styling call, so it is the last font applied to the
        // editor.
        editor->setFont(VazeFonts::monospaced(12));
        // A fixed 104-pixel height keeps the editor's height from depending on its size hint,
        // which keeps the screenshot's height stable.
        editor->setFixedHeight(104);
        fields->contentLayout()->addWidget(line);
        fields->contentLayout()->addWidget(placeholder);
        fields->contentLayout()->addWidget(editor);
        left->addWidget(fields);
        // Cards nested on cards.
        auto* cards = section(QStringLiteral("Cards"), QStringLiteral("tablecells.fill"));
        auto* inner = new QHBoxLayout;
        inner->setSpacing(10);
        // Three stat cards share the row equally through stretch 1. The pairs hold plain C
        // strings, hence fromLatin1.
        for (const auto& [title, value] :
             {std::pair{"Characters", "1,284"}, {"Words", "212"}, {"Lines", "38"}}) {
            auto* stat = new VazeGlassCard(10, 10);
            stat->contentLayout()->setSpacing(2);
            stat->contentLayout()->addWidget(caption(QString::fromLatin1(title)));
            stat->contentLayout()->addWidget(text(QString::fromLatin1(value),
                                                  VazeFonts::monospaced(16, QFont::DemiBold),
                                                  VazeGlassTokens::textPrimary()));
            inner->addWidget(stat, 1);
        }
        cards->contentLayout()->addLayout(inner);
        left->addWidget(cards);
        // The stretch takes up whatever height the right column adds, so the left cards stay
        // packed at the top.
        left->addStretch(1);

        // Toasts of both kinds.
        auto* toasts = section(QStringLiteral("Toasts"), QStringLiteral("bubble.left.and.bubble.right.fill"));
        // The two banners sit with no layout spacing between them, each centred horizontally in
        // the card.
        toasts->contentLayout()->setSpacing(0);
        toasts->contentLayout()->addWidget(new VazeToastBanner(QStringLiteral("Copied to clipboard"), false),
                                           0, Qt::AlignHCenter);
        toasts->contentLayout()->addWidget(
            new VazeToastBanner(QStringLiteral("Invalid JSON: unexpected end of input at line 3"), true), 0,
            Qt::AlignHCenter);
        right->addWidget(toasts);

        // A flow layout wrapping its chips.
        auto* flow = section(QStringLiteral("Flow layout"), QStringLiteral("square.grid.2x2.fill"));
        auto* chips = new QWidget;
        // The flow layout sits on its own widget, so the chips wrap within the width the card
        // gives that widget.
        auto* chipLayout = new VazeFlowLayout(8, 8, chips);
        const char* words[] = {"json",  "yaml", "sql",  "base64", "jwt",  "sha256", "hmac",   "regex", "cron",
                               "epoch", "diff", "wcag", "svg",    "uuid", "ulid",   "nanoid", "qr"};
        // index++ % 5 == 1 is true for indices 1, 6, 11 and 16, so yaml, hmac, wcag and qr are
        // drawn active.
        int index = 0;
        for (const char* word : words)
            chipLayout->addWidget(glass(QString::fromLatin1(word), index++ % 5 == 1));
        flow->contentLayout()->addWidget(chips);
        right->addWidget(flow);

        // The colour tokens over the ground.
        auto* tokens = section(QStringLiteral("Tokens"), QStringLiteral("eyedropper.halffull"));
        auto* swatches = new QWidget;
        auto* swatchLayout = new VazeFlowLayout(14, 10, swatches);
        // Each token is a function returning a const QColor reference. It is stored as a function
        // pointer and called only when its swatch is built.
        const std::pair<const char*, const QColor& (*)()> named[] = {
            {"surface1", VazeGlassTokens::surface1},
            {"surface2", VazeGlassTokens::surface2},
            {"surface3", VazeGlassTokens::surface3},
            {"borderSubtle", VazeGlassTokens::borderSubtle},
            {"borderStrong", VazeGlassTokens::borderStrong},
            {"textPrimary", VazeGlassTokens::textPrimary},
            {"textSecondary", VazeGlassTokens::textSecondary},
            {"textMuted", VazeGlassTokens::textMuted},
            {"success", VazeGlassTokens::success},
            {"warning", VazeGlassTokens::warning},
            {"danger", VazeGlassTokens::danger},
        };
        for (const auto& [name, token] : named)
            swatchLayout->addWidget(new Swatch(QString::fromLatin1(name), token()));
        // The accent is not one of the glass tokens but the deepAmber palette's colour, so it is
        // added separately, after the eleven tokens.
        swatchLayout->addWidget(new Swatch(QStringLiteral("accent"),
                                           VazeProductPalette(VazeProductPalette::deepAmber).accentColor()));
        tokens->contentLayout()->addWidget(swatches);
        right->addWidget(tokens);
        // Same role as the left column's stretch, keeping the right cards at the top.
        right->addStretch(1);

        // A row of 24 symbols.
        auto* symbols = section(QStringLiteral("Symbols"), QStringLiteral("sparkles"));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        const char* names[] = {"globe",
                               "checkmark",
                               "doc.on.doc",
                               "exclamationmark.triangle.fill",
                               "checkmark.circle.fill",
                               "xmark.circle.fill",
                               "curlybraces.square.fill",
                               "key.viewfinder",
                               "chevron.left.forwardslash.chevron.right",
                               "checkmark.seal.fill",
                               "asterisk.circle",
                               "calendar.badge.clock",
                               "clock.arrow.circlepath",
                               "eyedropper",
                               "wand.and.stars",
                               "dice",
                               "sparkles",
                               "lock.shield",
                               "magnifyingglass",
                               "star.fill",
                               "folder",
                               "trash",
                               "arrow.clockwise",
                               "ladybug.fill"};
        int i = 0;
        for (const char* name : names) {
            // The specific indices are tested first: 3 is warning, 4 success and 5 danger. After
            // that, i % 6 == 0 gives the accent to indices 0, 6, 12 and 18 (globe,
            // curlybraces.square.fill, clock.arrow.circlepath, magnifyingglass). Every other
            // symbol is textPrimary.
            const QColor color = i == 4   ? VazeGlassTokens::success()
                                 : i == 3 ? VazeGlassTokens::warning()
                                 : i == 5 ? VazeGlassTokens::danger()
                                 : i % 6 == 0
                                     ? VazeProductPalette(VazeProductPalette::deepAmber).accentColor()
                                     : VazeGlassTokens::textPrimary();
            row->addWidget(new VazeSymbolLabel(QString::fromLatin1(name), 18, color));
            // There is a stretch between symbols but none after the 24th, so the first and last
            // symbols reach the card's edges and the gaps are equal. This relies on the list
            // holding exactly 24 names.
            if (++i < 24)
                row->addStretch(1);
        }
        symbols->contentLayout()->addLayout(row);
        // Added to the root rather than a column, so the symbol row spans the width under both
        // columns.
        root->addWidget(symbols);

        setFixedWidth(980);
    }

    VazeButton* pressedPrimary_ = nullptr;
};

TEST(DesignComponentsScreenshot, AllComponentsOnTheAmberGround) {
    Showcase showcase;
    showcase.ensurePolished();
    // Sizes the showcase to the height it reports for its fixed width of 980.
    showcase.resize(980, showcase.heightForWidth(980));
    // Let the pressed primary button ease into its pressed look before the picture.
    VedeRirurTest::renderOnGround(&showcase, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return showcase.pressedPrimary_->pressProgress() == 1.0; }))
        << "pressed look reached";
    // The EXPECT reports a timeout with its message. The ASSERT then ends the test, so no
    // screenshot is saved with a half-pressed button.
    ASSERT_EQ(showcase.pressedPrimary_->pressProgress(), 1.0);

    const QString folder = VedeRirurTest::screenshotFolder();
    ASSERT_TRUE(VedeRirurTest::saveScreenshots(&showcase, folder, QStringLiteral("design-components")));
    // Reads back the two files that saveScreenshots wrote under the base name "design-components".
    const QImage one(folder + QStringLiteral("/design-components.png"));
    const QImage two(folder + QStringLiteral("/design-components@2x.png"));
    EXPECT_EQ(two.size(), one.size() * 2);
    EXPECT_EQ(one.width(), 980);
}

} // namespace

// Every symbol of the table with its name, so a view's author sees what a name looks like here.
TEST(DesignComponentsScreenshot, TheSymbolTable) {
    QWidget sheet;
    auto* root = new QVBoxLayout(&sheet);
    root->setContentsMargins(20, 20, 20, 20);
    auto* card = new VazeGlassCard(16, 14);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(9);
    constexpr int kColumns = 3;
    int index = 0;
    // Entries fill the grid row by row, three across. For example, index 4 lands in row 4 / 3 = 1,
    // column 4 % 3 = 1.
    for (const VazeSymbols::Entry& entry : VazeSymbols::table()) {
        auto* cell = new QHBoxLayout;
        cell->setSpacing(9);
        // An entry with an empty themeIcon gets the deepAmber accent and any other entry gets
        // textPrimary. The symbol is 18 pixels, and its name follows in a smaller monospaced font.
        cell->addWidget(new VazeSymbolLabel(
            entry.symbol, 18,
            entry.themeIcon.isEmpty() ? VazeProductPalette(VazeProductPalette::deepAmber).accentColor()
                                      : VazeGlassTokens::textPrimary()));
        cell->addWidget(text(entry.symbol, VazeFonts::monospaced(10.5), VazeGlassTokens::textSecondary()), 1);
        grid->addLayout(cell, index / kColumns, index % kColumns);
        ++index;
    }
    card->contentLayout()->addWidget(
        text(QStringLiteral("Symbols: theme icons in white, the kit's own drawings in the accent colour"),
             VazeFonts::system(13, QFont::DemiBold), VazeGlassTokens::textPrimary()));
    card->contentLayout()->addLayout(grid);
    root->addWidget(card);
    // The width is fixed before polishing and the height is taken from sizeHint. The saved image
    // therefore grows only downward as the table gains entries.
    sheet.setFixedWidth(1180);
    sheet.ensurePolished();
    sheet.resize(1180, sheet.sizeHint().height());
    ASSERT_TRUE(VedeRirurTest::saveScreenshots(&sheet, VedeRirurTest::screenshotFolder(),
                                               QStringLiteral("design-symbols")));
}
