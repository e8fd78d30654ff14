#include "../../kit/chrome/ChromeTestSupport.h"
#include "../StudioViewTestSupport.h"
#include "WidgetTestSupport.h"

#include "design/DesignAndColorEngine.h"
#include "shell/MainToolsStudioView.h"
#include "shell/PasteAndDetectHeaderButton.h"
#include "shell/SidebarToolRow.h"
#include "shell/StudioSidebar.h"
#include "shell/StudioToast.h"
#include "shell/StudioWindow.h"
#include "shell/StudioWorkspace.h"
#include "studio/ToolCatalog.h"
#include "tray/MenuBarToolsPopoverView.h"
#include "tray/StudioMenuBarExtra.h"
#include "viewmodel/StudioSubModes.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"
#include "widgets/StudioPalette.h"

#include "chrome/VazeUnifiedHeaderBar.h"
#include "chrome/VazeUnifiedTitlebar.h"
#include "chrome/VazeWindowButtons.h"
#include "chrome/VazeWindowSheet.h"
#include "design/VazeButton.h"
#include "design/VazeFocusRing.h"
#include "localization/VazeLanguagePicker.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using VedeRirurCore::ToolIdentifier;

namespace {

std::string nameOf(const QWidget* widget) {
    return (QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('/') + widget->objectName())
        .toStdString();
}

// The controls a keyboard user must be able to reach: buttons, fields, editors, outputs, sliders (a
// scroll bar is the mouse's way to what keys scroll), texts the pointer can select.
bool isControl(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const GlassTextEditor*>(widget) || qobject_cast<const GlassTextViewer*>(widget) ||
           (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget)) ||
           (label && (label->textInteractionFlags() & Qt::TextSelectableByMouse));
}

// Why b, Tab's stop after a in the same region, stands before a on screen; empty when it does not. At the
// innermost widget holding both, the part holding b shares a row with a's and comes after it in the
// reading direction, or lies lower, or, higher up, starts further along (the next column).
std::string standsBefore(QWidget* a, QWidget* b) {
    if (b->isAncestorOf(a))
        return "holds the stop before it";
    if (a->isAncestorOf(b))
        return {};
    QWidget* common = a->parentWidget();
    while (common && !common->isAncestorOf(b))
        common = common->parentWidget();
    if (!common)
        return {};
    const auto partOf = [common](QWidget* widget) {
        while (widget->parentWidget() != common)
            widget = widget->parentWidget();
        return widget->geometry();
    };
    const QRect first = partOf(a);
    const QRect then = partOf(b);
    const bool rightToLeft = common->isRightToLeft();
    const auto along = [rightToLeft](const QRect& part) { return rightToLeft ? -part.right() : part.left(); };
    const auto within = [](int y, const QRect& part) { return y >= part.top() && y <= part.bottom(); };
    const bool sameRow = within(then.center().y(), first) || within(first.center().y(), then);
    if (sameRow && along(then) < along(first))
        return "before it in their row";
    if (!sameRow && then.center().y() < first.top() && along(then) <= along(first))
        return "above it and no further along";
    return {};
}

// What a screen reader reads as the control's name.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

