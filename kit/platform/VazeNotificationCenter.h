#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace VevoZov {

struct VazeNotification {
    QString name;
    QVariant object;
};

// The in-process notification centre. Posting delivers synchronously, on the posting thread, to every
// observer of that name registered at the moment of posting, in registration order. Any thread may add,
// remove or post; observers run without the centre's lock held, so they may post or unregister themselves.
class VazeNotificationCenter {
public:
    using Observer = std::function<void(const VazeNotification&)>;
    using Token = std::uint64_t;

    static VazeNotificationCenter& defaultCenter();

    // An observer with a context object is dropped once the context is destroyed.
    Token addObserver(const QString& name, Observer observer, QObject* context = nullptr);
    void removeObserver(Token token);
    void post(const QString& name, const QVariant& object = {});

private:
    struct Entry {
        Token token;
        QString name;
        bool hasContext;
        QPointer<QObject> context;
        std::shared_ptr<Observer> observer;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_;
    Token nextToken_ = 1;
};

} // namespace VevoZov
