/*
 * Drives the language menu button and the language picker through real clicks and key presses. It
 * checks what each control stores in user defaults, what it announces and what it passes to its
 * owner's callback. SetUp sets the system language to German and records each language announced
 * on the change notification. The helpers open a menu, pick an entry the way the keyboard does and
 * read the checked entries. The cases cover stored values such as "system", unknown codes and
 * blanks, unsupported system languages, the control texts in English and Turkish, width limits,
 * bindings, and layout direction and locale.
 */
#include "../KitTestSupport.h"
#include "WidgetTestSupport.h"

#include "design/VazeGlassMenuList.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLanguagePicker.h"
#include "platform/VazeNotificationCenter.h"
#include "platform/VazeUserDefaults.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <optional>
#include <vector>

using namespace VevoZov;
using VedeRirurTest::findControl;

namespace VevoZov {
// Declared so that failed comparisons of languages print through this overload; its definition is
// in VazeLanguageTest.cpp.
void PrintTo(VazeLanguage language, std::ostream* out);
} // namespace VevoZov

namespace {

class VazeLanguagePickerTest : public VevoZovTest::KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        // German is the system language for every test here unless a test sets its own, which is
        // why the system entry reads "(Deutsch)".
        setenv("LANGUAGE", "de_DE");
        token_ = VazeNotificationCenter::defaultCenter().addObserver(
            vazeLanguageDidChange,
            [this](const VazeNotification& note) { posted_.push_back(note.object.value<VazeLanguage>()); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the base teardown.
        VazeNotificationCenter::defaultCenter().removeObserver(token_);
        KitEnvironment::TearDown();
    }

    // An empty optional removes the stored preference, so the absent case differs from storing an
    // empty or blank string.
    static void store(const std::optional<QString>& value) {
        if (value)
            VazeUserDefaults::setValue(VazeLanguage::defaultsKey, *value);
        else
            VazeUserDefaults::removeValue(VazeLanguage::defaultsKey);
    }
    static QString stored() {
        // An absent preference reads as an empty string.
        return VazeUserDefaults::string(VazeLanguage::defaultsKey).value_or(QString());
    }

    // The list that shows the menu's entries.
    static VazeGlassMenuList* listOf(const QMenu* menu) {
        // The entries are drawn by a list widget found by name under the menu's parent widget, not
        // by the QMenu itself.
        return menu->parentWidget()->findChild<VazeGlassMenuList*>(QStringLiteral("languageList"));
    }

    // Opens the control's menu with a click, as a user does, and returns its entries once they are shown.
    static QMenu* openMenu(QAbstractButton* opener, const std::function<QMenu*()>& menu) {
        QTest::mouseClick(opener, Qt::LeftButton);
        // The menu is fetched after the click, because a control may create or rebuild it when it
        // opens.
        QMenu* opened = menu();
        if (opened) {
            // Waits until the list is on screen, so the key press in choose reaches a visible
            // widget.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(listOf(opened)));
        }
        return opened;
    }

    // Moves to the entry the way the arrow keys do (scrolling it into view) and presses Return.
    static void choose(QMenu* menu, const QString& entry) {
        auto* action = findControl<QAction>(menu, entry);
        VazeGlassMenuList* list = listOf(menu);
        // Making the entry active first, then pressing Return, chooses it as a keyboard user
        // would, rather than triggering the action directly.
        list->setActiveAction(action);
        QTest::keyClick(list, Qt::Key_Return);
        // Choosing an entry must close the list.
        EXPECT_FALSE(list->isVisible());
    }

    // The checked entries of the menu, by object name.
    static std::vector<QString> checkedEntries(const QMenu* menu) {
        std::vector<QString> checked;
        for (const QAction* action : menu->actions())
            if (action->isChecked())
                checked.push_back(action->objectName());
        return checked;
    }

    VazeNotificationCenter::Token token_ = 0;
    std::vector<VazeLanguage> posted_;
};

TEST_F(VazeLanguagePickerTest, ChoosingALanguageStoresItAndAnnouncesOnce) {
    // The preference starts at "system", so choosing German must replace it with an explicit code.
    store(QStringLiteral("system"));
    std::vector<VazeLanguage> selected;
    VazeLanguageMenuButton button(VazeLanguage::en,
                                  [&](VazeLanguage language) { selected.push_back(language); });
    button.show();
    QMenu* menu = openMenu(&button, [&] { return button.menu(); });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "languageMenu");
    choose(menu, QStringLiteral("language-de"));

