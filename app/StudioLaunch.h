#pragma once

#include "viewmodel/StudioServices.h"

#include <functional>

// Everything the studio does from a constructed QApplication to the end of its event loop: the
// single-instance claim, the fonts and tooltips, the view model, the window and the tray. main() is a
// QApplication and this; the start-up benchmark runs the same path under its own application object. The
// services are made only after the claim, so a second launch touches no hotkey or setting, and writes to the
// log only when the running studio does not answer.
int runStudio(const std::function<StudioServices()>& makeServices);
