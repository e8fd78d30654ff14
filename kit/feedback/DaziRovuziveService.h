#pragma once

#include "feedback/DaziRovuziveKind.h"
#include "feedback/DaziRovuziveReceipt.h"
#include "feedback/DaziRovuziveScreenshot.h"
#include "foundation/VazeAppVersion.h"
#include "localization/VazeLanguage.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QMimeData;
class QNetworkAccessManager;

namespace VevoZov {

// Where the maker's feedback server and web page are, how the application and the system are named in
// feedback, and the clipboard's image as a screenshot. Nothing is cached: every call reads the
// environment, the user defaults and the clipboard afresh. The clipboard and the browser are for the GUI
// thread; everything else may run on any thread.
namespace DaziRovuziveService {

// "https://" and the maker's host, with no path and no trailing slash.
QString defaultBaseURL();
inline const QString baseURLDefaultsKey = QStringLiteral("com.zivureror.feedbackBaseURL");
inline constexpr const char* baseURLEnvironmentVariable = "ZIVUREROR_FEEDBACK_BASE_URL";
inline constexpr int maxScreenshots = 5;
inline constexpr std::int64_t maxScreenshotBytes = 5 * 1024 * 1024;
inline constexpr int maxScreenshotMegabytes = 5;

// The first candidate that is not blank: the override, the environment variable, the user default, each
// trimmed of white space and then of "/" at both ends (so "/" gives ""); else defaultBaseURL().
QString resolvedBaseURL(const std::optional<QString>& override = std::nullopt);
// The name fully lower-cased, keeping only the code points of the letter, mark and number categories.
QString normalizedAppSlug(const QString& appName);
// The first of the information values "CFBundleDisplayName" and "CFBundleName" (when text), the process
// name, that is not blank once trimmed, trimmed; else the fallback unchanged.
QString resolvedCurrentAppName(const QVariantMap& bundleInfo, const QString& fallback);
// The same for the running application: its display name and its name.
QString resolvedCurrentAppName(const QString& fallback);
// The distribution's name and version and the processor architecture: "Debian GNU/Linux 12 (bookworm)
// (x86_64)".
QString currentOSDescription();

// The web feedback page: the base, "/tr/geri-bildirim" for Turkish or "/<code>/feedback", and the query
// type, source, os, app (when the slug is not empty) and version (when not empty). Nothing when base and
// path do not parse as a URL. The URL may be relative or of any scheme, as the base makes it.
std::optional<QUrl> webFeedbackURL(const QString& appName, const VazeAppVersion& version,
                                   DaziRovuziveKind kind, VazeLanguage language,
                                   const std::optional<QString>& baseURL = std::nullopt);
// Whether the browser may be handed the URL: absolute http or https with a host.
bool isBrowsableURL(const QUrl& url);
// Opens webFeedbackURL through VazeWorkspace's URL opener when it is browsable; otherwise does nothing.
// The opener's answer is ignored.
void openInBrowser(const QString& appName, const VazeAppVersion& version, DaziRovuziveKind kind,
                   VazeLanguage language, const std::optional<QString>& baseURL = std::nullopt);

// Validates one note and posts it with its screenshots as multipart form data to "/api/v1/feedback" under
// the resolved base. The checks, in order, end the call before anything is sent: the e-mail (trimmed, at
// least 5 characters with "@" and "."), the message (at least 10 characters after trimming), at most 5
// screenshots, none over 5,242,880 bytes, and the endpoint (https with a host, or http to a loopback host).
// Characters are grapheme clusters. The checks and the body are built on the thread pool, the request is
// sent on the session's thread. The future fails with a DaziRovuziveError.
QFuture<DaziRovuziveReceipt> submit(const QString& appName, const VazeAppVersion& version,
                                    DaziRovuziveKind kind, const QString& email, const QString& senderName,
                                    const QString& subject, const QString& message,
                                    std::vector<DaziRovuziveScreenshot> screenshots, VazeLanguage language,
                                    const std::optional<QString>& baseURL, QNetworkAccessManager* session);
// The process's session for uploads: created on first use on the GUI thread, owned by the application;
// nothing when the network module cannot be opened.
QNetworkAccessManager* sharedSession();
// The idle time after which an upload gives up, unless its session sets one of its own.
inline constexpr int transferTimeoutMs = 25000;

// The request body: a part per non-empty field, a "screenshots[]" file part per screenshot (double quote,
// CR and LF taken out of its file name, CR and LF out of its type), and the closing boundary line.
QByteArray buildMultipartBody(const QString& boundary, const std::vector<std::pair<QString, QString>>& fields,
                              const std::vector<DaziRovuziveScreenshot>& screenshots);
// The endpoint under a base, when uploads may go there: absolute https with a host, or http to 127.0.0.0/8,
// ::1 or "localhost".
std::optional<QUrl> uploadEndpoint(const std::optional<QString>& baseURL = std::nullopt);
// The receipt for a reply with an HTTP status; throws DaziRovuziveError::serverRejected for one outside
// 200 to 299. `screenshotCount` and `language` give the defaults.
DaziRovuziveReceipt receiptFromReply(int status, const QByteArray& body, qsizetype screenshotCount,
                                     VazeLanguage language);
// The thank-you text of a receipt whose reply carried none.
QString defaultThankYou(VazeLanguage language);
// The reference code of a receipt whose reply carried none.
inline const QString defaultReferenceCode = QStringLiteral("RAAE-ID-ML");

// An image file read for a screenshot: only a regular file (or a link to one) is opened, never waited on,
// and its size is checked before anything is read. `screenshot` is set for `read`.
struct DaziRovuziveScreenshotFile {
    enum class Outcome : std::uint8_t {
        read,
        // Unreadable, empty, or no regular file (a folder, a FIFO, a device).
        skipped,
        // Over maxScreenshotBytes.
        tooLarge
    };
    Outcome outcome = Outcome::skipped;
    std::optional<DaziRovuziveScreenshot> screenshot;
};
// The file named by the path, with its last path component as the name and the type from its extension:
// "jpg" and "jpeg" give "image/jpeg", "webp" "image/webp", "gif" "image/gif", anything else "image/png".
DaziRovuziveScreenshotFile readScreenshotFile(const QString& path);

// The clipboard's image as a PNG screenshot named "clipboard-<seconds since 1970>.png": non-empty PNG bytes
// unchanged, else TIFF bytes re-encoded, else any other image the clipboard holds re-encoded; nothing
// when it holds no readable image.
std::optional<DaziRovuziveScreenshot> readScreenshotFromPasteboard();
// The same for any mime data (a clipboard's, a drop's).
std::optional<DaziRovuziveScreenshot> screenshotFromMimeData(const QMimeData* mimeData);

} // namespace DaziRovuziveService
} // namespace VevoZov
