/*
 * Builds a snapshot of virtual memory on Linux from kernel pseudo-files under the roots given in
 * the sources, from mounted sparse bundles and, when present, from the memory application's live
 * status; totals, percentages and compact texts are derived from it. vazeReadKernelMemory parses
 * meminfo, swap areas, zram stats and pressure stall data. vazeScanSparseDisks finds sparse
 * bundles in pool folders and measures only those mounted under the user's media folders.
 * vazeMergeVirtualMemorySummary combines these with live status, preferring the live values. The
 * parsers take raw text, and byte sums saturate instead of wrapping.
 */
#include "suite/VazeVirtualMemorySummary.h"

#include "foundation/VazeByteFormatter.h"
#include "platform/VazeApplicationSupport.h"
#include "suite/VazeRAMLiveStatus.h"
#include "suite/VazeSuiteBoundedReader.h"
#include "suite/VazeSuiteLiveRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <limits>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace VevoZov {
namespace {

using Int = std::int64_t;

// Kernel files are pseudo-files without a size; a generous bound keeps a hostile root from costing memory.
constexpr qint64 procFileLimit = 4 * 1024 * 1024;
// Upper bound on the bytes read from the memory application's config file when looking for a
// custom pool folder.
constexpr qsizetype poolConfigLimit = 256 * 1024;
// Block devices stacked deeper than this are not followed (a loop in a fake tree ends here too).
constexpr int deviceDepthLimit = 16;

// Saturating, so that values already clamped to the maximum add up to the maximum rather than
// wrapping to a negative number.
Int add(Int a, Int b) {
    return vazeSuiteSaturatingAdd(a, b);
}

Int nonNegative(Int value) {
    return std::max<Int>(value, 0);
}

// A zero or negative whole gives 0. Otherwise the result is clamped to 0..100: 3 of 4 GB gives 75,
// and a part above the whole gives 100.
double percent(Int part, Int whole) {
    if (whole <= 0)
        return 0;
    return vazeSuiteClamp(static_cast<double>(part) / static_cast<double>(whole) * 100.0, 0, 100);
}

// A file that cannot be opened reads as empty, which the parsers here treat as no data. At most
// procFileLimit bytes are read.
QByteArray readProcFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(procFileLimit);
}

