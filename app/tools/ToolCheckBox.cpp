#include "tools/ToolCheckBox.h"

#include "widgets/StudioPalette.h"

#include "design/VazeGlassCheckBox.h"

VevoZov::VazeGlassCheckBox* makeToolCheckBox(const QString& objectName, const QFont& font,
                                             const QColor& textColor, QWidget* parent) {
    auto* box = new VevoZov::VazeGlassCheckBox(QString(), parent);
    box->setObjectName(objectName);
    box->setFont(font);
    box->setTextColor(textColor);
    // The kit's default accent is the text colour; the studio's boxes are amber when on.
    box->setAccent(vedeRirurAccent());
    return box;
}
