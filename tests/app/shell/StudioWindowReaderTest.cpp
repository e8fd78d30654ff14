#include "shell/StudioWindow.h"

#include "../StudioViewTestSupport.h"
#include "WidgetTestSupport.h"
#include "shell/MainToolsStudioView.h"
#include "shell/StudioWorkspace.h"
#include "tools/ToolWorkspaceView.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassSegmentedPicker.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include "design/VazeButton.h"
#include "design/VazeGlassMenu.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

using VedeRirurCore::ToolIdentifier;
using VevoZov::VazeLanguage;

namespace {

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Marks, embeddings, overrides and isolates.
bool hasDirectionMark(const QString& text) {
    static const QRegularExpression marks(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.contains(marks);
}

// The studio window, shown and active.
class StudioWindowReaderTest : public VedeRirurTest::StudioViewTest {
protected:
    void SetUp() override {
        StudioViewTest::SetUp();
        window = std::make_unique<StudioWindow>(*viewModel, [] {});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override {
        window.reset();
        StudioViewTest::TearDown();
    }

    QWidget* page() const { return window->studio()->workspace()->currentPage(); }

    void open(ToolIdentifier tool) const {
        viewModel->setSelectedTool(tool);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() != nullptr; })) << "the tool's page";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    // Every widget of the window whose name a reader is given with direction marks in it.
    QStringList namesWithMarks() const {
        QStringList found;
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisibleTo(window.get()) && hasDirectionMark(accessibleName(widget)))
                found << widget->objectName() + QStringLiteral(": ") + accessibleName(widget);
        return found;
    }

    std::unique_ptr<StudioWindow> window;
};

// Marks that keep "2 Spaces" or "INFO+" whole in a mirrored window are drawn, never read: no name on any
// page or in the version sheet carries one, in a left-to-right or a right-to-left language.
TEST_F(StudioWindowReaderTest, NoNameAReaderIsGivenCarriesDirectionMarks) {
    for (const VazeLanguage language : {VazeLanguage::en, VazeLanguage::ar}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        viewModel->setLanguage(language);
        for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
            SCOPED_TRACE(VedeRirurCore::rawValue(tool));
            open(tool);
            EXPECT_EQ(namesWithMarks(), QStringList());
        }
        viewModel->setIsVersionLogsSheetPresented(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->studio()->sheet() != nullptr; }))
            << "the sheet opened";
        EXPECT_EQ(namesWithMarks(), QStringList()) << "the version sheet";
        EXPECT_EQ(accessibleName(
                      VedeRirurTest::findControl(window->studio()->sheet(), QStringLiteral("logFilterInfo"))),
                  QStringLiteral("INFO+"));
        viewModel->setIsVersionLogsSheetPresented(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->studio()->sheet() == nullptr; }))
            << "the sheet closed";
    }
    open(ToolIdentifier::jsonStudio);
    auto* indent = VedeRirurTest::findControl<GlassSegmentedPicker>(page(), QStringLiteral("indentPicker"));
    EXPECT_EQ(accessibleName(indent->segment(0)), QStringLiteral("2 Spaces"));
    EXPECT_TRUE(hasDirectionMark(indent->segment(0)->text())) << "drawn isolated";
}

