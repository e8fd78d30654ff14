/*
 * Grabs global key chords on every X screen's root window through Qt's own XCB connection and
 * reports each first press by token. It also maps Carbon key codes to X keysyms, and Carbon
 * modifier masks to X ones, so a chord can be described in Carbon terms. Each grab becomes one
 * passive grab per root, keycode and lock combination, and is recorded per grabber and in a
 * process-wide set. That set stops two grabbers from sharing one chord. Qt's native event filter
 * feeds key events back, where lock bits are stripped before matching and auto-repeat is dropped.
 * A mapping change refreshes the keysym table.
 */
#include "platform/VazeX11KeyGrabber.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace VevoZov {

namespace {

// Carbon's kVK_* positions. Keys that a Mac keyboard has and a PC one lacks map to the key in their place:
// Help sits where Insert is, keypad Clear has no keysym of its own.
constexpr VazeCarbonKey kCarbonKeys[] = {
    {0x00, XK_a, "A"},
    {0x01, XK_s, "S"},
    {0x02, XK_d, "D"},
    {0x03, XK_f, "F"},
    {0x04, XK_h, "H"},
    {0x05, XK_g, "G"},
    {0x06, XK_z, "Z"},
    {0x07, XK_x, "X"},
    {0x08, XK_c, "C"},
    {0x09, XK_v, "V"},
    {0x0B, XK_b, "B"},
    {0x0C, XK_q, "Q"},
    {0x0D, XK_w, "W"},
    {0x0E, XK_e, "E"},
    {0x0F, XK_r, "R"},
    {0x10, XK_y, "Y"},
    {0x11, XK_t, "T"},
    {0x12, XK_1, "1"},
    {0x13, XK_2, "2"},
    {0x14, XK_3, "3"},
    {0x15, XK_4, "4"},
    {0x16, XK_6, "6"},
    {0x17, XK_5, "5"},
    {0x18, XK_equal, "Equal"},
    {0x19, XK_9, "9"},
    {0x1A, XK_7, "7"},
    {0x1B, XK_minus, "Minus"},
    {0x1C, XK_8, "8"},
    {0x1D, XK_0, "0"},
    {0x1E, XK_bracketright, "RightBracket"},
    {0x1F, XK_o, "O"},
    {0x20, XK_u, "U"},
    {0x21, XK_bracketleft, "LeftBracket"},
    {0x22, XK_i, "I"},
    {0x23, XK_p, "P"},
    {0x24, XK_Return, "Return"},
    {0x25, XK_l, "L"},
    {0x26, XK_j, "J"},
    {0x27, XK_apostrophe, "Quote"},
    {0x28, XK_k, "K"},
    {0x29, XK_semicolon, "Semicolon"},
    {0x2A, XK_backslash, "Backslash"},
    {0x2B, XK_comma, "Comma"},
    {0x2C, XK_slash, "Slash"},
    {0x2D, XK_n, "N"},
    {0x2E, XK_m, "M"},
    {0x2F, XK_period, "Period"},
    {0x30, XK_Tab, "Tab"},
    {0x31, XK_space, "Space"},
    {0x32, XK_grave, "Grave"},
    {0x33, XK_BackSpace, "Delete"},
    {0x35, XK_Escape, "Escape"},
    {0x40, XK_F17, "F17"},
    {0x41, XK_KP_Decimal, "KeypadDecimal"},
    {0x43, XK_KP_Multiply, "KeypadMultiply"},
    {0x45, XK_KP_Add, "KeypadPlus"},
    {0x47, XK_Clear, "KeypadClear"},
    {0x4B, XK_KP_Divide, "KeypadDivide"},
    {0x4C, XK_KP_Enter, "KeypadEnter"},
    {0x4E, XK_KP_Subtract, "KeypadMinus"},
    {0x4F, XK_F18, "F18"},
    {0x50, XK_F19, "F19"},
    {0x51, XK_KP_Equal, "KeypadEquals"},
    {0x52, XK_KP_0, "Keypad0"},
    {0x53, XK_KP_1, "Keypad1"},
    {0x54, XK_KP_2, "Keypad2"},
    {0x55, XK_KP_3, "Keypad3"},
    {0x56, XK_KP_4, "Keypad4"},
    {0x57, XK_KP_5, "Keypad5"},
    {0x58, XK_KP_6, "Keypad6"},
    {0x59, XK_KP_7, "Keypad7"},
    {0x5A, XK_F20, "F20"},
    {0x5B, XK_KP_8, "Keypad8"},
    {0x5C, XK_KP_9, "Keypad9"},
    {0x60, XK_F5, "F5"},
    {0x61, XK_F6, "F6"},
    {0x62, XK_F7, "F7"},
    {0x63, XK_F3, "F3"},
    {0x64, XK_F8, "F8"},
    {0x65, XK_F9, "F9"},
    {0x67, XK_F11, "F11"},
    {0x69, XK_F13, "F13"},
    {0x6A, XK_F16, "F16"},
    {0x6B, XK_F14, "F14"},
    {0x6D, XK_F10, "F10"},
    {0x6F, XK_F12, "F12"},
    {0x71, XK_F15, "F15"},
    {0x72, XK_Insert, "Help"},
    {0x73, XK_Home, "Home"},
    {0x74, XK_Page_Up, "PageUp"},
    {0x75, XK_Delete, "ForwardDelete"},
    {0x76, XK_F4, "F4"},
    {0x77, XK_End, "End"},
    {0x78, XK_F2, "F2"},
    {0x79, XK_Page_Down, "PageDown"},
    {0x7A, XK_F1, "F1"},
    {0x7B, XK_Left, "LeftArrow"},
    {0x7C, XK_Right, "RightArrow"},
    {0x7D, XK_Down, "DownArrow"},
    {0x7E, XK_Up, "UpArrow"},
    // ISO and JIS keys.
    {0x0A, XK_section, "ISOSection"},
    {0x5D, XK_yen, "JISYen"},
    {0x5E, XK_underscore, "JISUnderscore"},
    {0x5F, XK_KP_Separator, "JISKeypadComma"},
    {0x66, XK_Muhenkan, "JISEisu"},
    {0x68, XK_Henkan, "JISKana"},
};

// Masks the low 8 bits of an X key state, which are Shift, Lock, Control and Mod1 to Mod5; the
// mouse button bits above them never take part in a chord.
constexpr std::uint16_t kModifierBits = 0xFF;

// Chords grabbed by any grabber of this process, as (root, keycode, modifiers): X lets one client grab a
// chord twice without complaint, so a second registration would silently share, and later lose, the first.
std::set<std::tuple<xcb_window_t, xcb_keycode_t, std::uint16_t>>& grabbedInProcess() {
    static std::set<std::tuple<xcb_window_t, xcb_keycode_t, std::uint16_t>> chords;
    return chords;
}

} // namespace

