/*
 * Implements the suite's strict JSON codec on top of Qt's JSON parser. Small helpers check digits,
 * hex characters, finite numbers, whole-Unicode strings and exact integers. The time and UUID
 * functions parse and print the fixed text forms. Every reader getter goes through present, so a
 * missing key and a null behave alike; each required getter marks absence itself and then
 * delegates to its optional twin, which marks wrong types. The writer appends text directly,
 * tracks where commas go, and keeps a sticky failure flag that finish checks.
 */
#include "suite/VazeSuiteJSON.h"

#include "foundation/VazeJSONText.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <limits>

namespace VevoZov {
namespace {

// Any non-digit, including a sign or a space, gives nothing. Callers read two or four digits
// inside text whose length is already checked, so value stays small and the index stays in range.
std::optional<int> digits(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool isHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The shortest text that reads back as the same number, in no locale; false for NaN and infinity.
template <typename Number>
bool appendFinite(QByteArray& out, Number value) {
    if (!std::isfinite(value))
        return false;
    // The shortest form of any double fits here; for example, -1.7976931348623157e+308 is 24
    // characters.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr - text);
    return true;
}

std::optional<QString> stringValue(const QJsonValue& value) {
    // "\udddd" alone is no character: a record carrying one is refused, as Unicode-strict peers do.
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString();
    if (!text.isValidUtf16())
        return std::nullopt;
    return text;
}

std::optional<std::int64_t> integerValue(const QJsonValue& value, std::int64_t minimum,
                                         std::int64_t maximum) {
    // toInteger answers its fallback for 12.5, 1e300 or 2^63 and otherwise the exact integer, which Qt keeps
    // apart from doubles (2^63 - 1 and 2^53 + 1 never pass through a double): two fallbacks tell the cases.
    if (!value.isDouble())
        return std::nullopt;
    const qint64 integer = value.toInteger(0);
    // For example, 12.5 answers 0 and then 1, which differ and fail, while 7 answers 7 both times
    // and then faces the range check. With INT32 limits, 2147483648 fails at that range check.
    if (integer != value.toInteger(1) || integer < minimum || integer > maximum)
        return std::nullopt;
    return integer;
}

} // namespace

std::optional<QDateTime> vazeSuiteParseTime(QStringView text) {
    // 2026-12-12T10:20:30Z or 2026-12-12T10:20:30+03:00
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    const auto at = [&](qsizetype i, char16_t c) { return text[i].unicode() == c; };
    if (!at(4, u'-') || !at(7, u'-') || !at(10, u'T') || !at(13, u':') || !at(16, u':'))
        return std::nullopt;
    const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    // QDate rejects impossible dates such as 2026-02-30 or month 00, so no month table is needed.
    const QDate date(*year, *month, *day);
    if (!date.isValid() || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    int offsetSeconds = 0;
    if (text.size() == 20) {
        if (!at(19, u'Z'))
            return std::nullopt;
    } else {
        const bool plus = at(19, u'+');
        if ((!plus && !at(19, u'-')) || !at(22, u':'))
            return std::nullopt;
        const auto offsetHours = digits(text, 20, 2), offsetMinutes = digits(text, 23, 2);
        if (!offsetHours || !offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59)
            return std::nullopt;
        // For example, +03:00 gives 10800, and a local 10:20:30 becomes 07:20:30 UTC once it is
        // subtracted below; -03:00 moves the time forward instead.
        offsetSeconds = (plus ? 1 : -1) * (*offsetHours * 3600 + *offsetMinutes * 60);
    }
    const QDateTime utc =
        QDateTime(date, QTime(*hour, *minute, *second), QTimeZone::utc()).addSecs(-offsetSeconds);
    // An offset must not carry the instant out of the four-digit years it can be written back in.
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return std::nullopt;
    return utc;
}

QString vazeSuiteFormatTime(const QDateTime& time) {
    const qint64 milliseconds = time.toMSecsSinceEpoch();
    // Whole seconds, rounding toward the past also before 1970.
    const qint64 seconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
               .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QLatin1Char('Z');
}

std::optional<QUuid> vazeSuiteParseUUID(QStringView text) {
    if (text.size() != 36)
        return std::nullopt;
    // Only the bare 36-character 8-4-4-4-12 layout gets through to QUuid::fromString; braces or
    // any other length are refused before it.
    for (qsizetype i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != QLatin1Char('-') : !isHex(text[i].unicode()))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QString vazeSuiteFormatUUID(const QUuid& id) {
    // QUuid prints lower-case hex, so the text is upper-cased here; vazeSuiteParseUUID accepts
    // either case, so a round trip still holds.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QJsonObject> VazeSuiteJSONReader::parseObject(QByteArrayView json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    // A syntax error, or a valid document whose top level is an array or a scalar, gives nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QJsonValue> VazeSuiteJSONReader::present(const QString& key) const {
    const auto it = object_.constFind(key);
    // A key holding JSON null is treated exactly like a missing one: optional getters answer
    // nothing and required ones fail.
    if (it == object_.constEnd() || it->isNull())
        return std::nullopt;
    return *it;
}

std::optional<QString> VazeSuiteJSONReader::optionalString(const QString& key) {
    const auto value = present(key);
    if (!value)
        return std::nullopt;
    auto text = stringValue(*value);
    // A present value that is not a string, or that holds a lone surrogate, fails the record; an
    // absent key does not.
    if (!text)
        ok_ = false;
    return text;
}

QString VazeSuiteJSONReader::requiredString(const QString& key) {
    // Absence is marked here because optionalString accepts it; a present but bad value is marked
    // inside optionalString. The empty QString comes back only with a failed record.
    if (!present(key))
        ok_ = false;
    return optionalString(key).value_or(QString());
}

std::optional<std::int64_t> VazeSuiteJSONReader::optionalInteger(const QString& key, std::int64_t minimum,
                                                                 std::int64_t maximum) {
    const auto value = present(key);
    if (!value)
        return std::nullopt;
    const auto integer = integerValue(*value, minimum, maximum);
    if (!integer)
        ok_ = false;
    return integer;
}

std::int64_t VazeSuiteJSONReader::requiredInteger(const QString& key, std::int64_t minimum,
                                                  std::int64_t maximum) {
    if (!present(key))
        ok_ = false;
    // The 0 comes back only together with ok_ already false.
    return optionalInteger(key, minimum, maximum).value_or(0);
}

std::optional<std::int32_t> VazeSuiteJSONReader::optionalInt32(const QString& key) {
    const auto value = optionalInteger(key, INT32_MIN, INT32_MAX);
    // The cast cannot change the value, because optionalInteger has already refused anything
    // outside the int32 range.
    return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
}

std::int32_t VazeSuiteJSONReader::requiredInt32(const QString& key) {
    return static_cast<std::int32_t>(requiredInteger(key, INT32_MIN, INT32_MAX));
}

std::optional<double> VazeSuiteJSONReader::optionalNumber(const QString& key) {
    const auto number =
        typed<double>(key, &QJsonValue::isDouble, [](const QJsonValue& v) { return v.toDouble(); });
    // 1e999 parses as infinity, which no writer could have meant and none can write back.
    if (number && !std::isfinite(*number)) {
        ok_ = false;
        return std::nullopt;
    }
    return number;
}

float VazeSuiteJSONReader::requiredFloat(const QString& key) {
    const double number = requiredNumber(key);
    // Up to the midpoint above the largest float, which still rounds to it: the shortest text of that float
    // ("3.4028235e+38") reads as a double just above it.
    if (std::fabs(number) >= 0x1.ffffffp127) {
        ok_ = false;
        return 0.0f;
    }
    return static_cast<float>(number);
}

QJsonArray VazeSuiteJSONReader::requiredArray(const QString& key) {
    if (!present(key))
        ok_ = false;
    // A present value that is not an array fails inside typed, and a missing key was marked above.
    // Either way the list getters then iterate an empty array.
    return typed<QJsonArray>(key, &QJsonValue::isArray, [](const QJsonValue& v) { return v.toArray(); })
        .value_or(QJsonArray());
}

QStringList VazeSuiteJSONReader::requiredStringList(const QString& key) {
    QStringList texts;
    for (const QJsonValue& element : requiredArray(key)) {
        auto text = stringValue(element);
        // One bad element fails the record and drops the whole list; the good elements are not
        // kept.
        if (!text) {
            ok_ = false;
            return {};
        }
        texts.append(std::move(*text));
    }
    return texts;
}

QList<std::int32_t> VazeSuiteJSONReader::requiredInt32List(const QString& key) {
    QList<std::int32_t> integers;
    for (const QJsonValue& element : requiredArray(key)) {
        const auto integer = integerValue(element, INT32_MIN, INT32_MAX);
        // Each element must be an exact integer within int32, the same rule optionalInt32 applies
        // to a single key.
        if (!integer) {
            ok_ = false;
            return {};
        }
        integers.append(static_cast<std::int32_t>(*integer));
    }
    return integers;
}

double VazeSuiteJSONReader::requiredNumber(const QString& key) {
    if (!present(key))
        ok_ = false;
    return optionalNumber(key).value_or(0.0);
}

std::optional<bool> VazeSuiteJSONReader::optionalBool(const QString& key) {
    return typed<bool>(key, &QJsonValue::isBool, [](const QJsonValue& v) { return v.toBool(); });
}

bool VazeSuiteJSONReader::requiredBool(const QString& key) {
    if (!present(key))
        ok_ = false;
    return optionalBool(key).value_or(false);
}

QUuid VazeSuiteJSONReader::requiredUUID(const QString& key) {
    const QString text = requiredString(key);
    // Once any earlier key has failed, ok_ is false and the text is not parsed at all. The record
    // is already lost, so the empty QUuid changes nothing.
    if (const auto id = ok_ ? vazeSuiteParseUUID(text) : std::nullopt)
        return *id;
    ok_ = false;
    return {};
}

std::optional<QDateTime> VazeSuiteJSONReader::optionalTime(const QString& key) {
    const auto text = optionalString(key);
    if (!text)
        return std::nullopt;
    auto time = vazeSuiteParseTime(*text);
    if (!time)
        ok_ = false;
    return time;
}

QDateTime VazeSuiteJSONReader::requiredTime(const QString& key) {
    if (!present(key))
        ok_ = false;
    // An absent key is marked here, and a non-string or a malformed time is marked in
    // optionalTime. Both answer an invalid QDateTime.
    return optionalTime(key).value_or(QDateTime());
}

VazeSuiteJSONWriter::VazeSuiteJSONWriter() {
    out_.reserve(1024);
}

void VazeSuiteJSONWriter::key(const char* name) {
    // Every value after the first in an object or array gets a comma. begin* clears comma_ so the
    // first member has none, and end* sets it so that a following sibling does.
    if (comma_)
        out_ += ',';
    comma_ = true;
    // A nullptr name writes no key; this is used for array elements and for the top-level record.
    if (name) {
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
}

void VazeSuiteJSONWriter::string(const char* name, const QString& value) {
    // The failure is recorded, but the text is still written; finish will refuse the whole output
    // anyway.
    if (!value.isValidUtf16())
        ok_ = false;
    key(name);
    vazeAppendJSONString(out_, value);
}

void VazeSuiteJSONWriter::integer(const char* name, std::int64_t value) {
    key(name);
    out_ += QByteArray::number(static_cast<qlonglong>(value));
}

void VazeSuiteJSONWriter::number(const char* name, double value) {
    key(name);
    // appendFinite runs before ok_ is tested, so it is never skipped, and ok_ stays false once any
    // value has failed. A non-finite value leaves its key with no value, which finish never lets
    // out.
    ok_ = appendFinite(out_, value) && ok_;
}

void VazeSuiteJSONWriter::floatNumber(const char* name, float value) {
    key(name);
    // to_chars on a float gives the shortest float text, so 0.1f writes "0.1" rather than the
    // longer double expansion.
    ok_ = appendFinite(out_, value) && ok_;
}

void VazeSuiteJSONWriter::boolean(const char* name, bool value) {
    key(name);
    out_ += value ? "true" : "false";
}

void VazeSuiteJSONWriter::time(const char* name, const QDateTime& value) {
    key(name);
    // Only what the reader takes back: a valid instant in the four-digit years.
    const QDateTime utc = value.toUTC();
    // Validity is tested first, so an invalid time fails here before its converted year is
    // trusted.
    if (!value.isValid() || utc.date().year() < 1 || utc.date().year() > 9999) {
        ok_ = false;
        return;
    }
    // vazeSuiteFormatTime does its own UTC conversion through epoch milliseconds, so the original
    // value is passed.
    vazeAppendJSONString(out_, vazeSuiteFormatTime(value));
}

void VazeSuiteJSONWriter::stringList(const char* name, const QStringList& values) {
    beginArray(name);
    for (const QString& value : values)
        string(nullptr, value);
    endArray();
}

void VazeSuiteJSONWriter::int32List(const char* name, const QList<std::int32_t>& values) {
    beginArray(name);
    for (const std::int32_t value : values)
        integer(nullptr, value);
    endArray();
}

void VazeSuiteJSONWriter::beginObject(const char* name) {
    key(name);
    out_ += '{';
    comma_ = false;
}

void VazeSuiteJSONWriter::endObject() {
    out_ += '}';
    comma_ = true;
}

void VazeSuiteJSONWriter::beginArray(const char* name) {
    key(name);
    out_ += '[';
    comma_ = false;
}

void VazeSuiteJSONWriter::endArray() {
    out_ += ']';
    comma_ = true;
}

std::optional<QByteArray> VazeSuiteJSONWriter::finish() {
    if (!ok_)
        return std::nullopt;
    // The buffer is moved out rather than copied, so finish belongs after the last end* call, once
    // per text.
    return std::move(out_);
}

} // namespace VevoZov