// The studio window, shown and active, driven from the keyboard alone.
class StudioKeyboardTest : public VedeRirurTest::StudioViewTest {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        window = std::make_unique<StudioWindow>(*viewModel, [] {});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
    }

    void TearDown() override {
        window.reset();
        StudioViewTest::TearDown();
    }

    // Until the focused control and its ring have kept their place for two looks in a row (two seconds at
    // most): a page shown or scrolled lays out over several turns, more of them on a loaded machine.
    void settle() const {
        std::pair<QRect, QRect> last;
        int same = 0;
        for (int i = 0; i < 60 && same < 2; ++i) {
            QTest::qWait(30);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            std::pair<QRect, QRect> now;
            const auto* frame = top()->findChild<QFocusFrame*>(QStringLiteral("vazeFocusRing"));
            if (frame && frame->isVisible())
                now.first = inWindow(frame);
            if (const QWidget* ringed = VevoZov::VazeFocusRing::currentControl())
                now.second = inWindow(ringed);
            same = now == last ? same + 1 : 0;
            last = now;
        }
    }

    // One step on: Tab, or Ctrl+Tab out of an editor, where Tab is a character.
    void step(bool forward = true) const {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        auto* editor = qobject_cast<GlassTextEditor*>(focus);
        const bool intoText = editor && !editor->isReadOnly();
        if (forward)
            QTest::keyClick(focus, Qt::Key_Tab, intoText ? Qt::ControlModifier : Qt::NoModifier);
        else
            QTest::keyClick(focus, Qt::Key_Backtab,
                            (intoText ? Qt::ControlModifier : Qt::NoModifier) | Qt::ShiftModifier);
    }

    // Steps on until the control has the focus; false after a whole round without it.
    bool stepTo(QWidget* control) const {
        for (int i = 0; i < 400 && QApplication::focusWidget() != control; ++i)
            step();
        return QApplication::focusWidget() == control;
    }

    // The stops of one round of Tab from the current focus back to it, each handed to atStop as it comes.
    std::vector<QWidget*> round(const std::function<void(QWidget*)>& atStop = {}) const {
        std::vector<QWidget*> stops;
        QWidget* first = QApplication::focusWidget();
        for (int i = 0; i < 400; ++i) {
            step();
            QWidget* now = QApplication::focusWidget();
            if (now == first || !now)
                break;
            stops.push_back(now);
            if (atStop)
                atStop(now);
        }
        return stops;
    }

    // The window the keyboard is in: the studio's, or another one the test shows (the popover).
    QWidget* top() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->window() : window.get();
    }

    QRect inWindow(const QWidget* widget) const {
        return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
    }

    // One round of Tab from the focus, in the window it is in: every stop inside one of the roots is named
    // and shows the ring, and every control inside them that takes a click is one of the stops.
    void walk(const std::vector<QWidget*>& roots) const {
        const auto inside = [&](const QWidget* widget) {
            return std::any_of(roots.begin(), roots.end(), [&](const QWidget* root) {
                return root == widget || root->isAncestorOf(widget);
            });
        };
        std::set<QWidget*> reached;
        const auto atStop = [&](QWidget* stop) {
            if (!inside(stop))
                return;
            reached.insert(stop);
            EXPECT_FALSE(accessibleName(stop).isEmpty()) << "no name: " << nameOf(stop);
            expectRing();
        };
        if (QWidget* focus = QApplication::focusWidget())
            atStop(focus);
        round(atStop);
        for (QWidget* root : roots) {
            QList<QWidget*> controls = root->findChildren<QWidget*>();
            controls.prepend(root);
            for (QWidget* control : controls) {
                if (isControl(control) && control->isVisible() && control->isEnabled()) {
                    EXPECT_TRUE(reached.count(control)) << "never reached: " << nameOf(control);
                }
            }
        }
        EXPECT_FALSE(reached.empty());
    }

    VevoZov::VazeWindowButtons* windowButtons() const {
        return VevoZov::VazeUnifiedTitlebar::of(window.get())->windowButtons();
    }

    // The ring round the focused control (or the frame it sits in): on each side of it, the pixel in the
    // middle of the ring's line is the accent, which shows where there was glass before (it was drawn) and
    // stands at 3:1 or more against what lies on either side of the line.
    void expectRing() const {
        // The ring follows a scroll that brought the control into view in the next turn.
        settle();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        SCOPED_TRACE(nameOf(focus));
        QWidget* ringed = VevoZov::VazeFocusRing::currentControl();
        ASSERT_NE(ringed, nullptr) << "no ring";
        EXPECT_TRUE(ringed == focus || ringed->isAncestorOf(focus)) << nameOf(ringed);
        QWidget* shownIn = focus->window();
        auto* frame = shownIn->findChild<QFocusFrame*>(QStringLiteral("vazeFocusRing"));
        ASSERT_NE(frame, nullptr);
        const QRect control = inWindow(ringed);
        const QPoint middle = control.center();
        // Only the pixels round the control are looked at: a grab of the whole window at every stop is most
        // of the walk's time at scale 2.
        const QRect around = control.adjusted(-8, -8, 8, 8) & shownIn->rect();
        const QImage with = shownIn->grab(around).toImage();
        frame->hide();
        const QImage without = shownIn->grab(around).toImage();
        frame->show();
        const qreal ratio = with.devicePixelRatio();
        // The line runs from one to three logical pixels outside each edge: the middle of its inner half,
        // which a round control's curve covers as fully as a straight edge does.
        struct Side {
            QPointF line;
            // One logical pixel further out.
            QPointF outward;
        };
        const Side sides[] = {{{control.left() - 1.5, middle.y() + 0.5}, {-1, 0}},
                              {{control.left() + control.width() + 1.5, middle.y() + 0.5}, {1, 0}},
                              {{middle.x() + 0.5, control.top() - 1.5}, {0, -1}},
                              {{middle.x() + 0.5, control.top() + control.height() + 1.5}, {0, 1}}};
        const auto contrast = [](const QColor& a, const QColor& b) {
            return VedeRirurCore::DesignAndColorEngine::contrastRatio({a.redF(), a.greenF(), a.blueF(), 1},
                                                                      {b.redF(), b.greenF(), b.blueF(), 1});
        };
        // A side a scrolling area cuts off is not drawn (an output taller than the page shows its sides).
        const auto shown = [&](const QPointF& point) {
            if (!shownIn->rect().contains(point.toPoint()))
                return false;
            for (QWidget* up = ringed->parentWidget(); up && up != shownIn; up = up->parentWidget()) {
                const auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
                if (!area || area->viewport() != up)
                    continue;
                const QRect view = inWindow(up);
                const QScrollBar* across = area->horizontalScrollBar();
                const QScrollBar* down = area->verticalScrollBar();
                if (across->maximum() > across->minimum() &&
                    (point.x() < view.left() || point.x() > view.right()))
                    return false;
                if (down->maximum() > down->minimum() &&
                    (point.y() < view.top() || point.y() > view.bottom()))
                    return false;
            }
            return true;
        };
        int shownSides = 0;
        int ringedSides = 0;
        std::string seen;
        for (const Side& side : sides) {
            if (!shown(side.line))
                continue;
            ++shownSides;
            // The device pixel under the point.
            const auto at = [&](const QImage& image, qreal out) {
                const QPointF point = (side.line + side.outward * out - around.topLeft()) * ratio;
                return image.pixelColor(static_cast<int>(std::floor(point.x())),
                                        static_cast<int>(std::floor(point.y())));
            };
            const QColor ring = at(with, 0);
            // The gap inside the line and the halo outside it.
            const QColor inside = at(with, -1);
            const QColor outside = at(with, 2);
            const double least = std::min(contrast(ring, inside), contrast(ring, outside));
            seen += " " + ring.name().toStdString() + " between " + inside.name().toStdString() + " and " +
                    outside.name().toStdString() + " " + std::to_string(least) + " (was " +
                    at(without, 0).name().toStdString() + ")";
            if (VedeRirurTest::colorNear(ring, vedeRirurAccent(), 4) && at(without, 0) != ring && least >= 3)
                ++ringedSides;
        }
        EXPECT_GE(shownSides, 2);
        EXPECT_EQ(ringedSides, shownSides) << seen;
    }

    std::unique_ptr<StudioWindow> window;
};