    EXPECT_EQ(stored(), "de");
    // One choice yields exactly one announcement and one callback call.
    EXPECT_EQ(posted_, std::vector<VazeLanguage>{VazeLanguage::de});
    EXPECT_EQ(selected, std::vector<VazeLanguage>{VazeLanguage::de});
    EXPECT_FALSE(button.isFollowingSystem());
    // The owner passes the new language; the next opening checks it.
    button.setLanguage(VazeLanguage::de);
    EXPECT_EQ(button.text(), "DE");
    // The check below reads the menu pointer from the first opening, so the button must show the
    // same QMenu again.
    openMenu(&button, [&] { return button.menu(); });
    EXPECT_EQ(checkedEntries(menu), std::vector<QString>{"language-de"});
    listOf(menu)->hide();
}

TEST_F(VazeLanguagePickerTest, TheSystemEntryKeepsSystemStoredWhenTheOwnerSetsTheResolvedLanguage) {
    store(QStringLiteral("tr"));
    std::vector<VazeLanguage> selected;
    // The studio's callback stores what it is told, as an explicit choice would.
    auto owner = [&](VazeLanguage language) {
        selected.push_back(language);
        VazeLanguage::setCurrent(language);
    };
    VazeLanguageMenuButton button(VazeLanguage::en, owner);
    VazeLanguagePicker picker(std::nullopt, VazeLanguage::en, false, owner);
    button.show();
    picker.show();
    // Runs the same check on the button and on the picker's field, resetting the preference to
    // "tr" and clearing the callback record before each.
    for (QAbstractButton* opener :
         {static_cast<QAbstractButton*>(&button),
          findControl<QAbstractButton>(&picker, QStringLiteral("languagePickerField"))}) {
        SCOPED_TRACE(opener->objectName().toStdString());
        store(QStringLiteral("tr"));
        selected.clear();
        QMenu* menu = openMenu(opener, [&] { return opener == &button ? button.menu() : picker.menu(); });
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(findControl<QAction>(menu, QStringLiteral("systemLanguage"))->text(),
                  "System Language (Deutsch)");
        choose(menu, QStringLiteral("systemLanguage"));
        EXPECT_EQ(stored(), "system");
        // Choosing the system entry passes the resolved system language, German, to the owner.
        EXPECT_EQ(selected, std::vector<VazeLanguage>{VazeLanguage::de});
    }
    EXPECT_TRUE(button.isFollowingSystem());
    EXPECT_TRUE(picker.selection().isSystem());
    EXPECT_EQ(findControl<QAbstractButton>(&picker, QStringLiteral("languagePickerField"))->text(),
              "System Language (Deutsch)");
}