// Every line field of every page is read by the text the eye reads as its label: its caption, or, with none
// of its own, the page's title above its card; never by its placeholder, a sample value. In a left-to-right
// and a right-to-left language.
TEST_F(StudioWindowReaderTest, EveryLineFieldIsNamedByItsLabel) {
    // A field by its own object name, or a secret field by its holder's; its caption, or the page's title.
    const std::map<QString, QString> labels = {
        {QStringLiteral("rootTypeField"), QStringLiteral("rootTypeCaption")},
        {QStringLiteral("verifySecret"), QStringLiteral("verifySecretCaption")},
        {QStringLiteral("signSecret"), QStringLiteral("signSecretCaption")},
        {QStringLiteral("hmacSecret"), QStringLiteral("hmacSecretCaption")},
        {QStringLiteral("patternField"), QStringLiteral("toolTitle")},
        {QStringLiteral("replacementField"), QStringLiteral("replaceCaption")},
        {QStringLiteral("cronExpressionField"), QStringLiteral("toolTitle")},
        {QStringLiteral("timestampField"), QStringLiteral("toolTitle")},
        {QStringLiteral("foregroundField"), QStringLiteral("foregroundCaption")},
        {QStringLiteral("backgroundField"), QStringLiteral("backgroundCaption")},
        {QStringLiteral("numberField"), QStringLiteral("toolTitle")},
    };
    for (const VazeLanguage language : {VazeLanguage::en, VazeLanguage::ar}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        viewModel->setLanguage(language);
        std::set<QString> named;
        for (const ToolIdentifier tool : VedeRirurCore::allToolIdentifiers) {
            SCOPED_TRACE(VedeRirurCore::rawValue(tool));
            open(tool);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return qobject_cast<ToolWorkspaceView*>(page())->isSettled();
            })) << "the page settled";
            // The page's title stands in the workspace's header, above the page.
            QWidget* around = window->studio()->workspace();
            for (QLineEdit* field : page()->findChildren<QLineEdit*>()) {
                const QString name = field->objectName() == QStringLiteral("secretText")
                                         ? field->parentWidget()->objectName()
                                         : field->objectName();
                SCOPED_TRACE(name.toStdString());
                const auto label = labels.find(name);
                ASSERT_NE(label, labels.end()) << "a line field with no label listed";
                named.insert(name);
                auto* shown = VedeRirurTest::findControl<QLabel>(around, label->second);
                ASSERT_NE(shown, nullptr);
                ASSERT_FALSE(shown->text().isEmpty());
                const std::string read = accessibleName(field).toStdString();
                EXPECT_EQ(read, shown->text().toStdString());
                if (!field->placeholderText().isEmpty()) {
                    EXPECT_NE(read, field->placeholderText().toStdString());
                }
            }
        }
        EXPECT_EQ(named.size(), labels.size()) << "a field listed is on no page";
    }
}

// The header's menu button opens the command menu, whose title is the studio's name in every language: the
// button is named for what it opens instead, in the studio's language.
TEST_F(StudioWindowReaderTest, TheCommandMenuButtonIsNamedForWhatItOpens) {
    const struct {
        VazeLanguage language;
        const char* name;
    } cases[] = {{VazeLanguage::en, "Command Menu"}, {VazeLanguage::tr, "Komut Menüsü"}};
    for (const auto& c : cases) {
        viewModel->setLanguage(c.language);
        EXPECT_EQ(accessibleName(window->menuButton()), QString::fromUtf8(c.name));
    }
}

// Shift+F10 opens the glass menu wherever the Menu key does: on an editor, a read-only output, a line field
// and a selectable value, each given the focus from the keyboard.
TEST_F(StudioWindowReaderTest, ShiftF10OpensTheGlassMenuOfTheFocusedText) {
    const struct {
        const char* name;
        ToolIdentifier tool;
        std::function<QWidget*(QWidget*)> find;
    } cases[] = {
        {"JSON input editor", ToolIdentifier::jsonStudio,
         [](QWidget* page) -> QWidget* {
             for (auto* editor : page->findChildren<GlassTextEditor*>())
                 if (!editor->isReadOnly())
                     return editor;
             return nullptr;
         }},
        {"JSON output", ToolIdentifier::jsonStudio,
         [](QWidget* page) -> QWidget* { return page->findChild<GlassTextViewer*>(); }},
        {"regex pattern field", ToolIdentifier::regexTester,
         [](QWidget* page) -> QWidget* {
             return page->findChild<QLineEdit*>(QStringLiteral("patternField"));
         }},
        {"copy row value", ToolIdentifier::numberBase,
         [](QWidget* page) -> QWidget* {
             auto* row = page->findChild<GlassCopyRow*>();
             return row ? row->valueView() : nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.tool);
        QWidget* target = c.find(page());
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); })) << "the target took the focus";
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(qobject_cast<VevoZov::VazeGlassMenu*>(menu), nullptr);
        menu->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
            << "the menu closed";
    }
}

} // namespace