// Also in the runs at scale 1 and 2 on a screen the whole window fits.
using StudioKeyboardScaledTest = StudioKeyboardTest;

// Every tool opens from its sidebar row with Tab and Space or Return, and on every page (each of the
// generators too) Tab (Ctrl+Tab out of an editor) reaches every control that takes a click, each named and
// showing the ring.
TEST_F(StudioKeyboardScaledTest, TheKeyboardAloneOpensEveryToolAndReachesEveryControlWithTheRingInSight) {
    StudioSidebar* sidebar = window->studio()->sidebar();
    window->studio()->pasteDetectButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->studio()->pasteDetectButton()->hasFocus(); }));
    const auto page = [&] { return window->studio()->workspace()->currentPage(); };
    int presses = 0;
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        SCOPED_TRACE(VedeRirurCore::rawValue(tool));
        SidebarToolRow* row = sidebar->groupRow(tool);
        ASSERT_TRUE(stepTo(row));
        expectRing();
        QTest::keyClick(row, presses++ % 2 ? Qt::Key_Return : Qt::Key_Space);
        settle();
        EXPECT_EQ(viewModel->selectedTool(), tool);
        EXPECT_TRUE(row->isSelected());
        EXPECT_EQ(QApplication::focusWidget(), row) << "opening a tool leaves the focus on its row";
        ASSERT_NE(page(), nullptr);
        walk({page()});
    }

    // Each of the generators, chosen with its picker's segment.
    ASSERT_TRUE(stepTo(sidebar->groupRow(ToolIdentifier::generators)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    auto* generators = page()->findChild<GlassSegmentedPicker*>(QStringLiteral("generatorPicker"));
    ASSERT_NE(generators, nullptr);
    ASSERT_GE(generators->count(), 4);
    for (int i = 0; i < generators->count(); ++i) {
        SCOPED_TRACE("generators, " + generators->segment(i)->text().toStdString());
        ASSERT_TRUE(stepTo(generators->segment(i)));
        QTest::keyClick(generators->segment(i), Qt::Key_Space);
        settle();
        EXPECT_EQ(generators->currentIndex(), i);
        walk({page()});
    }
}

// The window buttons, the header and the sidebar (its search's clear button shown) are reached and named,
// each with the ring; the clear button empties the search from the keyboard and gives the focus back to the
// field.
TEST_F(StudioKeyboardScaledTest, TheHeaderItsWindowButtonsAndTheSidebarAreReachedAndNamed) {
    MainToolsStudioView* studio = window->studio();
    viewModel->setSearchText(QStringLiteral("js"));
    settle();
    auto* clear = studio->sidebar()->findChild<QAbstractButton*>(QStringLiteral("sidebarSearchClear"));
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(clear->isVisible());
    QWidget* close = windowButtons()->button(VevoZov::VazeWindowButtonKind::close);
    close->setFocus(Qt::TabFocusReason);
    settle();
    walk({windowButtons(), studio->header(), studio->sidebar()});

    ASSERT_TRUE(stepTo(clear));
    QTest::keyClick(clear, Qt::Key_Return);
    settle();
    EXPECT_TRUE(viewModel->searchText().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(QApplication::focusWidget(),
              studio->sidebar()->findChild<QLineEdit*>(QStringLiteral("sidebarSearchField")));

    // The window buttons answer the keyboard as a click: maximize, then restore.
    QWidget* maximize = windowButtons()->button(VevoZov::VazeWindowButtonKind::maximize);
    ASSERT_TRUE(stepTo(maximize));
    QTest::keyClick(maximize, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    EXPECT_EQ(accessibleName(maximize), QStringLiteral("Restore"));
    QTest::keyClick(maximize, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isMaximized(); }));
    EXPECT_EQ(accessibleName(maximize), QStringLiteral("Maximize"));
}

// The version sheet opens from its button with Space; inside it Tab goes round every control, each named and
// ringed; its close button, pressed with Return, ends it and gives the focus back to the version button.
TEST_F(StudioKeyboardScaledTest, TheVersionSheetIsWalkedAndClosedFromTheKeyboard) {
    MainToolsStudioView* studio = window->studio();
    studio->versionButton()->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(studio->versionButton(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio->sheet() && studio->sheet()->isVisible(); }));
    settle();
    VevoZov::VazeWindowSheet* sheet = studio->sheet();
    ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
    walk({sheet->panel()});

    auto* close = sheet->findChild<QAbstractButton*>(QStringLiteral("versionLogsClose"));
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(stepTo(close));
    QTest::keyClick(close, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !studio->sheet(); }));
    EXPECT_FALSE(viewModel->isVersionLogsSheetPresented());
    EXPECT_EQ(QApplication::focusWidget(), studio->versionButton());
}

