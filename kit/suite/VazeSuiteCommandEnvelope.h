#pragma once

#include "suite/VazeSuiteApp.h"
#include "suite/VazeSuiteCommandKind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace VevoZov {

// One suite application's request to another: a wire record between separately built applications.
struct VazeSuiteCommandEnvelope {
    QUuid id;
    QDateTime timestamp;
    VazeSuiteApp sourceApp{};
    VazeSuiteApp targetApp{};
    VazeSuiteCommandKind kind{};
    std::optional<std::int32_t> targetPID;
    std::optional<QString> targetName;
    std::optional<QString> payload;

    bool operator==(const VazeSuiteCommandEnvelope&) const = default;

    // Compact JSON: id, timestamp, sourceApp, targetApp, kind in this order, then the optional keys that are
    // present (never null); the UUID in upper case, the time in UTC with whole seconds.
    QByteArray toJSON() const;
    // Nothing when a required key is missing or any key has the wrong type, an unknown application or
    // kind, a PID beyond 32 bits, or a time with a fraction. Unknown keys are ignored; null is absent.
    static std::optional<VazeSuiteCommandEnvelope> fromJSON(QByteArrayView json);
};

} // namespace VevoZov
