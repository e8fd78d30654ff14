/*
 * Converts the engines' ownership refusals, faults and failures into the kit's types, then words
 * them as user-facing text in English or Turkish. Conversion copies field by field and maps kinds
 * by name. Wording runs from the smallest piece up: a system error code becomes a clause, a fault
 * kind becomes a predicate about a path, a refusal becomes a full reason, and a message puts the
 * kept choice in front of that reason. Every string is chosen by textIn, which hands both
 * languages to vazeText along with the chosen language.
 */
#include "viewmodel/StudioFileRefusal.h"

#include "localization/VazeLanguageEnvironment.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeFileSystem.h"

#include <QStringList>

#include <cerrno>

using VevoZov::VazeFileRefusal;
using VevoZov::VazeLanguage;

namespace {

// Captures the language once, so each branch below can write its English and Turkish pair side by
// side. std::nullopt is passed through as vazeText's third argument.
auto textIn(VazeLanguage language) {
    return [language](const QString& en, const QString& tr) {
        return VevoZov::vazeText(en, tr, std::nullopt, language);
    };
}

// The system's errors a file layer meets, by their meaning; others by number and the system's own words.
QString systemErrorText(int code, VazeLanguage language) {
    const auto text = textIn(language);
    // Each wording is a clause that can stand after a colon, as in "cannot create the folder:
    // permission is denied".
    switch (code) {
    case ENOSPC:
        return text(QStringLiteral("no space is left on the disk"), QStringLiteral("diskte yer kalmadı"));
    case EFBIG:
        return text(QStringLiteral("the file is too large"), QStringLiteral("dosya çok büyük"));
    case EACCES:
        return text(QStringLiteral("permission is denied"), QStringLiteral("izin verilmedi"));
    case EPERM:
        return text(QStringLiteral("the operation is not permitted"),
                    QStringLiteral("bu işleme izin verilmiyor"));
    case EROFS:
        return text(QStringLiteral("the file system is read-only"),
                    QStringLiteral("dosya sistemi salt okunur"));
    case EDQUOT:
        return text(QStringLiteral("the disk quota is used up"), QStringLiteral("disk kotası doldu"));
    case EIO:
        return text(QStringLiteral("the disk reported an input/output error"),
                    QStringLiteral("disk bir giriş/çıkış hatası bildirdi"));
    // Worded as a predicate of the path rather than a clause, so that studioFailureText can read
    // "<path>: does not exist".
    case ENOENT:
        return text(QStringLiteral("does not exist"), QStringLiteral("mevcut değil"));
    // These three codes reuse the wording of the matching fault kinds, so a code and a kind read
    // alike. studioFaultText words those kinds without calling back into this function, so there
    // is no loop.
    case ELOOP:
        return studioFaultText({VevoZov::VazeFileFault::Kind::tooManyLinks}, language);
    case ENOTDIR:
        return studioFaultText({VevoZov::VazeFileFault::Kind::notAFolder}, language);
    case EISDIR:
        return studioFaultText({VevoZov::VazeFileFault::Kind::isAFolder}, language);
    default:
        break;
    }
    // A code not listed above falls through to here. For example, code 123 gives "system error 123
    // (<the system's text for 123>)".
    const QString number = QString::number(code);
    const QString system = VevoZov::VazeFileSystem::errorText(code);
    return text(QStringLiteral("system error %1 (%2)").arg(number, system),
                QStringLiteral("sistem hatası %1 (%2)").arg(number, system));
}

} // namespace

