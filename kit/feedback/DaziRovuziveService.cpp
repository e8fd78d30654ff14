/*
 * Builds and opens the web feedback address, and reads screenshots from the clipboard. The base
 * address is the first non-blank of an override, an environment variable and a stored default, and
 * otherwise the maker's host. webFeedbackURL adds a language path and an encoded query, and
 * openInBrowser opens the result only when it is an http or https address with a host. Clipboard
 * reading tries PNG bytes, then TIFF, then other image types and finally an in-process image
 * object, and wraps the PNG data as a new screenshot.
 */
#include "feedback/DaziRovuziveService.h"

#include "feedback/VazeMakerHost.h"
#include "foundation/VazeAlphanumerics.h"
#include "platform/VazeUserDefaults.h"
#include "platform/VazeWorkspace.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMetaType>
#include <QMimeData>
#include <QSysInfo>

#include <cerrno>
#include <utility>
#include <vector>

namespace VevoZov::DaziRovuziveService {

namespace {

// Trimmed of Unicode white space and line breaks; nothing when that leaves nothing.
std::optional<QString> nonBlank(const QString& candidate) {
    QString trimmed = candidate.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString withoutOuterSlashes(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u'/')
        ++begin;
    while (end > begin && text[end - 1] == u'/')
        --end;
    return text.mid(begin, end - begin);
}

// A query value percent-encoded the way the platform's URL components encode one, except that "+" is
// encoded too: form decoders on the server read a bare "+" as a space ("1.0.0+5" would arrive broken).
QString encodedQueryValue(const QString& value) {
    // The characters in this list stay literal, while "&", "=", "#" and "+" are escaped. So
    // "1.0.0+5" goes out as "1.0.0%2B5", and no value can start a new parameter.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!$'()*,;:@/?")));
}

std::optional<QByteArray> pngFromImage(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer target(&png);
    target.open(QIODevice::WriteOnly);
    // A failed write or an empty output counts as no image rather than being returned as an empty
    // PNG.
    if (!QImageWriter(&target, "png").write(image) || png.isEmpty())
        return std::nullopt;
    return png;
}

// Decoded (by `format`, or from the content when none is given) and encoded again as PNG.
std::optional<QByteArray> pngFromEncodedImage(const QByteArray& bytes, const QByteArray& format) {
    if (bytes.isEmpty())
        return std::nullopt;
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    // Qt's allocation limit stays in force: a crafted header cannot make the decoder allocate gigabytes.
    QImageReader reader(&source, format);
    // With an explicit format the reader uses it; with none, the reader detects the format from
    // the content.
    reader.setDecideFormatFromContent(format.isEmpty());
    return pngFromImage(reader.read());
}

std::optional<QByteArray> clipboardPNG(const QMimeData& mimeData) {
    const QString pngType = QStringLiteral("image/png");
    const QString tiffType = QStringLiteral("image/tiff");
    QByteArray png = mimeData.data(pngType);
    // PNG data is passed on as it is, without being decoded and encoded again.
    if (!png.isEmpty())
        return png;
    if (auto converted = pngFromEncodedImage(mimeData.data(tiffType), "tiff"))
        return converted;
    // Any other image type a reader can decode, then an image object put on the clipboard in this process.
    for (const QString& format : mimeData.formats()) {
        // PNG and TIFF were already tried above, so they are skipped here.
        if (!format.startsWith(QLatin1String("image/")) || format == pngType || format == tiffType)
            continue;
        if (auto converted = pngFromEncodedImage(mimeData.data(format), {}))
            return converted;
    }
    if (mimeData.hasImage())
        return pngFromImage(qvariant_cast<QImage>(mimeData.imageData()));
    return std::nullopt;
}

} // namespace

QString defaultBaseURL() {
    return QStringLiteral("https://") + QString::fromLatin1(vazeMakerHost);
}

QString resolvedBaseURL(const std::optional<QString>& override) {
    std::optional<QString> chosen;
    // An override made only of white space counts as absent, and the search moves on to the
    // environment.
    if (override)
        chosen = nonBlank(*override);
    if (!chosen)
        chosen = nonBlank(qEnvironmentVariable(baseURLEnvironmentVariable));
    if (!chosen)
        chosen = nonBlank(VazeUserDefaults::string(baseURLDefaultsKey).value_or(QString()));
    // Only a chosen value has its slashes stripped; the default is built without a trailing one.
    return chosen ? withoutOuterSlashes(*chosen) : defaultBaseURL();
}

QString normalizedAppSlug(const QString& appName) {
    return vazeLowercasedAlphanumerics(appName);
}

QString resolvedCurrentAppName(const QVariantMap& bundleInfo, const QString& fallback) {
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const auto found = bundleInfo.constFind(QLatin1String(key));
        // A value that is not a string is skipped, not converted.
        if (found == bundleInfo.constEnd() || found->typeId() != QMetaType::QString)
            continue;
        if (auto name = nonBlank(found->toString()))
            return *name;
    }
    // Next comes the process's short invocation name from the C library, and only then the
    // fallback.
    if (auto name = nonBlank(QString::fromLocal8Bit(program_invocation_short_name)))
        return *name;
    return fallback;
}

