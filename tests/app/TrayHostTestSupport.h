#pragma once

#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

// Begins the SetUp of a test that needs one kind of tray host: such a test runs only in the process that
// an app_tests_tray_<host> entry starts on X11 with that host, where the test's name is the host's; in any
// other run it skips.
#define VEDERIRUR_SKIP_UNLESS_TRAY_HOST_RUN()                                                                \
    do {                                                                                                     \
        const QString host =                                                                                 \
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());            \
        if (qEnvironmentVariable("VEDERIRUR_TRAY_HOST") != host)                                             \
            GTEST_SKIP() << "runs in its own process with its tray host: the app_tests_tray_"                \
                         << host.toStdString() << " entry";                                                  \
        if (QGuiApplication::platformName() != QLatin1String("xcb"))                                         \
            GTEST_FAIL() << "not on X11 although this run is meant to be";                                   \
    } while (false)