QString studioFaultText(const VevoZov::VazeFileFault& fault, VazeLanguage language) {
    using Kind = VevoZov::VazeFileFault::Kind;
    const auto text = textIn(language);
    // Only systemError, cannotCreateFolder and cannotKeepAside read fault.code, through
    // systemErrorText. Only tooLarge reads fault.limit. Every other kind is a fixed phrase.
    switch (fault.kind) {
    case Kind::systemError:
        return systemErrorText(fault.code, language);
    // Nests the code's clause after a colon; a fault carrying EACCES reads "cannot create the
    // folder: permission is denied".
    case Kind::cannotCreateFolder: {
        const QString why = systemErrorText(fault.code, language);
        return text(QStringLiteral("cannot create the folder: %1").arg(why),
                    QStringLiteral("klasör oluşturulamıyor: %1").arg(why));
    }
    case Kind::notAFolder:
        return text(QStringLiteral("is not a folder"), QStringLiteral("bir klasör değil"));
    case Kind::isAFolder:
        return text(QStringLiteral("is a folder, not a file"), QStringLiteral("bir dosya değil, bir klasör"));
    case Kind::notARegularFile:
        return text(QStringLiteral("is not a regular file"), QStringLiteral("normal bir dosya değil"));
    case Kind::symbolicLink:
        return text(QStringLiteral("is a symbolic link"), QStringLiteral("sembolik bir bağlantı"));
    case Kind::linkToNothing:
        return text(QStringLiteral("is a link to nothing"),
                    QStringLiteral("hiçbir şeye götürmeyen bir bağlantı"));
    case Kind::tooManyLinks:
        return text(QStringLiteral("leads through too many links"),
                    QStringLiteral("çok fazla bağlantının içinden geçiyor"));
    case Kind::otherOwner:
        return text(QStringLiteral("belongs to another user"), QStringLiteral("başka bir kullanıcıya ait"));
    case Kind::othersMayChange:
        return text(QStringLiteral("may be changed by other users"),
                    QStringLiteral("başka kullanıcılar tarafından değiştirilebilir"));
    case Kind::tooLarge: {
        // The limit is printed as a plain number without digit grouping: a limit of 1048576 reads
        // "is larger than the 1048576 bytes allowed".
        const QString limit = QString::number(fault.limit);
        return text(QStringLiteral("is larger than the %1 bytes allowed").arg(limit),
                    QStringLiteral("izin verilen %1 bayttan büyük").arg(limit));
    }
    case Kind::noSettingsRecord:
        return text(QStringLiteral("does not hold a settings record"),
                    QStringLiteral("bir ayar kaydı içermiyor"));
    case Kind::cannotKeepAside: {
        const QString why = systemErrorText(fault.code, language);
        return text(QStringLiteral("cannot be kept aside: %1").arg(why),
                    QStringLiteral("kenara alınamıyor: %1").arg(why));
    }
    case Kind::notALockFile:
        return text(QStringLiteral("is not a lock file of yours"),
                    QStringLiteral("size ait bir kilit dosyası değil"));
    case Kind::heldByAnotherProgram:
        return text(QStringLiteral("is held by another program"),
                    QStringLiteral("başka bir program tarafından tutuluyor"));
    case Kind::colourNotFinite:
        return text(QStringLiteral("a colour is not a finite number"),
                    QStringLiteral("bir renk sonlu bir sayı değil"));
    case Kind::notWritten:
        return text(QStringLiteral("could not be written"), QStringLiteral("yazılamadı"));
    case Kind::noName:
        return text(QStringLiteral("has no name"), QStringLiteral("adı yok"));
    }
    // Reached only by a kind value that matches none of the cases; it is then worded by its code.
    return systemErrorText(fault.code, language);
}

QString studioFailureText(const VevoZov::VazeFileFailure& failure, VazeLanguage language) {
    const QString why = studioFaultText(failure.fault, language);
    // An empty path leaves the reason alone. Otherwise the path is isolated and put first, for
    // example "/tmp/x: is a folder, not a file".
    return failure.path.isEmpty() ? why : VevoZov::vazeIsolated(failure.path) + QStringLiteral(": ") + why;
}

VevoZov::VazeFileFault studioFileFault(const VedeRirurCore::OwnedFault& fault) {
    using From = VedeRirurCore::OwnedFault::Kind;
    using To = VevoZov::VazeFileFault::Kind;
    // Maps each engine kind to the kit kind of the same name.
    const auto kind = [](From from) {
        switch (from) {
        case From::systemError:
            return To::systemError;
        case From::cannotCreateFolder:
            return To::cannotCreateFolder;
        case From::notAFolder:
            return To::notAFolder;
        case From::isAFolder:
            return To::isAFolder;
        case From::notARegularFile:
            return To::notARegularFile;
        case From::symbolicLink:
            return To::symbolicLink;
        case From::linkToNothing:
            return To::linkToNothing;
        case From::tooManyLinks:
            return To::tooManyLinks;
        case From::otherOwner:
            return To::otherOwner;
        case From::othersMayChange:
            return To::othersMayChange;
        case From::tooLarge:
            return To::tooLarge;
        case From::noSettingsRecord:
            return To::noSettingsRecord;
        case From::cannotKeepAside:
            return To::cannotKeepAside;
        case From::notALockFile:
            return To::notALockFile;
        case From::heldByAnotherProgram:
            return To::heldByAnotherProgram;
        case From::colourNotFinite:
            return To::colourNotFinite;
        }
        // Reached only by a kind value that matches no case; it becomes systemError, so the text
        // then comes from the code.
        return To::systemError;
    };
    // The code is copied as it is, and the limit is widened to qint64 for the kit's field.
    return {kind(fault.kind), fault.code, static_cast<qint64>(fault.limit)};
}

VevoZov::VazeFileFailure studioFileFailure(const VedeRirurCore::OwnedFailure& failure) {
    // The std::filesystem path's string() is read as UTF-8 by QString::fromStdString.
    return {QString::fromStdString(failure.path.string()), studioFileFault(failure.fault)};
}

