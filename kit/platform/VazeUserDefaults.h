#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/VazeOwnFile.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace VevoZov {

// The application's user defaults: QSettings of the organisation "ZivurerOr" and the running application's
// name. Every call opens its own QSettings, so any thread may call; writes are visible to later reads in
// the same process at once. Where the file (or its lock) cannot be used — not a regular file of this
// user's, larger than maxFileBytes, or not writable — a value set is kept in memory instead (for the
// process's life, or where the rule of ownership refused it, until writeRefused() writes it), and the refusal
// is logged. A write never waits on a lock: while another program holds the file's lock, it is kept in memory
// and tried again from the application's event loop, every 20 ms for lockWait, then about once a second,
// until it is written; a lock file that no live process holds is no lock.
namespace VazeUserDefaults {

inline constexpr const char* organizationName = "ZivurerOr";
// The file holds a few short values; anything larger is not read at all.
inline constexpr qsizetype maxFileBytes = qsizetype{1} << 20;
// How long a write waiting for another program's lock tries it often; after that, about once a second.
inline constexpr std::chrono::milliseconds lockWait{2000};

QVariant value(const QString& key);
// The stored text, or nothing when the key is absent or holds no text.
std::optional<QString> string(const QString& key);
void setValue(const QString& key, const QVariant& value);
void removeValue(const QString& key);
// Why the rule of ownership refused the file (or its folder) at the latest read or write; nothing when that
// one went through.
std::optional<VazeFileRefusal> refusal();
// Calls `done` in `context`'s thread (unless it is gone first) once the value last set for `key` is in the
// file (nothing) or could not be written (why; it is then kept in memory): at once when no write of it
// is under way. A write waiting for a lock is under way until it is written.
void whenSaved(const QString& key, QObject* context,
               std::function<void(std::optional<VazeFileFailure> failure)> done);

// Called in the application's thread once a write has waited lockWait for a lock another program holds: the
// keys waiting and that lock's path. One observer for the process; an empty function removes it.
void setWaitingObserver(std::function<void(const QStringList& keys, const QString& lockPath)> observer);

// A value set in this process that is not in its file: still waiting for a lock, or not written (why).
struct VazeUnsavedValue {
    QString key;
    VazeFileFailure why;
    // While it waits: the lock another program holds.
    QString heldLock;
    bool waiting = false;
    // Refused by the rule of ownership rather than failed.
    bool refused = false;
};
std::vector<VazeUnsavedValue> unsaved();
// Tries at once every write waiting for a lock (at quit, where no later try comes).
void writeWaitingNow();
// Writes again every value the rule of ownership refused and not written since (its newest), as a value
// set now is written: for when the refusal may have gone (who shares a group changed). One refused again
// stays refused; one that fails now or waits for a lock is unsaved as such.
void writeRefused();
// At quit, once what still waits has been told as not kept: from then on nothing is written (a waiting
// write's timer and writeWaitingNow do nothing, a value set later stays in memory), so nothing told as not
// kept is saved behind that message. resumeWriting() undoes it and tries what waits at once, for a process
// that goes on (a test).
void stopWriting();
void resumeWriting();

} // namespace VazeUserDefaults
} // namespace VevoZov
