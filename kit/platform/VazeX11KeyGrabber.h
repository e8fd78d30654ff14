#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace VevoZov {

// One key of the table from Carbon virtual key codes (key positions on a US keyboard) to X keysyms.
struct VazeCarbonKey {
    std::uint32_t keyCode;
    std::uint32_t keysym;
    std::string_view name;
};

// The X keysym of a Carbon key code: letters, digits, punctuation, F1–F20, arrows, editing keys and the
// keypad; nothing for modifier keys and unknown codes.
std::optional<std::uint32_t> vazeKeysymForCarbonKeyCode(std::uint32_t keyCode);
// The Carbon key code of a table name such as "T", "F5" or "LeftArrow".
std::optional<std::uint32_t> vazeCarbonKeyCode(std::string_view name);

// The X modifier mask of a Carbon one: command → Super (Mod4), option → Alt (Mod1), shift → Shift,
// control → Control. Other bits (Caps Lock, the right-hand variants) are dropped.
std::uint16_t vazeX11ModifiersForCarbon(std::uint32_t carbonModifiers);

// Passive key grabs on the root windows of Qt's X11 connection. Each chord is grabbed with and without Caps
// Lock and Num Lock, so it fires whatever lock is on; auto-repeated presses are dropped. Presses are reported
// from Qt's native event filter, on the GUI thread. Use from the GUI thread only.
class VazeX11KeyGrabber final : public QAbstractNativeEventFilter {
public:
    using PressHandler = std::function<void(std::uint32_t token)>;

    // Nothing when the application does not run on X11 (a pure Wayland session, the offscreen platform).
    static std::unique_ptr<VazeX11KeyGrabber> create(PressHandler onPress);
    // Releases every grab and leaves the event filter chain.
    ~VazeX11KeyGrabber() override;
    VazeX11KeyGrabber(const VazeX11KeyGrabber&) = delete;
    VazeX11KeyGrabber& operator=(const VazeX11KeyGrabber&) = delete;

    // Grabs the chord for `token` (which must not be in use). Answers false, with nothing left grabbed, when
    // no key produces the keysym or when the chord is taken by another client or already by this process.
    bool grab(std::uint32_t token, std::uint32_t keysym, std::uint16_t modifiers);
    void ungrab(std::uint32_t token);
    void ungrabAll();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct State;
    explicit VazeX11KeyGrabber(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace VevoZov
