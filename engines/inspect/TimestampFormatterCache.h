#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace VedeRirurCore {

// The timestamp converter's shared date readers and the local zone, built once per process and guarded by
// one lock. The fixed patterns are read by hand where the text has their exact shape; anything else goes
// to ICU's en_US_POSIX reader of that pattern, so every result is ICU's.
class TimestampFormatterCache {
public:
    // In the order they are tried.
    enum class Reader {
        isoFractional, // yyyy-MM-dd'T'HH:mm:ss.S+ then Z or ±HH:mm (RFC 3339)
        isoStandard,   // yyyy-MM-dd'T'HH:mm:ss then Z or ±HH:mm
        rfc2822,       // EEE, dd MMM yyyy HH:mm:ss Z
        rfc2822Day,    // EEE, d MMM yyyy HH:mm:ss Z
        dateTimeZone,  // yyyy-MM-dd HH:mm:ss Z
        dateTime,      // yyyy-MM-dd HH:mm:ss (UTC)
        dateTimeT,     // yyyy-MM-dd'T'HH:mm:ss (UTC)
        date,          // yyyy-MM-dd (midnight UTC)
    };
    static constexpr std::array allReaders{Reader::isoFractional, Reader::isoStandard,  Reader::rfc2822,
                                           Reader::rfc2822Day,    Reader::dateTimeZone, Reader::dateTime,
                                           Reader::dateTimeT,     Reader::date};

    // What the hand-written reader knows: the instant (seconds since 1970), a certain refusal, or that ICU
    // has to decide.
    struct FastRead {
        enum class Kind {
            instant,
            rejected,
            undecided,
        } kind;
        double seconds = 0;
    };

    static TimestampFormatterCache& shared();

    // The first reader that accepts the whole (trimmed) text.
    std::optional<double> parse(std::string_view text);
    // One reader over trimmed text: the hand-written path, and the ICU reference of the six pattern readers
    // (the two ISO readers have no ICU form and answer by hand).
    static FastRead readFast(Reader reader, std::string_view text);
    std::optional<double> readWithICU(Reader reader, std::string_view text);

    // The current zone's offset and short specific name ("GMT+3", "EST", "UTC") at an instant. The zone
    // follows TZ as it is at this call (and /etc/localtime where TZ is unset, looked at every 250 ms).
    struct LocalZone {
        std::int32_t offsetSeconds = 0;
        std::string shortName;
    };
    LocalZone localZone(double seconds);

    TimestampFormatterCache(const TimestampFormatterCache&) = delete;
    TimestampFormatterCache& operator=(const TimestampFormatterCache&) = delete;
    ~TimestampFormatterCache();

private:
    TimestampFormatterCache();
    struct ICUState;

    std::optional<double> readWithICULocked(Reader reader, std::string_view text);
    void refreshZoneLocked();

    std::mutex mutex_;
    std::unique_ptr<ICUState> icu_;
};

// Proleptic Gregorian calendar arithmetic shared by the readers and the formatters.
namespace CivilTime {
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
struct Fields {
    std::int64_t year;
    unsigned month, day, hour, minute, second, weekday; // weekday 0 = Sunday
};
Fields fromSeconds(std::int64_t secondsSince1970);
bool isValidDate(std::int64_t year, unsigned month, unsigned day);
} // namespace CivilTime

} // namespace VedeRirurCore
