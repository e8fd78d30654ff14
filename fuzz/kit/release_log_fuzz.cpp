// Arbitrary bytes read as a release log and as a version text: no crash, records that decode survive their
// own encoding, and a version that parses prints back to a text that parses to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArrayView>
#include <QString>

#include "foundation/VazeReleaseLog.h"
#include "foundation/VazeSemVer.h"

using namespace VevoZov;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto all = VazeReleaseLogReader::parse(bytes, std::nullopt);
    for (const VazeReleaseLogRecord& record : all) {
        if (VazeReleaseLogRecord::fromJson(record.toJson()) != record)
            std::abort();
        (void)record.localizedSummary(VazeLanguage::ptPT);
        (void)record.localizedDetails(VazeLanguage::zhHant);
        (void)record.shortDate();
    }
    // A filter only ever removes records.
    if (VazeReleaseLogReader::parse(bytes, QStringLiteral("VedeRirur")).size() > all.size())
        std::abort();

    const QString text = QString::fromUtf8(bytes);
    if (const auto version = VazeSemVer::fromText(text)) {
        if (version->major < 0 || version->minor < 0 || version->patch < 0)
            std::abort();
        if (VazeSemVer::fromText(version->description()) != version)
            std::abort();
        for (VazeVersionBumpKind kind : allVazeVersionBumpKinds) {
            try {
                VazeSemVer::validateTransition(*version, version->bumped(kind), kind);
            } catch (const VazeSemVerError&) {
                // Only at the top of the 64-bit range, where a bump saturates, is a bump no step up.
                if (version->bumped(kind) > *version)
                    std::abort();
            }
        }
    } else {
        try {
            VazeSemVer::parse(text);
            std::abort();
        } catch (const VazeSemVerError& error) {
            if (error.text() != text)
                std::abort();
        }
    }
    return 0;
}
