#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace VevoZov {

struct VazeRAMLiveStatus;

// One snapshot of the memory this machine has and how much of it lives outside physical RAM: swap, and the
// disk pools, sparse disks, RAM disks and frozen applications of the suite's memory application. A plain
// value: every derived figure and text is computed from the fields on each call. Sums hold at the int64
// limits and percentages stay within 0...100, whatever a peer's file claimed.
struct VazeVirtualMemorySummary {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    QString pressureLevel;
    bool isVazeRAMRunning = false;
    std::int64_t activeDiskPoolCount = 0;
    std::int64_t diskPoolVirtualBytes = 0;
    std::int64_t diskPoolActualDiskBytes = 0;
    QStringList diskPoolNames;
    std::int64_t mountedSparseDiskCount = 0;
    std::int64_t sparseDiskVirtualBytes = 0;
    std::int64_t sparseDiskActualBytes = 0;
    QStringList sparseDiskNames;
    std::int64_t mountedRAMDiskCount = 0;
    std::int64_t ramDiskTotalBytes = 0;
    QStringList ramDiskNames;
    std::int64_t frozenAppCount = 0;
    QList<std::int32_t> frozenPIDs;
    std::int64_t reclaimedFromFrozenBytes = 0;

    bool operator==(const VazeVirtualMemorySummary&) const = default;

    bool isSwapActive() const;
    bool isVazeRAMVirtualExpansionActive() const;
    bool isAnyVirtualMemoryActive() const;
    // Pools, sparse disks and RAM disks.
    std::int64_t totalVazeRAMVirtualCapacityBytes() const;
    // The capacity above plus the larger of swap total and swap used.
    std::int64_t totalVirtualAllocatedBytes() const;
    // Swap used, the pools' and sparse disks' actual bytes, and RAM disks counted as full.
    std::int64_t totalVirtualUsedBytes() const;
    std::int64_t totalEffectiveMemoryCapacityBytes() const;
    std::int64_t totalEffectiveUsedBytes() const;
    double physicalUsedPercent() const;
    double swapUsedPercent() const;
    double virtualUsedPercent() const;
    // "0 B" with nothing allocated, else "<used> / <allocated>" in the byte formatter's units.
    QString virtualSpaceUsageText() const;
    // A pill's token without a space: "250M", "1.5G", "150G"; the allocated size when nothing is used; "0G".
    QString compactVirtualUsedToken() const;
    // What is active, joined by " + ": "Pool 8.00 GB + Swap 512.0 MB"; empty when nothing is.
    QString compactBadgeText() const;
};

// ---- Reading this machine ----

// Where the kernel figures and the memory application's sparse disks are read from. `system()` is this
// machine; tests point the roots at copies of real files.
struct VazeVirtualMemorySources {
    QString procRoot = QStringLiteral("/proc");
    QString sysRoot = QStringLiteral("/sys");
    // "major:minor" of the block device a swap area lies on (the device itself for a partition, its file
    // system's for a file), or nothing when it cannot be told.
    std::function<std::optional<QString>(const QString& path, bool isPartition)> swapDevice;
    struct Capacity {
        std::int64_t totalBytes = 0;
        std::int64_t availableBytes = 0;
    };
    // The size of the file system mounted at a folder, or nothing when it cannot be read.
    std::function<std::optional<Capacity>(const QString& mountPoint)> volumeCapacity;
    // The user's cache folder (the pools live in "VazeRAM/Pools" there) and Application Support folder (the
    // memory application's "VazeRAM/config.json").
    QString cacheDirectory;
    QString applicationSupportDirectory;
    // Mounts of the user's removable volumes: /media/<user>/<name> and /run/media/<user>/<name>.
    QString userName;

    // This machine, its folders read from the environment now.
    static VazeVirtualMemorySources system();
};

// The kernel's side of a summary.
struct VazeKernelMemory {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    bool swapEncrypted = false;
    QString pressureLevel = QStringLiteral("normal");

    bool operator==(const VazeKernelMemory&) const = default;
};

// Total = MemTotal; used = MemTotal − MemAvailable within 0...total; compressed = Zswap plus what the zram
// devices hold (not added into used); swap from SwapTotal and SwapFree; encrypted only when every swap area
// lies on dm-crypt; pressure from the kernel's pressure stall figures and the available share. Never fails:
// what cannot be read counts 0, not encrypted and "normal".
VazeKernelMemory vazeReadKernelMemory(const VazeVirtualMemorySources& sources);

struct VazeSparseDiskScan {
    std::int64_t count = 0;
    std::int64_t capacityBytes = 0;
    std::int64_t usedBytes = 0;
    QStringList names;

    bool operator==(const VazeSparseDiskScan&) const = default;
};

// The memory application's mounted sparse disks: "<name>.sparsebundle" in its pool folders, mounted at one
// of the user's volume folders, each name once.
VazeSparseDiskScan vazeScanSparseDisks(const VazeVirtualMemorySources& sources);

// The summary of the kernel's figures and, when given, the memory application's fresh status (its values
// win where the rules say so); without a status the sparse-disk scan fills the sparse fields.
VazeVirtualMemorySummary vazeMergeVirtualMemorySummary(const VazeKernelMemory& kernel,
                                                       const VazeRAMLiveStatus* ramStatus,
                                                       const std::function<VazeSparseDiskScan()>& scan);

// ---- The parsers (each reads a file another program wrote: bounded, never failing) ----

struct VazeMeminfo {
    std::optional<std::int64_t> memTotal;
    std::optional<std::int64_t> memAvailable;
    std::optional<std::int64_t> swapTotal;
    std::optional<std::int64_t> swapFree;
    std::optional<std::int64_t> zswap;
};
// /proc/meminfo, in bytes (the file counts kB of 1024).
VazeMeminfo vazeParseMeminfo(QByteArrayView text);

struct VazeMemoryPressureStall {
    double someAvg10 = 0;
    double fullAvg10 = 0;
};
// /proc/pressure/memory; nothing without a "some" line.
std::optional<VazeMemoryPressureStall> vazeParseMemoryPressure(QByteArrayView text);
// "critical", "warning" or "normal" from the stall figures (when the kernel has them) and the available
// share of total.
QString vazeMemoryPressureLevel(std::int64_t total, std::int64_t available,
                                const std::optional<VazeMemoryPressureStall>& stall);

struct VazeSwapArea {
    QString path;
    bool isPartition = false;
    bool operator==(const VazeSwapArea&) const = default;
};
// /proc/swaps without its heading; octal escapes in paths undone.
QList<VazeSwapArea> vazeParseSwaps(QByteArrayView text);
// Whether /proc/self/mountinfo lists a mount at exactly this folder.
bool vazeMountInfoHasMountPoint(QByteArrayView text, const QString& mountPoint);
// The memory a zram device uses (the third figure of its mm_stat), or nothing.
std::optional<std::int64_t> vazeParseZramMemoryUsed(QByteArrayView text);
// The memory application's `customPoolDirectory`, trimmed, when its config is a JSON object holding a
// non-empty text there.
std::optional<QString> vazeParsePoolDirectory(QByteArrayView configJSON);

} // namespace VevoZov
