/*
 * Writes a hotkey descriptor as fixed-shape JSON and reads it back. fromJSON parses the text and
 * requires an object, then fromJsonObject checks both fields through unsigned32.
 */
#include "foundation/VazeHotkeyDescriptor.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <limits>

namespace VevoZov {

namespace {

std::optional<std::uint32_t> unsigned32(const QJsonValue& value) {
    // A number written as a string, such as "17", is rejected; only JSON numbers pass.
    if (!value.isDouble())
        return std::nullopt;
    // toInteger answers the fallback for fractions and numbers beyond 64 bits.
    const qint64 number = value.toInteger(-1);
    // The -1 fallback also lands here, so fractions, numbers past 64 bits and negatives all fail.
    // For example 4294967296 is rejected and 4294967295 is kept.
    if (number < 0 || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

} // namespace

QByteArray VazeHotkeyDescriptor::toJSON() const {
    // Both fields are unsigned, so they print as plain decimals. For example {17, 768} gives
    // {"keyCode":17,"carbonModifiers":768}.
    return "{\"keyCode\":" + QByteArray::number(keyCode) +
           ",\"carbonModifiers\":" + QByteArray::number(carbonModifiers) + '}';
}

std::optional<VazeHotkeyDescriptor> VazeHotkeyDescriptor::fromJSON(QByteArrayView json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    // A syntax error or a top-level array or value both give nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJsonObject(document.object());
}

std::optional<VazeHotkeyDescriptor> VazeHotkeyDescriptor::fromJsonObject(const QJsonObject& object) {
    const auto keyCode = unsigned32(object.value(QLatin1String("keyCode")));
    const auto modifiers = unsigned32(object.value(QLatin1String("carbonModifiers")));
    if (!keyCode || !modifiers)
        return std::nullopt;
    return VazeHotkeyDescriptor{*keyCode, *modifiers};
}

} // namespace VevoZov
