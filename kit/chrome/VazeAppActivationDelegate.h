#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>

class QWidget;

namespace VevoZov {

// Posted (no object) when something asks for the studio window and none is shown; the studio shell answers
// by opening it.
inline const QString vazeReopenStudioWindow = QStringLiteral("com.zivureror.reopenStudioWindow");

// The kit's application delegate: the launch line, the studio window brought forward shortly after launch,
// and the reopen rule run by a second launch's Activate and by the studio's own open actions.
class VazeAppActivationDelegate : public QObject {
    Q_OBJECT

public:
    // Writes the launch line for the application name; the message is complete, at level info, category
    // "lifecycle".
    using LaunchLineWriter = std::function<void(const QString& appName, const QString& message)>;

    static constexpr std::chrono::milliseconds frontingDelay{100};

    explicit VazeAppActivationDelegate(QObject* parent = nullptr);

    // The default writes through the application's shared logger.
    void setLaunchLineWriter(LaunchLineWriter writer);
    // The bundle values the launch line's version is read from (the main bundle's by default), with
    // VazeAppVersion's fallbacks.
    void setBundleInfo(const QVariantMap& bundleInfo);

    // Logs the launch line, then 0.1 s later brings the studio window forward.
    void applicationDidFinishLaunching();

    // Fronts the studio window when one is shown (hasVisibleWindows); otherwise posts vazeReopenStudioWindow
    // once. Always answers true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // The reopen rule for this process: whether a studio window is shown decides.
    void reopen();

    // The studio window: the first shown, normal top-level window (never a tool panel, dialog, popup or tray
    // menu), minimised ones included; null when none qualifies.
    static QWidget* studioWindow();
    // Restores the studio window from minimised (keeping it maximised if it was), raises and activates it.
    // Does nothing when no window qualifies; answers whether one did.
    static bool bringStudioWindowToFront();
    // The same for one window.
    static void bringToFront(QWidget* window);

    // "<name> v<version> (<build>) launched (Linux, <distribution>)".
    static QString launchMessage(const QString& appName, const QString& version, const QString& build,
                                 const QString& systemName);
    // The name the launch line and the logger use: the display name, else the application name (the
    // process name when none is set).
    static QString applicationName();

private:
    LaunchLineWriter launchLineWriter_;
    QVariantMap bundleInfo_;
};

} // namespace VevoZov
