#pragma once

#include "ChromeTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace VevoZovTest {

// Counts the mouse events that reach a widget, by kind.
class MouseEventCounter : public QObject {
public:
    explicit MouseEventCounter(QWidget* widget) { widget->installEventFilter(this); }
    int presses = 0;
    int moves = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ++presses;
            break;
        case QEvent::MouseMove:
            ++moves;
            break;
        case QEvent::MouseButtonRelease:
            ++releases;
            break;
        default:
            break;
        }
        return false;
    }
};

// No cursor of a drag may stay pushed after a case.
inline ::testing::AssertionResult noOverrideCursor() {
    if (!QGuiApplication::overrideCursor())
        return ::testing::AssertionSuccess();
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    return ::testing::AssertionFailure() << depth << " override cursor(s) left pushed";
}

// The named properties of the widget's own X11 window, as xprop prints them.
inline QString x11WindowProperties(QWidget* window, std::initializer_list<const char*> names) {
    QStringList arguments{QStringLiteral("-id"), QString::number(window->winId())};
    for (const char* name : names)
        arguments << QString::fromLatin1(name);
    QString output;
    runX11Tool(QStringLiteral("xprop"), arguments, &output);
    return output;
}

// Whether the X server shows the window (mapped, and every ancestor mapped: openbox unmaps the frames of
// windows on other desktops).
inline bool x11Viewable(QWidget* window) {
    QString output;
    runX11Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())},
               &output);
    return output.contains(QStringLiteral("Map State: IsViewable"));
}

} // namespace VevoZovTest
