/*
 * Queues at most one glibc malloc_trim at a time on a pool worker, through the application's event
 * loop.
 */
#include "platform/VazeFreedMemory.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace VevoZov {

void vazeGiveBackFreedMemory() {
#ifdef __GLIBC__
    static std::atomic_bool asked{false};
    // exchange sets the flag; if it was already set, a trim is pending and this call adds nothing.
    if (!QCoreApplication::instance() || asked.exchange(true))
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        QThreadPool::globalInstance()->start([] {
            // The flag is cleared before trimming, so a call made during the trim queues another
            // one.
            asked = false;
            malloc_trim(0);
        });
    });
#endif
}

} // namespace VevoZov