// The tray popover, shown beside the studio window: Tab goes round every row, chip and button, each named
// and ringed, in the order they stand on screen.
TEST_F(StudioKeyboardScaledTest, ThePopoverIsReachedAndNamedFromTheKeyboard) {
    // Swatches, so that its chips show.
    VedeRirurCore::ToolsConfig config = viewModel->config();
    for (int i = 0; i < 3; ++i)
        config.recentSwatches.push_back(VedeRirurCore::ColorValue(0.2 * i, 0.4, 0.6, 1));
    viewModel->setConfig(config);
    MenuBarToolsPopoverView popover(
        *viewModel, [] {}, StudioMenuBarExtra::quickTools(), [] {});
    popover.show();
    popover.resize(popover.sizeHint());
    popover.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popover));
    QTest::keyClick(&popover, Qt::Key_Tab);
    ASSERT_TRUE(popover.isAncestorOf(QApplication::focusWidget()));
    settle();
    walk({&popover});

    std::vector<QWidget*> stops{QApplication::focusWidget()};
    for (QWidget* stop : round())
        stops.push_back(stop);
    ASSERT_GT(stops.size(), 5u);
    // The round read from its topmost stop, where it starts over.
    std::rotate(
        stops.begin(),
        std::min_element(stops.begin(), stops.end(),
                         [&](QWidget* a, QWidget* b) { return inWindow(a).top() < inWindow(b).top(); }),
        stops.end());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        SCOPED_TRACE(nameOf(stops[i - 1]) + " then " + nameOf(stops[i]));
        EXPECT_EQ(standsBefore(stops[i - 1], stops[i]), "");
    }
}