// Linear scan of the table; the first row with the code wins, and a code missing from the table,
// such as 0x34, gives nothing.
std::optional<std::uint32_t> vazeKeysymForCarbonKeyCode(std::uint32_t keyCode) {
    for (const VazeCarbonKey& key : kCarbonKeys)
        if (key.keyCode == keyCode)
            return key.keysym;
    return std::nullopt;
}

// Names are compared exactly, so case matters: "T" is found, "t" is not.
std::optional<std::uint32_t> vazeCarbonKeyCode(std::string_view name) {
    for (const VazeCarbonKey& key : kCarbonKeys)
        if (key.name == name)
            return key.keyCode;
    return std::nullopt;
}

// Each of the four tested Carbon bits adds one X mask and every other bit is ignored: 0x100 |
// 0x1000 gives XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL.
std::uint16_t vazeX11ModifiersForCarbon(std::uint32_t carbonModifiers) {
    std::uint16_t mask = 0;
    if (carbonModifiers & 0x100)
        mask |= XCB_MOD_MASK_4;
    if (carbonModifiers & 0x200)
        mask |= XCB_MOD_MASK_SHIFT;
    if (carbonModifiers & 0x800)
        mask |= XCB_MOD_MASK_1;
    if (carbonModifiers & 0x1000)
        mask |= XCB_MOD_MASK_CONTROL;
    return mask;
}

// Per-grabber data, kept out of the header so it needs no XCB includes. `grabs` maps a caller's
// token to the keycodes and lock-free modifiers it grabbed.
struct VazeX11KeyGrabber::State {
    struct Grab {
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t modifiers;
    };

    // Qt's connection, not owned: the destructor frees only `symbols`.
    xcb_connection_t* connection = nullptr;
    std::vector<xcb_window_t> roots;
    xcb_key_symbols_t* symbols = nullptr;
    // Zero when no modifier row holds a Num Lock key; lockVariants then yields only the Caps Lock
    // variants.
    std::uint16_t numLockMask = 0;
    PressHandler onPress;
    std::map<std::uint32_t, Grab> grabs;
    // Keys seen down and the time of each key's last release, to tell auto-repeat from a new press.
    std::set<xcb_keycode_t> down;
    std::map<xcb_keycode_t, xcb_timestamp_t> lastRelease;

