#include "viewmodel/StudioAccountLookup.h"

#include "platform/VazeAccountGroups.h"
#include "studio/PrivateGroups.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace StudioAccountLookup {
namespace {

struct Waiter {
    QPointer<QObject> context;
    std::function<void()> done;
};

struct Reads {
    std::mutex mutex;
    std::condition_variable finished;
    bool underWay = false;
    // Asked for while a read was under way, which may have begun before what the asker looks for changed.
    bool again = false;
    std::vector<Waiter> waiters;
};

// Never destroyed: a read still running at the end of the process holds it.
Reads& reads() {
    static auto* const shared = new Reads;
    return *shared;
}

} // namespace

void read(QObject* context, std::function<void()> done) {
    Reads& state = reads();
    {
        const std::lock_guard lock(state.mutex);
        if (context && done)
            state.waiters.push_back({context, std::move(done)});
        if (state.underWay) {
            state.again = true;
            return;
        }
        state.underWay = true;
    }
    // The first tasks are begun here, so the lookups from now on answer as they say; read one after the
    // other.
    std::thread([engines = VedeRirurCore::accountLookupTask(),
                 kit = VevoZov::vazeAccountLookupTask()]() mutable {
        Reads& state = reads();
        std::vector<Waiter> told;
        for (;;) {
            engines();
            kit();
            const std::lock_guard lock(state.mutex);
            if (!std::exchange(state.again, false)) {
                told.swap(state.waiters);
                // Posted before the read is over: once it is, the process may end and take the application
                // with it. The contexts are looked at in the application's thread, where they live.
                if (QCoreApplication* application = QCoreApplication::instance();
                    application && !told.empty())
                    QMetaObject::invokeMethod(application, [told = std::move(told)] {
                        for (const Waiter& waiter : told)
                            if (waiter.context)
                                QMetaObject::invokeMethod(waiter.context.data(), waiter.done,
                                                          Qt::QueuedConnection);
                    });
                state.underWay = false;
                break;
            }
            engines = VedeRirurCore::accountLookupTask();
            kit = VevoZov::vazeAccountLookupTask();
        }
        state.finished.notify_all();
    }).detach();
}

bool finishedBy(std::chrono::steady_clock::time_point deadline) {
    Reads& state = reads();
    std::unique_lock lock(state.mutex);
    return state.finished.wait_until(lock, deadline, [&state] { return !state.underWay; });
}

} // namespace StudioAccountLookup
