/*
 * Tests the studio sidebar against the fixture's view model. The cases cover the grouped listing
 * and the pinned favourites, search filtering and clearing, relabelling in place when the language
 * changes, selection marks, row clicks, hover that survives filtering, and the launch-at-login
 * box, including a refused autostart folder. Each test shows a real sidebar through makeShown, so
 * visibility and geometry are real. Most expectations compare visibleListing() with header and row
 * strings: headers in upper case, tool rows indented by two spaces, and allGroupsListing building
 * the full unfiltered list from the catalog.
 */
#include "shell/StudioSidebar.h"

#include "../StudioViewTestSupport.h"
#include "WidgetTestSupport.h"
#include "shell/SidebarToolRow.h"
#include "widgets/ToolHoverState.h"

#include "design/VazeGlassCheckBox.h"
#include "foundation/VazeUtf8.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace VedeRirurCore;
using VevoZov::fromUtf8;
using VevoZov::VazeLanguage;

namespace {

class StudioSidebarTest : public VedeRirurTest::StudioViewTest {
protected:
    // The sidebar shown at its size in a window, so visibility and geometry are real.
    std::unique_ptr<StudioSidebar> makeShown() {
        // Built from the current view model, so favourites, language and selection set before this
        // call are already shown.
        auto sidebar = std::make_unique<StudioSidebar>(*viewModel);
        sidebar->resize(StudioSidebar::sidebarWidth, 760);
        sidebar->show();
        // Lets the show and any pending layout take effect before a test reads visibility or
        // geometry.
        QCoreApplication::processEvents();
        return sidebar;
    }

