#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// A text property of a caller, read and written through its getter and setter and observed through its
// change signal.
struct GlassTextBinding {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
    // Calls slot on each change notification, for as long as receiver lives.
    std::function<void(QObject* receiver, std::function<void()> slot)> observe;

    template <typename Owner, typename Value, typename Signal>
    static GlassTextBinding of(Owner* owner, const Value& (Owner::*getter)() const,
                               void (Owner::*setter)(const Value&), Signal changed) {
        return {[owner, getter] { return (owner->*getter)(); },
                [owner, setter](const QString& text) { (owner->*setter)(text); },
                [owner, changed](QObject* receiver, std::function<void()> slot) {
                    QObject::connect(owner, changed, receiver, std::move(slot));
                }};
    }
};
