#pragma once

#include "design/VazeGlassMenu.h"
#include "studio/ToolCatalog.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class ToolsStudioViewModel;

// The "VedeRirur" command menu of the studio window: Paste & Detect, the two hotkey commands, the five tool
// chords, then Close Window and Quit. Labels follow the view model's language. The menu runs the view
// model's actions; closing the window and quitting are the caller's.
class StudioCommandMenu : public VevoZov::VazeGlassMenu {
    Q_OBJECT

public:
    StudioCommandMenu(ToolsStudioViewModel& viewModel, std::function<void()> closeWindow,
                      std::function<void()> quit, QWidget* parent = nullptr);

    // How long a colour pick from the menu waits after the menu closes, for the screen under it to repaint.
    static constexpr std::chrono::milliseconds screenRepaintDelay{120};

    // The command actions in menu order, separators left out.
    std::vector<QAction*> commandActions() const;

private:
    struct Command {
        QAction* action;
        const char* en;
        const char* tr;
        // A tool's command is labelled with the tool's title.
        std::optional<VedeRirurCore::ToolIdentifier> tool;
        // Shown after the label where Qt's own chord text would name Super "Meta".
        const char* shownChord;
    };

    QAction* addCommand(const char* objectName, const char* en, const char* tr, const QKeySequence& chord,
                        std::function<void()> run, const char* shownChord = nullptr);
    // Selects the tool; never opens or fronts the window.
    void addToolCommand(const char* objectName, VedeRirurCore::ToolIdentifier tool,
                        const QKeySequence& chord);
    void applyLanguage();
    void pickColorOnceRepainted();

    ToolsStudioViewModel& viewModel_;
    std::vector<Command> commands_;
};
