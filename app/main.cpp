#include <QApplication>

#include "MainToolsStudioView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VedeRirur"));
    QApplication::setOrganizationName(QStringLiteral("ZivurerOr"));
    MainToolsStudioView studio;
    studio.show();
    return QApplication::exec();
}
