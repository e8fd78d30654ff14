#pragma once

// What a listening screen reader hears of a widget's text changes: while one lives, accessibility is on and
// every insert and remove event of the widget is noted (and goes on to the handler before it). Where the
// platform has no accessibility to switch on (offscreen), nothing is heard: VEDERIRUR_HEARD_OR_SKIP skips
// there, and fails the run made for it (app_tests_heard_by_a_reader) where nothing is heard.

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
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

    // Whether a reader's events flow here: on X with an accessibility bus and
    // QT_LINUX_ACCESSIBILITY_ALWAYS_ON (app_tests_heard_by_a_reader), once Qt's bridge has reached the bus.
    static bool active() {
        QDeadlineTimer hangGuard(qEnvironmentVariableIsSet("VEDERIRUR_REQUIRE_READER") ? 10000 : 0);
        while (!QAccessible::isActive() && !hangGuard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return QAccessible::isActive();
    }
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

// Ends the test where no reader's events flow: a skip in the offscreen runs, a failure in the run on an
// accessibility bus.
#define VEDERIRUR_HEARD_OR_SKIP()                                                                            \
    do {                                                                                                     \
        if (!HeardTextChanges::active()) {                                                                   \
            if (qEnvironmentVariableIsSet("VEDERIRUR_REQUIRE_READER"))                                       \
                FAIL() << "accessibility did not come on, on the accessibility bus";                         \
            GTEST_SKIP()                                                                                     \
                << "no accessibility to switch on here; app_tests_heard_by_a_reader hears the events";       \
        }                                                                                                    \
    } while (false)
