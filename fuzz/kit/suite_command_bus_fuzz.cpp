// A pending command file holds whatever another program wrote: peeking and consuming any bytes neither
// crashes nor leaves the file or a claim behind, and what is delivered is addressed to the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include "platform/VazeAtomicFile.h"
#include "suite/VazeSuiteCommandBus.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir base;
    static const VazeSuiteCommandBus bus(base.path(), QDBusConnection(QString()));
    static const QDateTime now(QDate(2026, 12, 12), QTime(10, 0), QTimeZone::utc());
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString file = bus.commandFilePath(VazeSuiteApp::vazeRAM);
    QDir().mkpath(bus.commandsDirectory());
    if (!vazeWriteFileAtomically(file, bytes, {.newFileMode = 0600, .resetMode = true}))
        std::abort();
    const auto peeked = bus.peekPendingCommand(VazeSuiteApp::vazeRAM, now, 25);
    const auto consumed = bus.consumePendingCommand(VazeSuiteApp::vazeRAM, now, 25);
    if (peeked != consumed || (consumed && consumed->targetApp != VazeSuiteApp::vazeRAM))
        std::abort();
    if (!QDir(bus.commandsDirectory())
             .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        std::abort();
    return 0;
}
