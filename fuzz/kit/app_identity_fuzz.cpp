// Application names from outside (bundle values, names handed to the feedback and version views): any text
// resolves without crashing, its key holds only letters, marks and digits and is stable under a second
// pass, and a resolved identity resolves from its own raw value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QString>

#include "design/VazeAppIdentity.h"

using namespace VevoZov;

namespace {

void check(const QString& name) {
    const QString key = VazeAppIdentity::resolutionKey(name);
    for (const char32_t scalar : QStringView(key).toUcs4()) {
        if (scalar == u'.' || QChar::isSpace(scalar) || QChar::isPunct(scalar) || QChar::isSymbol(scalar))
            std::abort();
    }
    if (VazeAppIdentity::resolutionKey(key) != key)
        std::abort();
    if (const auto identity = VazeAppIdentity::resolve(name)) {
        if (VazeAppIdentity::resolve(identity->rawValue()) != identity)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    check(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    // The same bytes as UTF-16, lone surrogates included.
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    check(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
    return 0;
}