// On every page: the window buttons, the header, the sidebar, then the page, each region whole and in the
// order its stops stand on screen (the header's from its leading end to the menu button, the pinned rows as
// shown, an input before its output); a right-to-left language mirrors the places and keeps the order.
TEST_F(StudioKeyboardScaledTest, TabFollowsTheScreenByRegionsOnEveryPageMirroredRightToLeft) {
    MainToolsStudioView* studio = window->studio();
    // Pinned rows in an order of their own, not the order their rows were made in.
    setFavorites({ToolIdentifier::regexTester, ToolIdentifier::colorAndWCAG, ToolIdentifier::jsonStudio});
    QWidget* close = windowButtons()->button(VevoZov::VazeWindowButtonKind::close);
    const auto tour = [&] {
        close->setFocus(Qt::TabFocusReason);
        settle();
        std::vector<QWidget*> stops{QApplication::focusWidget()};
        for (QWidget* stop : round())
            stops.push_back(stop);
        return stops;
    };
    const auto region = [&](QWidget* stop) {
        if (windowButtons()->isAncestorOf(stop))
            return 0;
        if (studio->header()->isAncestorOf(stop))
            return 1;
        if (studio->sidebar()->isAncestorOf(stop))
            return 2;
        if (studio->workspaceScroll()->isAncestorOf(stop))
            return 3;
        return 4;
    };
    const auto expectScreenOrder = [&](const std::vector<QWidget*>& stops) {
        ASSERT_GT(stops.size(), 20u);
        const std::vector<QWidget*> start(stops.begin(), stops.begin() + 4);
        EXPECT_EQ(start, (std::vector<QWidget*>{
                             close, windowButtons()->button(VevoZov::VazeWindowButtonKind::minimize),
                             windowButtons()->button(VevoZov::VazeWindowButtonKind::maximize),
                             studio->versionButton()}));
        for (std::size_t i = 1; i < stops.size(); ++i) {
            SCOPED_TRACE(nameOf(stops[i - 1]) + " then " + nameOf(stops[i]));
            const int before = region(stops[i - 1]);
            const int now = region(stops[i]);
            EXPECT_LE(before, now);
            EXPECT_NE(now, 4) << "a stop outside the regions";
            if (before == now) {
                EXPECT_EQ(standsBefore(stops[i - 1], stops[i]), "");
            }
        }
        const auto menu = std::find(stops.begin(), stops.end(), window->menuButton());
        ASSERT_NE(menu, stops.end());
        ASSERT_NE(menu + 1, stops.end());
        EXPECT_EQ(region(*(menu + 1)), 2) << "the menu button ends the header";
    };
    // Where an input and its output stand side by side, the input first.
    const struct {
        ToolIdentifier tool;
        const char* input;
        const char* output;
    } pairs[] = {{ToolIdentifier::sqlFormatter, "sqlInputEditor", "sqlOutput"},
                 {ToolIdentifier::encoders, "base64InputEditor", "base64Output"}};
    const auto firstInside = [](const std::vector<QWidget*>& stops, const char* name) {
        return std::find_if(stops.begin(), stops.end(), [name](const QWidget* stop) {
            for (const QWidget* up = stop; up; up = up->parentWidget())
                if (up->objectName() == QLatin1String(name))
                    return true;
            return false;
        });
    };

    std::vector<std::vector<QWidget*>> leftToRight;
    std::vector<std::vector<QRect>> places;
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        SCOPED_TRACE(VedeRirurCore::rawValue(tool));
        viewModel->setSelectedTool(tool);
        settle();
        leftToRight.push_back(tour());
        expectScreenOrder(leftToRight.back());
        places.emplace_back();
        for (QWidget* stop : leftToRight.back())
            places.back().push_back(inWindow(stop));
        for (const auto& pair : pairs) {
            if (pair.tool != tool)
                continue;
            const auto input = firstInside(leftToRight.back(), pair.input);
            const auto output = firstInside(leftToRight.back(), pair.output);
            ASSERT_NE(input, leftToRight.back().end());
            ASSERT_NE(output, leftToRight.back().end());
            EXPECT_LT(input, output) << "the output before its input";
        }
    }

    viewModel->setLanguage(VevoZov::VazeLanguage::ar);
    settle();
    ASSERT_EQ(window->layoutDirection(), Qt::RightToLeft);
    const int width = window->width();
    for (std::size_t t = 0; t < VedeRirurCore::allToolIdentifiers.size(); ++t) {
        SCOPED_TRACE(std::string(VedeRirurCore::rawValue(VedeRirurCore::allToolIdentifiers[t])) + ", Arabic");
        viewModel->setSelectedTool(VedeRirurCore::allToolIdentifiers[t]);
        settle();
        const std::vector<QWidget*> rightToLeft = tour();
        expectScreenOrder(rightToLeft);
        ASSERT_EQ(rightToLeft, leftToRight[t]);
        for (std::size_t i = 0; i < rightToLeft.size(); ++i) {
            SCOPED_TRACE(nameOf(rightToLeft[i]));
            // Titles in another language change widths: a control clearly on one side moves to the other.
            const int before = places[t][i].center().x() - width / 2;
            const int after = inWindow(rightToLeft[i]).center().x() - width / 2;
            if (std::abs(before) > width / 8) {
                EXPECT_LT(before * after, 0) << "mirrored: " << before << " then " << after;
            }
        }
    }
}

// The pinned rows are read by a screen reader in the order they stand, whatever order they were pinned in.
TEST_F(StudioKeyboardScaledTest, AScreenReaderListsThePinnedRowsAsShown) {
    StudioSidebar* sidebar = window->studio()->sidebar();
    const std::vector<ToolIdentifier> orders[] = {
        {ToolIdentifier::regexTester, ToolIdentifier::colorAndWCAG, ToolIdentifier::jsonStudio},
        {ToolIdentifier::jsonStudio, ToolIdentifier::regexTester},
    };
    for (const std::vector<ToolIdentifier>& favorites : orders) {
        setFavorites(favorites);
        settle();
        QAccessibleInterface* section = QAccessible::queryAccessibleInterface(sidebar->pinnedSection());
        ASSERT_NE(section, nullptr);
        std::vector<ToolIdentifier> read;
        for (int i = 0; i < section->childCount(); ++i) {
            QAccessibleInterface* child = section->child(i);
            auto* row = child ? qobject_cast<SidebarToolRow*>(child->object()) : nullptr;
            if (row && row->isVisible())
                read.push_back(row->tool());
        }
        EXPECT_EQ(read, favorites);
    }
}

// The window opens with the focus on the selected tool's sidebar row and no ring; the first key shows it.
TEST_F(StudioKeyboardTest, TheStudioStartsOnTheSelectedToolsRowWithNoRingUntilAKey) {
    SidebarToolRow* row = window->studio()->sidebar()->groupRow(viewModel->selectedTool());
    EXPECT_EQ(QApplication::focusWidget(), row);
    EXPECT_EQ(VevoZov::VazeFocusRing::currentControl(), nullptr);
    QTest::keyClick(row, Qt::Key_Space);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), row);
    expectRing();
}

// A tool loaded by Paste & Detect, a hotkey or a chord, from a keyboard focus placed first.
class StudioToolLoadTest : public StudioKeyboardTest {
protected:
    enum class Load {
        pasteAndDetect,
        hotkey,
        hotkeyFromAnotherWindow,
        hotkeyWithTheWindowClosed,
        ctrl1,
        ctrl3
    };
    // A tool's row in its group's section or among the pinned, or a control of the page shown.
    struct Place {
        enum {
            group,
            pinned,
            page
        } where;
        ToolIdentifier tool;
        const char* control;
    };
    static Place row(ToolIdentifier tool) { return {Place::group, tool, nullptr}; }
    static Place pinnedRow(ToolIdentifier tool) { return {Place::pinned, tool, nullptr}; }
    static Place onPage(const char* control) { return {Place::page, {}, control}; }

