#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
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
// exactly "YYYY-MM-DDTHH:MM:SSZ" or with a ±hh:mm offset, int64 values exact (never through a double),
// numbers finite (1e999 fails), floats within the float range.
class VazeSuiteJSONReader {
public:
    explicit VazeSuiteJSONReader(QJsonObject object) : object_(std::move(object)) {}

    // The top-level object of a JSON text, or nothing.
    static std::optional<QJsonObject> parseObject(QByteArrayView json);

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

    QString requiredString(const QString& key);
    std::optional<QString> optionalString(const QString& key);
    std::int64_t requiredInteger(const QString& key, std::int64_t minimum = INT64_MIN,
                                 std::int64_t maximum = INT64_MAX);
    std::optional<std::int64_t> optionalInteger(const QString& key, std::int64_t minimum = INT64_MIN,
                                                std::int64_t maximum = INT64_MAX);
    std::int32_t requiredInt32(const QString& key);
    std::optional<std::int32_t> optionalInt32(const QString& key);
    double requiredNumber(const QString& key);
    std::optional<double> optionalNumber(const QString& key);
    float requiredFloat(const QString& key);
    bool requiredBool(const QString& key);
    std::optional<bool> optionalBool(const QString& key);
    QUuid requiredUUID(const QString& key);
    QDateTime requiredTime(const QString& key);
    std::optional<QDateTime> optionalTime(const QString& key);

    QStringList requiredStringList(const QString& key);
    QList<std::int32_t> requiredInt32List(const QString& key);

    // Nested records: `Record::read(VazeSuiteJSONReader&)` reads one object's keys; a nested failure fails
    // this record too.
    template <typename Record>
    std::optional<Record> optionalRecord(const QString& key) {
        const auto object =
            typed<QJsonObject>(key, &QJsonValue::isObject, [](const QJsonValue& v) { return v.toObject(); });
        return object ? readNested<Record>(*object) : std::nullopt;
    }
    template <typename Record>
    QList<Record> requiredRecordList(const QString& key) {
        QList<Record> records;
        for (const QJsonValue& element : requiredArray(key)) {
            const auto record = element.isObject() ? readNested<Record>(element.toObject()) : std::nullopt;
            if (!record) {
                ok_ = false;
                return {};
            }
            records.append(*record);
        }
        return records;
    }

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
    QJsonArray requiredArray(const QString& key);
    template <typename Record>
    std::optional<Record> readNested(const QJsonObject& object) {
        VazeSuiteJSONReader nested(object);
        Record record = Record::read(nested);
        if (nested.ok())
            return record;
        ok_ = false;
        return std::nullopt;
    }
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

// Compact JSON in the order the caller writes the keys. A value JSON cannot carry (a NaN or infinite
// number, an invalid time or one outside the years 1 to 9999, a text with a lone surrogate) fails the whole
// text: `finish` gives nothing rather than a null or a lossy copy that peers would misread.
class VazeSuiteJSONWriter {
public:
    VazeSuiteJSONWriter();

    // Keys are plain ASCII names; in arrays, values are written with no key (nullptr).
    void string(const char* key, const QString& value);
    void integer(const char* key, std::int64_t value);
    void number(const char* key, double value);
    void floatNumber(const char* key, float value);
    void boolean(const char* key, bool value);
    void time(const char* key, const QDateTime& value);
    void stringList(const char* key, const QStringList& values);
    void int32List(const char* key, const QList<std::int32_t>& values);
    void beginObject(const char* key);
    void endObject();
    void beginArray(const char* key);
    void endArray();

    // Optional values: nothing leaves the key out.
    template <typename T, typename Write>
    void optional(const char* key, const std::optional<T>& value, Write write) {
        if (value)
            (this->*write)(key, *value);
    }
    // Nested records: `Record::write(VazeSuiteJSONWriter&)` writes one object's keys.
    template <typename Record>
    void record(const char* key, const Record& value) {
        beginObject(key);
        value.write(*this);
        endObject();
    }
    template <typename Record>
    void recordList(const char* key, const QList<Record>& values) {
        beginArray(key);
        for (const Record& value : values)
            record(nullptr, value);
        endArray();
    }

    // The text (the caller's one top-level object closed), or nothing when a value failed.
    std::optional<QByteArray> finish();

private:
    void key(const char* name);
    QByteArray out_;
    bool comma_ = false;
    bool ok_ = true;
};

// A top-level record in the suite's JSON form, or nothing when a value cannot be written.
template <typename Record>
std::optional<QByteArray> vazeSuiteEncodeRecord(const Record& record) {
    VazeSuiteJSONWriter writer;
    writer.record(nullptr, record);
    return writer.finish();
}

// A top-level record read by `Record::read`, or nothing for anything but one object it accepts.
template <typename Record>
std::optional<Record> vazeSuiteDecodeRecord(QByteArrayView json) {
    const auto object = VazeSuiteJSONReader::parseObject(json);
    if (!object)
        return std::nullopt;
    VazeSuiteJSONReader reader(*object);
    Record record = Record::read(reader);
    if (!reader.ok())
        return std::nullopt;
    return record;
}

// "YYYY-MM-DDTHH:MM:SSZ", or with a ±hh:mm offset; calendar-valid, never fractional seconds.
std::optional<QDateTime> vazeSuiteParseTime(QStringView text);
// The instant in UTC with whole seconds (the fraction cut off): "YYYY-MM-DDTHH:MM:SSZ".
QString vazeSuiteFormatTime(const QDateTime& time);
// 8-4-4-4-12 hexadecimal digits in either case, nothing else (no braces).
std::optional<QUuid> vazeSuiteParseUUID(QStringView text);
// The canonical upper-case text.
QString vazeSuiteFormatUUID(const QUuid& id);

} // namespace VevoZov
