#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace VevoZov {

// Reading freedesktop desktop entries (.desktop files).
namespace VazeDesktopEntry {

// The value of `key` in the file's [Desktop Entry] group with the value escapes (\s \n \t \r \\) undone;
// nothing when the file, the group or the key is missing.
std::optional<QString> value(const QString& path, const QString& key);

// An Exec value split into the program and its arguments by the Desktop Entry quoting rules (double quotes,
// with \" \` \$ \\ inside them); field codes such as %f or %U are dropped and %% is "%". Nothing when the
// value is malformed (an unclosed quote) or names no program. The result is meant for an exec call, never
// a shell.
std::optional<QStringList> splitExec(const QString& exec);

} // namespace VazeDesktopEntry
} // namespace VevoZov