    // Counts rows visible relative to the sidebar, so a selected row inside the hidden pinned
    // section is left out. Results follow the order of rows().
    static std::vector<SidebarToolRow*> selectedRows(const StudioSidebar& sidebar) {
        std::vector<SidebarToolRow*> selected;
        for (SidebarToolRow* row : sidebar.rows())
            if (row->isVisibleTo(&sidebar) && row->isSelected())
                selected.push_back(row);
        return selected;
    }
};

// Expected listing with no search and no favourites. Each group's English title is upper-cased,
// for example "GENERATORS", followed by its tools in catalog order, each prefixed by two spaces.
// Tool titles are copied by data and size, so no terminating null is needed.
QStringList allGroupsListing() {
    QStringList lines;
    for (ToolGroup group : allToolGroups) {
        lines << fromUtf8(titleEN(group)).toUpper();
        for (ToolIdentifier tool : tools(group))
            lines << QStringLiteral("  ") +
                         QString::fromUtf8(titleEN(tool).data(), qsizetype(titleEN(tool).size()));
    }
    return lines;
}

TEST_F(StudioSidebarTest, NoSearchAndNoFavouritesListsTheGroupsOnly) {
    setFavorites({});
    auto sidebar = makeShown();
    EXPECT_EQ(sidebar->width(), 240);
    EXPECT_TRUE(sidebar->pinnedSection()->isHidden());
    EXPECT_EQ(sidebar->visibleListing(), allGroupsListing());
    EXPECT_TRUE(sidebar->clearButton()->isHidden());
    EXPECT_EQ(sidebar->searchField()->placeholderText(), QStringLiteral("Search tools..."));
    // The shortcut hint is the same fixed text in every language, as the language test checks
    // again.
    EXPECT_EQ(sidebar->shortcutHint()->text(), QString::fromUtf8("Ctrl+Shift+V \u00b7 Super+Alt+P"));
}

TEST_F(StudioSidebarTest, TypingHidesThePinnedSectionAndTheClearButtonRestoresIt) {
    setFavorites({ToolIdentifier::regexTester, ToolIdentifier::jsonStudio});
    auto sidebar = makeShown();
    const QStringList pinned{QStringLiteral("PINNED"), QStringLiteral("  Regex Tester"),
                             QStringLiteral("  JSON Studio")};
    ASSERT_FALSE(sidebar->pinnedSection()->isHidden());
    // The header comes first, then the favourites in the order given to setFavorites, not catalog
    // order.
    EXPECT_EQ(sidebar->visibleListing().mid(0, 3), pinned) << "favourites in stored order, first";

    // One keystroke reaches the view model's search text. "j" keeps JSON Studio and drops Regex
    // Tester, and any search hides the pinned section.
    QTest::keyClicks(sidebar->searchField(), QStringLiteral("j"));
    EXPECT_EQ(viewModel->searchText(), QStringLiteral("j"));
    EXPECT_TRUE(sidebar->pinnedSection()->isHidden());
    EXPECT_FALSE(sidebar->clearButton()->isHidden());
    EXPECT_TRUE(sidebar->visibleListing().contains(QStringLiteral("  JSON Studio")));
    EXPECT_FALSE(sidebar->visibleListing().contains(QStringLiteral("  Regex Tester")));

    VedeRirurTest::click(sidebar->clearButton());
    EXPECT_EQ(viewModel->searchText(), QString());
    EXPECT_EQ(sidebar->searchField()->text(), QString());
    EXPECT_TRUE(sidebar->clearButton()->isHidden());
    // With the search cleared, the pinned block comes back ahead of the full grouped listing.
    EXPECT_EQ(sidebar->visibleListing(), pinned + allGroupsListing());
}

TEST_F(StudioSidebarTest, SearchesThatMatchNothingEmptyTheListButKeepFieldAndFooter) {
    // A 10,000-character search of right-to-left text and line breaks is just another miss.
    QString longSearch;
    // Appends whole phrases until there are at least 10,000 characters, then truncate cuts the
    // text to exactly 10,000.
    while (longSearch.size() < 10000)
        longSearch += QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627\n");
    longSearch.truncate(10000);
    const struct {
        const char* name;
        QString search;
    } cases[] = {{"zzz", QStringLiteral("zzz")}, {"long right-to-left", longSearch}};
    setFavorites({ToolIdentifier::encoders});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sidebar for each case. The search is set after the sidebar is shown, so the
        // sidebar has to react to the change.
        auto sidebar = makeShown();
        viewModel->setSearchText(c.search);
        // Nothing matches, so the listing is empty, while the search field, the footer box, the
        // hint and the clear button all stay visible.
        EXPECT_TRUE(viewModel->filteredGroups().empty());
        EXPECT_TRUE(sidebar->visibleListing().isEmpty());
        EXPECT_EQ(sidebar->searchField()->text(), c.search);
        EXPECT_TRUE(sidebar->searchField()->isVisible());
        EXPECT_TRUE(sidebar->launchAtLoginBox()->isVisible());
        EXPECT_TRUE(sidebar->shortcutHint()->isVisible());
        EXPECT_TRUE(sidebar->clearButton()->isVisible());
        // Clears the search so the next case starts from an empty search.
        viewModel->setSearchText(QString());
    }
}

// With one favourite, listing[0] is the pinned header, listing[1] the pinned cron row and
// listing[2] the first group header.
TEST_F(StudioSidebarTest, TextsFollowTheLanguageInPlace) {
    setFavorites({ToolIdentifier::cronParser});
    auto sidebar = makeShown();
    const std::vector<SidebarToolRow*> before = sidebar->rows();
    const struct {
        VazeLanguage language;
        QString pinned, firstGroup, lastGroup, firstTool, placeholder, launch;
    } cases[] = {
        {VazeLanguage::tr, QStringLiteral("SABİTLENENLER"), QString::fromUtf8("BİÇİMLE & DÖNÜŞTÜR"),
         QString::fromUtf8("ÜRETİCİLER"), QStringLiteral("  Cron Hesaplayıcı"),
         QStringLiteral("Araçlarda ara..."), QStringLiteral("Girişte başlat")},
        {VazeLanguage::en, QStringLiteral("PINNED"), QStringLiteral("FORMAT & CONVERT"),
         QStringLiteral("GENERATORS"), QStringLiteral("  Cron Calculator"), QStringLiteral("Search tools..."),
         QStringLiteral("Launch at login")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pinned.toStdString());
        viewModel->setLanguage(c.language);
        const QStringList listing = sidebar->visibleListing();
        ASSERT_GE(listing.size(), 3);
        EXPECT_EQ(listing[0], c.pinned);
        EXPECT_EQ(listing[1], c.firstTool);
        EXPECT_EQ(listing[2], c.firstGroup);
        EXPECT_TRUE(listing.contains(c.lastGroup));
        EXPECT_EQ(sidebar->searchField()->placeholderText(), c.placeholder);
        EXPECT_EQ(sidebar->launchAtLoginBox()->text(), c.launch);
        EXPECT_EQ(sidebar->shortcutHint()->text(), QString::fromUtf8("Ctrl+Shift+V \u00b7 Super+Alt+P"));
        // Compares row pointers, so it fails if a language change recreated the rows.
        EXPECT_EQ(sidebar->rows(), before) << "relabelled, not rebuilt";
    }
}