TEST_F(VazeLanguagePickerTest, CheckMarksFollowTheStoredPreferenceAndTheOwnersLanguage) {
    struct Case {
        std::optional<QString> stored;
        VazeLanguage language;
        std::vector<QString> checked;
    };
    // "system" matches in any case, and absent or blank values also mean system. An unknown code
    // such as "xx" checks the owner's language instead, and exactly one entry is ever checked.
    const Case cases[] = {
        {QStringLiteral("System"), VazeLanguage::en, {"systemLanguage"}},
        {QStringLiteral("SYSTEM"), VazeLanguage::en, {"systemLanguage"}},
        {std::nullopt, VazeLanguage::en, {"systemLanguage"}},
        {QStringLiteral("  "), VazeLanguage::en, {"systemLanguage"}},
        {QStringLiteral("de"), VazeLanguage::de, {"language-de"}},
        // The owner passing German while "system" is stored still checks the system entry.
        {QStringLiteral("system"), VazeLanguage::de, {"systemLanguage"}},
        {QStringLiteral("xx"), VazeLanguage::fr, {"language-fr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("(none)")).toStdString());
        store(c.stored);
        VazeLanguageMenuButton button(c.language, {});
        VazeLanguagePicker picker(QStringLiteral("Language"), c.language, true, {});
        button.show();
        picker.show();
        QMenu* menu = openMenu(&button, [&] { return button.menu(); });
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(checkedEntries(menu), c.checked);
        listOf(menu)->hide();
        menu = openMenu(findControl<QAbstractButton>(&picker, QStringLiteral("languagePickerField")),
                        [&] { return picker.menu(); });
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(checkedEntries(menu), c.checked);
        // The picker's selection reports system exactly when the system entry is the checked one.
        EXPECT_EQ(picker.selection().isSystem(), c.checked.front() == "systemLanguage");
        listOf(menu)->hide();
    }
}

TEST_F(VazeLanguagePickerTest, AStoredChangeIsPickedUpWhenTheControlIsShownAgain) {
    store(QStringLiteral("de"));
    VazeLanguageMenuButton button(VazeLanguage::de, {});
    button.show();
    EXPECT_FALSE(button.isFollowingSystem());
    // The preference changes while the button is hidden; showing it again must re-read the stored
    // value.
    button.hide();
    store(QStringLiteral("system"));
    button.show();
    EXPECT_TRUE(button.isFollowingSystem());
}

TEST_F(VazeLanguagePickerTest, AnUnsupportedSystemNamesEnglish) {
    // Neither Serbian nor Georgian is supported, so the system language resolves to English.
    setenv("LANGUAGE", "sr_RS:ka_GE");
    store(QStringLiteral("fr"));
    std::vector<VazeLanguage> selected;
    VazeLanguageMenuButton button(VazeLanguage::fr,
                                  [&](VazeLanguage language) { selected.push_back(language); });
    button.show();
    QMenu* menu = openMenu(&button, [&] { return button.menu(); });
    ASSERT_NE(menu, nullptr);
    // The control's own texts are English and Turkish only: French reads English.
    EXPECT_EQ(findControl<QAction>(menu, QStringLiteral("systemLanguage"))->text(),
              "System Language (English)");
    choose(menu, QStringLiteral("systemLanguage"));
    // The owner and the announcement both receive English, the resolved system language.
    EXPECT_EQ(selected, std::vector<VazeLanguage>{VazeLanguage::en});
    EXPECT_EQ(posted_, std::vector<VazeLanguage>{VazeLanguage::en});
}

TEST_F(VazeLanguagePickerTest, TextsBadgesAndOrder) {
    // Badges are short codes: Brazilian Portuguese and Simplified Chinese drop their variant,
    // while European Portuguese and Traditional Chinese keep a suffix.
    const std::pair<VazeLanguage, const char*> badges[] = {
        {VazeLanguage::nb, "NB"},     {VazeLanguage::ptBR, "PT"},      {VazeLanguage::ptPT, "PT-PT"},
        {VazeLanguage::zhHans, "ZH"}, {VazeLanguage::zhHant, "ZH-TW"}, {VazeLanguage::ar, "AR"},
    };
    VazeLanguageMenuButton button(VazeLanguage::en, {});
    for (const auto& [language, badge] : badges) {
        button.setLanguage(language);
        EXPECT_EQ(button.text(), badge);
    }

    button.setLanguage(VazeLanguage::tr);
    // The tooltip is in Turkish, the language just set, so texts follow the control's language.
    EXPECT_EQ(button.toolTip(), "Dil");
    button.show();
    QMenu* menu = openMenu(&button, [&] { return button.menu(); });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(findControl<QAction>(menu, QStringLiteral("systemLanguage"))->text(), "Sistem Dili (Deutsch)");
    // System entry, divider, then the languages in sorted order showing their display names.
    const QList<QAction*> actions = menu->actions();
    // System entry and divider, plus one entry per language. For 37 languages that is 39 actions.
    ASSERT_EQ(actions.size(), 2 + static_cast<qsizetype>(VazeLanguage::caseCount));
    EXPECT_TRUE(actions[1]->isSeparator());
    const std::vector<VazeLanguage> sorted = VazeLanguage::sortedCases();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(actions[qsizetype(i) + 2]->objectName(), "language-" + sorted[i].rawValue());
        EXPECT_EQ(actions[qsizetype(i) + 2]->text(), sorted[i].displayName());
    }
    listOf(menu)->hide();

    VazeLanguagePicker turkish(std::nullopt, VazeLanguage::tr, true, {});
    EXPECT_EQ(turkish.title(), "Dil");
    // The title must be shown as plain text, so characters from a title aren't read as rich-text
    // markup.
    EXPECT_EQ(findControl<QLabel>(&turkish, QStringLiteral("languagePickerTitle"))->textFormat(),
              Qt::PlainText);
}

TEST_F(VazeLanguagePickerTest, AnUntitledPickerHasNoLabelAndStaysBetween190And260Wide) {
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* untitled = new VazeLanguagePicker(std::nullopt, VazeLanguage::en, false, {});
    auto* titled = new VazeLanguagePicker(QStringLiteral("Interface"), VazeLanguage::en, true, {});
    column->addWidget(untitled);
    column->addWidget(titled);
    // 100 is below the range, 225 inside it and 900 above it; the untitled picker must stay within
    // 190 to 260 in all three.
    for (const int width : {100, 225, 900}) {
        SCOPED_TRACE(width);
        form.resize(width, 120);
        form.show();
        column->activate();
        EXPECT_GE(untitled->width(), 190);
        EXPECT_LE(untitled->width(), 260);
    }
    EXPECT_FALSE(findControl<QLabel>(untitled, QStringLiteral("languagePickerTitle"))->isVisible());
    auto* title = findControl<QLabel>(titled, QStringLiteral("languagePickerTitle"));
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), "Interface");
    // The titled picker is not held to 260 wide; with its title label it grows beyond it.
    EXPECT_GT(titled->width(), 260);
}

