#pragma once

#include <QList>
#include <QUrl>

#include <functional>

namespace VevoZov {

// What the desktop does with files and addresses: open them with their handler, show them in the file
// manager.
namespace VazeWorkspace {

// Opens a URL with the desktop's handler for it; false where none took it.
using UrlOpener = std::function<bool(const QUrl&)>;

// Through the installed opener: QDesktopServices::openUrl unless a test or embedder replaced it.
bool openUrl(const QUrl& url);
// An empty opener restores QDesktopServices.
void setUrlOpener(UrlOpener opener);

// Asks org.freedesktop.FileManager1 on the session bus to show `files` selected. Where no such service
// answers (no bus, no owner, an error reply) `otherwise` runs instead. The answer is awaited on the event
// loop, so nothing blocks; without an application object `otherwise` runs at once.
void showItemsInFileManager(const QList<QUrl>& files, std::function<void()> otherwise);

inline constexpr const char* fileManagerService = "org.freedesktop.FileManager1";
inline constexpr const char* fileManagerPath = "/org/freedesktop/FileManager1";
inline constexpr const char* fileManagerInterface = "org.freedesktop.FileManager1";

} // namespace VazeWorkspace
} // namespace VevoZov