TEST_F(StudioSidebarTest, PinnedOrderFollowsTheFavourites) {
    setFavorites({});
    auto sidebar = makeShown();
    EXPECT_TRUE(sidebar->pinnedSection()->isHidden());
    viewModel->toggleFavorite(ToolIdentifier::textDiff);
    viewModel->toggleFavorite(ToolIdentifier::hashAndHMAC);
    // Adding the hash tool after the diff tool puts it first, so the test expects a newly added
    // favourite to go to the top.
    EXPECT_EQ(sidebar->visibleListing().mid(0, 3),
              (QStringList{QStringLiteral("PINNED"), QStringLiteral("  Hash & HMAC"),
                           QStringLiteral("  Line Diff")}));
    // Removing and re-adding the diff tool moves it back above the hash tool.
    viewModel->toggleFavorite(ToolIdentifier::textDiff);
    viewModel->toggleFavorite(ToolIdentifier::textDiff);
    EXPECT_EQ(sidebar->visibleListing().mid(0, 3),
              (QStringList{QStringLiteral("PINNED"), QStringLiteral("  Line Diff"),
                           QStringLiteral("  Hash & HMAC")}));
    viewModel->toggleFavorite(ToolIdentifier::textDiff);
    viewModel->toggleFavorite(ToolIdentifier::hashAndHMAC);
    // Once the last favourite is removed, the pinned section hides again.
    EXPECT_TRUE(sidebar->pinnedSection()->isHidden());
}

TEST_F(StudioSidebarTest, APinnedSelectedToolShowsTwoSelectedRows) {
    setFavorites({ToolIdentifier::numberBase});
    auto sidebar = makeShown();
    viewModel->setSelectedTool(ToolIdentifier::numberBase);
    // The expected order, pinned row then group row, matches the order in which selectedRows walks
    // rows().
    EXPECT_EQ(selectedRows(*sidebar),
              (std::vector<SidebarToolRow*>{sidebar->pinnedRow(ToolIdentifier::numberBase),
                                            sidebar->groupRow(ToolIdentifier::numberBase)}));
    // Choosing the pinned row leaves the search as it is and moves both marks.
    viewModel->setSelectedTool(ToolIdentifier::jsonStudio);
    // JSON Studio is not pinned, so only its group row is marked and the pinned number-base row
    // loses its mark.
    EXPECT_EQ(selectedRows(*sidebar),
              std::vector<SidebarToolRow*>{sidebar->groupRow(ToolIdentifier::jsonStudio)});
}

TEST_F(StudioSidebarTest, AClickRightOfTheTitleSelectsTheTool) {
    setFavorites({ToolIdentifier::svgOptimizer});
    auto sidebar = makeShown();
    viewModel->setSearchText(QStringLiteral("o"));
    // Both rows contain "o" and so stay visible under the search.
    for (SidebarToolRow* row :
         {sidebar->groupRow(ToolIdentifier::svgOptimizer), sidebar->groupRow(ToolIdentifier::textDiff)}) {
        SCOPED_TRACE(row->objectName().toStdString());
        ASSERT_TRUE(row->isVisible());
        // Six pixels from the right edge at mid-height, past the title text, so the whole row
        // width has to take the click.
        const QPoint rightOfTitle(row->width() - 6, row->height() / 2);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, rightOfTitle);
        EXPECT_EQ(viewModel->selectedTool(), row->tool());
        EXPECT_EQ(viewModel->searchText(), QStringLiteral("o"));
    }
    // The pinned row only shows with no search, so the search is cleared before it is clicked at
    // its centre.
    viewModel->setSearchText(QString());
    QTest::mouseClick(sidebar->pinnedRow(ToolIdentifier::svgOptimizer), Qt::LeftButton);
    EXPECT_EQ(viewModel->selectedTool(), ToolIdentifier::svgOptimizer);
}

