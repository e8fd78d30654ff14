#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace VevoZov {

// The largest suite file (a command, a live record) that readers accept and writers make.
inline constexpr qsizetype vazeSuiteFileLimit = 64 * 1024;

// Reads a file that only this user can have written, without blocking and without following a link: a
// regular file owned by this user, not writable by group or others, of at most `limit` bytes (at most
// `limit` + 1 are ever read). Anything else (absent, a link, a FIFO, a device, a folder, too large, another
// user's file, a read error) is nothing. Files in the suite's folders come from other programs: read them
// only through this.
std::optional<QByteArray> vazeSuiteReadBounded(const QString& path, qsizetype limit = vazeSuiteFileLimit);

// Makes the folder (and those above it) exist as a folder only this user may enter (0700, set through the
// opened folder); false, with a log line, when it cannot or the folder is a link or another user's.
bool vazeSuitePreparePrivateFolder(const QString& folder);

// Writes a suite file the way readers accept it: atomically, 0600 (also over a loosened file), replacing a
// planted link instead of writing through it, no flush to disk (the files are transient). False, with
// nothing written, when the data is larger than readers accept or the write fails. The folder must exist.
bool vazeSuiteWritePrivateFile(const QString& path, const QByteArray& data);

} // namespace VevoZov
