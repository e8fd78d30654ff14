#include <QApplication>

#include "MainToolsStudioView.h"
#include "ToolsStudioViewModel.h"
#include "chrome/VazeAppActivationDelegate.h"
#include "design/VazeFonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VedeRirur"));
    QApplication::setOrganizationName(QStringLiteral("ZivurerOr"));
    VevoZov::VazeAppActivationDelegate delegate;
    VevoZov::VazeFonts::installApplicationFont();
    ToolsStudioViewModel viewModel;
    MainToolsStudioView studio(viewModel);
    studio.setWindowTitle(QStringLiteral("VedeRirur \u2014 by ZivurerOr"));
    studio.show();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