    QWidget* widget(const Place& place) const {
        StudioSidebar* sidebar = window->studio()->sidebar();
        switch (place.where) {
        case Place::group:
            return sidebar->groupRow(place.tool);
        case Place::pinned:
            return sidebar->pinnedRow(place.tool);
        case Place::page:
            return window->studio()->workspace()->currentPage()->findChild<QWidget*>(
                QString::fromLatin1(place.control));
        }
        return nullptr;
    }

    void load(Load how) {
        QWidget other;
        switch (how) {
        case Load::pasteAndDetect:
            desktop.clipboard->text = QStringLiteral("*/5 * * * *");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case Load::hotkeyFromAnotherWindow:
            // As when the hotkey is pressed in another program: the studio is not the active window.
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            ASSERT_FALSE(window->isActiveWindow());
            [[fallthrough]];
        case Load::hotkeyWithTheWindowClosed:
            if (how == Load::hotkeyWithTheWindowClosed) {
                // Closed to the tray: hidden, not destroyed.
                window->close();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
            }
            [[fallthrough]];
        case Load::hotkey:
            desktop.clipboard->text = QStringLiteral("#FFAA00");
            desktop.hotkeys->press(ToolsStudioViewModel::studioDetectHotkey);
            break;
        case Load::ctrl1:
        case Load::ctrl3:
            QTest::keyClick(QApplication::focusWidget(), how == Load::ctrl1 ? Qt::Key_1 : Qt::Key_3,
                            Qt::ControlModifier);
            break;
        }
        desktop.clipboard->answerReads();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    struct Case {
        const char* name;
        std::vector<ToolIdentifier> favorites;
        const char* search;
        ToolIdentifier shown;
        Place focused;
        Load how;
        ToolIdentifier loaded;
        Place lands;
    };

    // From the focus placed, the tool loaded: the focus is where the case says, and Space on a row it
    // landed on keeps the tool shown.
    void expectLanding(const Case& c) {
        SCOPED_TRACE(c.name);
        setFavorites(c.favorites);
        viewModel->setSearchText(QString::fromLatin1(c.search));
        viewModel->setSelectedTool(c.shown);
        settle();
        QWidget* focused = widget(c.focused);
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(focused->isVisible());
        focused->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), focused);
        load(c.how);
        settle();
        EXPECT_EQ(viewModel->selectedTool(), c.loaded);
        QWidget* lands = widget(c.lands);
        QWidget* now = QApplication::focusWidget();
        EXPECT_EQ(now, lands) << (now ? nameOf(now) : "no focus");
        if (auto* landed = qobject_cast<SidebarToolRow*>(lands); landed && landed->hasFocus()) {
            EXPECT_TRUE(landed->isSelected());
            QTest::keyClick(landed, Qt::Key_Space);
            EXPECT_EQ(viewModel->selectedTool(), c.loaded) << "Space keeps the tool shown";
        }
    }
};

// Under a window manager, which activates the studio in its own time.
using StudioToolLoadX11Test = StudioToolLoadTest;

using T = ToolIdentifier;

// A tool loaded by Paste & Detect, a hotkey or a chord takes a keyboard focus left on a sidebar row to its
// own row (among the pinned ones when the focus was there and it is pinned), or to its page while the
// search hides its row, so that Space and Return act on the tool shown; a focus inside the page of the tool
// that stays is left alone.
TEST_F(StudioToolLoadTest, AFocusOnASidebarRowGoesToTheLoadedToolsRow) {
    const auto pins = [](auto... tools) { return std::vector<T>{tools...}; };
    const Case cases[] = {
        {"Paste & Detect", pins(), "", T::jsonStudio, row(T::jsonStudio), Load::pasteAndDetect, T::cronParser,
         row(T::cronParser)},
        {"the Super+Alt+T hotkey", pins(), "", T::jsonStudio, row(T::jsonStudio), Load::hotkey,
         T::colorAndWCAG, row(T::colorAndWCAG)},
        {"the Super+Alt+T hotkey in another window", pins(), "", T::jsonStudio, row(T::jsonStudio),
         Load::hotkeyFromAnotherWindow, T::colorAndWCAG, row(T::colorAndWCAG)},
        {"the Super+Alt+T hotkey with the window closed", pins(), "", T::jsonStudio, row(T::jsonStudio),
         Load::hotkeyWithTheWindowClosed, T::colorAndWCAG, row(T::colorAndWCAG)},
        {"Ctrl+3", pins(), "", T::jsonStudio, row(T::jsonStudio), Load::ctrl3, T::regexTester,
         row(T::regexTester)},
        {"Ctrl+1 loading the tool shown, from another tool's row", pins(), "", T::jsonStudio,
         row(T::sqlFormatter), Load::ctrl1, T::jsonStudio, row(T::jsonStudio)},
        {"Ctrl+3 from a pinned row, the tool pinned", pins(T::jsonStudio, T::regexTester), "", T::jsonStudio,
         pinnedRow(T::jsonStudio), Load::ctrl3, T::regexTester, pinnedRow(T::regexTester)},
        {"Ctrl+3 from a pinned row, the tool not pinned", pins(T::jsonStudio), "", T::jsonStudio,
         pinnedRow(T::jsonStudio), Load::ctrl3, T::regexTester, row(T::regexTester)},
        {"Ctrl+3 with the search hiding the tool's row", pins(), "yaml", T::jsonStudio,
         row(T::yamlJsonConverter), Load::ctrl3, T::regexTester, onPage("patternField")},
        {"Paste & Detect of the tool shown, the focus in its page", pins(), "", T::cronParser,
         onPage("cronPreset2"), Load::pasteAndDetect, T::cronParser, onPage("cronPreset2")},
    };
    for (const Case& c : cases)
        expectLanding(c);
}

