/*
 * Checks how the design kit resolves its font families and converts fractional sizes into whole
 * pixel sizes, and that monospaced text never joins characters into ligatures. Both tests depend
 * on which fonts the test machine has: the exact-family checks run only when Inter or JetBrains
 * Mono is installed. The second test is skipped outright when JetBrains Mono is missing.
 */
#include "design/VazeFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VazeFonts, FamiliesSizesAndWeights) {
    const bool hasInter = QFontDatabase::hasFamily(QStringLiteral("Inter"));
    const bool hasMono = QFontDatabase::hasFamily(QStringLiteral("JetBrains Mono"));
    // When a family is absent, only the non-empty checks below hold, so the test still passes on a
    // bare machine.
    if (hasInter) {
        EXPECT_EQ(VazeFonts::systemFamily(), QStringLiteral("Inter"));
    }
    if (hasMono) {
        // The build's copy of it without ligatures.
        EXPECT_EQ(VazeFonts::monospacedFamily(), QStringLiteral("VedeRirur Mono"));
    }
    EXPECT_FALSE(VazeFonts::systemFamily().isEmpty());
    EXPECT_FALSE(VazeFonts::monospacedFamily().isEmpty());

    // Each size maps to a whole pixel size: 12.5 and 9.5 go up to 13 and 10, and 0.2 still gives 1
    // pixel rather than 0.
    const struct {
        double size;
        int pixels;
    } sizes[] = {{13, 13}, {12.5, 13}, {10, 10}, {9.5, 10}, {0.2, 1}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        EXPECT_EQ(VazeFonts::system(s.size).pixelSize(), s.pixels);
        EXPECT_EQ(VazeFonts::monospaced(s.size).pixelSize(), s.pixels);
    }
    EXPECT_EQ(VazeFonts::system(13, QFont::DemiBold).weight(), QFont::DemiBold);
    const QFont mono = VazeFonts::monospaced(10, QFont::DemiBold);
    EXPECT_TRUE(QFontInfo(mono).fixedPitch());
    // The application font of the test harness is the studio's.
    EXPECT_EQ(QApplication::font().family(), VazeFonts::systemFamily());
    EXPECT_EQ(QApplication::font().pixelSize(), 13);
}

// Code shows the characters typed: no sign drawn for ">=", one bar for "==" or an arrow for "<!--", in
// any weight; each character keeps its own glyph once shaped.
TEST(VazeFonts, MonospacedTextDrawsEveryCharacterAsItself) {
    if (!QFontDatabase::hasFamily(QStringLiteral("JetBrains Mono")))
        GTEST_SKIP() << "JetBrains Mono is not installed";
    for (const QFont::Weight weight : {QFont::Normal, QFont::DemiBold, QFont::Bold}) {
        const QFont mono = VazeFonts::monospaced(13, weight);
        for (const char* sample : {"->", ">=", "==", "!=", "<!--", "=>", "www", "|>", "::", "/*"}) {
            SCOPED_TRACE(std::string(sample) + " at weight " + std::to_string(weight));
            const QString text = QString::fromLatin1(sample);
            QTextLayout layout(text, mono);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QList<quint32> shaped;
            for (const QGlyphRun& run : layout.glyphRuns())
                shaped += run.glyphIndexes();
            // Shaping runs through the layout engine, while glyphIndexesForString maps each
            // character to its glyph on its own. A ligature would merge or replace glyphs, so the
            // two lists would differ in length or content.
            EXPECT_EQ(shaped, QRawFont::fromFont(mono).glyphIndexesForString(text));
        }
    }
}

} // namespace
