#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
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

} // namespace VevoZovTest
