#include <QApplication>

#include "MainToolsStudioView.h"
#include "chrome/VazeAppActivationDelegate.h"
#include "chrome/VazeUnifiedTitlebar.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VedeRirur"));
    QApplication::setOrganizationName(QStringLiteral("ZivurerOr"));
    VevoZov::VazeAppActivationDelegate delegate;
    MainToolsStudioView studio;
    VevoZov::vazeUnifiedTitlebarWindow(&studio);
    studio.show();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
