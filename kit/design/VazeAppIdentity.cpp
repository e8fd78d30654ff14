/*
 * Maps each application case to its raw string and back, and works out which suite application the
 * running process is. Raw values sit in a table indexed by the case value. Loose lookups normalise
 * a name to a key, then check the alias table before the raw values. current() gets bundle values
 * from a replaceable source kept under a mutex, or else from the running Qt application and
 * process, and tries them in a fixed order.
 */
#include "design/VazeAppIdentity.h"

#include "foundation/VazeAlphanumerics.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <mutex>
#include <utility>

namespace VevoZov {

namespace {

// Table order is the case order.
constexpr std::array<const char16_t*, VazeAppIdentity::caseCount> rawValues{
    u"vazefocus",      u"noteloom",   u"quillpad",      u"tallybook",   u"slidemint",  u"plandeck",
    u"vazetask",       u"vazeman",    u"vazeflow",      u"vazefind",    u"vazeread",   u"vazecanvas",
    u"vazedesign",     u"vazemind",   u"vazemail",      u"vazesheet",   u"vazegit",    u"vazedb",
    u"vazecalendar",   u"vazeclip",   u"vederirur",     u"vazesnippet", u"vazetype",   u"vazescan",
    u"vazetranslate",  u"vazecalc",   u"vazedraft",     u"vazecam",     u"vazevoice",  u"vazemusic",
    u"vazeplay",       u"vazewave",   u"vazemixer",     u"vazephoto",   u"vazeradio",  u"vazecast",
    u"vazeframe",      u"vazestream", u"vazetune",      u"vazegallery", u"vazerecord", u"vazelyric",
    u"vazebooth",      u"vazekill",   u"vazeram",       u"vazepulse",   u"vazenet",    u"vazeclean",
    u"vazewake",       u"vazevolt",   u"vazebeam",      u"vazenotch",   u"vazetweak",  u"vazetorrent",
    u"vazedownloader", u"vazeproxy",  u"vazeterm",      u"vazetor",     u"vazedns",    u"vazelink",
    u"vazeserve",      u"vazepass",   u"vazecontainer", u"vazedisk",    u"vazewall",   u"vazevm",
    u"vazephone",      u"vazerescue", u"vazesmart",     u"vazevpn",     u"vazefinder", u"vazebackup",
    u"vazesync",       u"vazeport",   u"vazefan"};

// Other forms of product names, as normalised keys, tried in this order before the raw values.
constexpr std::array<std::pair<const char*, VazeAppIdentity::Case>, 5> aliases{{
    {"vazedrop", VazeAppIdentity::vazeDrop},
    {"vazedownloadmanager", VazeAppIdentity::vazeDownloader},
    {"vazedownload", VazeAppIdentity::vazeDownloader},
    {"vazecal", VazeAppIdentity::vazeCalendar},
    {"vazetrans", VazeAppIdentity::vazeTranslate},
}};

// Expands 0…N-1 into one identity per case at compile time, so allCases() lists every case in case
// order without a loop.
template <std::size_t... I>
constexpr std::array<VazeAppIdentity, sizeof...(I)> makeAllCases(std::index_sequence<I...>) {
    return {VazeAppIdentity(static_cast<VazeAppIdentity::Case>(I))...};
}

// Function-local statics are built on first use, so the lock and the override exist whenever a
// caller reaches them, whatever the static initialisation order.
std::mutex& sourceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Read and written only while sourceMutex() is held; an empty function means current() uses the
// real process values.
std::function<VazeAppIdentity::BundleValues()>& sourceOverride() {
    static std::function<VazeAppIdentity::BundleValues()> source;
    return source;
}

// An empty string becomes nullopt, so current() skips a value the application never set.
std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// value_ indexes the table directly; the view points at a static literal and stays valid for the
// whole run.
QStringView VazeAppIdentity::rawValueView() const {
    return QStringView(rawValues[value_]);
}

std::optional<VazeAppIdentity> VazeAppIdentity::fromRawValue(QStringView rawValue) {
    // Linear scan in table order over the raw values.
    for (std::size_t i = 0; i < caseCount; ++i) {
        if (rawValue == QStringView(rawValues[i]))
            return VazeAppIdentity(static_cast<Case>(i));
    }
    return std::nullopt;
}

const std::array<VazeAppIdentity, VazeAppIdentity::caseCount>& VazeAppIdentity::allCases() {
    static constexpr auto cases = makeAllCases(std::make_index_sequence<caseCount>());
    return cases;
}

QString VazeAppIdentity::resolutionKey(QStringView name) {
    // A bundle identifier counts by its last piece; a name of dots only stays as it is.
    QStringView piece = name;
    // For "org.suite.Vaze-Cal" the last piece is "Vaze-Cal", whose key is "vazecal"; "..." splits
    // into nothing, so the whole name is normalised.
    const auto pieces = name.split(u'.', Qt::SkipEmptyParts);
    if (!pieces.isEmpty())
        piece = pieces.last();
    return vazeLowercasedAlphanumerics(piece);
}

std::optional<VazeAppIdentity> VazeAppIdentity::resolve(QStringView name) {
    const QString key = resolutionKey(name);
    // Aliases are checked first, so the key "vazecal" from that example resolves to vazeCalendar
    // although no raw value spells it.
    for (const auto& [alias, identity] : aliases) {
        if (key == QLatin1StringView(alias))
            return VazeAppIdentity(identity);
    }
    return fromRawValue(key);
}

VazeAppIdentity::BundleValues VazeAppIdentity::runningBundleValues() {
    BundleValues values;
    values.bundleIdentifier = nonEmpty(QGuiApplication::desktopFileName());
    values.displayName = nonEmpty(QGuiApplication::applicationDisplayName());
    values.bundleName = nonEmpty(QCoreApplication::applicationName());
    // The glibc short program name; it is always a string, not optional, which makes it the last
    // fallback in current().
    values.processName = QString::fromLocal8Bit(program_invocation_short_name);
    return values;
}

void VazeAppIdentity::setBundleValuesSource(std::function<BundleValues()> source) {
    std::lock_guard lock(sourceMutex());
    sourceOverride() = std::move(source);
}

std::optional<VazeAppIdentity> VazeAppIdentity::current() {
    // The source is copied under the lock and called after the lock is released. A source that
    // itself calls setBundleValuesSource() therefore does not deadlock, and a slow source does not
    // hold up other callers.
    std::function<BundleValues()> source;
    {
        std::lock_guard lock(sourceMutex());
        source = sourceOverride();
    }
    return current(source ? source() : runningBundleValues());
}

std::optional<VazeAppIdentity> VazeAppIdentity::current(const BundleValues& values) {
    // A value that is set but fails to resolve falls through to the next one.
    for (const auto* candidate : {&values.bundleIdentifier, &values.displayName, &values.bundleName}) {
        if (*candidate) {
            if (auto identity = resolve(**candidate))
                return identity;
        }
    }
    // Tried even when it is empty.
    return resolve(values.processName);
}

QJsonValue VazeAppIdentity::toJson() const {
    // The QString converts to a JSON string.
    return rawValue();
}

std::optional<VazeAppIdentity> VazeAppIdentity::fromJson(const QJsonValue& value) {
    // Only an exact raw value decodes: "VazeCal" or an alias gives nothing, unlike resolve().
    if (!value.isString())
        return std::nullopt;
    return fromRawValue(value.toString());
}

} // namespace VevoZov