// Splits on runs of spaces and tabs.
QList<QByteArrayView> fields(QByteArrayView line) {
    QList<QByteArrayView> result;
    qsizetype start = -1;
    // The loop runs one step past the end so the last field is closed without a trailing blank.
    // For example, "MemTotal:   16 kB" yields the three fields "MemTotal:", "16" and "kB".
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool blank = i == line.size() || line[i] == ' ' || line[i] == '\t';
        if (blank && start >= 0) {
            result.append(line.sliced(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return result;
}

template <typename Visit>
void forEachLine(QByteArrayView text, Visit visit) {
    // A last line without a newline is still visited. A trailing newline adds no extra line, but
    // blank lines in the middle are visited as empty views.
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        visit(end < 0 ? text : text.first(end));
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    }
}

// The kernel writes space, tab, newline and backslash in paths as "\ooo".
QString unescapeOctal(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash is decoded only when three octal digits follow and the first is 0 to 3,
        // which keeps the value within a byte. Any other backslash is kept as it is. For example,
        // "\040" gives 0*64+4*8+0 = 32, a space.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
            text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
            out.append(
                static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 3;
        } else {
            out.append(text[i]);
        }
    }
    // decodeName turns the raw bytes into a QString using the file-system encoding, the same form
    // that the mount-point and path comparisons use.
    return QFile::decodeName(out);
}

// meminfo values are in kibibytes. A non-number gives nullopt, and zero or a negative count gives
// 0. A count whose byte value would overflow saturates to the maximum. For example, "16384"
// becomes 16777216.
std::optional<Int> kibibytes(QByteArrayView value) {
    bool ok = false;
    const qlonglong count = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (count <= 0)
        return 0;
    if (count > std::numeric_limits<Int>::max() / 1024)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(count) * 1024;
}

// Formats the device as "major:minor", the form sysfs uses in a block device's dev file and as the
// entry name under dev/block.
QString deviceNumber(dev_t device) {
    return QStringLiteral("%1:%2").arg(::major(device)).arg(::minor(device));
}

// The device, or every device it is stacked on, is a dm-crypt mapping.
bool liesOnDmCrypt(const QString& sysRoot, const QString& device, int depth) {
    // Rejects an empty name and any name containing a slash, so a value read from a file stays one
    // entry inside dev/block. The depth limit also ends a cycle of slaves.
    if (depth > deviceDepthLimit || device.isEmpty() || device.contains(QLatin1Char('/')))
        return false;
    const QString base = sysRoot + QStringLiteral("/dev/block/") + device;
    // A mapping whose dm uuid starts with "CRYPT-" counts as dm-crypt, and the walk ends with
    // true.
    if (readProcFile(base + QStringLiteral("/dm/uuid")).startsWith("CRYPT-"))
        return true;
    const QStringList slaves = QDir(base + QStringLiteral("/slaves"))
                                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // A device with no slaves and no crypt uuid is a plain device, so the answer is false. Without
    // this check, all_of over an empty list would give true.
    if (slaves.isEmpty())
        return false;
    // Each slave's dev file holds its major:minor, which names the next device down. Every slave
    // must lie on dm-crypt.
    return std::all_of(slaves.begin(), slaves.end(), [&](const QString& slave) {
        const QString below = QString::fromLatin1(readProcFile(base + QStringLiteral("/slaves/") + slave +
                                                               QStringLiteral("/dev")))
                                  .trimmed();
        return liesOnDmCrypt(sysRoot, below, depth + 1);
    });
}

bool swapIsEncrypted(const VazeVirtualMemorySources& sources) {
    QFile file(sources.procRoot + QStringLiteral("/swaps"));
    // Unreadable: not known to be encrypted, so not encrypted.
    if (!file.open(QIODevice::ReadOnly) || !sources.swapDevice)
        return false;
    const QList<VazeSwapArea> areas = vazeParseSwaps(file.read(procFileLimit));
    // With no swap areas there is nothing to call encrypted. Without this check, all_of over an
    // empty list would report true.
    if (areas.isEmpty())
        return false;
    return std::all_of(areas.begin(), areas.end(), [&](const VazeSwapArea& area) {
        // A swap file resolves to the device holding it, and a partition to its own device. An
        // area that cannot be resolved makes the whole answer false.
        const auto device = sources.swapDevice(area.path, area.isPartition);
        return device && liesOnDmCrypt(sources.sysRoot, *device, 0);
    });
}

Int zramMemoryUsed(const QString& sysRoot) {
    Int total = 0;
    const QDir block(sysRoot + QStringLiteral("/block"));
    // Devices are matched by the zram* name under block. For each one, the used figure parsed from
    // mm_stat is added. A device with an unreadable or short file adds nothing.
    const QStringList devices =
        block.entryList({QStringLiteral("zram*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& device : devices)
        if (const auto used =
                vazeParseZramMemoryUsed(readProcFile(block.filePath(device) + QStringLiteral("/mm_stat"))))
            total = add(total, nonNegative(*used));
    return total;
}

QString userNameNow() {
    // USER is tried first, then the passwd entry of the effective user. Failing both, the name is
    // empty, and the sparse-disk scan then returns nothing.
    const QByteArray fromEnvironment = qgetenv("USER");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return {};
}

QString cacheDirectoryNow() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_CACHE_HOME");
    // An empty or relative XDG_CACHE_HOME is ignored, as the XDG base-directory rules require, and
    // the home .cache folder is used instead.
    if (QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.cache");
}

} // namespace

// ---- The summary ----

bool VazeVirtualMemorySummary::isSwapActive() const {
    // Swap that is configured counts as active even when none of it is used.
    return swapUsedBytes > 0 || swapTotalBytes > 0;
}

bool VazeVirtualMemorySummary::isVazeRAMVirtualExpansionActive() const {
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

bool VazeVirtualMemorySummary::isAnyVirtualMemoryActive() const {
    // Unlike isSwapActive, swap counts here only when some of it is used.
    return isVazeRAMVirtualExpansionActive() || swapUsedBytes > 0;
}

Int VazeVirtualMemorySummary::totalVazeRAMVirtualCapacityBytes() const {
    return add(add(diskPoolVirtualBytes, sparseDiskVirtualBytes), ramDiskTotalBytes);
}

Int VazeVirtualMemorySummary::totalVirtualAllocatedBytes() const {
    // Takes the larger of swap total and swap used, so a pair with used above total still counts
    // the used bytes.
    return add(totalVazeRAMVirtualCapacityBytes(), std::max(swapTotalBytes, swapUsedBytes));
}

Int VazeVirtualMemorySummary::totalVirtualUsedBytes() const {
    // RAM disks add their whole size, so they always count as fully used. Disk pools and sparse
    // disks add only the bytes actually on disk.
    return add(add(add(swapUsedBytes, diskPoolActualDiskBytes), sparseDiskActualBytes), ramDiskTotalBytes);
}

Int VazeVirtualMemorySummary::totalEffectiveMemoryCapacityBytes() const {
    return add(physicalTotalBytes, totalVirtualAllocatedBytes());
}

Int VazeVirtualMemorySummary::totalEffectiveUsedBytes() const {
    return add(physicalUsedBytes, totalVirtualUsedBytes());
}

double VazeVirtualMemorySummary::physicalUsedPercent() const {
    return percent(physicalUsedBytes, physicalTotalBytes);
}

double VazeVirtualMemorySummary::swapUsedPercent() const {
    return percent(swapUsedBytes, swapTotalBytes);
}

double VazeVirtualMemorySummary::virtualUsedPercent() const {
    // Example: 2 GB of swap used out of 4 GB, plus an 8 GB pool with 1 GB on disk. That gives 3 of
    // 12 GB, so 25 percent.
    return percent(totalVirtualUsedBytes(), totalVirtualAllocatedBytes());
}

QString VazeVirtualMemorySummary::virtualSpaceUsageText() const {
    const Int allocated = totalVirtualAllocatedBytes();
    // Nothing allocated reads "0 B" rather than a fraction over zero.
    if (allocated < 1)
        return QStringLiteral("0 B");
    return VazeByteFormatter::format(totalVirtualUsedBytes()) + QStringLiteral(" / ") +
           VazeByteFormatter::format(allocated);
}

QString VazeVirtualMemorySummary::compactVirtualUsedToken() const {
    // The form is chosen on the value before rounding: 99.96 GB reads "100.0G". QString::number is
    // locale-free, unlike printf.
    const Int used = totalVirtualUsedBytes();
    if (used > 0) {
        const double gigabytes = static_cast<double>(used) / 1e9;
        if (gigabytes >= 100)
            return QString::number(gigabytes, 'f', 0) + QLatin1Char('G');
        if (gigabytes >= 1)
            return QString::number(gigabytes, 'f', 1) + QLatin1Char('G');
        // Below 1 GB the token uses decimal megabytes with no decimals. For example, 250000000
        // bytes gives "250M".
        return QString::number(static_cast<double>(used) / 1e6, 'f', 0) + QLatin1Char('M');
    }
    // With nothing used, the token shows the allocated size instead, dropping the decimal from 10
    // GB upward. For example, 4.5e9 bytes gives "4.5G" and 12e9 gives "12G".
    const Int allocated = totalVirtualAllocatedBytes();
    if (allocated < 1)
        return QStringLiteral("0G");
    const double gigabytes = static_cast<double>(allocated) / 1e9;
    return QString::number(gigabytes, 'f', gigabytes >= 10 ? 0 : 1) + QLatin1Char('G');
}

// Parts are joined with " + " in this order: pool, vDisk, RAMDisk, swap. Configured but unused
// swap appears only when nothing else does. With nothing at all the text is empty, which the
// header pill shows as "VM ON".
QString VazeVirtualMemorySummary::compactBadgeText() const {
    QStringList parts;
    if (activeDiskPoolCount >= 1)
        parts.append(QStringLiteral("Pool ") + VazeByteFormatter::format(diskPoolVirtualBytes));
    if (mountedSparseDiskCount > 0)
        parts.append(QStringLiteral("vDisk ") + VazeByteFormatter::format(sparseDiskVirtualBytes));
    if (mountedRAMDiskCount > 0)
        parts.append(QStringLiteral("RAMDisk ") + VazeByteFormatter::format(ramDiskTotalBytes));
    if (swapUsedBytes >= 1)
        parts.append(QStringLiteral("Swap ") + VazeByteFormatter::format(swapUsedBytes));
    else if (parts.isEmpty() && swapTotalBytes >= 1)
        parts.append(QStringLiteral("Swap 0 B / ") + VazeByteFormatter::format(swapTotalBytes));
    return parts.join(QStringLiteral(" + "));
}

// ---- Reading this machine ----

VazeVirtualMemorySources VazeVirtualMemorySources::system() {
    VazeVirtualMemorySources sources;
    // For a partition, the device returned is the block device itself (st_rdev), and a path that
    // is not a block device gives nullopt. For a swap file, it is the device of the file system
    // holding the file (st_dev).
    sources.swapDevice = [](const QString& path, bool isPartition) -> std::optional<QString> {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return std::nullopt;
        if (isPartition)
            return S_ISBLK(info.st_mode) ? std::optional(deviceNumber(info.st_rdev)) : std::nullopt;
        return deviceNumber(info.st_dev);
    };
    sources.volumeCapacity = [](const QString& mountPoint) -> std::optional<Capacity> {
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(mountPoint).constData(), &info) != 0)
            return std::nullopt;
        // Block count times fragment size is computed in 128 bits and saturates at the Int
        // maximum, so a very large volume cannot wrap.
        const auto bytes = [&](fsblkcnt_t blocks) {
            const unsigned __int128 product = static_cast<unsigned __int128>(blocks) * info.f_frsize;
            return product > static_cast<unsigned __int128>(std::numeric_limits<Int>::max())
                       ? std::numeric_limits<Int>::max()
                       : static_cast<Int>(product);
        };
        // Total counts all blocks, and available uses f_bavail, the blocks free to unprivileged
        // users. Used bytes, total minus available, therefore include reserved blocks.
        return Capacity{bytes(info.f_blocks), bytes(info.f_bavail)};
    };
    sources.cacheDirectory = cacheDirectoryNow();
    sources.applicationSupportDirectory = vazeApplicationSupportDirectory();
    sources.userName = userNameNow();
    return sources;
}

// Missing meminfo fields leave zeros. Used memory and used swap are set only when MemAvailable or
// SwapFree is present, and they are clamped to 0..total. For example, MemTotal 16 GB and
// MemAvailable 6 GB give 10 GB used.
VazeKernelMemory vazeReadKernelMemory(const VazeVirtualMemorySources& sources) {
    VazeKernelMemory kernel;
    const VazeMeminfo meminfo = vazeParseMeminfo(readProcFile(sources.procRoot + QStringLiteral("/meminfo")));
    kernel.physicalTotalBytes = meminfo.memTotal.value_or(0);
    if (meminfo.memAvailable)
        kernel.physicalUsedBytes =
            std::clamp<Int>(kernel.physicalTotalBytes - *meminfo.memAvailable, 0, kernel.physicalTotalBytes);
    kernel.compressedBytes = add(meminfo.zswap.value_or(0), zramMemoryUsed(sources.sysRoot));
    kernel.swapTotalBytes = meminfo.swapTotal.value_or(0);
    if (meminfo.swapFree)
        kernel.swapUsedBytes =
            std::clamp<Int>(kernel.swapTotalBytes - *meminfo.swapFree, 0, kernel.swapTotalBytes);
    kernel.swapEncrypted = swapIsEncrypted(sources);
    const auto stall =
        vazeParseMemoryPressure(readProcFile(sources.procRoot + QStringLiteral("/pressure/memory")));
    // Without MemAvailable, the whole memory is taken as available, so the level then rests on the
    // stall data alone.
    kernel.pressureLevel = vazeMemoryPressureLevel(
        kernel.physicalTotalBytes, meminfo.memAvailable.value_or(kernel.physicalTotalBytes), stall);
    return kernel;
}

VazeSparseDiskScan vazeScanSparseDisks(const VazeVirtualMemorySources& sources) {
    VazeSparseDiskScan scan;
    QStringList folders;
    // Both the default pool folder under the cache and an optional custom folder from the config
    // are scanned. A bundle name found in an earlier folder is skipped in a later one.
    if (!sources.cacheDirectory.isEmpty())
        folders.append(sources.cacheDirectory + QStringLiteral("/VazeRAM/Pools"));
    if (!sources.applicationSupportDirectory.isEmpty()) {
        const auto config = vazeSuiteReadBounded(
            sources.applicationSupportDirectory + QStringLiteral("/VazeRAM/config.json"), poolConfigLimit);
        if (config)
            if (const auto custom = vazeParsePoolDirectory(*config))
                folders.append(*custom);
    }
    // The media folders are built from the user name. An empty name, or one with a slash that
    // would add path levels, ends the scan with nothing found, as does a missing volumeCapacity.
    if (sources.userName.isEmpty() || sources.userName.contains(QLatin1Char('/')) || !sources.volumeCapacity)
        return scan;
    // mountinfo is read once and searched for every bundle.
    const QByteArray mountInfo = readProcFile(sources.procRoot + QStringLiteral("/self/mountinfo"));
    const QStringList volumeFolders = {QStringLiteral("/media/") + sources.userName,
                                       QStringLiteral("/run/media/") + sources.userName};
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& entry : entries) {
            // Only entries ending in .sparsebundle, in any letter case, count. The complete base
            // name, such as "a.b" for "a.b.sparsebundle", is the volume name looked for under the
            // media folders.
            if (entry.suffix().toLower() != QLatin1String("sparsebundle"))
                continue;
            const QString name = entry.completeBaseName();
            // Seen once, never looked at again, even when its first mount check failed.
            if (name.isEmpty() || name.contains(QLatin1Char('/')) || seen.contains(name))
                continue;
            seen.insert(name);
            // Only a real mount: a bare folder would measure the file system under it.
            QString mountPoint;
            for (const QString& volumes : volumeFolders) {
                const QString candidate = volumes + QLatin1Char('/') + name;
                if (vazeMountInfoHasMountPoint(mountInfo, candidate)) {
                    mountPoint = candidate;
                    break;
                }
            }
            if (mountPoint.isEmpty())
                continue;
            const auto capacity = sources.volumeCapacity(mountPoint);
            // A volume that cannot be measured, or reports no size, is not counted at all.
            if (!capacity || capacity->totalBytes < 1)
                continue;
            scan.count += 1;
            scan.capacityBytes = add(scan.capacityBytes, capacity->totalBytes);
            scan.usedBytes =
                add(scan.usedBytes, nonNegative(capacity->totalBytes - capacity->availableBytes));
            scan.names.append(name);
        }
    }
    return scan;
}

