#pragma once

#include "StudioServices.h"

// The view model's services over the running desktop: Qt's clipboard, file dialog and URL handling, the
// application's windows and state, and the kit's platform layers.
StudioServices makeStudioDesktopServices();
