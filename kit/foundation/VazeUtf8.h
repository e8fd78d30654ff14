#pragma once

#include <QString>

#include <string_view>

namespace VevoZov {

// UTF-8 text from the engines and the standard library as a QString (Qt Core only, so every layer may use
// it).
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace VevoZov
