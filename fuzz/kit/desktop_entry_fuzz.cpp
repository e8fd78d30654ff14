// Arbitrary bytes read as an autostart entry: reading its keys and its Exec program never crashes, and any
// program path that can be written comes back unchanged from the Exec value written for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "foundation/VazeHotkeyDescriptor.h"
#include "platform/VazeDesktopEntry.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const auto key : {u"Exec", u"Hidden", u"Name"})
        if (const auto value = VazeDesktopEntry::value(bytes, key))
            (void)VazeDesktopEntry::execProgram(*value);
    (void)VazeDesktopEntry::execProgram(QString::fromUtf8(bytes));

    const QString program = QString::fromUtf8(bytes);
    if (const auto exec = VazeDesktopEntry::execValue(program)) {
        const QByteArray file = "[Desktop Entry]\nExec=" + exec->toUtf8() + "\n";
        const auto readBack = VazeDesktopEntry::value(file, u"Exec");
        if (!readBack || VazeDesktopEntry::execProgram(*readBack) != program)
            std::abort();
    }

    // The same bytes as a stored hotkey: a decoded descriptor encodes to a form that decodes to itself.
    if (const auto descriptor = VazeHotkeyDescriptor::fromJSON(bytes))
        if (VazeHotkeyDescriptor::fromJSON(descriptor->toJSON()) != descriptor)
            std::abort();
    return 0;
}
