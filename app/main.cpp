#include "StudioLaunch.h"
#include "desktop/StudioDesktopServices.h"

#include "design/VazeAccessible.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

namespace {

// Without a display Qt's platform plugin aborts with advice to reinstall; this says what is wrong instead.
// A platform chosen by name (QT_QPA_PLATFORM or -platform: offscreen, vnc) or a display named on the
// command line is left to Qt, as is Wayland.
bool displayNamed(int argc, char** argv) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == "-platform" || argument == "-display")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!displayNamed(argc, argv)) {
        std::fputs("vederirur: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); the studio "
                   "opens a window: run it on a desktop, under xvfb-run -a, or with QT_QPA_PLATFORM=vnc\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // After Qt's own interfaces (the later ones are asked first), before a screen reader's first look.
    VevoZov::vazeInstallAccessibility();
    return runStudio(&makeStudioDesktopServices);
}
