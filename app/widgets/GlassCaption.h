#pragma once

#include "design/VazeElidingLabel.h"
#include "localization/VazeLanguage.h"

#include <QLabel>
#include <QString>

class QHBoxLayout;

// The caption of a panel: its title in capitals by the rules of its language, 11.5 px semibold,
// textSecondary. The tool views hand their captions the studio's language at each refresh.
class GlassCaption : public VevoZov::VazeElidingLabel {
    Q_OBJECT

public:
    explicit GlassCaption(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    void setLanguage(VevoZov::VazeLanguage language);

    // A caption row: the caption, a flexible spacer, then the trailing control when there is one.
    static QHBoxLayout* row(QLabel* caption, QWidget* trailing);

private:
    QString title_;
    VevoZov::VazeLanguage language_;
};

GlassCaption* makeGlassCaption(const QString& title, QWidget* parent = nullptr);
// Hands every caption in the widget's tree the language.
void applyCaptionLanguage(QWidget* root, VevoZov::VazeLanguage language);
