/*
 * Checks the widget test harness itself: the fixed environment the tests run under, findControl's
 * error for a missing name, and renderOnGround's image at two device pixel ratios.
 */
#include "WidgetTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The offscreen platform, ratio 1 and 96 dpi keep pixel sizes repeatable. Each XDG folder must be
// an existing per-run folder.
TEST(WidgetTestHarness, FixedEnvironment) {
    EXPECT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->devicePixelRatio(), 1.0);
    EXPECT_EQ(screen->logicalDotsPerInch(), 96.0);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        SCOPED_TRACE(name);
        const QString folder = qEnvironmentVariable(name);
        EXPECT_TRUE(folder.contains(QStringLiteral("vederirur-widget-tests-")));
        EXPECT_TRUE(QDir(folder).exists());
    }
    // Epoch 0 read as local time must be midnight with a zero offset, so local time is UTC.
    const std::time_t epoch = 0;
    std::tm local{};
    localtime_r(&epoch, &local);
    EXPECT_EQ(local.tm_hour, 0);
    EXPECT_EQ(local.tm_gmtoff, 0);
}

TEST(WidgetTestHarness, FindControlNamesWhatIsMissing) {
    QWidget root;
    root.setObjectName(QStringLiteral("root"));
    auto* label = new QLabel(&root);
    label->setObjectName(QStringLiteral("title"));
    EXPECT_EQ(VedeRirurTest::findControl<QLabel>(&root, QStringLiteral("title")), label);
    try {
        VedeRirurTest::findControl<QLabel>(&root, QStringLiteral("subtitle"));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        // The error has to quote the name that was not found.
        EXPECT_NE(std::string(error.what()).find("\"subtitle\""), std::string::npos) << error.what();
    }
}

TEST(WidgetTestHarness, RendersOnTheGroundAtBothScales) {
    QLabel label(QStringLiteral("Hello"));
    label.resize(80, 24);
    for (qreal ratio : {1.0, 2.0}) {
        const QImage image = VedeRirurTest::renderOnGround(&label, ratio);
        // The image is sized in device pixels: 80x24 at ratio 1, 160x48 at ratio 2.
        EXPECT_EQ(image.size(), QSize(80, 24) * ratio);
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        // The ground shows behind the label: deepAmber's top-left stop, not the black fill.
        EXPECT_GT(image.pixelColor(image.width() - 1, 0).red(), 40);
    }
}

} // namespace
