#pragma once

#include <QObject>

#include <chrono>
#include <functional>

// The system's accounts and groups, which tell a user private group from a shared one, read for both sides
// of the rule of ownership (the settings store's and the kit's) on a worker, one read at a time: the
// system's enumeration is one per process. Lookups made meanwhile answer from the read before (the first
// read of a run: they wait for it), so a slow directory never holds the window's thread.
namespace StudioAccountLookup {

// Begins a read, or where one is under way (it may have begun before the change looked for), another right
// after it; `done`, when given, runs in `context`'s thread once the last of them is in, unless `context` is
// gone by then.
void read(QObject* context = nullptr, std::function<void()> done = {});

// Whether no read is under way by `deadline`. One still running then reads what static destructors take
// down: the process must end without running them.
bool finishedBy(std::chrono::steady_clock::time_point deadline);

} // namespace StudioAccountLookup
