// The feedback path's outside input: base addresses from an override, the environment or the user defaults,
// application names, and whatever image bytes the clipboard offers. Any base gives a base without outer
// white space or slashes, a slug holds only letters, marks and numbers, only an absolute http(s) address
// with a host would reach the browser, and an image either becomes a decodable PNG or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QUrlQuery>

#include "feedback/DaziRovuziveService.h"

using namespace VevoZov;
namespace Service = VevoZov::DaziRovuziveService;

namespace {

void checkAddress(const QString& text) {
    // A blank override falls to the environment, never to the user's own settings.
    static const bool environmentSet = qputenv(Service::baseURLEnvironmentVariable, "https://fuzz.example");
    (void)environmentSet;
    const QString base = Service::resolvedBaseURL(text);
    if (!base.isEmpty() && (base.front() == u'/' || base.back() == u'/'))
        std::abort();
    for (const char32_t scalar : QStringView(Service::normalizedAppSlug(text)).toUcs4()) {
        const QChar::Category category = QChar::category(scalar);
        const bool markOrNumber = category >= QChar::Mark_NonSpacing && category <= QChar::Number_Other;
        const bool letter = category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
        if (!markOrNumber && !letter)
            std::abort();
    }
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        const auto url = Service::webFeedbackURL(text, VazeAppVersion{text, text}, DaziRovuziveKind::newApp,
                                                 language, text);
        if (!url)
            continue;
        const QUrlQuery query(*url);
        if (query.queryItems().isEmpty() ||
            query.queryItems().first() != qMakePair(QStringLiteral("type"), QStringLiteral("new_app")))
            std::abort();
        if (Service::isBrowsableURL(*url) &&
            (url->isRelative() || url->host().isEmpty() ||
             (url->scheme() != QLatin1String("http") && url->scheme() != QLatin1String("https"))))
            std::abort();
    }
}

void checkImage(const QString& mimeType, const QByteArray& bytes) {
    QMimeData data;
    data.setData(mimeType, bytes);
    const auto screenshot = Service::screenshotFromMimeData(&data);
    if (!screenshot)
        return;
    if (screenshot->mimeType != QLatin1String("image/png") || screenshot->data.isEmpty())
        std::abort();
    if (mimeType != QLatin1String("image/png") && QImage::fromData(screenshot->data, "PNG").isNull())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses the input: an address or name, or image bytes of one clipboard type.
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (data[0] % 4) {
    case 0:
        checkAddress(QString::fromUtf8(rest));
        break;
    case 1:
        checkImage(QStringLiteral("image/tiff"), rest);
        break;
    case 2:
        checkImage(QStringLiteral("image/bmp"), rest);
        break;
    default:
        checkImage(QStringLiteral("image/png"), rest);
        break;
    }
    return 0;
}
