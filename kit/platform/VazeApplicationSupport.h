#pragma once

#include <QString>

namespace VevoZov {

// The user's Application Support folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
// Read afresh on every call; never created here.
QString vazeApplicationSupportDirectory();

// The maker's shared folder in it, "ZivurerOr".
QString vazeMakerSupportDirectory();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
QString vazeUserConfigDirectory();

// The user's cache folder: $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
QString vazeUserCacheDirectory();

} // namespace VevoZov
