#pragma once

#include "../KitTestSupport.h"

#include "design/VazeFocusRing.h"
#include "feedback/DaziRovuziveService.h"
#include "localization/VazeLanguage.h"
#include "platform/VazeUserDefaults.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace VevoZovTest {

// A kit environment in which no base-URL override is configured and the language choice is the test's.
class FeedbackEnvironment : public KitEnvironment {
protected:
    void SetUp() override {
        KitEnvironment::SetUp();
        savedBaseURL_ = qgetenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        hadBaseURL_ = qEnvironmentVariableIsSet(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        qunsetenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        VevoZov::VazeUserDefaults::removeValue(VevoZov::DaziRovuziveService::baseURLDefaultsKey);
        VevoZov::VazeUserDefaults::removeValue(VevoZov::VazeLanguage::defaultsKey);
    }

    void TearDown() override {
        VevoZov::VazeUserDefaults::removeValue(VevoZov::DaziRovuziveService::baseURLDefaultsKey);
        VevoZov::VazeUserDefaults::removeValue(VevoZov::VazeLanguage::defaultsKey);
        if (hadBaseURL_)
            qputenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable, savedBaseURL_);
        else
            qunsetenv(VevoZov::DaziRovuziveService::baseURLEnvironmentVariable);
        KitEnvironment::TearDown();
    }

private:
    QByteArray savedBaseURL_;
    bool hadBaseURL_ = false;
};

// Files no screenshot may come from, in the folder: a FIFO without a writer and a 2 GB sparse file.
struct SpecialFiles {
    QString fifo;
    QString sparse;
};
inline SpecialFiles makeSpecialFiles(const QString& folder) {
    SpecialFiles files{folder + QStringLiteral("/pipe.png"), folder + QStringLiteral("/sparse.png")};
    EXPECT_EQ(::mkfifo(QFile::encodeName(files.fifo).constData(), 0600), 0);
    QFile sparse(files.sparse);
    EXPECT_TRUE(sparse.open(QIODevice::WriteOnly));
    EXPECT_TRUE(sparse.resize(2LL * 1024 * 1024 * 1024));
    return files;
}

// The sheet's window, active, with the kit's focus ring as an application installs it (Return presses a
// focused button through it); Tab from the focus (or from `from`) reaches the button, which then has the
// name and answers the key as a click. False where Tab does not reach it within that many steps.
inline bool tabAndPress(QWidget* button, Qt::Key key, const QString& name, QObject* ringOwner,
                        QWidget* from = nullptr, int steps = 100) {
    VevoZov::VazeFocusRing::install(Qt::blue, ringOwner);
    QWidget* window = button->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window) || !QTest::qWaitFor([&] { return button->isVisible(); }))
        return false;
    if (from)
        from->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < steps && QApplication::focusWidget() != button; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    if (QApplication::focusWidget() != button)
        return false;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    EXPECT_TRUE(accessible && accessible->role() == QAccessible::Button);
    EXPECT_EQ(accessible ? accessible->text(QAccessible::Name) : QString(), name);
    QTest::keyClick(button, key);
    return true;
}

} // namespace VevoZovTest
