#pragma once

#include <QByteArray>
#include <QString>

namespace VevoZov {

// Appends the text as a JSON string in the kit's byte form: quotes, backslash and "/" escaped ("\/"),
// \b \f \n \r \t, other control characters as \u00xx, everything else as raw UTF-8.
void vazeAppendJSONString(QByteArray& out, const QString& text);

} // namespace VevoZov
