#include "design/VazeScrollBarStyle.h"
#include "design/VazeGlassTokens.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// The texts the code areas, lists and sheets were styled with before the sheets had one home; a change here
// changes every scroll bar of the studio.
TEST(VazeScrollBarStyle, TextsAreTheEstablishedOnesInEveryLocale) {
    const QString plain = QStringLiteral(
        "QScrollBar { background: transparent; width: 8px; height: 8px; margin: 2px; }"
        "QScrollBar::handle { background: rgba(255,255,255,0.22); border-radius: 2px; min-width: 24px;"
        " min-height: 24px; }"
        "QScrollBar[idle=\"true\"]::handle { background: transparent; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
    const auto tinted = [](const char* rgba) {
        return QStringLiteral(
                   "QScrollBar { background: transparent; width: 8px; margin: 2px; }"
                   "QScrollBar::handle { background: rgba(%1); border-radius: 2px; min-height: 24px; }"
                   "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                   "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(QLatin1String(rgba));
    };
    const QLocale before;
    for (const QLocale::Language language : {QLocale::English, QLocale::German, QLocale::Turkish}) {
        // A decimal comma would make the handle's rgba() unreadable.
        QLocale::setDefault(QLocale(language));
        EXPECT_EQ(VazeScrollBarStyle::styleSheet(), plain) << language;
        EXPECT_EQ(VazeScrollBarStyle::styleSheet(VazeGlassTokens::textMuted()),
                  tinted("255,255,255,0.500008"))
            << language;
        EXPECT_EQ(VazeScrollBarStyle::styleSheet(QColor(255, 169, 92)), tinted("255,169,92,1")) << language;
    }
    QLocale::setDefault(before);
}

} // namespace
