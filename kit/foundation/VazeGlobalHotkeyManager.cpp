#include "foundation/VazeGlobalHotkeyManager.h"

#include "platform/VazeX11KeyGrabber.h"

#include <limits>

namespace VevoZov {

VazeGlobalHotkeyManager::VazeGlobalHotkeyManager()
    : grabber_(VazeX11KeyGrabber::create([this](std::uint32_t id) { dispatch(id); })) {}

VazeGlobalHotkeyManager::~VazeGlobalHotkeyManager() {
    // The grabber leaves the event filter chain and releases its grabs before the maps go.
    grabber_.reset();
}

std::optional<std::uint32_t> VazeGlobalHotkeyManager::registerHotkey(const VazeHotkeyDescriptor& descriptor,
                                                                     Action action) {
    // The identifier is taken first, so a refusal uses it up; past the 32-bit range nothing is handed out
    // rather than wrapping onto identifiers in use.
    if (nextID_ > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    const auto id = static_cast<std::uint32_t>(nextID_++);
    const auto keysym = vazeKeysymForCarbonKeyCode(descriptor.keyCode);
    if (!grabber_ || !keysym || !action ||
        !grabber_->grab(id, *keysym, vazeX11ModifiersForCarbon(descriptor.carbonModifiers)))
        return std::nullopt;
    handlers_.emplace(id, std::move(action));
    return id;
}

void VazeGlobalHotkeyManager::unregister(std::uint32_t id) {
    if (grabber_)
        grabber_->ungrab(id);
    handlers_.erase(id);
}

void VazeGlobalHotkeyManager::unregisterAll() {
    if (grabber_)
        grabber_->ungrabAll();
    handlers_.clear();
}

void VazeGlobalHotkeyManager::dispatch(std::uint32_t id) {
    // Runs after the event has been handled; the action is looked up then, so a hotkey unregistered in
    // between does nothing.
    QMetaObject::invokeMethod(
        &dispatchContext_,
        [this, id] {
            const auto found = handlers_.find(id);
            if (found == handlers_.end())
                return;
            // A copy: the action may unregister itself.
            const Action action = found->second;
            action();
        },
        Qt::QueuedConnection);
}

} // namespace VevoZov
