/*
 * Checks that every tool page, the version sheet and the menu bar popover still fit a 1240 by 780
 * window when texts grow long. SetUp picks each case's language. For the long case it first writes
 * a German pack, with every entry cut to the translation length limit, into the custom packs
 * folder. It then resets the shared store. The test walks all tools, lets layouts settle, and asks
 * `misplaced` for every widget that overflows its parent or is squeezed below its least width.
 */
#include "SourceCatalog.h"
#include "StudioViewTestSupport.h"
#include "chrome/VazeWindowSheet.h"
#include "shell/MainToolsStudioView.h"
#include "shell/StudioWorkspace.h"
#include "studio/ToolCatalog.h"
#include "tray/MenuBarToolsPopoverView.h"
#include "tray/StudioMenuBarExtra.h"

#include "localization/VazeLocalizationPack.h"
#include "localization/VazeLocalizationStore.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using VedeRirurCore::ToolIdentifier;
using VevoZov::VazeLanguage;
using VevoZov::vazeText;

namespace {

// The size every page must fit without the window growing.
constexpr QSize kWindow(1240, 780);

// One instantiation, whose `name` becomes the test's suffix.
struct LayoutCase {
    const char* name;
    VazeLanguage language;
    // German from a pack whose every text (each text the code shows, each text and pattern of the shipped
    // German pack) is translated as that English over and over, up to the longest translation a pack may
    // hold; otherwise the shipped pack of the language.
    bool everyTextAtTheLimit;
};

class LongTranslationLayoutTest : public VedeRirurTest::StudioViewTest,
                                  public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        const QString resources = QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string());
        VevoZov::VazeBundle::overrideLayout({resources, resources});
        // The long pack is written before the store is reset, and the assertion at the start of
        // the test confirms it is the German in use.
        if (GetParam().everyTextAtTheLimit)
            writeLongPack(resources);
        resetSharedStore();
        viewModel->setLanguage(GetParam().language);
    }

    static void writeLongPack(const QString& resources) {
        VevoZov::VazeLocalizationPack pack;
        pack.code = QStringLiteral("de");
        pack.nativeName = QStringLiteral("Deutsch");
        pack.englishName = QStringLiteral("German");
        // Every key the shipped German pack holds, texts and patterns alike, gets a long value.
        const auto shipped = VevoZov::VazeLocalizationPack::decode(
            VevoZov::vazeReadPackObject(resources + QStringLiteral("/Localizations/de.json")));
        ASSERT_TRUE(shipped.has_value());
        for (const QString& english : shipped->strings.keys())
            pack.strings.insert(english, longest(english));
        for (const QString& english : shipped->templates.keys())
            pack.templates.insert(english, longest(english));
        // The source catalog adds each text the code shows, and templates and plain strings go
        // into their own maps.
        const std::vector<VedeRirurTest::SourceCatalogEntry> catalog = VedeRirurTest::loadSourceCatalog();
        ASSERT_FALSE(catalog.empty());
        for (const VedeRirurTest::SourceCatalogEntry& entry : catalog)
            (entry.isTemplate ? pack.templates : pack.strings).insert(entry.en, longest(entry.en));
        const QString folder = VevoZov::VazeLocalizationStore::customLanguagePacksDirectory();
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/de.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pack.encode());
    }

    // Repeats the English and a space until the limit is reached, then cuts to exactly the limit.
    // For example, "Copy" becomes "Copy Copy Copy …" up to the limit, possibly ending mid-word.
    static QString longest(const QString& english) {
        QString text;
        while (text.size() < VevoZov::vazeTranslationLengthLimit)
            text += english + QLatin1Char(' ');
        return text.left(VevoZov::vazeTranslationLengthLimit);
    }

    // Every shown widget below `root` that reaches out of its parent: sideways anywhere, and downwards
    // except in a scrolling area. The content of an area that scrolls sideways by design (a scroll bar, or a
    // strip the wheel moves) may be wider, but each control in it fits the area's visible width. And every
    // widget a layout placed narrower than its least width: squeezed out of sight.
    static std::string misplaced(QWidget* root) {
        QStringList found;
        // Formats the widget and its parent as class/objectName with position and size, so a
        // failure names the widget and where it sat.
        const auto describe = [](const QWidget* widget, const QWidget* parent) {
            const QRect box = widget->geometry();
            return QStringLiteral("%1/%2 %3,%4 %5x%6 in %7/%8 %9x%10")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                .arg(box.x())
                .arg(box.y())
                .arg(box.width())
                .arg(box.height())
                .arg(QString::fromLatin1(parent->metaObject()->className()), parent->objectName())
                .arg(parent->width())
                .arg(parent->height());
        };
        // Returns the scroll area whose viewport directly holds `content`. It does so only when
        // the area may scroll sideways: either its horizontal bar is not always off, or it is one
        // of the two strip classes.
        const auto sidewaysArea = [](const QWidget* content) -> const QAbstractScrollArea* {
            const QWidget* viewport = content ? content->parentWidget() : nullptr;
            const auto* area =
                viewport ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
            if (!area || area->viewport() != viewport)
                return nullptr;
            const bool sideways = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
                                  area->inherits("GlassHorizontalStrip") || area->inherits("GlassChipStrip");
            return sideways ? area : nullptr;
        };
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            QWidget* parent = widget->parentWidget();
            // Hidden widgets, top-level windows and parentless ones have no parent box to compare
            // with.
            if (!widget->isVisibleTo(root) || widget->isWindow() || !parent)
                continue;
            const auto* area =
                parent->parentWidget() ? qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
            const bool scrolled = area && area->viewport() == parent;
            const QRect box = widget->geometry();
            // QRect::right() is inclusive, so a child ending exactly at the parent's edge has
            // right() == width - 1 and passes.
            const bool sideways = box.left() < 0 || box.right() > parent->width() - 1;
            const bool downwards = box.top() < 0 || box.bottom() > parent->height() - 1;
            // Inside a viewport, content may be taller than its parent, but wider only when the
            // area scrolls sideways.
            const bool scrollsSideways = scrolled && sidewaysArea(widget);
            if ((sideways && !scrollsSideways) || (downwards && !scrolled))
                found << describe(widget, parent);
            // Even inside a sideways area's content, each control must fit the area's visible
            // width.
            if (const QAbstractScrollArea* strip = sidewaysArea(parent);
                strip && box.width() > strip->viewport()->width())
                found << describe(widget, parent);
            // The least width is the larger of the minimum size hint and any minimum that was set.
            const int least = widget->minimumSizeHint().expandedTo(widget->minimumSize()).width();
            const bool laidOut = parent->layout() && parent->layout()->indexOf(widget) >= 0;
            // Only widgets a layout placed are checked, and an Ignored horizontal policy lets a
            // widget be narrower.
            if (laidOut && widget->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored &&
                box.width() < least)
                found << QStringLiteral("squeezed below %1: ").arg(least) + describe(widget, parent);
        }
        // Empty when nothing is misplaced, which is what the test compares against.
        return found.join(QLatin1Char('\n')).toStdString();
    }

    static void settle() {
        // A layout pass can post further layout requests for parents, so three rounds give nested
        // layouts room to settle.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

TEST_P(LongTranslationLayoutTest, EveryPageTheVersionSheetAndThePopoverKeepWithinTheWindow) {
    if (GetParam().everyTextAtTheLimit) {
        // This text's German must be exactly at the limit, which proves the long pack replaced the
        // shipped one.
        ASSERT_EQ(
            vazeText(QStringLiteral("Paste & Detect"), QString(), std::nullopt, VazeLanguage::de).size(),
            VevoZov::vazeTranslationLengthLimit)
            << "the long pack is in use";
    }
    MainToolsStudioView studio(*viewModel);
    studio.resize(kWindow);
    studio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio));
    // Each tool is selected in turn, and SCOPED_TRACE names it in any failure.
    for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
        SCOPED_TRACE(std::string(VedeRirurCore::rawValue(tool)));
        viewModel->setSelectedTool(tool);
        if (const auto* page = qobject_cast<ToolWorkspaceView*>(studio.workspace()->page(tool))) {
            // Tool workspace pages are waited on until isSettled reports true, for up to 10000 ms,
            // before anything is measured.
            ASSERT_TRUE(QTest::qWaitFor([page] { return page->isSettled(); }, 10000));
        }
        settle();
        // The window must keep its size, and its minimum size hint must fit within it in both
        // directions.
        EXPECT_EQ(studio.size(), kWindow);
        EXPECT_LE(studio.minimumSizeHint().width(), kWindow.width());
        EXPECT_LE(studio.minimumSizeHint().height(), kWindow.height());
        EXPECT_EQ(misplaced(&studio), "");
        // The pin button must stay visible and lie wholly inside the window on every page.
        const auto* pin = studio.findChild<QWidget*>(QStringLiteral("pinButton"));
        ASSERT_NE(pin, nullptr);
        EXPECT_TRUE(pin->isVisibleTo(&studio));
        EXPECT_TRUE(studio.rect().contains(QRect(pin->mapTo(&studio, QPoint()), pin->size())));
    }

    viewModel->setIsVersionLogsSheetPresented(true);
    ASSERT_NE(studio.sheet(), nullptr);
    settle();
    EXPECT_EQ(studio.size(), kWindow);
    // The version sheet must cover exactly the window's rect.
    EXPECT_EQ(studio.sheet()->geometry(), studio.rect());
    EXPECT_EQ(misplaced(studio.sheet()), "");
    viewModel->setIsVersionLogsSheetPresented(false);

    // Built with the quick tools and empty callbacks, and sized to its hint, the popover must
    // still fit within the window size.
    MenuBarToolsPopoverView popover(
        *viewModel, [] {}, StudioMenuBarExtra::quickTools(), [] {});
    popover.show();
    popover.resize(popover.sizeHint());
    settle();
    EXPECT_LE(popover.width(), kWindow.width());
    EXPECT_LE(popover.height(), kWindow.height());
    EXPECT_EQ(misplaced(&popover), "");
}

// Three cases: German at the length limit, the shipped German and the shipped Finnish. The lambda
// names each case by its `name`.
INSTANTIATE_TEST_SUITE_P(Languages, LongTranslationLayoutTest,
                         ::testing::Values(LayoutCase{"EveryTextAtTheLengthLimit", VazeLanguage::de, true},
                                           LayoutCase{"ShippedGerman", VazeLanguage::de, false},
                                           LayoutCase{"ShippedFinnish", VazeLanguage::fi, false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });
