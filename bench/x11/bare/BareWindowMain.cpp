// The start-up benchmark's reference: the smallest Qt Widgets program with a window of the studio's size,
// a QMainWindow around a QPlainTextEdit, linking nothing but Qt. It reports its first full screen the
// same way the studio's child does, and ends.

#include "FirstScreen.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>

int main(int argc, char** argv) {
    FirstScreen::Application app(argc, argv, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(widget))
                return widget;
        return static_cast<QWidget*>(nullptr);
    });
    QMainWindow window;
    window.setCentralWidget(new QPlainTextEdit);
    // The studio window's default size.
    window.resize(1240, 780);
    window.show();
    QTimer::singleShot(FirstScreen::timeoutMs, [] { std::_Exit(2); });
    return QApplication::exec();
}
