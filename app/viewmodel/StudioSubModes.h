#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The sub-modes of three tools. Raw values are the case names; `allCases` lists them in order.
enum class JSONOutputTab {
    formatted,
    swiftCodable,
    typeScript,
};

enum class EncoderSubMode {
    base64,
    urlAndQuery,
    htmlEntities,
};

enum class GeneratorSubMode {
    identifiers,
    password,
    lorem,
    qrCode,
};

namespace StudioSubModes {

template <typename T>
struct Names;
template <>
struct Names<JSONOutputTab> {
    static constexpr std::array<std::string_view, 3> value{"formatted", "swiftCodable", "typeScript"};
};
template <>
struct Names<EncoderSubMode> {
    static constexpr std::array<std::string_view, 3> value{"base64", "urlAndQuery", "htmlEntities"};
};
template <>
struct Names<GeneratorSubMode> {
    static constexpr std::array<std::string_view, 4> value{"identifiers", "password", "lorem", "qrCode"};
};

template <typename T>
concept SubMode = requires {
    Names<T>::value;
};

template <SubMode T>
constexpr auto allCases() {
    std::array<T, Names<T>::value.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<T>(i);
    return cases;
}

} // namespace StudioSubModes

template <StudioSubModes::SubMode T>
QString rawValue(T mode) {
    const std::string_view name = StudioSubModes::Names<T>::value.at(static_cast<std::size_t>(mode));
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The identifier used in lists: the raw value.
template <StudioSubModes::SubMode T>
QString id(T mode) {
    return rawValue(mode);
}

// The case whose raw value equals the text exactly (case-sensitive, no trimming), or nothing.
template <StudioSubModes::SubMode T>
std::optional<T> fromRawValue(QStringView raw) {
    for (const T mode : StudioSubModes::allCases<T>())
        if (raw == rawValue(mode))
            return mode;
    return std::nullopt;
}
