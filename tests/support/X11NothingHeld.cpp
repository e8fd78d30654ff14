// Ends a test run on an X display: exits 1, naming them, while a key or a pointer button is still down. A
// press whose release went astray stays down in the server and auto-repeats into whatever runs next.
// Input still on its way through the server settles first: a key held for a whole second counts.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

struct Held {
    std::string keys;
    std::string buttons;
    bool any() const { return !keys.empty() || !buttons.empty(); }
};

// What is down now, or nothing with `failed` set where the server did not answer.
Held heldNow(xcb_connection_t* connection, xcb_window_t root, xcb_key_symbols_t* symbols, bool& failed) {
    Held held;
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
    if (!keymap || !pointer) {
        failed = true;
        return held;
    }
    for (int code = 8; code < 256; ++code) {
        if (!(keymap->keys[code / 8] & (1u << (code % 8))))
            continue;
        char name[48];
        std::snprintf(name, sizeof name, " key %d (keysym 0x%x)", code,
                      xcb_key_symbols_get_keysym(symbols, static_cast<xcb_keycode_t>(code), 0));
        held.keys += name;
    }
    for (int button = 1; button <= 5; ++button)
        if (pointer->mask & (XCB_BUTTON_MASK_1 << (button - 1)))
            held.buttons += " button " + std::to_string(button);
    return held;
}

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x11_nothing_held: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    bool failed = false;
    Held held;
    for (int tries = 0; tries < 20; ++tries) {
        held = heldNow(connection, root, symbols, failed);
        if (failed || !held.any())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    xcb_key_symbols_free(symbols);
    xcb_disconnect(connection);
    if (failed) {
        std::fprintf(stderr, "x11_nothing_held: the X server did not answer\n");
        return 2;
    }
    if (held.any()) {
        std::fprintf(stderr, "x11_nothing_held: left down at the end of the run:%s%s\n", held.keys.c_str(),
                     held.buttons.c_str());
        return 1;
    }
    return 0;
}
