#pragma once

#include "viewmodel/StudioServices.h"

#include "platform/VazeFileChooser.h"

#include <memory>

// The view model's services over the running desktop: the clipboard, the file chooser and URL handling, the
// application's windows and state, and the kit's platform layers.
StudioServices makeStudioDesktopServices();
// The save panel of those services: the desktop portal's file chooser where one answers on the options' bus,
// else the widget dialog; it starts in the user's Pictures folder, then in the last folder saved to.
std::shared_ptr<StudioSaveDialog> makeDesktopSaveDialog(VevoZov::VazeFileChooserOptions options = {});
