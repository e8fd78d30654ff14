/*
 * Keeps a mutex-guarded list of named observers and calls the matching ones synchronously on post.
 * post copies each match's token and shared observer under the lock, then rechecks each one and
 * calls it without the lock, so observers may re-enter the centre.
 */
#include "platform/VazeNotificationCenter.h"

#include <algorithm>

namespace VevoZov {

// A function-local static, so it is initialised once even when first reached from several threads.
VazeNotificationCenter& VazeNotificationCenter::defaultCenter() {
    static VazeNotificationCenter center;
    return center;
}

VazeNotificationCenter::Token VazeNotificationCenter::addObserver(const QString& name, Observer observer,
                                                                  QObject* context) {
    std::lock_guard lock(mutex_);
    const Token token = nextToken_++;
    // hasContext tells a null context from one destroyed later, since the QPointer reads null in
    // both cases.
    entries_.push_back(Entry{token, name, context != nullptr, QPointer<QObject>(context),
                             std::make_shared<Observer>(std::move(observer))});
    return token;
}

void VazeNotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [token](const Entry& entry) { return entry.token == token; });
}

void VazeNotificationCenter::post(const QString& name, const QVariant& object) {
    // Holding shared_ptr copies keeps each observer alive even if it is removed while running.
    std::vector<std::pair<Token, std::shared_ptr<Observer>>> targets;
    {
        std::lock_guard lock(mutex_);
        // Entries whose context has been destroyed are dropped for good here.
        std::erase_if(entries_,
                      [](const Entry& entry) { return entry.hasContext && entry.context.isNull(); });
        for (const Entry& entry : entries_)
            if (entry.name == name)
                targets.emplace_back(entry.token, entry.observer);
    }
    const VazeNotification notification{name, object};
    for (const auto& [token, observer] : targets) {
        // An observer removed by an earlier one in this round is not called any more.
        bool stillRegistered = false;
        {
            std::lock_guard lock(mutex_);
            stillRegistered = std::any_of(entries_.begin(), entries_.end(), [token = token](const Entry& e) {
                return e.token == token && (!e.hasContext || !e.context.isNull());
            });
        }
        if (stillRegistered)
            (*observer)(notification);
    }
}

} // namespace VevoZov
