#include "WidgetTestSupport.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassMenuList.h"
#include "design/VazeGlassTokens.h"
#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLanguagePicker.h"
#include "platform/VazeUserDefaults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace VevoZov;

namespace {

// A window header with the menu button at its trailing end, laid out in the language's direction.
class Header : public QWidget {
public:
    explicit Header(VazeLanguage language) {
        setObjectName(QStringLiteral("languageMenuScene"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        auto* row = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("VedeRirur"));
        title->setTextFormat(Qt::PlainText);
        title->setFont(VazeFonts::system(15, QFont::DemiBold));
        QPalette colours = title->palette();
        colours.setColor(QPalette::WindowText, VazeGlassTokens::textPrimary());
        title->setPalette(colours);
        row->addWidget(title);
        row->addStretch(1);
        button = new VazeLanguageMenuButton(language, {});
        row->addWidget(button);
        column->addLayout(row);
        column->addStretch(1);
        vazeLocaleEnvironment(this, language);
        vazeContentLayoutDirection(this, language);
    }

    VazeLanguageMenuButton* button;
};

// The scene with its open menu below the capsule, on the capsule's leading edge. The menu is its own
// window, which the window system may place elsewhere on a short screen; the picture shows it where a
// tall screen has room for it.
constexpr int kEdge = 12;

QImage sceneWithMenu(Header& scene, QWidget& menu, qreal ratio) {
    QImage image = VedeRirurTest::renderOnGround(&scene, ratio);
    QPainter painter(&image);
    const QRect capsule = scene.button->geometry();
    // Kept inside the scene, as the window system keeps a menu on the screen.
    const int preferred = scene.isRightToLeft() ? capsule.right() + 1 - menu.width() : capsule.left();
    const int x = std::clamp(preferred, kEdge, scene.width() - kEdge - menu.width());
    menu.render(&painter, QPoint(x, capsule.bottom() + 5), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(LanguageMenuScreenshot, TheButtonAndItsOpenMenu) {
    for (const auto& [language, name] :
         {std::pair{VazeLanguage(VazeLanguage::en), "en"}, std::pair{VazeLanguage(VazeLanguage::tr), "tr"},
          std::pair{VazeLanguage(VazeLanguage::ar), "ar"}}) {
        SCOPED_TRACE(name);
        // An explicit choice, so that the control's language row carries the check mark.
        VazeUserDefaults::setValue(VazeLanguage::defaultsKey, language.rawValue());
        Header scene(language);
        // Tall enough that the list drops as far as the screen lets it.
        scene.resize(380, 2000);
        scene.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene));
        QTest::mouseClick(scene.button, Qt::LeftButton);
        QMenu* entries = scene.button->menu();
        ASSERT_NE(entries, nullptr);
        VazeGlassMenuList* menu = scene.button->menuList();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        scene.resize(380, scene.button->geometry().bottom() + 5 + menu->height() + 16);
        // Hover the third language row, as a pointer over the menu would.
        menu->setActiveAction(entries->actions().at(4));
        const QString folder = VedeRirurTest::screenshotFolder();
        QDir().mkpath(folder);
        const QString base = QStringLiteral("language-menu-") + QString::fromLatin1(name);
        EXPECT_TRUE(
            sceneWithMenu(scene, *menu, 1).save(QDir(folder).filePath(base + QStringLiteral(".png"))));
        EXPECT_TRUE(
            sceneWithMenu(scene, *menu, 2).save(QDir(folder).filePath(base + QStringLiteral("@2x.png"))));
        menu->hide();
    }
    VazeUserDefaults::removeValue(VazeLanguage::defaultsKey);
}

} // namespace
