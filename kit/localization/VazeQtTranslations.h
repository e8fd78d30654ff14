#pragma once

#include "localization/VazeLanguage.h"

#include <QString>

namespace VevoZov {

// Qt's own texts in the language: the standard dialog buttons, the file dialog. They come from Qt's
// translations as the system installs them (qtbase_<language>.qm); one translator at a time serves the
// process, replaced at each call. Windows that Qt makes itself (dialogs) take the language's direction from
// the application.
void vazeApplyQtLanguage(VazeLanguage language);
// The file the translator reads for the language, or empty where Qt has no translation (English needs none).
QString vazeQtTranslationFile(VazeLanguage language);

} // namespace VevoZov
