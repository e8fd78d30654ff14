/*
 * Gives line edits and plain-text edits the glass look. styleText sets the font, a transparent
 * palette and a context-menu hook. styleField adds the padding, a painting filter and the focus
 * ring's shape. The public functions add the steps each class needs for its frame, pasting and
 * naming. VazeGlassInputFieldDecoration draws the glass as an event filter that passes every event
 * on, so the field paints its text on top.
 */
#include "design/VazeGlassInputField.h"

#include "design/VazeFieldPaste.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeProductPalette.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <cmath>

namespace VevoZov {

namespace {

const QColor& selectionFill() {
    // Built on the first call; every field then shares the same colour object.
    static const QColor color = vazeColorFromHex(0xFFFFFF, 0.24);
    return color;
}

void styleText(QWidget* field) {
    field->setFont(VazeFonts::system(12.5));
    QPalette palette = field->palette();
    // All three colour groups get the same colours, so the look holds when the field loses focus;
    // only text in the Disabled group turns muted.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Text,
                         group == QPalette::Disabled ? VazeGlassTokens::textMuted()
                                                     : VazeGlassTokens::textPrimary());
        palette.setColor(group, QPalette::PlaceholderText, VazeGlassTokens::textMuted());
        palette.setColor(group, QPalette::Highlight, selectionFill());
        palette.setColor(group, QPalette::HighlightedText, VazeGlassTokens::textPrimary());
    }
    field->setPalette(palette);
    field->setAutoFillBackground(false);
    // Styling the same field again adds no second menu hook among its direct children.
    if (!field->findChild<VazeGlassTextMenuHook*>(QString(), Qt::FindDirectChildrenOnly))
        new VazeGlassTextMenuHook(field);
}

void styleField(QWidget* field, qreal cornerRadius, qreal horizontalPadding, qreal verticalPadding) {
    styleText(field);
    // Rounded to whole pixels: the defaults 10 and 7 stay as they are, and 7.5 would become 8.
    const int h = static_cast<int>(std::lround(horizontalPadding));
    const int v = static_cast<int>(std::lround(verticalPadding));
    field->setContentsMargins(h, v, h, v);
    // The decoration's QObject parent is the field, so it is deleted together with the field.
    field->installEventFilter(new VazeGlassInputFieldDecoration(field, cornerRadius));
    VazeFocusRing::setShape(field, cornerRadius);
}

} // namespace

VazeGlassInputFieldDecoration::VazeGlassInputFieldDecoration(QWidget* field, qreal cornerRadius)
    : QObject(field), cornerRadius_(cornerRadius) {
    setObjectName(QStringLiteral("glassInputFieldDecoration"));
}

bool VazeGlassInputFieldDecoration::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // The field paints its text after this, over the glass.
        auto* widget = static_cast<QWidget*>(watched);
        QPainter painter(widget);
        VazeGlassPainter::paintShape(painter, QRectF(widget->rect()), cornerRadius_,
                                     VazeGlassTokens::surface2(), VazeGlassTokens::borderSubtle());
    }
    // Returning false lets the field handle the same paint event itself, after the glass.
    return false;
}

namespace {

// A field with no name of its own is named by what its placeholder asks for, until its view names it.
void nameByPlaceholder(QLineEdit* field) {
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(field->placeholderText());
}

} // namespace

void vazeGlassInputField(QLineEdit* field, qreal cornerRadius, qreal horizontalPadding,
                         qreal verticalPadding) {
    field->setFrame(false);
    styleField(field, cornerRadius, horizontalPadding, verticalPadding);
    VazeFieldPaste::install(field);
    nameByPlaceholder(field);
}

void vazeGlassInputText(QLineEdit* field) {
    field->setFrame(false);
    // With no text margins, the caller's container provides every inset.
    field->setTextMargins(0, 0, 0, 0);
    styleText(field);
    VazeFieldPaste::install(field);
    nameByPlaceholder(field);
}

void vazeGlassInputField(QPlainTextEdit* field, qreal cornerRadius, qreal horizontalPadding,
                         qreal verticalPadding) {
    field->setFrameShape(QFrame::NoFrame);
    // With no document margin, the style sheet's padding set below is the whole inset.
    field->document()->setDocumentMargin(0);
    field->viewport()->setAutoFillBackground(false);
    styleField(field, cornerRadius, horizontalPadding, verticalPadding);
    // The viewport takes the styled palette, so the text it paints uses the glass colours.
    field->viewport()->setPalette(field->palette());
    // A scroll area keeps its frame in its contents margins and resets them when polished; the style
    // sheet's padding is the one inset of the viewport that lasts. It draws nothing itself.
    field->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: none; background: transparent; padding: %1px %2px; }")
            .arg(std::lround(verticalPadding))
            .arg(std::lround(horizontalPadding)));
}

} // namespace VevoZov
