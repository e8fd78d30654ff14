/*
 * Checks that a unified header bar sends double clicks on its empty space and on plain labels to
 * the drag area, while a push button in the same row keeps its own double click.
 */
#include "chrome/VazeUnifiedHeaderBar.h"
#include "chrome/VazeWindowDragArea.h"

#include "ChromeTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace VevoZov;

TEST(VazeUnifiedHeaderBar, EmptySpaceAndLabelsAnswerTheDoubleClickButControlsKeepTheirClicks) {
    QWidget window;
    window.resize(600, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* header = new VazeUnifiedHeaderBar(&window);
    auto* title = new QLabel(QStringLiteral("VedeRirur"), header);
    auto* button = new QPushButton(QStringLiteral("Paste"), header);
    header->contentLayout()->addWidget(title);
    header->contentLayout()->addStretch(1);
    header->contentLayout()->addWidget(button);
    layout->addWidget(header);
    layout->addStretch(1);
    header->dragArea()->setDoubleClickActionReader([] { return VazeTitlebarDoubleClickAction::maximize; });
    window.show();
    QCoreApplication::processEvents();

    // The stretch between the title and the button leaves the middle of the row empty, so a hit
    // test there must reach the drag area lying behind the content.
    QWidget* emptySpot = header->childAt(header->width() / 2, header->height() / 2);
    EXPECT_EQ(emptySpot, header->dragArea()) << "the drag area lies behind the row";

    struct Case {
        const char* name;
        QWidget* target;
        bool toggles;
    };
    const Case cases[] = {
        {"empty header space", header->dragArea(), true},
        {"the title label", title, true},
        {"a push button", button, false},
    };
    for (const Case& c : cases) {
        const bool before = window.isMaximized();
        QTest::mouseDClick(c.target, Qt::LeftButton, {}, c.target->rect().center());
        // A toggling target flips the maximised state and a button leaves it unchanged; comparing
        // against the state read just before each click lets all three cases run in turn on one
        // window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized() == (before != c.toggles); }, 1000))
            << c.name;
    }
}