// The hotkey pressed while the studio is in the background or closed: once the window manager has brought
// it forward, the focus is on the loaded tool's row.
TEST_F(StudioToolLoadX11Test, TheHotkeyBringsTheStudioForwardOnTheLoadedToolsRow) {
    VEDERIRUR_REQUIRE_X11_WINDOW_MANAGER();
    const std::pair<const char*, Load> cases[] = {
        {"with another window active", Load::hotkeyFromAnotherWindow},
        {"with the studio closed", Load::hotkeyWithTheWindowClosed},
    };
    for (const auto& [name, how] : cases)
        expectLanding(
            {name, {}, "", T::jsonStudio, row(T::jsonStudio), how, T::colorAndWCAG, row(T::colorAndWCAG)});
}

// A chord that loads a tool while the version sheet is open closes the sheet first: the tool, and the toast
// of Paste & Detect, show in front of the user.
TEST_F(StudioKeyboardTest, AChordThatLoadsAToolClosesTheVersionSheetFirst) {
    MainToolsStudioView* studio = window->studio();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ToolIdentifier loaded;
        bool toast;
    } cases[] = {
        {"Ctrl+Shift+V", Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, ToolIdentifier::cronParser,
         true},
        {"Super+Alt+T in the window", Qt::Key_T, Qt::MetaModifier | Qt::AltModifier,
         ToolIdentifier::cronParser, true},
        {"Ctrl+3", Qt::Key_3, Qt::ControlModifier, ToolIdentifier::regexTester, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setSelectedTool(ToolIdentifier::jsonStudio);
        viewModel->setToastMessage(std::nullopt);
        studio->versionButton()->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(studio->versionButton(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio->sheet() && studio->sheet()->isVisible(); }));
        ASSERT_TRUE(studio->sheet()->isAncestorOf(QApplication::focusWidget()));
        desktop.clipboard->text = QStringLiteral("*/5 * * * *");
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_FALSE(viewModel->isVersionLogsSheetPresented());
        desktop.clipboard->answerReads();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !studio->sheet(); }));
        EXPECT_EQ(viewModel->selectedTool(), c.loaded);
        EXPECT_EQ(viewModel->toastMessage().has_value(), c.toast);
        EXPECT_EQ(studio->toast()->isPresented(), c.toast);
    }
}

// A click that makes the studio move the focus, or that lands on another segment, leaves no ring: the focus
// goes to what was clicked.
TEST_F(StudioKeyboardTest, AClickTakesTheRingAwayWhereverTheFocusWas) {
    StudioWorkspace* workspace = window->studio()->workspace();
    const struct {
        const char* name;
        ToolIdentifier tool;
        // Where the keyboard puts the focus first, with the ring.
        std::function<QWidget*()> focused;
        std::function<QAbstractButton*()> clicked;
    } cases[] = {
        {"the Root Type field hidden by a click on Pretty JSON", ToolIdentifier::jsonStudio,
         [&] {
             viewModel->setJsonOutputTab(JSONOutputTab::typeScript);
             return workspace->currentPage()->findChild<QLineEdit*>(QStringLiteral("rootTypeField"));
         },
         [&] {
             return workspace->currentPage()->findChild<QAbstractButton*>(QStringLiteral("tab_formatted"));
         }},
        {"another generator picked with the pointer", ToolIdentifier::generators,
         [&] {
             return workspace->currentPage()
                 ->findChild<GlassSegmentedPicker*>(QStringLiteral("generatorPicker"))
                 ->segment(0);
         },
         [&] {
             return workspace->currentPage()
                 ->findChild<GlassSegmentedPicker*>(QStringLiteral("generatorPicker"))
                 ->segment(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setSelectedTool(c.tool);
        settle();
        QWidget* focused = c.focused();
        ASSERT_NE(focused, nullptr);
        // From the tool's row, so that a key takes the focus there.
        window->studio()->sidebar()->groupRow(c.tool)->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_TRUE(stepTo(focused));
        expectRing();
        QAbstractButton* clicked = c.clicked();
        ASSERT_NE(clicked, nullptr);
        VedeRirurTest::click(clicked);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), clicked);
        EXPECT_EQ(VevoZov::VazeFocusRing::currentControl(), nullptr);
    }
}

// On a screen smaller than the designed minimum (its own ctest entry, a 1024x600 screen): the window fits
// it, and Tab brings every control of every tool into sight inside the window.
class StudioKeyboardSmallScreenTest : public StudioKeyboardTest {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("VEDERIRUR_SMALL_SCREEN_RUN"))
            GTEST_SKIP()
                << "runs on the small screen of its own ctest entry (ctest -R app_tests_small_screen)";
        StudioKeyboardTest::SetUp();
    }
};

