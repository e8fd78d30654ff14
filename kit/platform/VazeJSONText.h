#pragma once

#include <QByteArray>
#include <QStringView>

namespace VevoZov {

// Appends `text` as a JSON string: quotes, backslashes and "/" escaped ("\/", as the suite's peers write
// it), control characters as \b \f \n \r \t or \u00XX, everything else raw UTF-8. The kit's one string
// writer for byte-exact JSON (log lines, suite records).
void vazeAppendJSONString(QByteArray& out, QStringView text);

} // namespace VevoZov
