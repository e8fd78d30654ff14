#include "TestChild.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassToolTip.h"
#include "design/VazeMotion.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char** argv) {
    // Started again to run a part of a test: that user's rights before anything else.
    const auto child = VedeRirurTest::childCall(argc, argv);
    if (child)
        VedeRirurTest::takeChildUser(*child);
    // The same pixels on every machine: the offscreen platform (unless a test run asks for Xvfb), scale 1,
    // 96 DPI, UTC, and the user's folders in a temporary place that goes with the run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // A run on a real X server or a scaled offscreen run may ask for another scale (the scale-2 entries);
    // every other run draws at 1.
    const bool scaledRun = qEnvironmentVariableIsSet("VEDERIRUR_REQUIRE_X11") ||
                           qEnvironmentVariableIsSet("VEDERIRUR_SCALED_RUN");
    if (!scaledRun || qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("TZ", "UTC");
    tzset();

    // A child routine keeps the parent's folders (its environment) and needs no display.
    if (child) {
        int qtArgc = 1;
        QCoreApplication app(qtArgc, argv);
        VedeRirurTest::runChildRoutine(*child);
    }

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vederirur-widget-tests-XXXXXX"));
    if (!home.isValid())
        return 2;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    }

    QApplication app(argc, argv);
    VevoZov::VazeFonts::installApplicationFont();
    // Tooltips as the studio shows them.
    VevoZov::VazeGlassToolTip::install();
    // Settled frames only: no test waits on an easing curve.
    VevoZov::VazeMotion::setEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
