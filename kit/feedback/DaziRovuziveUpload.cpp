// The upload half of DaziRovuziveService: checks, the multipart body, the request and its reply.
#include "feedback/DaziRovuziveError.h"
#include "feedback/DaziRovuziveService.h"
#include "localization/VazeLanguageCatalog.h"
#include "localization/VazeLocalizationStore.h"
#include "network/VazeNetworkModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QPromise>
#include <QScopeGuard>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <exception>
#include <memory>
#include <variant>

namespace VevoZov::DaziRovuziveService {

namespace {

// The length rules in prepare count text through VazeCharacterText rather than QString::size, so
// every minimum below is measured in its characters.
std::size_t characterCount(const QString& text) {
    return VazeCharacterText(text).characterCount();
}

// Drops every occurrence of any character listed in removed, wherever it sits; for example
// "A\r\nB" with u"\r\n" becomes "AB". Used to keep header values and quoted names on a single
// line.
QString withoutCharacters(QString text, QStringView removed) {
    text.removeIf([removed](QChar ch) { return removed.contains(ch); });
    return text;
}

// Accepts only an absolute, valid URL with a host. https is allowed for any host; plain http only
// when VazeNetwork::isLoopbackHost says the host is loopback, so http to any other host is
// refused. Both the first endpoint and every redirect target go through this test.
bool isAllowedUploadURL(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && VazeNetwork::isLoopbackHost(url.host());
}

// Everything the checks and the body produce: the request, ready for the session's thread.
struct PreparedUpload {
    QUrl endpoint;
    QByteArray boundary;
    QByteArray body;
    QByteArray userAgent;
    // Carried to the reply handler, where it becomes the receipt's attachment count unless the
    // server reports its own.
    qsizetype screenshotCount = 0;
};

using Prepared = std::variant<PreparedUpload, DaziRovuziveError>;

// A value copy of the submit arguments. It is moved into the worker lambda, so the checks and the
// body run on the thread pool without reaching back into the caller's data.
struct Note {
    QString appName;
    VazeAppVersion version;
    DaziRovuziveKind kind = DaziRovuziveKind::feature;
    QString email;
    QString senderName;
    QString subject;
    QString message;
    std::vector<DaziRovuziveScreenshot> screenshots;
    VazeLanguage language = VazeLanguage::en;
    std::optional<QString> baseURL;
};

PreparedUpload prepare(const Note& note) {
    const QString email = note.email.trimmed();
    if (!email.contains(u'@') || !email.contains(u'.') || characterCount(email) < 5)
        throw DaziRovuziveError::invalidEmail();
    const QString message = note.message.trimmed();
    if (characterCount(message) < 10)
        throw DaziRovuziveError::messageTooShort();
    if (note.screenshots.size() > static_cast<std::size_t>(maxScreenshots))
        throw DaziRovuziveError::tooManyScreenshots(maxScreenshots);
    for (const DaziRovuziveScreenshot& screenshot : note.screenshots) {
        if (screenshot.data.size() > maxScreenshotBytes)
            throw DaziRovuziveError::screenshotTooLarge(maxScreenshotMegabytes);
    }
    const std::optional<QUrl> endpoint = uploadEndpoint(note.baseURL);
    if (!endpoint)
        throw DaziRovuziveError::invalidEndpoint();

    // A fresh random boundary per upload, the prefix plus an uppercase UUID. That makes a clash
    // with bytes inside an image or a field unlikely.
    const QString boundary =
        QStringLiteral("DaziRovuzive-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // A subject shorter than 3 characters after trimming is replaced. For example "Hi" in an app
    // named X becomes "X — " followed by the kind's localized title.
    QString subject = note.subject.trimmed();
    if (characterCount(subject) < 3)
        subject = note.appName + QStringLiteral(" \u2014 ") + note.kind.title(note.language);
    // Fields with an empty value, such as a blank sender name, are left out of the body by
    // buildMultipartBody. A newApp note sends the kind's own raw value as the slug instead of the
    // app's.
    const std::vector<std::pair<QString, QString>> fields{
        {QStringLiteral("type"), note.kind.rawValue()},
        {QStringLiteral("program_slug"),
         note.kind == DaziRovuziveKind::newApp ? note.kind.rawValue() : normalizedAppSlug(note.appName)},
        {QStringLiteral("program_name"), note.appName},
        {QStringLiteral("email"), email},
        {QStringLiteral("sender_name"), note.senderName.trimmed()},
        {QStringLiteral("subject"), subject},
        {QStringLiteral("message"), message},
        {QStringLiteral("app_version"), note.version.shortVersion},
        {QStringLiteral("os_info"), currentOSDescription()},
        {QStringLiteral("locale"), note.language.rawValue()},
        {QStringLiteral("source"), QStringLiteral("desktop_app")},
    };
    // CR and LF are stripped from the app name before it goes into User-Agent, so the name cannot
    // split the header line.
    return {
        *endpoint, boundary.toUtf8(), buildMultipartBody(boundary, fields, note.screenshots),
        (QStringLiteral("ZivurerOr/") + withoutCharacters(note.appName, u"\r\n") + QStringLiteral(" VevoZov"))
            .toUtf8(),
        static_cast<qsizetype>(note.screenshots.size())};
}

// The future's consumer sees the stored DaziRovuziveError rethrown when it reads the result. The
// exception must be set before finish() for that to happen.
void fail(QPromise<DaziRovuziveReceipt>& promise, const DaziRovuziveError& error) {
    promise.setException(std::make_exception_ptr(error));
    promise.finish();
}

// The promise is shared so the reply callback can keep it alive after this function returns; it is
// completed exactly once from that callback.
void send(VazeNetworkModule* network, QNetworkAccessManager* session, PreparedUpload upload,
          VazeLanguage language, std::shared_ptr<QPromise<DaziRovuziveReceipt>> promise) {
    VazeHttpPost post;
    post.url = upload.endpoint;
    post.headers = {{QByteArrayLiteral("Content-Type"),
                     QByteArrayLiteral("multipart/form-data; boundary=") + upload.boundary},
                    {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")},
                    {QByteArrayLiteral("User-Agent"), upload.userAgent}};
    post.body = std::move(upload.body);
    post.transferTimeoutMs = transferTimeoutMs;
    // A redirect is followed only to where an upload could have gone in the first place, and never from
    // https down to plain http.
    post.allowRedirect = [](const QUrl& from, const QUrl& next) {
        const bool downgrade =
            from.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
        return !downgrade && isAllowedUploadURL(next);
    };
    network->post(
        session, std::move(post),
        [language, count = upload.screenshotCount, promise](const VazeHttpReply& reply) {
            // Qt flags 4xx and 5xx as errors too: a status decides first.
            if (reply.status) {
                // receiptFromReply throws serverRejected for any non-2xx status; that is caught
                // here and delivered through the future instead of escaping the callback.
                try {
                    promise->addResult(receiptFromReply(*reply.status, reply.body, count, language));
                    promise->finish();
                } catch (const DaziRovuziveError& error) {
                    fail(*promise, error);
                }
            } else if (reply.error != 0) {
                fail(*promise, DaziRovuziveError::networkFailure(reply.errorText));
            } else {
                // Neither a status nor an error code was reported, so the reply cannot be
                // interpreted.
                fail(*promise, DaziRovuziveError::networkFailure(QStringLiteral("Invalid HTTP response")));
            }
        });
}

} // namespace

// Built in two passes: first every part is encoded and its length summed, then bytes are appended
// into one buffer of exactly that size. Quotes, CR and LF are removed from filenames, since a
// quote would end the filename parameter early.
QByteArray buildMultipartBody(const QString& boundary, const std::vector<std::pair<QString, QString>>& fields,
                              const std::vector<DaziRovuziveScreenshot>& screenshots) {
    static constexpr char crlf[] = "\r\n";
    const QByteArray dashes = QByteArrayLiteral("--");
    const QByteArray boundaryBytes = boundary.toUtf8();
    const QByteArray fieldHead = QByteArrayLiteral("Content-Disposition: form-data; name=\"");
    const QByteArray fileHead =
        QByteArrayLiteral("Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"");
    const QByteArray typeHead = QByteArrayLiteral("Content-Type: ");

    // The texts in UTF-8 first, so the whole body is sized, and allocated, once.
    std::vector<std::pair<QByteArray, QByteArray>> encodedFields;
    encodedFields.reserve(fields.size());
    for (const auto& [name, value] : fields) {
        if (!value.isEmpty())
            encodedFields.emplace_back(name.toUtf8(), value.toUtf8());
    }
    std::vector<std::pair<QByteArray, QByteArray>> fileHeads;
    fileHeads.reserve(screenshots.size());
    for (const DaziRovuziveScreenshot& screenshot : screenshots)
        fileHeads.emplace_back(withoutCharacters(screenshot.filename, u"\"\r\n").toUtf8(),
                               withoutCharacters(screenshot.mimeType, u"\r\n").toUtf8());

    // "--", the boundary and CRLF. With this file's boundary, 13 prefix characters plus a
    // 36-character UUID, that is 2 + 49 + 2 = 53 bytes; the closing line adds 2 more dashes, 55.
    const qsizetype boundaryLine = dashes.size() + boundaryBytes.size() + 2;
    qsizetype total = boundaryLine + 2; // the closing line's extra "--"
    for (const auto& [name, value] : encodedFields)
        total += boundaryLine + fieldHead.size() + name.size() + 1 + 4 + value.size() + 2;
    for (std::size_t i = 0; i < screenshots.size(); ++i)
        total += boundaryLine + fileHead.size() + fileHeads[i].first.size() + 1 + 2 + typeHead.size() +
                 fileHeads[i].second.size() + 4 + screenshots[i].data.size() + 2;

    QByteArray body;
    // Reserving the summed total means the appends below never reallocate, even for several
    // megabyte-sized screenshots.
    body.reserve(total);
    auto boundaryStart = [&] { body.append(dashes).append(boundaryBytes).append(crlf, 2); };
    for (const auto& [name, value] : encodedFields) {
        boundaryStart();
        body.append(fieldHead).append(name).append("\"\r\n\r\n", 5).append(value).append(crlf, 2);
    }
    for (std::size_t i = 0; i < screenshots.size(); ++i) {
        boundaryStart();
        body.append(fileHead).append(fileHeads[i].first).append("\"\r\n", 3);
        body.append(typeHead).append(fileHeads[i].second).append("\r\n\r\n", 4);
        body.append(screenshots[i].data).append(crlf, 2);
    }
    // The closing delimiter, "--boundary--" then CRLF, which is the "+ 2" counted into total at
    // the start.
    body.append(dashes).append(boundaryBytes).append(dashes).append(crlf, 2);
    return body;
}

std::optional<QUrl> uploadEndpoint(const std::optional<QString>& baseURL) {
    // StrictMode makes a malformed base yield an invalid URL, which the check below then turns
    // into nullopt.
    const QUrl url(resolvedBaseURL(baseURL) + QStringLiteral("/api/v1/feedback"), QUrl::StrictMode);
    if (!isAllowedUploadURL(url))
        return std::nullopt;
    return url;
}

// Used when a successful reply carries no message string.
QString defaultThankYou(VazeLanguage language) {
    return vazeText(QStringLiteral("Thank you! Your feedback has been received."),
                    QStringLiteral("Teşekkürler! Geri bildiriminiz bize ulaştı."), std::nullopt, language);
}

// A body that is not a JSON object gives an empty object, so every key lookup misses and only the
// defaults apply. On a non-2xx status a non-empty "message" string is thrown as the rejection;
// otherwise the text is "HTTP" and the number, for example "HTTP 503". On 2xx, each key replaces
// its default only when it has the right JSON type.
DaziRovuziveReceipt receiptFromReply(int status, const QByteArray& body, qsizetype screenshotCount,
                                     VazeLanguage language) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject object = document.object(); // empty unless the body is a JSON object
    if (status < 200 || status > 299) {
        const QJsonValue message = object.value(QLatin1String("message"));
        if (message.isString() && !message.toString().isEmpty())
            throw DaziRovuziveError::serverRejected(message.toString());
        throw DaziRovuziveError::serverRejected(QStringLiteral("HTTP ") + QString::number(status));
    }
    DaziRovuziveReceipt receipt{defaultReferenceCode, screenshotCount, defaultThankYou(language)};
    if (const QJsonValue code = object.value(QLatin1String("reference_code")); code.isString())
        receipt.referenceCode = code.toString();
    // Only a whole number counts: 3.0 is three, 3.5, "3" and true are not counts.
    if (const QJsonValue count = object.value(QLatin1String("attachments_count")); count.isDouble()) {
        const double value = count.toDouble();
        // The bounds are -2^63 inclusive and 2^63 exclusive, exactly the range int64 can hold, so
        // the cast below is always defined; 1e19 is ignored.
        if (std::isfinite(value) && std::trunc(value) == value && value >= -9223372036854775808.0 &&
            value < 9223372036854775808.0)
            receipt.attachmentsCount = static_cast<std::int64_t>(value);
    }
    if (const QJsonValue message = object.value(QLatin1String("message")); message.isString())
        receipt.message = message.toString();
    return receipt;
}

// Creates the session once, parented to the application object, and creates it again only after
// that object has been destroyed. It returns nullptr whenever the network module is absent.
QNetworkAccessManager* sharedSession() {
    // The session's class lives in the network module; its QObject side tells whether it still exists.
    static QNetworkAccessManager* session = nullptr;
    static QPointer<QObject> alive;
    if (!alive) {
        session = nullptr;
        if (VazeNetworkModule* network = VazeNetwork::module()) {
            session = network->createSession(QCoreApplication::instance());
            alive = network->sessionObject(session);
        }
    }
    return session;
}

QFuture<DaziRovuziveReceipt> submit(const QString& appName, const VazeAppVersion& version,
                                    DaziRovuziveKind kind, const QString& email, const QString& senderName,
                                    const QString& subject, const QString& message,
                                    std::vector<DaziRovuziveScreenshot> screenshots, VazeLanguage language,
                                    const std::optional<QString>& baseURL, QNetworkAccessManager* session) {
    // The promise is started before any failure path, so even an immediate fail leaves the
    // returned future started, then finished with an exception.
    auto promise = std::make_shared<QPromise<DaziRovuziveReceipt>>();
    QFuture<DaziRovuziveReceipt> future = promise->future();
    promise->start();
    // Without the network module there is nothing to send with (the loader's reason is in the log).
    VazeNetworkModule* network = VazeNetwork::module();
    if (!network) {
        fail(*promise, DaziRovuziveError::networkPartMissing(appName));
        return future;
    }
    if (!session) {
        fail(*promise, DaziRovuziveError::networkFailure(QStringLiteral("No network session")));
        return future;
    }
    Note note{appName,  version, kind, email, senderName, subject, message, std::move(screenshots),
              language, baseURL};
    // Exceptions are turned into the variant here so the failure crosses back to the session's
    // thread as a value, not as an exception thrown in the pool.
    QFuture<Prepared> prepared = QtConcurrent::run([note = std::move(note)]() -> Prepared {
        try {
            return prepare(note);
        } catch (const DaziRovuziveError& error) {
            return error;
        }
    });
    // Back on the session's thread (the caller's) to send; a session deleted meanwhile takes the watcher
    // with it, and the future ends cancelled.
    auto* watcher = new QFutureWatcher<Prepared>(network->sessionObject(session));
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher, [watcher, network, session, language, promise] {
            // Deletion is deferred to the event loop, so reading the result on the next line is
            // still valid.
            watcher->deleteLater();
            Prepared outcome = watcher->result();
            if (auto* error = std::get_if<DaziRovuziveError>(&outcome))
                fail(*promise, *error);
            else
                send(network, session, std::move(std::get<PreparedUpload>(outcome)), language, promise);
        });
    watcher->setFuture(prepared);
    return future;
}

// Returns the empty outcome for a path that cannot be opened, is not a regular file, fails to read
// or holds no bytes. It returns tooLarge past maxScreenshotBytes and otherwise a screenshot with a
// new id. The file descriptor is closed on every path by the scope guard.
DaziRovuziveScreenshotFile readScreenshotFile(const QString& path) {
    using Outcome = DaziRovuziveScreenshotFile::Outcome;
    // Non-blocking, so that opening a FIFO without a writer returns at once; fstat then turns it away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    // Directories, FIFOs and devices are refused here, before any read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    if (info.st_size > maxScreenshotBytes)
        return {Outcome::tooLarge, std::nullopt};
    // Sized by fstat; a file that grew since is read on, up to one byte past the limit.
    QByteArray data(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        const ssize_t got = ::read(fd, data.data() + filled, static_cast<std::size_t>(data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        filled += got;
        // The buffer is full. Past the limit, reading stops. Otherwise the buffer grows to limit +
        // 1, so a growing file is read until it either ends or proves too large by a single byte.
        // For example, stat says 100 bytes and the file now has 150: the 101-byte buffer fills,
        // grows, and reading goes on.
        if (filled == data.size()) {
            if (filled > maxScreenshotBytes)
                break;
            data.resize(static_cast<qsizetype>(maxScreenshotBytes) + 1);
        }
    }
    if (filled > maxScreenshotBytes)
        return {Outcome::tooLarge, std::nullopt};
    // An empty file is treated like an unreadable one, not as too large.
    if (filled == 0)
        return {};
    data.truncate(filled);
    data.squeeze();

    // The MIME type comes from the extension alone, case-insensitively, and any other extension
    // falls back to PNG: "shot.JPG" gives image/jpeg, "shot.bmp" gives image/png.
    const QString extension = QFileInfo(path).suffix().toLower();
    QString mimeType = QStringLiteral("image/png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        mimeType = QStringLiteral("image/jpeg");
    else if (extension == QLatin1String("webp"))
        mimeType = QStringLiteral("image/webp");
    else if (extension == QLatin1String("gif"))
        mimeType = QStringLiteral("image/gif");
    // Only the last path component is kept as the filename sent in the upload.
    return {Outcome::read, DaziRovuziveScreenshot{QUuid::createUuid(), QFileInfo(path).fileName(), mimeType,
                                                  std::move(data)}};
}

} // namespace VevoZov::DaziRovuziveService
