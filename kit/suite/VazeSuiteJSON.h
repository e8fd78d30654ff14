#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>

namespace VevoZov {

// Strict, typed reading of the suite's JSON records, shared by the command envelope and the live records.
// Each getter answers the value or, when the key is missing or has the wrong type, a default and marks the
// whole record failed; `ok()` tells at the end. Rules: no text-to-number coercion, integers must be
// integral and in range (12.5 and 2^63 fail instead of reading as 0), null means absent, keys not asked for
// are ignored, strings must be whole Unicode (no lone surrogate escapes), UUIDs in either letter case, times
// exactly "YYYY-MM-DDTHH:MM:SSZ" or with a ±hh:mm offset.
class VazeSuiteJSONReader {
public:
    explicit VazeSuiteJSONReader(QJsonObject object) : object_(std::move(object)) {}

    // The top-level object of a JSON text, or nothing.
    static std::optional<QJsonObject> parseObject(QByteArrayView json);

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

    QString requiredString(const QString& key);
    std::optional<QString> optionalString(const QString& key);
    std::int64_t requiredInteger(const QString& key, std::int64_t minimum, std::int64_t maximum);
    std::optional<std::int64_t> optionalInteger(const QString& key, std::int64_t minimum,
                                                std::int64_t maximum);
    std::int32_t requiredInt32(const QString& key);
    std::optional<std::int32_t> optionalInt32(const QString& key);
    double requiredNumber(const QString& key);
    std::optional<double> optionalNumber(const QString& key);
    bool requiredBool(const QString& key);
    std::optional<bool> optionalBool(const QString& key);
    QUuid requiredUUID(const QString& key);
    QDateTime requiredTime(const QString& key);
    std::optional<QDateTime> optionalTime(const QString& key);

    // A string that `fromRaw` turns into a value (an enumeration's raw value).
    template <typename T>
    T requiredRaw(const QString& key, const std::function<std::optional<T>(QStringView)>& fromRaw) {
        const QString raw = requiredString(key);
        if (auto value = ok_ ? fromRaw(raw) : std::nullopt)
            return *value;
        ok_ = false;
        return T{};
    }

private:
    // The value, or nothing for a missing key or null.
    std::optional<QJsonValue> present(const QString& key) const;
    // A present value of the type `is` accepts, read by `to`; any other type fails the record.
    template <typename T, typename To>
    std::optional<T> typed(const QString& key, bool (QJsonValue::*is)() const, To to) {
        const auto value = present(key);
        if (!value)
            return std::nullopt;
        if (!((*value).*is)()) {
            ok_ = false;
            return std::nullopt;
        }
        return to(*value);
    }
    QJsonObject object_;
    bool ok_ = true;
};

// "YYYY-MM-DDTHH:MM:SSZ", or with a ±hh:mm offset; calendar-valid, never fractional seconds.
std::optional<QDateTime> vazeSuiteParseTime(QStringView text);
// The instant in UTC with whole seconds (the fraction cut off): "YYYY-MM-DDTHH:MM:SSZ".
QString vazeSuiteFormatTime(const QDateTime& time);
// 8-4-4-4-12 hexadecimal digits in either case, nothing else (no braces).
std::optional<QUuid> vazeSuiteParseUUID(QStringView text);
// The canonical upper-case text.
QString vazeSuiteFormatUUID(const QUuid& id);

} // namespace VevoZov