TEST_F(VazeLanguagePickerTest, ABoundSelectionReceivesTheChoice) {
    store(QStringLiteral("system"));
    VazeLanguage value = VazeLanguage::tr;
    // The binding reads and writes the test's local variable, so the picker's choice can be
    // checked by reading that variable.
    const VazeLanguageBinding binding{[&] { return value; },
                                      [&](VazeLanguage language) { value = language; }};
    VazeLanguagePicker picker(std::nullopt, binding, false);
    // The picker takes its language from the binding's current value, Turkish, so its title is
    // Turkish.
    EXPECT_EQ(picker.title(), "Dil");
    picker.show();
    QMenu* menu = openMenu(findControl<QAbstractButton>(&picker, QStringLiteral("languagePickerField")),
                           [&] { return picker.menu(); });
    ASSERT_NE(menu, nullptr);
    choose(menu, QStringLiteral("language-ja"));
    EXPECT_EQ(value, VazeLanguage::ja);
    EXPECT_EQ(picker.language(), VazeLanguage::ja);
    EXPECT_EQ(picker.selection(), VazeLanguageSelection::chosen(VazeLanguage::ja));
    // A choice made through a binding is also stored as the explicit preference.
    EXPECT_EQ(stored(), "ja");

    VazeLanguageMenuButton button(binding);
    // Selecting system stores "system" and writes the resolved system language, German, through
    // the binding.
    picker.setSelection(VazeLanguageSelection::system());
    EXPECT_EQ(stored(), "system");
    EXPECT_EQ(value, VazeLanguage::de);
    // The button built earlier from the same binding still reports Japanese, so the binding's
    // later write does not update it.
    EXPECT_EQ(button.language(), VazeLanguage::ja);
}

TEST_F(VazeLanguagePickerTest, ContentFollowsTheLanguagesDirectionAndLocale) {
    QWidget content;
    content.resize(300, 40);
    auto* row = new QHBoxLayout(&content);
    row->setContentsMargins(10, 5, 10, 5);
    auto* leading = new QLabel(QStringLiteral("Leading"));
    row->addWidget(leading);
    row->addStretch(1);
    content.show();
    row->activate();
    // The label's left-to-right position is the left margin, 10 in this layout.
    const int leftToRight = leading->x();

    const std::pair<VazeLanguage, Qt::LayoutDirection> cases[] = {
        {VazeLanguage::ar, Qt::RightToLeft},
        {VazeLanguage::fa, Qt::RightToLeft},
        {VazeLanguage::he, Qt::RightToLeft},
        {VazeLanguage::tr, Qt::LeftToRight},
    };
    for (const auto& [language, direction] : cases) {
        SCOPED_TRACE(language.rawValue().toStdString());
        EXPECT_EQ(language.layoutDirection(), direction);
        vazeContentLayoutDirection(&content, language);
        row->activate();
        EXPECT_EQ(leading->layoutDirection(), direction);
        // Mirroring puts the label at the same distance from the right edge. For example, a
        // 300-wide window with a 50-wide label gives 300 - 10 - 50 = 240.
        const int mirrored = content.width() - leftToRight - leading->width();
        EXPECT_EQ(leading->x(), direction == Qt::RightToLeft ? mirrored : leftToRight);
    }

    // The locale is applied to the whole tree, so the label inside it takes the language's locale.
    vazeLocaleEnvironment(&content, VazeLanguage::ptBR);
    EXPECT_EQ(leading->locale().name(), "pt_BR");
    vazeLocaleEnvironment(&content, VazeLanguage::zhHant);
    EXPECT_EQ(leading->locale().language(), QLocale::Chinese);
    // Traditional Chinese maps to a Chinese locale in Traditional Han script.
    EXPECT_EQ(leading->locale().script(), QLocale::TraditionalHanScript);
}

} // namespace
