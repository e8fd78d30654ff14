#pragma once

// Whether a tray host is there right now, asked live each time: a panel can go away while the studio runs,
// and an icon handed to a host that is gone is shown nowhere.
namespace VevoZov::VazeTrayHost {

// A StatusNotifierWatcher answers on the session bus and says a host is registered with it.
bool statusNotifierHostRegistered();
// An XEmbed system tray holds its manager selection on the X display's default screen (false off X11).
bool xembedTrayPresent();

} // namespace VevoZov::VazeTrayHost