    ~State() {
        if (symbols)
            xcb_key_symbols_free(symbols);
    }

    // Several keycodes can produce one keysym, so a grab covers all of them. Duplicates in the
    // list are dropped, and the list returned by xcb is freed here.
    std::vector<xcb_keycode_t> keycodesOf(xcb_keysym_t keysym) const {
        std::vector<xcb_keycode_t> codes;
        if (xcb_keycode_t* list = xcb_key_symbols_get_keycode(symbols, keysym)) {
            for (xcb_keycode_t* code = list; *code != XCB_NO_SYMBOL; ++code)
                if (std::find(codes.begin(), codes.end(), *code) == codes.end())
                    codes.push_back(*code);
            std::free(list);
        }
        return codes;
    }

    // The modifier bit that Num Lock sets; it differs between keymaps (usually Mod2).
    void findNumLockMask() {
        // Reset first, so a failed reply leaves no stale mask from an earlier keymap.
        numLockMask = 0;
        const std::vector<xcb_keycode_t> numLock = keycodesOf(XK_Num_Lock);
        xcb_get_modifier_mapping_reply_t* reply =
            xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
        if (!reply)
            return;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        // The reply holds 8 rows (Shift, Lock, Control, Mod1 to Mod5) of perModifier keycodes
        // each, and zero marks an empty slot. A Num Lock keycode in row 4 gives 1 << 4,
        // XCB_MOD_MASK_2; if several rows hold one, the last row wins.
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int i = 0; i < perModifier; ++i)
                if (codes[modifier * perModifier + i] != 0 &&
                    std::find(numLock.begin(), numLock.end(), codes[modifier * perModifier + i]) !=
                        numLock.end())
                    numLockMask = static_cast<std::uint16_t>(1u << modifier);
        std::free(reply);
    }

    // Returns the chord with every combination of Caps Lock and Num Lock, without duplicates.
    // Control (0x4) with a Num Lock mask of 0x10 gives 0x4, 0x6, 0x14 and 0x16; with no Num Lock
    // mask it gives only 0x4 and 0x6.
    std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers) const {
        std::vector<std::uint16_t> variants;
        for (const std::uint16_t locks : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), numLockMask,
                                          std::uint16_t(XCB_MOD_MASK_LOCK | numLockMask)}) {
            const auto variant = static_cast<std::uint16_t>(modifiers | locks);
            if (std::find(variants.begin(), variants.end(), variant) == variants.end())
                variants.push_back(variant);
        }
        return variants;
    }

    // Calls f(root, keycode, modifiers) for every passive grab that makes up `grab`.
    template <typename F>
    void forEachVariant(const Grab& grab, F&& f) const {
        // With 1 root, 2 keycodes and 4 variants, that is 8 passive grabs for one chord.
        const std::vector<std::uint16_t> variants = lockVariants(grab.modifiers);
        for (const xcb_window_t root : roots)
            for (const xcb_keycode_t code : grab.keycodes)
                for (const std::uint16_t variant : variants)
                    f(root, code, variant);
    }

    // Undoes every passive grab of `grab` and removes it from the process-wide set. Its keys are
    // also dropped from `down`, so a later release of them is no longer treated as this grabber's.
    void release(const Grab& grab) {
        forEachVariant(grab, [&](xcb_window_t root, xcb_keycode_t code, std::uint16_t variant) {
            xcb_ungrab_key(connection, code, root, variant);
            grabbedInProcess().erase({root, code, variant});
        });
        for (const xcb_keycode_t code : grab.keycodes)
            down.erase(code);
        xcb_flush(connection);
    }
};

std::unique_ptr<VazeX11KeyGrabber> VazeX11KeyGrabber::create(PressHandler onPress) {
    // Any failure here returns nothing: no GUI application, a platform other than X11, a broken
    // connection, no screens, or no keysym table.
    auto* application = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = application ? application->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    auto state = std::make_unique<State>();
    state->connection = connection;
    state->onPress = std::move(onPress);
    // One root per screen, so a chord fires whatever screen has focus.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        state->roots.push_back(it.data->root);
    state->symbols = xcb_key_symbols_alloc(connection);
    if (!state->symbols || state->roots.empty())
        return nullptr;
    // Must run after `symbols` exists, because it looks up Num Lock's keycodes through it.
    state->findNumLockMask();
    return std::unique_ptr<VazeX11KeyGrabber>(new VazeX11KeyGrabber(std::move(state)));
}

VazeX11KeyGrabber::VazeX11KeyGrabber(std::unique_ptr<State> state) : state_(std::move(state)) {
    // create has already required a GUI application, so the instance exists here.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

VazeX11KeyGrabber::~VazeX11KeyGrabber() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    // The filter is removed first, so no event reaches state that is being released.
    ungrabAll();
}

