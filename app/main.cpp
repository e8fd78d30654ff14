#include "StudioLaunch.h"
#include "desktop/StudioDesktopServices.h"

#include "design/VazeAccessible.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The value of a command-line option given as "-name value" or "--name value"; null without it.
const char* option(int argc, char** argv, std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument == name)
            return argv[i + 1];
    }
    return nullptr;
}

// Without a display Qt's platform plugin aborts with advice to reinstall; this says what is wrong instead.
// A platform chosen by name (QT_QPA_PLATFORM or -platform: offscreen, vnc) is left to Qt, as is Wayland.
bool displayNamed(int argc, char** argv) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    return option(argc, argv, "-platform") || option(argc, argv, "-display");
}

// The X display the xcb platform will open, where it is the one Qt takes: no other platform chosen, nor a
// Wayland session for Qt to prefer. Empty where xcb was chosen by name but no display is named; null where
// another platform decides.
std::optional<std::string> xcbDisplay(int argc, char** argv) {
    const char* platform = option(argc, argv, "-platform");
    const QByteArray chosen = platform ? QByteArray(platform) : qgetenv("QT_QPA_PLATFORM");
    const bool xcb = chosen.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                      : chosen == "xcb" || chosen.startsWith("xcb:");
    if (!xcb)
        return std::nullopt;
    if (const char* display = option(argc, argv, "-display"))
        return display;
    return qgetenv("DISPLAY").toStdString();
}

// Whether an X server answers at that display and lets this user in.
bool opens(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

} // namespace

int main(int argc, char** argv) {
    if (!displayNamed(argc, argv)) {
        std::fputs("vederirur: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); the studio "
                   "opens a window: run it on a desktop, under xvfb-run -a, or with QT_QPA_PLATFORM=vnc\n",
                   stderr);
        return 1;
    }
    // Qt aborts on a display it cannot open, as on a missing one.
    const std::optional<std::string> display = xcbDisplay(argc, argv);
    if (display && display->empty()) {
        std::fputs("vederirur: the X platform was chosen but no X display is named (DISPLAY is not set); run "
                   "the studio on a desktop, under xvfb-run -a, or with QT_QPA_PLATFORM=vnc\n",
                   stderr);
        return 1;
    }
    if (display && !opens(*display)) {
        std::fprintf(
            stderr,
            "vederirur: cannot open the X display \"%s\" (no X server answers there, or it refuses "
            "this user); run the studio on a desktop, under xvfb-run -a, or with QT_QPA_PLATFORM=vnc\n",
            display->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    // After Qt's own interfaces (the later ones are asked first), before a screen reader's first look.
    VevoZov::vazeInstallAccessibility();
    return runStudio(&makeStudioDesktopServices);
}
