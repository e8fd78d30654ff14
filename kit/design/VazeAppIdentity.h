#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace VevoZov {

// Every application of the maker's suite, so that kit code shared by all of them can pick per-application
// artwork. The declaration order is the list order the emblem families are grouped by: productivity at
// positions 0–26, media at 27–42, system and network at 43–74.
class VazeAppIdentity {
public:
    enum Case : std::uint8_t {
        // Productivity.
        vazeFocus,
        noteLoom,
        quillPad,
        tallyBook,
        slideMint,
        planDeck,
        vazeTask,
        vazeMan,
        vazeFlow,
        vazeFind,
        vazeRead,
        vazeCanvas,
        vazeDesign,
        vazeMind,
        vazeMail,
        vazeSheet,
        vazeGit,
        vazeDB,
        vazeCalendar,
        vazeClip,
        vedeRirur,
        vazeSnippet,
        vazeType,
        vazeScan,
        vazeTranslate,
        vazeCalc,
        vazeDraft,
        // Media.
        vazeCam,
        vazeVoice,
        vazeMusic,
        vazePlay,
        vazeWave,
        vazeMixer,
        vazePhoto,
        vazeRadio,
        vazeCast,
        vazeFrame,
        vazeStream,
        vazeTune,
        vazeGallery,
        vazeRecord,
        vazeLyric,
        vazeBooth,
        // System and network.
        vazeKill,
        vazeRAM,
        vazePulse,
        vazeNet,
        vazeClean,
        vazeWake,
        vazeVolt,
        vazeBeam,
        vazeNotch,
        vazeTweak,
        vazeTorrent,
        vazeDownloader,
        vazeProxy,
        vazeTerm,
        vazeTor,
        vazeDNS,
        vazeLink,
        vazeServe,
        vazePass,
        vazeContainer,
        vazeDisk,
        vazeWall,
        vazeVM,
        vazePhone,
        vazeRescue,
        vazeSMART,
        vazeVPN,
        vazeFinder,
        vazeBackup,
        vazeSync,
        vazePort,
        vazeFan
    };
    static constexpr std::size_t caseCount = 75;

    // vazeBeam under its former product name; resolve() maps that name to it too.
    static constexpr Case vazeDrop = vazeBeam;

    constexpr VazeAppIdentity(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }
    // The list position, from 0.
    constexpr std::size_t index() const { return value_; }

    // The case name lower-cased: ASCII letters only, 6 to 16 of them.
    QStringView rawValueView() const;
    QString rawValue() const { return rawValueView().toString(); }
    QString id() const { return rawValue(); }

    // Exact, case-sensitive match against the raw values.
    static std::optional<VazeAppIdentity> fromRawValue(QStringView rawValue);
    static const std::array<VazeAppIdentity, caseCount>& allCases();

    // The loose lookup: a bundle identifier keeps its last dot piece, the rest is lower-cased and stripped
    // of everything but letters, marks and digits, then matched against the alias table and the raw values.
    static std::optional<VazeAppIdentity> resolve(QStringView name);
    // The normalised key resolve() matches.
    static QString resolutionKey(QStringView name);

    // What the running application says about itself, read in this order by current().
    struct BundleValues {
        std::optional<QString> bundleIdentifier; // the desktop file name
        std::optional<QString> displayName;
        std::optional<QString> bundleName; // the application name
        QString processName;
        bool operator==(const BundleValues&) const = default;
    };
    // The real values of this process.
    static BundleValues runningBundleValues();
    // Replaces where current() reads its values (tests, embedders); an empty function restores the real one.
    static void setBundleValuesSource(std::function<BundleValues()> source);

    // The running application, found afresh on every call: the first of the bundle identifier, the display
    // name, the bundle name that resolves; else whatever the process name resolves to.
    static std::optional<VazeAppIdentity> current();
    static std::optional<VazeAppIdentity> current(const BundleValues& values);

    // Encoded as the raw value; decoding anything else gives nothing.
    QJsonValue toJson() const;
    static std::optional<VazeAppIdentity> fromJson(const QJsonValue& value);

private:
    Case value_;
};

inline std::size_t qHash(VazeAppIdentity identity, std::size_t seed = 0) noexcept {
    return ::qHash(identity.rawValueView(), seed);
}

} // namespace VevoZov

template <>
struct std::hash<VevoZov::VazeAppIdentity> {
    std::size_t operator()(VevoZov::VazeAppIdentity identity) const noexcept { return qHash(identity); }
};