bool VazeX11KeyGrabber::grab(std::uint32_t token, std::uint32_t keysym, std::uint16_t modifiers) {
    State& s = *state_;
    // A token already in use is refused and its existing grab is kept.
    if (s.grabs.count(token))
        return false;
    // Bits above the eight modifiers are dropped here, so they cannot make a chord that never
    // matches an event's state.
    State::Grab grab{s.keycodesOf(keysym), static_cast<std::uint16_t>(modifiers & kModifierBits)};
    if (grab.keycodes.empty())
        return false;
    bool taken = false;
    // Checks every variant against grabs of other grabbers in this process before any request
    // reaches the server.
    s.forEachVariant(grab, [&](xcb_window_t root, xcb_keycode_t code, std::uint16_t variant) {
        taken = taken || grabbedInProcess().count({root, code, variant});
    });
    if (taken)
        return false;

    // Send every grab, then collect the answers: one round trip, and a refusal (BadAccess: another client
    // holds the chord) is known before anything is recorded.
    std::vector<xcb_void_cookie_t> cookies;
    s.forEachVariant(grab, [&](xcb_window_t root, xcb_keycode_t code, std::uint16_t variant) {
        cookies.push_back(xcb_grab_key_checked(s.connection, 0, root, variant, code, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    });
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(s.connection, cookie)) {
            refused = true;
            std::free(error);
        }
    if (refused) {
        // Releasing a chord held by another client is a no-op, so undoing every variant is safe.
        s.release(grab);
        return false;
    }
    // Recorded only once every variant succeeded, so the process-wide set and `grabs` never hold a
    // partly grabbed chord.
    s.forEachVariant(grab, [](xcb_window_t root, xcb_keycode_t code, std::uint16_t variant) {
        grabbedInProcess().insert({root, code, variant});
    });
    s.grabs.emplace(token, std::move(grab));
    return true;
}

void VazeX11KeyGrabber::ungrab(std::uint32_t token) {
    // Unknown tokens are ignored.
    const auto found = state_->grabs.find(token);
    if (found == state_->grabs.end())
        return;
    state_->release(found->second);
    state_->grabs.erase(found);
}

void VazeX11KeyGrabber::ungrabAll() {
    // Releases every chord and then clears the map in one step, so the loop never erases entries
    // it is still walking.
    for (const auto& [token, grab] : state_->grabs)
        state_->release(grab);
    state_->grabs.clear();
}

bool VazeX11KeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Returning false passes events this grabber does not handle on to Qt.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    State& s = *state_;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only marks an event sent by another client; masking it treats such events like
    // real ones.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_MAPPING_NOTIFY) {
        // Refreshes the keysym table and still passes the event on, so Qt sees the mapping change
        // too.
        xcb_refresh_keyboard_mapping(
            s.symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(const_cast<void*>(message)));
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Caps Lock and Num Lock are removed, so one stored chord matches every lock variant grabbed
    // for it.
    const auto modifiers =
        static_cast<std::uint16_t>(key->state & kModifierBits & ~XCB_MOD_MASK_LOCK & ~s.numLockMask);
    const auto match = std::find_if(s.grabs.begin(), s.grabs.end(), [&](const auto& entry) {
        const State::Grab& grab = entry.second;
        return grab.modifiers == modifiers &&
               std::find(grab.keycodes.begin(), grab.keycodes.end(), key->detail) != grab.keycodes.end();
    });
    // A key this grabber saw go down still counts as its own after the modifiers change. That way
    // its release, and presses while it is held, are consumed rather than reaching other windows.
    const bool ours = match != s.grabs.end() || s.down.count(key->detail);
    if (type == XCB_KEY_RELEASE) {
        // Only keys seen going down get a release time; the map keeps one entry per keycode,
        // overwritten on each release.
        if (s.down.erase(key->detail))
            s.lastRelease[key->detail] = key->time;
        return ours;
    }
    if (match == s.grabs.end())
        return ours;
    // Auto-repeat arrives as presses without releases (detectable auto-repeat) or as a release and a press
    // with the same timestamp; either way only the first press counts.
    const auto released = s.lastRelease.find(key->detail);
    const bool repeat = !s.down.insert(key->detail).second ||
                        (released != s.lastRelease.end() && released->second == key->time);
    // Returns true even for a dropped repeat, so a repeat never reaches the focused window.
    if (!repeat)
        s.onPress(match->first);
    return true;
}

} // namespace VevoZov
