#pragma once

#include "foundation/VazeHotkeyDescriptor.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace VevoZov {

class VazeX11KeyGrabber;

// Hotkeys that reach the application while another one has the focus. Carbon modifiers map to X11 as
// command → Super, option → Alt, shift → Shift, control → Control. Create, call and destroy it on the GUI
// thread; actions run there too, after the press has been handled.
class VazeGlobalHotkeyManager {
public:
    using Action = std::function<void()>;

    VazeGlobalHotkeyManager();
    // Releases every grab and stops listening: a press after this runs nothing, also one already queued.
    ~VazeGlobalHotkeyManager();
    VazeGlobalHotkeyManager(const VazeGlobalHotkeyManager&) = delete;
    VazeGlobalHotkeyManager& operator=(const VazeGlobalHotkeyManager&) = delete;

    // Answers the new registration's identifier (1, 2, … never reused), or nothing when the system refused
    // it: the chord is taken (by another application or an earlier registration), the key is unknown, there
    // is no X11 connection, or the identifiers are used up. A refused registration still uses its identifier.
    std::optional<std::uint32_t> registerHotkey(const VazeHotkeyDescriptor& descriptor, Action action);
    // An unknown identifier is ignored.
    void unregister(std::uint32_t id);
    // Removes every registration; identifiers continue where they were.
    void unregisterAll();

    // Lets tests reach the end of the identifier range.
    void setNextIDForTesting(std::uint64_t nextID) { nextID_ = nextID; }

private:
    void dispatch(std::uint32_t id);

    std::uint64_t nextID_ = 1;
    std::map<std::uint32_t, Action> handlers_;
    std::unique_ptr<VazeX11KeyGrabber> grabber_;
    // Queued actions die with this object, so none runs after the manager is gone.
    QObject dispatchContext_;
};

} // namespace VevoZov
