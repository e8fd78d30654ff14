/*
 * Tests two helpers from the language environment. vazeUppercased capitalizes a title by its
 * language's rules but leaves code-like words in their own case. The layout helpers mirror a
 * widget tree for right-to-left languages, except for a pane marked to stay left to right.
 */
#include "../KitTestSupport.h"

#include "localization/VazeLanguageEnvironment.h"

#include <QWidget>

using namespace VevoZov;

namespace {

TEST(VazeUppercasedTest, TitlesTakeTheirLanguagesCapitalsWhileCodeWordsKeepTheirCase) {
    const struct {
        // The language selects the case rules; the same title can come out differently under
        // Turkish and English.
        VazeLanguage language;
        const char* title;
        const char* expected;
    } cases[] = {
        // Turkish: a dotted i gives İ, a dotless ı gives I.
        {VazeLanguage::tr, "JSON Girdisi", "JSON GİRDİSİ"},
        {VazeLanguage::tr, "Girdi", "GİRDİ"},
        {VazeLanguage::tr, "Mesaj İçeriği", "MESAJ İÇERİĞİ"},
        {VazeLanguage::tr, "Biçimlenmiş JSON", "BİÇİMLENMİŞ JSON"},
        {VazeLanguage::tr, "Test Metni", "TEST METNİ"},
        {VazeLanguage::tr, "Değiştirme Önizlemesi", "DEĞİŞTİRME ÖNİZLEMESİ"},
        {VazeLanguage::tr, "Orijinal (Sol)", "ORİJİNAL (SOL)"},
        {VazeLanguage::tr, "Optimize Edilmiş SVG", "OPTİMİZE EDİLMİŞ SVG"},
        {VazeLanguage::tr, "QR İçeriği", "QR İÇERİĞİ"},
        {VazeLanguage::tr, "Metin", "METİN"},
        {VazeLanguage::tr, "Çıktı", "ÇIKTI"},
        {VazeLanguage::tr, "Biçimle & Dönüştür", "BİÇİMLE & DÖNÜŞTÜR"},
        // English keeps the plain mapping; German writes ß as SS; Greek drops its accents in capitals.
        {VazeLanguage::en, "Formatted JSON", "FORMATTED JSON"},
        {VazeLanguage::en, "Input", "INPUT"},
        {VazeLanguage::de, "Größe der Eingabe", "GRÖSSE DER EINGABE"},
        {VazeLanguage::el, "Μορφοποίηση", "ΜΟΡΦΟΠΟΙΗΣΗ"},
        // Code words: a flag, the command it follows and a version letter keep their case.
        {VazeLanguage::en, "UTF-8 Hex Dump (hexdump -C)", "UTF-8 HEX DUMP (hexdump -C)"},
        {VazeLanguage::tr, "UTF-8 Hex Dökümü (hexdump -C)", "UTF-8 HEX DÖKÜMÜ (hexdump -C)"},
        {VazeLanguage::en, "UUID v4", "UUID v4"},
        {VazeLanguage::tr, "UUID v4", "UUID v4"},
        {VazeLanguage::en, "Output of jq --sort-keys", "OUTPUT OF jq --sort-keys"},
        {VazeLanguage::en, "NanoID (21)", "NANOID (21)"},
        {VazeLanguage::en, "Before - after", "BEFORE - AFTER"},
        {VazeLanguage::en, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(vazeUppercased(QString::fromUtf8(c.title), c.language), QString::fromUtf8(c.expected));
    }
}

TEST(VazeLeftToRightContentTest, APaneStaysLeftToRightInsideAMirroredTree) {
    QWidget window;
    auto* pane = new QWidget(&window);
    auto* label = new QWidget(&window);
    // The pane is marked before the direction is applied, so the later call on the window must
    // honour the mark rather than overwrite it.
    vazeLeftToRightContent(pane);
    vazeContentLayoutDirection(&window, VazeLanguage::ar);
    EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(pane->layoutDirection(), Qt::LeftToRight);
    // Switching to a left-to-right language brings the unmarked label back, so the direction is
    // applied anew on each call and does not stick.
    vazeContentLayoutDirection(&window, VazeLanguage::tr);
    EXPECT_EQ(label->layoutDirection(), Qt::LeftToRight);
}

} // namespace
