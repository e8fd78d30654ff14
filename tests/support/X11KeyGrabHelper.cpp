// Another X client for the hotkey tests: grabs one chord (keysym and modifier mask, with and without
// Caps Lock and Num Lock, or with "exact" only the mask given) on the root window, says "grabbed" or
// "refused", and holds the grab until its standard input closes.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "exact") == 0)) {
        std::fprintf(stderr, "usage: %s KEYSYM MODIFIERS [exact]\n", argv[0]);
        return 2;
    }
    const auto keysym = static_cast<xcb_keysym_t>(std::strtoul(argv[1], nullptr, 0));
    const auto modifiers = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 0));
    const bool exact = argc == 4;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    bool refused = !codes || *codes == XCB_NO_SYMBOL;
    const std::uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                      XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
    for (xcb_keycode_t* code = codes; code && *code != XCB_NO_SYMBOL; ++code)
        for (const std::uint16_t locks : variants) {
            if (exact && locks != 0)
                continue;
            const auto cookie = xcb_grab_key_checked(connection, 0, root, modifiers | locks, *code,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                refused = true;
                std::free(error);
            }
        }
    std::free(codes);
    std::puts(refused ? "refused" : "grabbed");
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    xcb_key_symbols_free(symbols);
    xcb_disconnect(connection);
    return refused ? 1 : 0;
}
