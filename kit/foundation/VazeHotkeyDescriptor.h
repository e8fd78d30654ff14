#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace VevoZov {

// A global hotkey: a key position as Carbon numbers it (kVK_ANSI_T is 0x11) and a Carbon modifier mask.
struct VazeHotkeyDescriptor {
    static constexpr std::uint32_t commandModifier = 0x100;
    static constexpr std::uint32_t shiftModifier = 0x200;
    static constexpr std::uint32_t optionModifier = 0x800;
    static constexpr std::uint32_t controlModifier = 0x1000;
    static constexpr std::uint32_t cmdShiftFlag = commandModifier | shiftModifier;
    static constexpr std::uint32_t cmdOptionFlag = commandModifier | optionModifier;

    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;

    bool operator==(const VazeHotkeyDescriptor&) const = default;

    // {"keyCode":N,"carbonModifiers":N}, keys in that order.
    QByteArray toJSON() const;
    // Both keys are required and must hold whole numbers in the unsigned 32-bit range; other keys are
    // ignored.
    static std::optional<VazeHotkeyDescriptor> fromJSON(QByteArrayView json);
    static std::optional<VazeHotkeyDescriptor> fromJsonObject(const QJsonObject& object);
};

} // namespace VevoZov

template <>
struct std::hash<VevoZov::VazeHotkeyDescriptor> {
    std::size_t operator()(const VevoZov::VazeHotkeyDescriptor& descriptor) const noexcept {
        std::size_t seed = std::hash<std::uint32_t>{}(descriptor.keyCode);
        seed ^= std::hash<std::uint32_t>{}(descriptor.carbonModifiers) + 0x9e3779b97f4a7c15ULL + (seed << 6) +
                (seed >> 2);
        return seed;
    }
};