VazeFileRefusal studioFileRefusal(const VedeRirurCore::OwnedRefusal& refusal) {
    using Reason = VedeRirurCore::OwnedRefusal::Reason;
    VazeFileRefusal converted;
    // Only othersMayChange and otherOwner carry over by name. Any other reason becomes unusable,
    // which studioRefusalReason words from the fault.
    converted.reason = refusal.reason == Reason::othersMayChange ? VazeFileRefusal::Reason::othersMayChange
                       : refusal.reason == Reason::otherOwner    ? VazeFileRefusal::Reason::otherOwner
                                                                 : VazeFileRefusal::Reason::unusable;
    converted.path = QString::fromStdString(refusal.path.string());
    converted.everyone = refusal.everyone;
    converted.group = QString::fromStdString(refusal.group);
    // Keeps the listing order of the other users, which the reason later joins in that order.
    for (const std::string& other : refusal.others)
        converted.others.append(QString::fromStdString(other));
    // The fault is converted even when the reason does not use it; only unusable reads it in
    // studioRefusalReason.
    converted.fault = studioFileFault(refusal.fault);
    converted.userUnlisted = refusal.userUnlisted;
    return converted;
}

QString studioRefusalReason(const VazeFileRefusal& refusal, VazeLanguage language) {
    const auto text = textIn(language);
    // The path and group are isolated once here and shared by every branch below.
    const QString path = VevoZov::vazeIsolated(refusal.path);
    const QString group = VevoZov::vazeIsolated(refusal.group);
    switch (refusal.reason) {
    // Four texts are tried in order: writable by everyone, then the user's own account not listed,
    // then no other user named, then the named users. everyone is checked first, so a folder
    // writable by all gets the chmod o-w advice whatever the group data says.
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
                    .arg(path, group),
                QStringLiteral("“%1” klasörü “%2” grubu üzerinden değiştirilebilir ve stüdyo bu grubu "
                               "kimlerin paylaştığını bilemiyor: hesabınız sistemin hesap listesinde yok. "
                               "Grubun yazma iznini kaldırın (chmod g-w), stüdyo seçiminizi saklayabilsin.")
                    .arg(path, group));
        // Reached with the user's account listed but no other member named, so the text says only
        // that the group is not the user's alone.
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
        // Each name is isolated on its own before joining, so others {"u1", "u2"} read "u1, u2"
        // with each name wrapped separately.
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
    // An owner refusal names only the path; group, others and fault are not read.
    case VazeFileRefusal::Reason::otherOwner:
        return text(
            QStringLiteral("“%1” belongs to another user; the studio keeps your choices only in folders "
                           "of yours.")
                .arg(path),
            QStringLiteral("“%1” başka bir kullanıcıya ait; stüdyo seçimlerinizi yalnızca size ait "
                           "klasörlerde saklar.")
                .arg(path));
    // Breaks out of the switch to the generic text below, which words the fault.
    case VazeFileRefusal::Reason::unusable:
        break;
    }
    // For example, a fault of kind isAFolder reads "The studio cannot use “/p”: is a folder, not a
    // file".
    const QString detail = studioFaultText(refusal.fault, language);
    return text(QStringLiteral("The studio cannot use “%1”: %2").arg(path, detail),
                QStringLiteral("Stüdyo “%1” yolunu kullanamıyor: %2").arg(path, detail));
}

QString studioRefusalMessage(StudioKeptChoice choice, const VazeFileRefusal& refusal, VazeLanguage language,
                             const QString& subject) {
    // The reason is built first and is the same for every choice; only the lead words in front of
    // it differ.
    const QString reason = studioRefusalReason(refusal, language);
    const auto text = textIn(language);
    switch (choice) {
    case StudioKeptChoice::settings:
        return text(QStringLiteral("Your settings cannot be kept: ") + reason,
                    QStringLiteral("Ayarlarınız saklanamıyor: ") + reason);
    // pin and unpin share one lead; the tool's title is used only by the reminder.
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
    // Falls out of the switch to the pack wording below, the only place here where subject enters
    // the message.
    case StudioKeptChoice::customPack:
        break;
    }
    // The pack's file name is isolated like paths and group names, so it can be stripped again
    // with vazeWithoutDirectionMarks.
    const QString pack = VevoZov::vazeIsolated(subject);
    return text(QStringLiteral("The language pack “%1” was not loaded: %2").arg(pack, reason),
                QStringLiteral("“%1” dil paketi yüklenmedi: %2").arg(pack, reason));
}

std::optional<QString> studioRefusalReminder(StudioKeptChoice choice, VazeLanguage language,
                                             const QString& subject) {
    const auto text = textIn(language);
    // Only pin, unpin, language and launchAtLogin have a reminder. The other choices are told
    // once, so they get nothing.
    switch (choice) {
    case StudioKeptChoice::pin:
        // The tool's title is put into the sentence as given.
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
    // std::nullopt tells the caller there is no second line to show.
    return std::nullopt;
}