VazeVirtualMemorySummary vazeMergeVirtualMemorySummary(const VazeKernelMemory& kernel,
                                                       const VazeRAMLiveStatus* ram,
                                                       const std::function<VazeSparseDiskScan()>& scan) {
    VazeVirtualMemorySummary summary;
    // Without live status, the kernel values are used and sparse disks come from the scan
    // callback, when one is given. Pools, RAM disks and frozen applications stay at their
    // defaults, and isVazeRAMRunning is not set.
    if (!ram) {
        summary.physicalTotalBytes = kernel.physicalTotalBytes;
        summary.physicalUsedBytes = kernel.physicalUsedBytes;
        summary.compressedBytes = kernel.compressedBytes;
        summary.swapTotalBytes = kernel.swapTotalBytes;
        summary.swapUsedBytes = kernel.swapUsedBytes;
        summary.swapEncrypted = kernel.swapEncrypted;
        summary.pressureLevel = kernel.pressureLevel;
        if (scan) {
            const VazeSparseDiskScan disks = scan();
            summary.mountedSparseDiskCount = disks.count;
            summary.sparseDiskVirtualBytes = disks.capacityBytes;
            summary.sparseDiskActualBytes = disks.usedBytes;
            summary.sparseDiskNames = disks.names;
        }
        return summary;
    }
    // With live status, its physical and compressed figures win when positive, and swap takes the
    // larger of the two sources. Every other field, pressure and encryption included, comes from
    // the live status alone, and no scan is run.
    const auto positiveOr = [](Int own, Int fallback) { return own > 0 ? own : fallback; };
    summary.physicalTotalBytes = positiveOr(ram->physicalTotalBytes, kernel.physicalTotalBytes);
    summary.physicalUsedBytes = positiveOr(ram->physicalUsedBytes, kernel.physicalUsedBytes);
    summary.compressedBytes = positiveOr(ram->compressedBytes, kernel.compressedBytes);
    summary.swapTotalBytes = std::max(ram->swapTotalBytes, kernel.swapTotalBytes);
    summary.swapUsedBytes = std::max(ram->swapUsedBytes, kernel.swapUsedBytes);
    summary.swapFileCount = ram->swapFileCount;
    summary.swapEncrypted = ram->swapEncrypted;
    summary.pressureLevel = ram->pressureLevel;
    summary.isVazeRAMRunning = true;
    summary.activeDiskPoolCount = ram->activeDiskPoolCount;
    summary.diskPoolVirtualBytes = ram->diskPoolVirtualBytes;
    summary.diskPoolActualDiskBytes = ram->diskPoolActualDiskBytes;
    summary.diskPoolNames = ram->diskPoolNames;
    summary.mountedSparseDiskCount = ram->mountedSparseDiskCount;
    summary.sparseDiskVirtualBytes = ram->sparseDiskVirtualBytes;
    summary.sparseDiskActualBytes = ram->sparseDiskActualBytes;
    summary.sparseDiskNames = ram->sparseDiskNames;
    summary.mountedRAMDiskCount = ram->mountedRAMDiskCount;
    summary.ramDiskTotalBytes = ram->ramDiskTotalBytes;
    summary.ramDiskNames = ram->ramDiskNames;
    summary.frozenAppCount = ram->frozenAppCount;
    summary.frozenPIDs = ram->frozenPIDs;
    summary.reclaimedFromFrozenBytes = ram->reclaimedFromFrozenBytes;
    return summary;
}

