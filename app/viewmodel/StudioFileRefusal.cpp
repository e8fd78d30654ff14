#include "viewmodel/StudioFileRefusal.h"

#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeFileSystem.h"

#include <QRegularExpression>
#include <QStringList>

#include <cerrno>

using VevoZov::VazeFileRefusal;
using VevoZov::VazeLanguage;

namespace {

auto textIn(VazeLanguage language) {
    return [language](const QString& en, const QString& tr) {
        return VevoZov::vazeText(en, tr, std::nullopt, language);
    };
}

} // namespace

QString studioFailureDetail(const QString& detail, VazeLanguage language) {
    const auto text = textIn(language);
    if (detail == u"is held by another program")
        return text(QStringLiteral("is held by another program"),
                    QStringLiteral("başka bir program tarafından tutuluyor"));
    if (detail == u"is not a regular file")
        return text(QStringLiteral("is not a regular file"), QStringLiteral("normal bir dosya değil"));
    if (detail == u"could not be written")
        return text(QStringLiteral("could not be written"), QStringLiteral("yazılamadı"));
    static const QRegularExpression larger(QStringLiteral("^is larger than the (\\d+) bytes allowed$"));
    if (const auto match = larger.match(detail); match.hasMatch()) {
        const QString limit = match.captured(1);
        return text(QStringLiteral("is larger than the %1 bytes allowed").arg(limit),
                    QStringLiteral("izin verilen %1 bayttan büyük").arg(limit));
    }
    // The errors a save meets, as the system words them in this process.
    using VevoZov::VazeFileSystem::errorText;
    if (detail == errorText(ENOSPC))
        return text(QStringLiteral("no space is left on the disk"), QStringLiteral("diskte yer kalmadı"));
    if (detail == errorText(EFBIG))
        return text(QStringLiteral("the file is too large"), QStringLiteral("dosya çok büyük"));
    if (detail == errorText(EACCES))
        return text(QStringLiteral("permission is denied"), QStringLiteral("izin verilmedi"));
    if (detail == errorText(EROFS))
        return text(QStringLiteral("the file system is read-only"),
                    QStringLiteral("dosya sistemi salt okunur"));
    if (detail == errorText(EDQUOT))
        return text(QStringLiteral("the disk quota is used up"), QStringLiteral("disk kotası doldu"));
    return detail;
}

QString studioFailureReason(const QString& failure, VazeLanguage language) {
    // The kit quotes the path; the engines do not, so their path ends before the reason the studio knows.
    if (failure.startsWith(u'"')) {
        const qsizetype end = failure.indexOf(QStringLiteral("\": "), 1);
        if (end > 0)
            return VevoZov::vazeIsolated(failure.mid(1, end - 1)) + QStringLiteral(": ") +
                   studioFailureDetail(failure.mid(end + 3), language);
    }
    for (qsizetype colon = failure.indexOf(QStringLiteral(": ")); colon > 0;
         colon = failure.indexOf(QStringLiteral(": "), colon + 1)) {
        const QString detail = failure.mid(colon + 2);
        // A reason the studio knows has its Turkish words.
        if (studioFailureDetail(detail, VazeLanguage::tr) != detail)
            return VevoZov::vazeIsolated(failure.left(colon)) + QStringLiteral(": ") +
                   studioFailureDetail(detail, language);
    }
    return failure;
}

VazeFileRefusal studioFileRefusal(const VedeRirurCore::OwnedRefusal& refusal) {
    using Reason = VedeRirurCore::OwnedRefusal::Reason;
    VazeFileRefusal converted;
    converted.reason = refusal.reason == Reason::othersMayChange ? VazeFileRefusal::Reason::othersMayChange
                       : refusal.reason == Reason::otherOwner    ? VazeFileRefusal::Reason::otherOwner
                                                                 : VazeFileRefusal::Reason::unusable;
    converted.path = QString::fromStdString(refusal.path.string());
    converted.everyone = refusal.everyone;
    converted.group = QString::fromStdString(refusal.group);
    for (const std::string& other : refusal.others)
        converted.others.append(QString::fromStdString(other));
    converted.detail = QString::fromStdString(refusal.detail);
    converted.userUnlisted = refusal.userUnlisted;
    return converted;
}

