#pragma once

#include <QDBusConnection>
#include <QString>

#include <chrono>
#include <optional>

class QWidget;

namespace VevoZov {

// What a save panel asks: the proposed file name, the folder it starts in, the one file type offered.
struct VazeSaveFileRequest {
    QString proposedName;
    QString folder;
    QString filterName;    // "PNG image"
    QString pattern;       // "*.png"
    QString mimeType;      // "image/png"
    QString defaultSuffix; // added to a name typed without one, in the widget dialog
    QWidget* parent = nullptr;
};

struct VazeFileChooserOptions {
    // The bus the desktop portal is looked for on; the session bus when not set.
    std::optional<QDBusConnection> bus;
    bool usePortal = true;
    // A portal that does not take the request within this time is passed over for the widget dialog.
    std::chrono::milliseconds portalReplyTimeout{5000};
};

// The desktop's file chooser: the portal's FileChooser where one answers (org.freedesktop.portal.Desktop,
// asked for a modal dialog over the parent window and waited for), otherwise Qt's widget file dialog in
// the glass look. Both are modal: the call returns once the user has chosen, with the chosen path, or
// with nothing when they cancelled.
namespace VazeFileChooser {

std::optional<QString> askForSavePath(const VazeSaveFileRequest& request,
                                      const VazeFileChooserOptions& options = {});

} // namespace VazeFileChooser

} // namespace VevoZov