// ---- The parsers ----

VazeMeminfo vazeParseMeminfo(QByteArrayView text) {
    VazeMeminfo meminfo;
    forEachLine(text, [&](QByteArrayView line) {
        const QList<QByteArrayView> parts = fields(line);
        if (parts.size() < 2)
            return;
        const QByteArrayView key = parts[0];
        // The first line for each key sets it, and a later duplicate is ignored. A non-numeric
        // value leaves the key empty, so a later line can still set it.
        std::optional<Int>* target = key == "MemTotal:"       ? &meminfo.memTotal
                                     : key == "MemAvailable:" ? &meminfo.memAvailable
                                     : key == "SwapTotal:"    ? &meminfo.swapTotal
                                     : key == "SwapFree:"     ? &meminfo.swapFree
                                     : key == "Zswap:"        ? &meminfo.zswap
                                                              : nullptr;
        if (target && !*target)
            *target = kibibytes(parts[1]);
    });
    return meminfo;
}

std::optional<VazeMemoryPressureStall> vazeParseMemoryPressure(QByteArrayView text) {
    std::optional<double> some;
    std::optional<double> full;
    forEachLine(text, [&](QByteArrayView line) {
        const QList<QByteArrayView> parts = fields(line);
        // Lines look like "some avg10=... avg60=...", and only the avg10 figure is read. Values
        // above 100 or not a number are dropped; the !(value >= 0) test also catches NaN.
        if (parts.size() < 2 || !parts[1].startsWith("avg10="))
            return;
        bool ok = false;
        const double value = parts[1].sliced(6).toDouble(&ok);
        if (!ok || !(value >= 0) || value > 100)
            return;
        if (parts[0] == "some" && !some)
            some = value;
        else if (parts[0] == "full" && !full)
            full = value;
    });
    // Without a "some" line there is no stall data. A missing "full" line counts as 0.
    if (!some)
        return std::nullopt;
    return VazeMemoryPressureStall{*some, full.value_or(0)};
}