QString resolvedCurrentAppName(const QString& fallback) {
    return resolvedCurrentAppName(
        {{QStringLiteral("CFBundleDisplayName"), QGuiApplication::applicationDisplayName()},
         {QStringLiteral("CFBundleName"), QCoreApplication::applicationName()}},
        fallback);
}

QString currentOSDescription() {
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() + u')';
}

std::optional<QUrl> webFeedbackURL(const QString& appName, const VazeAppVersion& version,
                                   DaziRovuziveKind kind, VazeLanguage language,
                                   const std::optional<QString>& baseURL) {
    // Turkish uses a localized path; every other language uses its raw value followed by
    // "/feedback".
    const QString path = language == VazeLanguage::tr
                             ? QStringLiteral("/tr/geri-bildirim")
                             : u'/' + language.rawValue() + QStringLiteral("/feedback");
    QUrl url(resolvedBaseURL(baseURL) + path, QUrl::StrictMode);
    // Strict parsing turns a malformed override into no address, rather than a partly parsed one.
    if (!url.isValid())
        return std::nullopt;

    std::vector<std::pair<QString, QString>> items{{QStringLiteral("type"), kind.rawValue()},
                                                   {QStringLiteral("source"), QStringLiteral("desktop_app")},
                                                   {QStringLiteral("os"), currentOSDescription()}};
    // An empty slug leaves the app parameter out, just as an empty shortVersion leaves out the
    // version.
    if (const QString slug = normalizedAppSlug(appName); !slug.isEmpty())
        items.emplace_back(QStringLiteral("app"), slug);
    if (!version.shortVersion.isEmpty())
        items.emplace_back(QStringLiteral("version"), version.shortVersion);
    QString query;
    for (const auto& [name, value] : items) {
        // Joined by "&" in the order they were built: type, source and os, then app and version
        // when present.
        if (!query.isEmpty())
            query += u'&';
        query += name + u'=' + encodedQueryValue(value);
    }
    // Strict mode again, so a query that still fails to parse gives no address.
    url.setQuery(query, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool isBrowsableURL(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && !url.isRelative() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void openInBrowser(const QString& appName, const VazeAppVersion& version, DaziRovuziveKind kind,
                   VazeLanguage language, const std::optional<QString>& baseURL) {
    // A "file:", "javascript:" or relative address from an override is never handed to the desktop.
    const std::optional<QUrl> url = webFeedbackURL(appName, version, kind, language, baseURL);
    if (url && isBrowsableURL(*url))
        VazeWorkspace::openUrl(*url);
}

std::optional<DaziRovuziveScreenshot> readScreenshotFromPasteboard() {
    // Only a GUI application has a clipboard, so a console application or a missing instance
    // yields nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    return screenshotFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

std::optional<DaziRovuziveScreenshot> screenshotFromMimeData(const QMimeData* mimeData) {
    // A null pointer yields nothing.
    if (!mimeData)
        return std::nullopt;
    std::optional<QByteArray> png = clipboardPNG(*mimeData);
    if (!png)
        return std::nullopt;
    // Each screenshot gets a fresh id. The name carries the seconds since the epoch, so two pastes
    // within one second share a filename but not an id.
    return DaziRovuziveScreenshot{QUuid::createUuid(),
                                  QStringLiteral("clipboard-") +
                                      QString::number(QDateTime::currentSecsSinceEpoch()) +
                                      QStringLiteral(".png"),
                                  QStringLiteral("image/png"), std::move(*png)};
}

} // namespace VevoZov::DaziRovuziveService
