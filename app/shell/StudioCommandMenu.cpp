#include "shell/StudioCommandMenu.h"

#include "tools/ToolTitles.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include "localization/VazeLocalizationStore.h"

#include <QAction>
#include <QTimer>

using VedeRirurCore::ToolIdentifier;

namespace {

struct ToolCommand {
    const char* objectName;
    ToolIdentifier tool;
    Qt::Key key;
};

constexpr ToolCommand toolCommands[] = {
    {"selectJSONStudio", ToolIdentifier::jsonStudio, Qt::Key_1},
    {"selectJWTInspector", ToolIdentifier::jwtInspector, Qt::Key_2},
    {"selectRegexTester", ToolIdentifier::regexTester, Qt::Key_3},
    {"selectColorAndWCAG", ToolIdentifier::colorAndWCAG, Qt::Key_4},
    {"selectGenerators", ToolIdentifier::generators, Qt::Key_5},
};

} // namespace

StudioCommandMenu::StudioCommandMenu(ToolsStudioViewModel& viewModel, std::function<void()> closeWindow,
                                     std::function<void()> quit, QWidget* parent)
    : VazeGlassMenu(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("studioCommandMenu"));
    setTitle(QStringLiteral("VedeRirur"));
    ToolsStudioViewModel* model = &viewModel_;
    addCommand("pasteAndDetect", "Paste & Detect", "Yapıştır ve Algıla",
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), [model] { model->detectClipboard(true); });
    addCommand(
        "smartClipboardDetect", "Smart Clipboard Detect", "Akıllı Pano Algıla",
        QKeySequence(Qt::META | Qt::ALT | Qt::Key_T), [model] { model->detectClipboard(true); },
        "Super+Alt+T");
    addCommand(
        "pickScreenPixelColor", "Pick Screen Pixel Color", "Ekrandan Piksel Rengi Al",
        QKeySequence(Qt::META | Qt::ALT | Qt::Key_P), [this] { pickColorOnceRepainted(); }, "Super+Alt+P");
    addSeparator();
    for (const ToolCommand& command : toolCommands)
        addToolCommand(command.objectName, command.tool, QKeySequence(Qt::CTRL | command.key));
    addSeparator();
    addCommand("closeWindow", "Close Window", "Pencereyi Kapat", QKeySequence(Qt::CTRL | Qt::Key_W),
               std::move(closeWindow));
    addCommand("quit", "Quit", "Çıkış", QKeySequence(Qt::CTRL | Qt::Key_Q), std::move(quit));

    connect(&viewModel_, &ToolsStudioViewModel::languageChanged, this, &StudioCommandMenu::applyLanguage);
    applyLanguage();
}

void StudioCommandMenu::pickColorOnceRepainted() {
    // The menu may still be on the screen, or only just gone with its place not yet repainted: a capture now
    // would freeze it in. Hidden, the window under it repainted and flushed at once, and a moment left for
    // other windows it covered to repaint theirs.
    hide();
    if (QWidget* owner = parentWidget())
        owner->window()->repaint();
    ToolsStudioViewModel* model = &viewModel_;
    QTimer::singleShot(screenRepaintDelay, model, [model] { model->pickColorFromScreen(true); });
}

QAction* StudioCommandMenu::addCommand(const char* objectName, const char* en, const char* tr,
                                       const QKeySequence& chord, std::function<void()> run,
                                       const char* shownChord) {
    QAction* action = addAction(QString());
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(chord);
    connect(action, &QAction::triggered, this, [run = std::move(run)] {
        if (run)
            run();
    });
    commands_.push_back({action, en, tr, std::nullopt, shownChord});
    return action;
}

void StudioCommandMenu::addToolCommand(const char* objectName, ToolIdentifier tool,
                                       const QKeySequence& chord) {
    // Only the selection: a tool's chord never opens or fronts the window.
    ToolsStudioViewModel* model = &viewModel_;
    addCommand(objectName, nullptr, nullptr, chord, [model, tool] { model->loadTool(tool); });
    commands_.back().tool = tool;
}

std::vector<QAction*> StudioCommandMenu::commandActions() const {
    std::vector<QAction*> actions;
    for (const Command& command : commands_)
        actions.push_back(command.action);
    return actions;
}

void StudioCommandMenu::applyLanguage() {
    for (const Command& command : commands_) {
        // "&" marks a mnemonic in a menu label; "&&" shows one.
        QString label = (command.tool ? toolTitle(*command.tool, viewModel_.language())
                                      : vazeText(QString::fromUtf8(command.en), QString::fromUtf8(command.tr),
                                                 std::nullopt, viewModel_.language()))
                            .replace(u'&', QStringLiteral("&&"));
        // A label with a tab shows the text after it in place of the shortcut's own.
        if (command.shownChord)
            label += u'\t' + QString::fromLatin1(command.shownChord);
        command.action->setText(label);
    }
}
