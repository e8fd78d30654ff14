#pragma once

// What a listening screen reader hears of a widget's text changes: while one lives, accessibility is on and
// every insert and remove event of the widget is noted (and goes on to the handler before it). Where the
// platform has no accessibility to switch on (offscreen), nothing is heard: active() says so.

#include <QAccessible>
#include <QObject>
#include <QString>

#include <ostream>
#include <utility>
#include <vector>

struct HeardChange {
    bool removed = false;
    int position = -1;
    QString text;
    bool operator==(const HeardChange&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const HeardChange& change) {
        return out << (change.removed ? "delete at " : "insert at ") << change.position << " of "
                   << change.text.size() << " units, " << change.text.left(12).toStdString()
                   << (change.text.size() > 12 ? "…" : "");
    }
};

class HeardTextChanges {
public:
    explicit HeardTextChanges(QObject* widget) {
        listened_ = widget;
        heard_ = &changes;
        wasActive_ = QAccessible::isActive();
        QAccessible::setActive(true);
        earlier_ = QAccessible::installUpdateHandler(&note);
    }
    ~HeardTextChanges() {
        QAccessible::installUpdateHandler(earlier_);
        QAccessible::setActive(wasActive_);
        heard_ = nullptr;
        listened_ = nullptr;
    }
    HeardTextChanges(const HeardTextChanges&) = delete;
    HeardTextChanges& operator=(const HeardTextChanges&) = delete;

    static bool active() { return QAccessible::isActive(); }
    // Takes what was heard since the last take.
    std::vector<HeardChange> take() { return std::exchange(changes, {}); }

    std::vector<HeardChange> changes;

private:
    static void note(QAccessibleEvent* event) {
        if (heard_ && event->object() == listened_) {
            if (event->type() == QAccessible::TextInserted) {
                const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
                heard_->push_back({false, inserted->changePosition(), inserted->textInserted()});
            } else if (event->type() == QAccessible::TextRemoved) {
                const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
                heard_->push_back({true, removed->changePosition(), removed->textRemoved()});
            }
        }
        if (earlier_)
            earlier_(event);
    }

    static inline QObject* listened_ = nullptr;
    static inline std::vector<HeardChange>* heard_ = nullptr;
    static inline QAccessible::UpdateHandler earlier_ = nullptr;
    bool wasActive_ = false;
};
