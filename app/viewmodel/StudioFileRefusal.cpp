#include "viewmodel/StudioFileRefusal.h"

#include "localization/VazeLocalizationStore.h"

#include <QStringList>

using VevoZov::VazeFileRefusal;
using VevoZov::VazeLanguage;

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
    const auto text = [language](const QString& en, const QString& tr) {
        return VevoZov::vazeText(en, tr, std::nullopt, language);
    };
    const QString& path = refusal.path;
    switch (refusal.reason) {
    case VazeFileRefusal::Reason::othersMayChange:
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
                    .arg(path, refusal.group),
                QStringLiteral("“%1” klasörü, yalnızca size ait olmayan “%2” grubu üzerinden "
                               "değiştirilebilir. Grubun yazma iznini kaldırın (chmod g-w), stüdyo "
                               "seçiminizi saklayabilsin.")
                    .arg(path, refusal.group));
        return text(
            QStringLiteral("Other users may change “%1” through its group “%2”: %3. Take the group's write "
                           "access away (chmod g-w) and the studio can keep your choice.")
                .arg(path, refusal.group, refusal.others.join(QStringLiteral(", "))),
            QStringLiteral("Başka kullanıcılar “%1” klasörünü “%2” grubu üzerinden değiştirebilir: %3. "
                           "Grubun yazma iznini kaldırın (chmod g-w), stüdyo seçiminizi saklayabilsin.")
                .arg(path, refusal.group, refusal.others.join(QStringLiteral(", "))));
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
    return text(QStringLiteral("The studio cannot use “%1”: %2").arg(path, refusal.detail),
                QStringLiteral("Stüdyo “%1” yolunu kullanamıyor: %2").arg(path, refusal.detail));
}

QString studioRefusalMessage(StudioKeptChoice choice, const VazeFileRefusal& refusal, VazeLanguage language,
                             const QString& subject) {
    const QString reason = studioRefusalReason(refusal, language);
    const auto text = [language](const QString& en, const QString& tr) {
        return VevoZov::vazeText(en, tr, std::nullopt, language);
    };
    switch (choice) {
    case StudioKeptChoice::settings:
        return text(QStringLiteral("Could not save settings: ") + reason,
                    QStringLiteral("Ayarlar kaydedilemedi: ") + reason);
    case StudioKeptChoice::language:
        return text(QStringLiteral("Your language choice cannot be kept: ") + reason,
                    QStringLiteral("Dil seçiminiz saklanamıyor: ") + reason);
    case StudioKeptChoice::launchAtLogin:
        return text(QStringLiteral("Launch at login cannot be changed: ") + reason,
                    QStringLiteral("Girişte başlatma değiştirilemiyor: ") + reason);
    case StudioKeptChoice::customPack:
        break;
    }
    return text(QStringLiteral("The language pack “%1” was not loaded: %2").arg(subject, reason),
                QStringLiteral("“%1” dil paketi yüklenmedi: %2").arg(subject, reason));
}
