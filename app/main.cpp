#include "StudioLaunch.h"
#include "desktop/StudioDesktopServices.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runStudio(&makeStudioDesktopServices);
}