QString vazeMemoryPressureLevel(Int total, Int available,
                                const std::optional<VazeMemoryPressureStall>& stall) {
    // Example with 16 GB total: 0.6 GB available gives a share of 0.0375, below 0.05, so critical;
    // 1.2 GB gives 0.075, so warning. A full stall of 10 or more is critical, and a some stall of
    // 10 or more is warning. A total of zero gives a share of 1, so only the stalls decide.
    const double share = total > 0 ? static_cast<double>(std::clamp<Int>(available, 0, total)) / total : 1.0;
    if ((stall && stall->fullAvg10 >= 10) || share < 0.05)
        return QStringLiteral("critical");
    if ((stall && stall->someAvg10 >= 10) || share < 0.10)
        return QStringLiteral("warning");
    return QStringLiteral("normal");
}

QList<VazeSwapArea> vazeParseSwaps(QByteArrayView text) {
    QList<VazeSwapArea> areas;
    forEachLine(text, [&](QByteArrayView line) {
        const QList<QByteArrayView> parts = fields(line);
        // The header line starting with "Filename" and lines with fewer than two fields are
        // skipped. The second field, the type, marks partitions.
        if (parts.size() < 2 || parts[0] == "Filename")
            return;
        areas.append({unescapeOctal(parts[0]), parts[1] == "partition"});
    });
    return areas;
}

