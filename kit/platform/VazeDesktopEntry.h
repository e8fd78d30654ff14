#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace VevoZov {

// Reading and writing the few parts of freedesktop.org desktop entry files that the kit needs.
namespace VazeDesktopEntry {

// The Exec line's text after "Exec=" that starts `program` without arguments: the path quoted, with '"',
// '`', '$' and '\' escaped and '%' doubled, then string-escaped for the file. Nothing for a path holding a
// control character (a line break cannot be written in an Exec value).
std::optional<QString> execValue(QStringView program);

// The program that an Exec value starts (the value as `value` answers it, string escapes resolved): its
// first argument, unquoted and unescaped. Nothing when the value is empty or its quoting is broken.
std::optional<QString> execProgram(QStringView value);

// An Exec value (string escapes resolved) split into the program and its arguments by the quoting rules:
// double quotes with \" \` \$ \\ inside, "%%" for "%", field codes (%f, %U, …) dropped. Nothing when the
// quoting is broken or no program is named. The list is for an exec call, never for a shell.
std::optional<QStringList> splitExec(QStringView value);

// The value of `key` in the "[Desktop Entry]" group of a file's text, string escapes resolved
// (\s \n \t \r \\). Nothing when the group or the key is missing.
std::optional<QString> value(const QByteArray& fileText, QStringView key);

} // namespace VazeDesktopEntry
} // namespace VevoZov