TEST_F(StudioSidebarTest, TypingAndClearingKeepsTheRowsAndTheirHover) {
    setFavorites({ToolIdentifier::regexTester});
    auto sidebar = makeShown();
    const std::vector<SidebarToolRow*> before = sidebar->rows();
    SidebarToolRow* hovered = sidebar->groupRow(ToolIdentifier::regexTester);
    VedeRirurTest::hover(hovered);
    ASSERT_TRUE(hovered->hover()->isHovered());

    // Typing "regex" keeps the hovered row visible, and the five backspaces below empty the field
    // again.
    QTest::keyClicks(sidebar->searchField(), QStringLiteral("regex"));
    EXPECT_EQ(viewModel->searchText(), QStringLiteral("regex"));
    EXPECT_TRUE(hovered->isVisible());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(sidebar->searchField(), Qt::Key_Backspace);
    EXPECT_EQ(viewModel->searchText(), QString());

    EXPECT_EQ(sidebar->rows(), before);
    EXPECT_TRUE(hovered->hover()->isHovered());
    // The 6% white fill is the colour the test expects for a row that is still hovered.
    EXPECT_EQ(hovered->fillColor(), QColor::fromRgbF(1, 1, 1, 0.06f));
}

TEST_F(StudioSidebarTest, LaunchAtLoginAsksTheViewModelAndShowsWhatItReadsBack) {
    const struct {
        const char* name;
        bool refuse;
        bool checkedAfter;
        QString toast;
        bool isError;
    } cases[] = {
        {"accepted", false, true, QStringLiteral("Launch at login enabled"), false},
        {"refused", true, false, QStringLiteral("Could not update launch-at-login setting"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake login item and the view model are reset for each case, so every case starts
        // with the box unchecked.
        desktop.loginItem->enabled = false;
        desktop.loginItem->refuse = c.refuse;
        viewModel->setLaunchAtLogin(false);
        auto sidebar = makeShown();
        VevoZov::VazeGlassCheckBox* box = sidebar->launchAtLoginBox();
        ASSERT_FALSE(box->isChecked());
        VedeRirurTest::click(box);
        // The box shows what the view model reads back, so a refused change leaves it unchecked
        // and shows an error toast.
        EXPECT_EQ(box->isChecked(), c.checkedAfter);
        EXPECT_EQ(viewModel->launchAtLogin(), c.checkedAfter);
        EXPECT_EQ(viewModel->toastMessage(), std::optional<QString>(c.toast));
        EXPECT_EQ(viewModel->toastIsError(), c.isError);
    }
}

// Where the entry's folder is refused the box shows what the desktop will start at login, looks and reads
// as unavailable, still takes Tab, and Space on it tells why without changing anything. Made private again,
// the folder is judged anew when the studio becomes active, and a click acts.
TEST_F(StudioSidebarTest, ARefusedLaunchAtLoginShowsTheEntryAndSaysWhy) {
    // The refusal describes the autostart folder as one that other users may change.
    VevoZov::VazeFileRefusal refusal;
    refusal.reason = VevoZov::VazeFileRefusal::Reason::othersMayChange;
    refusal.path = u"/home/a/.config/autostart"_qs;
    refusal.group = u"a"_qs;
    refusal.others = {u"b"_qs};
    desktop.loginItem->enabled = true;
    desktop.loginItem->refused = refusal;
    // Recreated so that the new view model finds the refusal from the desktop services it is built
    // on.
    viewModel.reset();
    viewModel = std::make_unique<ToolsStudioViewModel>(desktop.services(path() / "config" / "config.json"));
    auto sidebar = makeShown();
    VevoZov::VazeGlassCheckBox* box = sidebar->launchAtLoginBox();
    EXPECT_TRUE(box->isChecked()) << "the desktop still starts the studio";
    EXPECT_TRUE(box->isUnavailable());
    EXPECT_TRUE(box->isEnabled()) << "an unavailable box still takes the focus";
    EXPECT_EQ(box->focusPolicy(), Qt::TabFocus);
    EXPECT_TRUE(box->accessibleDescription().startsWith(u"Launch at login cannot be changed: "_qs));
    // U+2068 is the Unicode first-strong-isolate mark. The description must not contain it.
    EXPECT_FALSE(box->accessibleDescription().contains(QChar(0x2068)));

    box->setFocus(Qt::TabFocusReason);
    // Clears the log so the count below only sees calls caused by the Space key.
    desktop.log->calls.clear();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->isChecked());
    // Space on the unavailable box only explains, through an error toast, and never asks the login
    // item to change.
    EXPECT_EQ(std::count(desktop.log->calls.begin(), desktop.log->calls.end(), "loginItem.setEnabled"), 0);
    ASSERT_TRUE(viewModel->toastMessage());
    EXPECT_TRUE(viewModel->toastMessage()->startsWith(u"Launch at login cannot be changed: "_qs));
    EXPECT_TRUE(viewModel->toastIsError());

    desktop.loginItem->refused.reset();
    // Removing the refusal alone changes nothing on screen. Activating the studio makes the folder
    // be judged again.
    desktop.activeSource->activate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isUnavailable(); })) << "the box available again";
    EXPECT_TRUE(box->isChecked());

    // Shared again with no activation between: the click finds out and changes nothing.
    desktop.loginItem->refused = refusal;
    // The click checks the folder again before acting, finds the refusal, and leaves the entry
    // enabled and the box unavailable.
    VedeRirurTest::click(box);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(desktop.loginItem->enabled);
    EXPECT_TRUE(box->isUnavailable());
    // And private again: the click on the unavailable box acts.
    desktop.loginItem->refused.reset();
    // With the refusal gone, the click's check passes and the entry is turned off.
    VedeRirurTest::click(box);
    EXPECT_FALSE(desktop.loginItem->enabled);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isUnavailable());
    EXPECT_EQ(viewModel->toastMessage(), u"Launch at login disabled"_qs);
}

