/*
 * Test doubles: TextHolder counts every setText call but signals only a real change, and
 * StudioState's model() hands ToolHeaderModel lambdas that read its language and favourites,
 * toggle one and connect a receiver to its single changed signal.
 */
#include "StudioTestDoubles.h"

using VedeRirurCore::ToolIdentifier;

namespace VedeRirurTest {

void TextHolder::setText(const QString& text) {
    ++writes;
    if (text_ == text)
        return;
    text_ = text;
    Q_EMIT textChanged();
}

GlassTextBinding bind(TextHolder& holder) {
    return GlassTextBinding::of(&holder, &TextHolder::text, &TextHolder::setText, &TextHolder::textChanged);
}

void StudioState::setLanguage(VevoZov::VazeLanguage value) {
    language = value;
    Q_EMIT changed();
}

void StudioState::toggle(ToolIdentifier tool) {
    // erase returns 0 for an absent tool, which is then inserted, so each call flips the tool's
    // membership.
    if (!favorites.erase(tool))
        favorites.insert(tool);
    Q_EMIT changed();
}

ToolHeaderModel StudioState::model() {
    return {[this] { return language; }, [this](ToolIdentifier tool) { return favorites.contains(tool); },
            [this](ToolIdentifier tool) { toggle(tool); },
            [this](QObject* receiver, std::function<void()> slot) {
                QObject::connect(this, &StudioState::changed, receiver, std::move(slot));
            }};
}

} // namespace VedeRirurTest