TEST_F(StudioKeyboardSmallScreenTest, TheWindowFitsAndTabBringsEveryControlOfEveryToolIntoSight) {
    const QRect available = window->screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1024, 600));
    EXPECT_TRUE(available.contains(window->frameGeometry())) << window->width() << "x" << window->height();
    EXPECT_TRUE(available.contains(QRect(window->pos(), window->minimumSize())));
    // Smaller it will not go.
    window->resize(400, 300);
    settle();
    EXPECT_EQ(window->size(), window->minimumSize());
    window->resize(available.size());
    settle();
    MainToolsStudioView* studio = window->studio();
    const QRect workspace(studio->workspaceScroll()->viewport()->mapTo(window.get(), QPoint(0, 0)),
                          studio->workspaceScroll()->viewport()->size());
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        SCOPED_TRACE(VedeRirurCore::rawValue(tool));
        viewModel->setSelectedTool(tool);
        settle();
        studio->versionButton()->setFocus(Qt::TabFocusReason);
        const std::vector<QWidget*> stops = round([&](QWidget* stop) {
            settle();
            // A control shows its whole width and most of its height (of one taller than the page, a good
            // part).
            const QRect place = inWindow(stop);
            const QRect seen =
                place.intersected(window->rect())
                    .intersected(studio->workspace()->isAncestorOf(stop) ? workspace : window->rect());
            EXPECT_EQ(seen.width(), place.width()) << nameOf(stop) << " cut at a side";
            EXPECT_GE(seen.height(), std::min(place.height(), 120) * 3 / 4)
                << nameOf(stop) << " out of sight";
        });
        EXPECT_GT(stops.size(), 20u);
        QWidget* page = studio->workspace()->currentPage();
        ASSERT_NE(page, nullptr);
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (isControl(control) && control->isVisible() && control->isEnabled()) {
                EXPECT_NE(std::find(stops.begin(), stops.end(), control), stops.end())
                    << "never reached: " << nameOf(control);
            }
        }
    }
}

// The ring on a button, a field, an editor and a sidebar row, as the window shows it at the run's scale:
// focus-ring-<control>.png (at scale 2 @2x) in screenshotFolder().
class StudioFocusRingScreenshotScaledTest : public StudioKeyboardTest {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("VEDERIRUR_SCALED_RUN"))
            GTEST_SKIP() << "runs at the scales of its own ctest entries (ctest -R app_tests_scaled)";
        StudioKeyboardTest::SetUp();
    }
};

TEST_F(StudioFocusRingScreenshotScaledTest, TheRingOnAButtonAFieldAnEditorAndASidebarRow) {
    const int scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? 2 : 1;
    StudioWorkspace* workspace = window->studio()->workspace();
    const struct {
        const char* name;
        ToolIdentifier tool;
        std::function<QWidget*()> control;
    } cases[] = {
        {"button", ToolIdentifier::jsonStudio,
         [&] { return workspace->currentPage()->findChild<QWidget*>(QStringLiteral("minifyButton")); }},
        {"field", ToolIdentifier::regexTester,
         [&] { return workspace->currentPage()->findChild<QWidget*>(QStringLiteral("patternField")); }},
        {"editor", ToolIdentifier::jsonStudio,
         [&] { return workspace->currentPage()->findChild<GlassTextEditor*>(); }},
        {"sidebar-row", ToolIdentifier::jsonStudio,
         [&] { return window->studio()->sidebar()->groupRow(ToolIdentifier::jsonStudio); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setSelectedTool(c.tool);
        settle();
        QWidget* control = c.control();
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        settle();
        QWidget* ringed = VevoZov::VazeFocusRing::currentControl();
        ASSERT_NE(ringed, nullptr);
        // The ringed control with room round it, at most a panel's worth of an editor.
        QRect around = inWindow(ringed).adjusted(-24, -24, 24, 24);
        around.setHeight(std::min(around.height(), 220));
        around.setWidth(std::min(around.width(), 520));
        const QImage image = window->grab(around.intersected(window->rect())).toImage();
        EXPECT_EQ(image.devicePixelRatio(), scale);
        const QString name = QStringLiteral("focus-ring-") + QString::fromLatin1(c.name) +
                             (scale == 2 ? QStringLiteral("@2x") : QString()) + QStringLiteral(".png");
        QDir().mkpath(VedeRirurTest::screenshotFolder());
        EXPECT_TRUE(image.save(QDir(VedeRirurTest::screenshotFolder()).filePath(name)));
    }
}

} // namespace