// Changes coming from the view model, not from the user, still update the box.
TEST_F(StudioSidebarTest, TheBoxFollowsTheViewModel) {
    auto sidebar = makeShown();
    viewModel->setLaunchAtLogin(true);
    EXPECT_TRUE(sidebar->launchAtLoginBox()->isChecked());
    viewModel->setLaunchAtLogin(false);
    EXPECT_FALSE(sidebar->launchAtLoginBox()->isChecked());
}

// docs/screenshots/studio-sidebar-en.png and studio-sidebar-tr.png (and @2x): two pinned tools, the
// pinned JSON studio selected, the pointer over another row.
TEST_F(StudioSidebarTest, Screenshots) {
    // Favourites and selection are set once before the loop, so each language's fresh sidebar
    // starts with them.
    setFavorites({ToolIdentifier::jsonStudio, ToolIdentifier::colorAndWCAG});
    viewModel->setSelectedTool(ToolIdentifier::jsonStudio);
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        auto sidebar = makeShown();
        // Hovers the SQL formatter row so the screenshot shows a hovered row next to the selected
        // one.
        VedeRirurTest::hover(sidebar->groupRow(ToolIdentifier::sqlFormatter));
        const QString name = language == VazeLanguage::tr ? QStringLiteral("studio-sidebar-tr")
                                                          : QStringLiteral("studio-sidebar-en");
        ASSERT_TRUE(VedeRirurTest::saveScreenshots(sidebar.get(), VedeRirurTest::screenshotFolder(), name));
    }
}

} // namespace
