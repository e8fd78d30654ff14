#pragma once

#include <QString>

namespace VevoZov {

// Posted without an object on the default notification centre to ask for the studio window to be opened
// and brought to the front.
inline const QString vazeReopenStudioWindow = QStringLiteral("com.zivureror.reopenStudioWindow");

} // namespace VevoZov