QString studioRefusalReason(const VazeFileRefusal& refusal, VazeLanguage language) {
    const auto text = textIn(language);
    const QString path = VevoZov::vazeIsolated(refusal.path);
    const QString group = VevoZov::vazeIsolated(refusal.group);
    switch (refusal.reason) {
    case VazeFileRefusal::Reason::othersMayChange: {
        if (refusal.everyone)
            return text(
                QStringLiteral("Every user of this computer may change “%1”. Take their write access away "
                               "(chmod o-w) and the studio can keep your choice.")
                    .arg(path),
                QStringLiteral("Bu bilgisayarın her kullanıcısı “%1” klasörünü değiştirebilir. Yazma "
                               "iznini kaldırın (chmod o-w), stüdyo seçiminizi saklayabilsin.")
                    .arg(path));
        // Without the user's own account in the listing, no name in it can be told to be someone else.
        if (refusal.userUnlisted)
            return text(
                QStringLiteral("“%1” may be changed through its group “%2”, and the studio cannot tell who "
                               "shares that group: your account is not in the system's account list. Take "
                               "the group's write access away (chmod g-w) and the studio can keep your "
                               "choice.")
                    .arg(path, refusal.group),
                QStringLiteral("“%1” klasörü “%2” grubu üzerinden değiştirilebilir ve stüdyo bu grubu "
                               "kimlerin paylaştığını bilemiyor: hesabınız sistemin hesap listesinde yok. "
                               "Grubun yazma iznini kaldırın (chmod g-w), stüdyo seçiminizi saklayabilsin.")
                    .arg(path, refusal.group));
        if (refusal.others.isEmpty())
            return text(
                QStringLiteral("“%1” may be changed through its group “%2”, which is not yours alone. "
                               "Take the group's write access away (chmod g-w) and the studio can keep "
                               "your choice.")
                    .arg(path, group),
                QStringLiteral("“%1” klasörü, yalnızca size ait olmayan “%2” grubu üzerinden "
                               "değiştirilebilir. Grubun yazma iznini kaldırın (chmod g-w), stüdyo "
                               "seçiminizi saklayabilsin.")
                    .arg(path, group));
        QStringList others;
        for (const QString& other : refusal.others)
            others.append(VevoZov::vazeIsolated(other));
        const QString named = others.join(QStringLiteral(", "));
        return text(
            QStringLiteral("Other users may change “%1” through its group “%2”: %3. Take the group's write "
                           "access away (chmod g-w) and the studio can keep your choice.")
                .arg(path, group, named),
            QStringLiteral("Başka kullanıcılar “%1” klasörünü “%2” grubu üzerinden değiştirebilir: %3. "
                           "Grubun yazma iznini kaldırın (chmod g-w), stüdyo seçiminizi saklayabilsin.")
                .arg(path, group, named));
    }
    case VazeFileRefusal::Reason::otherOwner:
        return text(
            QStringLiteral("“%1” belongs to another user; the studio keeps your choices only in folders "
                           "of yours.")
                .arg(path),
            QStringLiteral("“%1” başka bir kullanıcıya ait; stüdyo seçimlerinizi yalnızca size ait "
                           "klasörlerde saklar.")
                .arg(path));
    case VazeFileRefusal::Reason::unusable:
        break;
    }
    const QString detail = studioFailureDetail(refusal.detail, language);
    return text(QStringLiteral("The studio cannot use “%1”: %2").arg(path, detail),
                QStringLiteral("Stüdyo “%1” yolunu kullanamıyor: %2").arg(path, detail));
}

QString studioRefusalMessage(StudioKeptChoice choice, const VazeFileRefusal& refusal, VazeLanguage language,
                             const QString& subject) {
    const QString reason = studioRefusalReason(refusal, language);
    const auto text = textIn(language);
    switch (choice) {
    case StudioKeptChoice::settings:
        return text(QStringLiteral("Your settings cannot be kept: ") + reason,
                    QStringLiteral("Ayarlarınız saklanamıyor: ") + reason);
    case StudioKeptChoice::pin:
    case StudioKeptChoice::unpin:
        return text(QStringLiteral("Pinned tools cannot be kept: ") + reason,
                    QStringLiteral("Sabitlenen araçlar saklanamıyor: ") + reason);
    case StudioKeptChoice::swatches:
        return text(QStringLiteral("Recent colours cannot be kept: ") + reason,
                    QStringLiteral("Son renkler saklanamıyor: ") + reason);
    case StudioKeptChoice::language:
        return text(QStringLiteral("Your language choice cannot be kept: ") + reason,
                    QStringLiteral("Dil seçiminiz saklanamıyor: ") + reason);
    case StudioKeptChoice::storedLanguage:
        return text(QStringLiteral("Your language choice cannot be read: ") + reason,
                    QStringLiteral("Dil seçiminiz okunamıyor: ") + reason);
    case StudioKeptChoice::launchAtLogin:
        return text(QStringLiteral("Launch at login cannot be changed: ") + reason,
                    QStringLiteral("Girişte başlatma değiştirilemiyor: ") + reason);
    case StudioKeptChoice::customPack:
        break;
    }
    const QString pack = VevoZov::vazeIsolated(subject);
    return text(QStringLiteral("The language pack “%1” was not loaded: %2").arg(pack, reason),
                QStringLiteral("“%1” dil paketi yüklenmedi: %2").arg(pack, reason));
}

std::optional<QString> studioRefusalReminder(StudioKeptChoice choice, VazeLanguage language,
                                             const QString& subject) {
    const auto text = textIn(language);
    switch (choice) {
    case StudioKeptChoice::pin:
        return text(QStringLiteral("Pinning “%1” will not be kept.").arg(subject),
                    QStringLiteral("“%1” sabitlemesi saklanmayacak.").arg(subject));
    case StudioKeptChoice::unpin:
        return text(QStringLiteral("Unpinning “%1” will not be kept.").arg(subject),
                    QStringLiteral("“%1” sabitlemesinin kaldırılması saklanmayacak.").arg(subject));
    case StudioKeptChoice::language:
        return text(QStringLiteral("Your language choice will not be kept."),
                    QStringLiteral("Dil seçiminiz saklanmayacak."));
    case StudioKeptChoice::launchAtLogin:
        return text(QStringLiteral("Launch at login will not be changed."),
                    QStringLiteral("Girişte başlatma değiştirilmeyecek."));
    case StudioKeptChoice::settings:
    case StudioKeptChoice::swatches:
    case StudioKeptChoice::storedLanguage:
    case StudioKeptChoice::customPack:
        break;
    }
    return std::nullopt;
}
