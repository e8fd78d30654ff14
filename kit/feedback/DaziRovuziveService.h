#pragma once

#include "feedback/DaziRovuziveKind.h"
#include "feedback/DaziRovuziveScreenshot.h"
#include "foundation/VazeAppVersion.h"
#include "localization/VazeLanguage.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QMimeData;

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

// The clipboard's image as a PNG screenshot named "clipboard-<seconds since 1970>.png": non-empty PNG bytes
// unchanged, else TIFF bytes re-encoded, else any other image the clipboard holds re-encoded; nothing
// when it holds no readable image.
std::optional<DaziRovuziveScreenshot> readScreenshotFromPasteboard();
// The same for any mime data (a clipboard's, a drop's).
std::optional<DaziRovuziveScreenshot> screenshotFromMimeData(const QMimeData* mimeData);

} // namespace DaziRovuziveService
} // namespace VevoZov