bool vazeMountInfoHasMountPoint(QByteArrayView text, const QString& mountPoint) {
    bool found = false;
    forEachLine(text, [&](QByteArrayView line) {
        if (found)
            return;
        const QList<QByteArrayView> parts = fields(line);
        // The fifth field of a mountinfo line is the mount point, octal-escaped by the kernel.
        // Once a match is found, the remaining lines are not checked.
        found = parts.size() > 4 && unescapeOctal(parts[4]) == mountPoint;
    });
    return found;
}

// Only the first line is read. Its third field is returned, with a negative value turned into 0,
// and a line with fewer than three fields or a non-number gives nullopt.
std::optional<Int> vazeParseZramMemoryUsed(QByteArrayView text) {
    const qsizetype end = text.indexOf('\n');
    const QList<QByteArrayView> parts = fields(end < 0 ? text : text.first(end));
    if (parts.size() < 3)
        return std::nullopt;
    bool ok = false;
    const qlonglong used = parts[2].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return nonNegative(used);
}

// Invalid JSON, a non-object, a missing or non-string key, or a blank string each give nullopt.
// The value returned is trimmed.
std::optional<QString> vazeParsePoolDirectory(QByteArrayView configJSON) {
    const QJsonDocument document = QJsonDocument::fromJson(configJSON.toByteArray());
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue value = document.object().value(QStringLiteral("customPoolDirectory"));
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace VevoZov
