/*
 * Asks the user for a save path. It tries the desktop portal's FileChooser over D-Bus first and
 * falls back to Qt's own widget file dialog when no portal takes the request. askForSavePath calls
 * askPortal only when the options allow it. askPortal registers the filter types with Qt's D-Bus
 * type system once, builds the portal's option map from the request, and runs a nested event loop
 * until the VazePortalRequest callback reports an outcome. PortalAnswer tells "no portal answered"
 * apart from "answered with nothing", so a cancelled portal dialog is not followed by a second
 * dialog.
 */
#include "platform/VazeFileChooser.h"

#include "design/VazeDialogStyle.h"
#include "platform/VazePortalRequest.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

namespace {

// The portal's filters: a(sa(us)), a name with (kind, text) rules, kind 0 a glob and 1 a MIME type.
struct PortalFilterRule {
    uint kind = 0;
    QString text;
};
struct PortalFilter {
    QString name;
    QList<PortalFilterRule> rules;
};
using PortalFilters = QList<PortalFilter>;

// Each rule goes on the wire as the structure (us), kind first. The matching reader below takes
// the fields in the same order, or the values would be misread.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule) {
    argument.beginStructure();
    argument << rule.kind << rule.text;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule) {
    argument.beginStructure();
    argument >> rule.kind >> rule.text;
    argument.endStructure();
    return argument;
}
// A filter is the structure (sa(us)): its name, then its list of rules. The list can be streamed
// only once the rule type and its QList have been registered, which askPortal does before the
// filter types.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter) {
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter) {
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

} // namespace

// These let QVariant::fromValue hold the filters in the option map; the qDBusRegisterMetaType
// calls in askPortal then give them their D-Bus signatures.
Q_DECLARE_METATYPE(PortalFilterRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace VevoZov::VazeFileChooser {

namespace {

// Long enough for any person choosing a file; the portal's dialog is theirs to close.
constexpr std::chrono::hours portalResponseTimeout{24};

// answered true with no path means the portal handled the request but gave no local file
// (cancelled, or a URI that is not a local file), so the caller returns nothing and shows no
// widget dialog.
struct PortalAnswer {
    bool answered = false; // false: no portal took the request
    std::optional<QString> path;
};

// Only under X11 is a parent handle built, as "x11:" and the window id in hex; for example, id
// 0x3a00007 gives "x11:3a00007". Without a parent, or on another platform, the empty string is
// sent.
QString parentWindowHandle(QWidget* parent) {
    if (!parent || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return QStringLiteral("x11:%1").arg(parent->window()->winId(), 0, 16);
}

// Returns a default PortalAnswer, with answered false, when no portal is available on the bus, so
// the caller moves on to the widget dialog.
PortalAnswer askPortal(const VazeSaveFileRequest& request, const VazeFileChooserOptions& options) {
    const QDBusConnection bus = options.bus.value_or(QDBusConnection::sessionBus());
    if (!VazePortalRequest::isAvailable(bus))
        return {};
    // The local static runs the registrations once per process, even when several threads arrive
    // at the same time; Q_UNUSED only silences the unused variable.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<PortalFilters>();
        return true;
    }();
    Q_UNUSED(registered);

    // The one filter carries two rules, the glob (kind 0) and the MIME type (kind 1). It is sent
    // both as the only entry of the list and as the preselected filter.
    const PortalFilter filter{request.filterName, {{0, request.pattern}, {1, request.mimeType}}};
    QVariantMap portalOptions{
        {QStringLiteral("modal"), true},
        {QStringLiteral("current_name"), request.proposedName},
        {QStringLiteral("filters"), QVariant::fromValue(PortalFilters{filter})},
        {QStringLiteral("current_filter"), QVariant::fromValue(filter)},
    };
    // An empty folder is left out, so the portal chooses its own starting folder.
    if (!request.folder.isEmpty()) {
        // A byte string with its terminating NUL, as the portal takes paths.
        QByteArray folder = request.folder.toUtf8();
        // For example, "/tmp" goes as the five bytes '/', 't', 'm', 'p', '\0'.
        folder.append('\0');
        portalOptions.insert(QStringLiteral("current_folder"), folder);
    }

    PortalAnswer answer;
    QEventLoop loop;
    // The reply timeout comes from the options; past it, the header says, the portal is passed
    // over. The 24-hour response timeout bounds the wait for the user.
    VazePortalRequest portal(bus, options.portalReplyTimeout, portalResponseTimeout);
    portal.start(QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("SaveFile"),
                 {parentWindowHandle(request.parent), QString()}, portalOptions,
                 [&](VazePortalRequest::Outcome outcome, uint response, const QVariantMap& results) {
                     // Any outcome but unavailable counts as answered, so a portal that took the
                     // request never leads to a second dialog.
                     answer.answered = outcome != VazePortalRequest::Outcome::unavailable;
                     // A response of 0 is the user's confirmation. Only the first URI is used, and
                     // only a local-file URL becomes a path.
                     if (outcome == VazePortalRequest::Outcome::answered && response == 0) {
                         const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
                         // uris.value(0) yields an empty string for an empty list, and the
                         // resulting URL fails isLocalFile.
                         const QUrl url(uris.value(0));
                         if (url.isLocalFile())
                             answer.path = url.toLocalFile();
                     }
                     // The callback captures answer and loop by reference; both outlive it because
                     // exec below blocks until this quit.
                     loop.quit();
                 });
    // Blocks here while still dispatching events (the D-Bus replies among them) until the callback
    // quits the loop.
    loop.exec(QEventLoop::DialogExec);
    return answer;
}

std::optional<QString> askWidgetDialog(const VazeSaveFileRequest& request) {
    QFileDialog dialog(request.parent, QString(), request.folder);
    // The non-native dialog is used so that VazeDialogStyle can style it; AnyFile lets the user
    // type a name that does not exist yet.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // For example, "PNG image" and "*.png" give "PNG image (*.png)".
    dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(request.filterName, request.pattern));
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    VazeDialogStyle::apply(&dialog);
    // Cancelling, or accepting with nothing selected, yields nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

// When the portal answered, its result is final even if empty; only an unavailable portal, or
// usePortal being false, leads to the widget dialog.
std::optional<QString> askForSavePath(const VazeSaveFileRequest& request,
                                      const VazeFileChooserOptions& options) {
    if (options.usePortal) {
        const PortalAnswer answer = askPortal(request, options);
        if (answer.answered)
            return answer.path;
    }
    return askWidgetDialog(request);
}

} // namespace VevoZov::VazeFileChooser
