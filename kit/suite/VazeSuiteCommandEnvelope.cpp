/*
 * Turns a command envelope into compact JSON by hand and reads one back through the suite's strict
 * reader. toJSON writes the five required keys in a fixed order, then each optional key only when
 * it is set. fromJSON parses the object and reads every field into a fresh envelope, letting the
 * reader's failure flag gather any errors. It answers nothing if any field failed.
 */
#include "suite/VazeSuiteCommandEnvelope.h"

#include "foundation/VazeJSONText.h"
#include "suite/VazeSuiteJSON.h"

#include <functional>

namespace VevoZov {

QByteArray VazeSuiteCommandEnvelope::toJSON() const {
    QByteArray out;
    out.reserve(256);
    // The first call opens the object with {" and every later call starts with a comma, so "id"
    // must stay the first key written.
    const auto key = [&](const char* name, bool first = false) {
        out += first ? "{\"" : ",\"";
        out += name;
        out += "\":";
    };
    key("id", true);
    vazeAppendJSONString(out, vazeSuiteFormatUUID(id));
    key("timestamp");
    vazeAppendJSONString(out, vazeSuiteFormatTime(timestamp));
    key("sourceApp");
    vazeAppendJSONString(out, rawValue(sourceApp));
    key("targetApp");
    vazeAppendJSONString(out, rawValue(targetApp));
    key("kind");
    vazeAppendJSONString(out, rawValue(kind));
    if (targetPID) {
        key("targetPID");
        // This is a bare JSON integer; fromJSON takes it back through optionalInt32, which accepts
        // only values within 32 bits.
        out += QByteArray::number(*targetPID);
    }
    if (targetName) {
        key("targetName");
        vazeAppendJSONString(out, *targetName);
    }
    if (payload) {
        key("payload");
        vazeAppendJSONString(out, *payload);
    }
    out += '}';
    return out;
}

std::optional<VazeSuiteCommandEnvelope> VazeSuiteCommandEnvelope::fromJSON(QByteArrayView json) {
    const auto object = VazeSuiteJSONReader::parseObject(json);
    if (!object)
        return std::nullopt;
    VazeSuiteJSONReader reader(*object);
    // requiredRaw takes a std::function, and its T cannot be deduced from a plain function name,
    // so the lookups are first wrapped with explicit types.
    const std::function<std::optional<VazeSuiteApp>(QStringView)> app = vazeSuiteAppFromRawValue;
    const std::function<std::optional<VazeSuiteCommandKind>(QStringView)> kind =
        vazeSuiteCommandKindFromRawValue;
    VazeSuiteCommandEnvelope envelope;
    envelope.id = reader.requiredUUID(QStringLiteral("id"));
    envelope.timestamp = reader.requiredTime(QStringLiteral("timestamp"));
    envelope.sourceApp = reader.requiredRaw(QStringLiteral("sourceApp"), app);
    envelope.targetApp = reader.requiredRaw(QStringLiteral("targetApp"), app);
    envelope.kind = reader.requiredRaw(QStringLiteral("kind"), kind);
    envelope.targetPID = reader.optionalInt32(QStringLiteral("targetPID"));
    envelope.targetName = reader.optionalString(QStringLiteral("targetName"));
    envelope.payload = reader.optionalString(QStringLiteral("payload"));
    // Failed getters answer defaults and go on, so the partly filled envelope is thrown away here
    // after all keys have been read.
    if (!reader.ok())
        return std::nullopt;
    return envelope;
}

} // namespace VevoZov
