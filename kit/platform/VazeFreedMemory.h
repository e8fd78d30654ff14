#pragma once

namespace VevoZov {

// Hands the memory freed by the heaps back to the system: once the current event-loop turn is over (when
// the callers of this turn have let go), a worker asks glibc to return its free pages, those of every
// thread's arena too. glibc keeps freed blocks below its mmap threshold, and the threshold rises to 32 MB
// once a big block is freed, so the megabytes of a text gone would otherwise stay resident. Callable from
// any thread; calls before the worker has run make one request.
void vazeGiveBackFreedMemory();

} // namespace VevoZov
