#include <QApplication>

#include "MainToolsStudioView.h"
#include "design/VazeFonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VedeRirur"));
    QApplication::setOrganizationName(QStringLiteral("ZivurerOr"));
    VevoZov::VazeFonts::installApplicationFont();
    MainToolsStudioView studio;
    studio.show();
    return QApplication::exec();
}
