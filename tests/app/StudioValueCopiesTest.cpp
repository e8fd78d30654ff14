/*
 * Checks that a label the studio shows shortened with an ellipsis still gives its whole value when
 * copied. The window is shown once; for each case the tool is selected, its input set, the page
 * waited on until settled and its layout flushed, and the label found by name inside its parent.
 * Copy is driven three ways (the glass menu's Select All and Copy, a click with Ctrl+A and Ctrl+C,
 * and set selections copied through the menu), each checked against the clipboard.
 */
#include "shell/MainToolsStudioView.h"
#include "shell/StudioWorkspace.h"
#include "tools/ToolWorkspaceView.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include "StudioViewTestSupport.h"

#include "design/VazeGlassMenu.h"
#include "format/TextCaseMode.h"
#include "studio/ToolCatalog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

using VedeRirurCore::TextCaseMode;
using VedeRirurCore::ToolIdentifier;

namespace {

// The id comes as a string_view, so its explicit length is passed rather than relying on a
// terminating null; the result names the PascalCase card and its label.
QString pascalCaseId() {
    const std::string_view id = VedeRirurCore::id(TextCaseMode::pascalCase);
    return QString::fromLatin1(id.data(), qsizetype(id.size()));
}

// Texts the studio shows shortened, in its window at the default size: what leaves by Copy is the value.
class StudioValueCopiesTest : public VedeRirurTest::StudioViewTest {
protected:
    // Opens the label's glass menu, as a right click does, and triggers the named item.
    static void menuItem(QLabel* label, const char* item) {
        const QPoint at(4, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &event);
        // The unique_ptr owns the popup the event opened and deletes it when menuItem returns,
        // also after a failed assertion, so no menu stays open for the next call.
        const std::unique_ptr<QMenu> menu(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        ASSERT_NE(qobject_cast<VevoZov::VazeGlassMenu*>(menu.get()), nullptr);
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }

    // Whether the clipboard comes to hold the text (a whole conversion may be worked out first).
    static bool clipboardBecomes(const QString& text) {
        return QTest::qWaitFor([&] { return QApplication::clipboard()->text() == text; }, 10000);
    }
};

TEST_F(StudioValueCopiesTest, AShortenedTextCopiesItsWholeValue) {
    const QString message = QStringLiteral("what leaves the studio is the value");
    const QString sixLines =
        QStringLiteral("alpha one\nbeta two\ngamma three\ndelta four\nepsilon five\nzeta six");
    // Each whole value is worked out apart from the studio: the hex SHA-512 of the message's
    // UTF-8, or each of the six lines in PascalCase.
    const struct Case {
        const char* name;
        ToolIdentifier tool;
        std::function<void(ToolsStudioViewModel&)> input;
        QString objectName; // the label, found inside the widget named parent
        QString parent;
        QString whole;
    } cases[] = {
        {"SHA-512 row", ToolIdentifier::hashAndHMAC,
         [&](ToolsStudioViewModel& model) { model.setHashInput(message); }, QStringLiteral("copyRowValue"),
         QStringLiteral("sha512Row"),
         QString::fromLatin1(QCryptographicHash::hash(message.toUtf8(), QCryptographicHash::Sha512).toHex())},
        {"PascalCase card of six lines", ToolIdentifier::textAndCase,
         [&](ToolsStudioViewModel& model) { model.setTextInput(sixLines); },
         QStringLiteral("caseText_") + pascalCaseId(), QStringLiteral("caseCard_") + pascalCaseId(),
         QStringLiteral("AlphaOne\nBetaTwo\nGammaThree\nDeltaFour\nEpsilonFive\nZetaSix")},
    };

    MainToolsStudioView studio(*viewModel);
    studio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->setSelectedTool(c.tool);
        c.input(*viewModel);
        auto* page = qobject_cast<ToolWorkspaceView*>(studio.workspace()->page(c.tool));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([page] { return page->isSettled(); }, 10000));
        // Texts set by the settled refresh are laid out on later turns; flushing layout requests
        // and then processing events makes the label hold its shortened text at its current width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        auto* label =
            VedeRirurTest::findControl<QLabel>(VedeRirurTest::findControl(page, c.parent), c.objectName);
        const QString shown = label->text();
        // The ellipsis marks the cut; an index above zero proves the label is shortened with text
        // before it, so "Alpha…" gives cut 5.
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        ASSERT_GT(cut, 0) << "shown whole: " << shown.toStdString();
        ASSERT_NE(shown, c.whole);

        // The glass menu's Select All, then its Copy.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // An empty selection first, so it is Select All that selects the text.
        label->setSelection(0, 0);
        menuItem(label, "selectAllAction");
        menuItem(label, "copyAction");
        EXPECT_TRUE(clipboardBecomes(c.whole)) << QApplication::clipboard()->text().toStdString();

        // A click into the text, Ctrl+A, Ctrl+C.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        label->setSelection(0, 0);
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A selects the shown text, ellipsis included, yet the Ctrl+C below must still give
        // the whole value.
        ASSERT_EQ(label->selectedText().size(), shown.size());
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(clipboardBecomes(c.whole)) << QApplication::clipboard()->text().toStdString();

        // A selection that ends at the "…" copies the whole value; one within the shown text, those
        // characters, their line breaks as LF.
        const struct {
            const char* name;
            int start;
            int length;
            QString copied;
        } selections[] = {
            {"up to the cut", 1, int(cut), c.whole},
            {"before the cut", 0, int(cut) - 1, c.whole.first(cut - 1)},
            {"one character", 2, 1, c.whole.sliced(2, 1)},
        };
        for (const auto& s : selections) {
            SCOPED_TRACE(s.name);
            QApplication::clipboard()->setText(QStringLiteral("before"));
            label->setSelection(s.start, s.length);
            menuItem(label, "copyAction");
            EXPECT_TRUE(clipboardBecomes(s.copied)) << QApplication::clipboard()->text().toStdString();
        }
    }
}

} // namespace
