/*
 * Tests the virtual-memory summary: its derived texts, percentages and sums, the merge of the
 * memory application's status over kernel figures, and the parsers for /proc and /sys text. It
 * also tests readers that run against a copy of /proc and /sys in a temporary folder. The read
 * fixture points VazeVirtualMemorySources at that folder and answers device and volume-capacity
 * lookups from two maps the tests fill, so no real device is queried. The last test compares the
 * kernel reader with procps's free on the live machine.
 */
#include "SuiteTestSupport.h"

#include "suite/VazeRAMLiveStatus.h"
#include "suite/VazeVirtualMemorySummary.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// These are decimal units, which the expected texts follow: 1,500 MB prints as 1.50 GB, and 99,960
// MB as 99.96 GB.
constexpr std::int64_t GB = 1'000'000'000;
constexpr std::int64_t MB = 1'000'000;

// Starts from a default summary, so a case sets only the fields it needs and every other field
// keeps its default.
VazeVirtualMemorySummary summary(const std::function<void(VazeVirtualMemorySummary&)>& set) {
    VazeVirtualMemorySummary value;
    set(value);
    return value;
}

// ---- Derived values ----

TEST(VazeVirtualMemorySummaryTest, TokenBadgeAndUsageTexts) {
    // Each case gives three texts: a compact token, a badge that names each active kind, and used
    // space over allocated space.
    struct Case {
        const char* name;
        VazeVirtualMemorySummary summary;
        const char* token;
        const char* badge;
        const char* usage;
    };
    // In the everything case, allocated is 2 + 8 + 4 + 2 = 16 GB. Used is 0.512 GB of swap, 1 GB
    // of pool on disk, 0.5 GB of sparse disk and 2 GB of RAM disk, which is 4.012 GB and prints as
    // 4.01 GB. The badge shows MB with one decimal and GB with two. Idle swap appears in the badge
    // only when nothing else is active, yet it still counts toward allocated, as the 1 + 8 = 9 GB
    // case shows.
    const Case cases[] = {
        {"nothing active", {}, "0G", "", "0 B"},
        {"250 MB used", summary([](VazeVirtualMemorySummary& s) {
             s.swapTotalBytes = 1 * GB;
             s.swapUsedBytes = 250 * MB;
         }),
         "250M", "Swap 250.0 MB", "250.0 MB / 1.00 GB"},
        {"1.5 GB used", summary([](VazeVirtualMemorySummary& s) {
             s.swapTotalBytes = 4 * GB;
             s.swapUsedBytes = 1'500 * MB;
         }),
         "1.5G", "Swap 1.50 GB", "1.50 GB / 4.00 GB"},
        {"150 GB used", summary([](VazeVirtualMemorySummary& s) {
             s.swapTotalBytes = 200 * GB;
             s.swapUsedBytes = 150 * GB;
         }),
         "150G", "Swap 150.00 GB", "150.00 GB / 200.00 GB"},
        // The form is chosen before rounding: 99.96 stays in the one-decimal form.
        {"99.96 GB used", summary([](VazeVirtualMemorySummary& s) {
             s.swapTotalBytes = 200 * GB;
             s.swapUsedBytes = 99'960 * MB;
         }),
         "100.0G", "Swap 99.96 GB", "99.96 GB / 200.00 GB"},
        {"20 GB allocated, none used", summary([](VazeVirtualMemorySummary& s) {
             s.activeDiskPoolCount = 1;
             s.diskPoolVirtualBytes = 20 * GB;
         }),
         "20G", "Pool 20.00 GB", "0 B / 20.00 GB"},
        {"2.5 GB allocated, none used", summary([](VazeVirtualMemorySummary& s) {
             s.mountedSparseDiskCount = 1;
             s.sparseDiskVirtualBytes = 2'500 * MB;
         }),
         "2.5G", "vDisk 2.50 GB", "0 B / 2.50 GB"},
        {"idle swap alone", summary([](VazeVirtualMemorySummary& s) { s.swapTotalBytes = 1 * GB; }), "1.0G",
         "Swap 0 B / 1.00 GB", "0 B / 1.00 GB"},
        {"idle swap beside a pool", summary([](VazeVirtualMemorySummary& s) {
             s.swapTotalBytes = 1 * GB;
             s.activeDiskPoolCount = 2;
             s.diskPoolVirtualBytes = 8 * GB;
         }),
         "9.0G", "Pool 8.00 GB", "0 B / 9.00 GB"},
        {"everything", summary([](VazeVirtualMemorySummary& s) {
             s.swapTotalBytes = 2 * GB;
             s.swapUsedBytes = 512 * MB;
             s.activeDiskPoolCount = 1;
             s.diskPoolVirtualBytes = 8 * GB;
             s.diskPoolActualDiskBytes = 1 * GB;
             s.mountedSparseDiskCount = 1;
             s.sparseDiskVirtualBytes = 4 * GB;
             s.sparseDiskActualBytes = 500 * MB;
             s.mountedRAMDiskCount = 1;
             s.ramDiskTotalBytes = 2 * GB;
         }),
         "4.0G", "Pool 8.00 GB + vDisk 4.00 GB + RAMDisk 2.00 GB + Swap 512.0 MB", "4.01 GB / 16.00 GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.summary.compactVirtualUsedToken(), QString::fromUtf8(c.token));
        EXPECT_EQ(c.summary.compactBadgeText(), QString::fromUtf8(c.badge));
        EXPECT_EQ(c.summary.virtualSpaceUsageText(), QString::fromUtf8(c.usage));
    }
}

// Percentages stay within 0 to 100. An 8 GB total with 9 GB used gives 100, not 112, and a zero
// total gives 0 instead of a division by zero.
TEST(VazeVirtualMemorySummaryTest, PercentagesClampAndSumsSaturate) {
    const VazeVirtualMemorySummary over = summary([](VazeVirtualMemorySummary& s) {
        s.physicalTotalBytes = 8 * GB;
        s.physicalUsedBytes = 9 * GB;
    });
    EXPECT_EQ(over.physicalUsedPercent(), 100);
    EXPECT_EQ(VazeVirtualMemorySummary{}.physicalUsedPercent(), 0);
    EXPECT_EQ(VazeVirtualMemorySummary{}.virtualUsedPercent(), 0);
    const VazeVirtualMemorySummary half = summary([](VazeVirtualMemorySummary& s) {
        s.swapTotalBytes = 4 * GB;
        s.swapUsedBytes = 2 * GB;
    });
    // Using 2 GB of 4 GB swap gives 50 %. Swap alone counts as active virtual memory, but not as
    // the memory application's own expansion.
    EXPECT_EQ(half.swapUsedPercent(), 50);
    EXPECT_TRUE(half.isSwapActive());
    EXPECT_TRUE(half.isAnyVirtualMemoryActive());
    EXPECT_FALSE(half.isVazeRAMVirtualExpansionActive());

    // A peer's file may claim anything: the sums hold at the limit instead of wrapping negative.
    const VazeVirtualMemorySummary huge = summary([](VazeVirtualMemorySummary& s) {
        s.physicalTotalBytes = LLONG_MAX;
        s.physicalUsedBytes = LLONG_MAX;
        s.swapUsedBytes = LLONG_MAX;
        s.activeDiskPoolCount = 1;
        s.diskPoolVirtualBytes = LLONG_MAX;
        s.diskPoolActualDiskBytes = LLONG_MAX;
        s.mountedRAMDiskCount = 1;
        s.ramDiskTotalBytes = LLONG_MAX;
    });
    EXPECT_EQ(huge.totalVazeRAMVirtualCapacityBytes(), LLONG_MAX);
    EXPECT_EQ(huge.totalVirtualAllocatedBytes(), LLONG_MAX);
    EXPECT_EQ(huge.totalVirtualUsedBytes(), LLONG_MAX);
    EXPECT_EQ(huge.totalEffectiveMemoryCapacityBytes(), LLONG_MAX);
    EXPECT_EQ(huge.totalEffectiveUsedBytes(), LLONG_MAX);
    EXPECT_EQ(huge.virtualUsedPercent(), 100);
}

// ---- Merging the memory application's status ----

VazeRAMLiveStatus ramStatus() {
    VazeRAMLiveStatus status;
    // A zero total, which the merge treats as unknown, so the kernel's figure is kept.
    status.physicalTotalBytes = 0;
    status.physicalUsedBytes = 5 * GB;
    // 1 GB here against the kernel's 2 GB, so the merge's choice of the larger value shows.
    status.swapTotalBytes = 1 * GB;
    status.swapUsedBytes = 512 * MB;
    status.swapFileCount = 3;
    status.swapEncrypted = true;
    status.pressureLevel = QStringLiteral("critical");
    status.activeDiskPoolCount = 1;
    status.diskPoolVirtualBytes = 8 * GB;
    status.diskPoolNames = {QStringLiteral("Fast")};
    status.frozenAppCount = 2;
    status.frozenPIDs = {41, 42};
    status.reclaimedFromFrozenBytes = 300 * MB;
    return status;
}

TEST(VazeVirtualMemorySummaryTest, MergesTheMemoryApplicationsStatusOverTheKernel) {
    // Among the kernel figures are a 16 GB total, 1 GB compressed, 2 GB of swap and normal
    // pressure.
    const VazeKernelMemory kernel{16 * GB, 6 * GB, 1 * GB, 2 * GB, 0, false, QStringLiteral("normal")};
    // The counter shows whether the sparse-disk scan, passed in as a callback, was run.
    int scans = 0;
    const auto scan = [&scans] {
        ++scans;
        return VazeSparseDiskScan{1, 4 * GB, 1 * GB, {QStringLiteral("Work")}};
    };
    const VazeRAMLiveStatus status = ramStatus();
    // With a status, a nonzero status value wins (5 GB used instead of the kernel's 6 GB), and the
    // swap total takes the larger of the two. Pressure, counts and lists come from the status.
    // Sparse disks also come from the status, which has none here, and the scan is never called.
    const VazeVirtualMemorySummary merged = vazeMergeVirtualMemorySummary(kernel, &status, scan);
    EXPECT_EQ(merged.physicalTotalBytes, 16 * GB) << "a 0 from the status keeps the kernel's";
    EXPECT_EQ(merged.physicalUsedBytes, 5 * GB);
    EXPECT_EQ(merged.compressedBytes, 1 * GB);
    EXPECT_EQ(merged.swapTotalBytes, 2 * GB) << "the larger of the two";
    EXPECT_EQ(merged.swapUsedBytes, 512 * MB);
    EXPECT_EQ(merged.pressureLevel, QStringLiteral("critical"));
    EXPECT_TRUE(merged.swapEncrypted);
    EXPECT_EQ(merged.swapFileCount, 3);
    EXPECT_TRUE(merged.isVazeRAMRunning);
    EXPECT_EQ(merged.diskPoolNames, QStringList{QStringLiteral("Fast")});
    EXPECT_EQ(merged.frozenPIDs, (QList<std::int32_t>{41, 42}));
    EXPECT_EQ(merged.mountedSparseDiskCount, 0) << "the status's own sparse disks, not a scan";
    EXPECT_EQ(scans, 0);

    // With no status, the kernel's figures stand and the status-only fields stay empty. The scan
    // runs once to fill in the sparse disks.
    const VazeVirtualMemorySummary alone = vazeMergeVirtualMemorySummary(kernel, nullptr, scan);
    EXPECT_EQ(scans, 1);
    EXPECT_FALSE(alone.isVazeRAMRunning);
    EXPECT_EQ(alone.swapTotalBytes, 2 * GB);
    EXPECT_EQ(alone.pressureLevel, QStringLiteral("normal"));
    EXPECT_EQ(alone.swapFileCount, 0);
    EXPECT_EQ(alone.mountedSparseDiskCount, 1);
    EXPECT_EQ(alone.sparseDiskNames, QStringList{QStringLiteral("Work")});
    EXPECT_EQ(alone.activeDiskPoolCount, 0);
    EXPECT_TRUE(alone.frozenPIDs.isEmpty());
}

// ---- The parsers, on copies of real files ----

constexpr const char* meminfoWithZswap = "MemTotal:       24682156 kB\n"
                                         "MemFree:        10213328 kB\n"
                                         "MemAvailable:   18288524 kB\n"
                                         "Buffers:           69812 kB\n"
                                         "SwapCached:            0 kB\n"
                                         "SwapTotal:      8388604 kB\n"
                                         "SwapFree:       8126460 kB\n"
                                         "Zswap:            52480 kB\n"
                                         "Zswapped:        204800 kB\n"
                                         "Dirty:            261308 kB\n";

// Values are in kB and are multiplied by 1024. A key must match the whole name, so the Zswapped
// line does not overwrite Zswap.
TEST(VazeVirtualMemorySummaryTest, ParsesMeminfo) {
    const VazeMeminfo with = vazeParseMeminfo(meminfoWithZswap);
    EXPECT_EQ(with.memTotal, 24682156LL * 1024);
    EXPECT_EQ(with.memAvailable, 18288524LL * 1024);
    EXPECT_EQ(with.swapTotal, 8388604LL * 1024);
    EXPECT_EQ(with.swapFree, 8126460LL * 1024);
    EXPECT_EQ(with.zswap, 52480LL * 1024) << "Zswapped is another line";

    // An older kernel: no Zswap line; a 2 TB machine.
    const VazeMeminfo big =
        vazeParseMeminfo("MemTotal:       2147483648 kB\nMemFree:  100 kB\n"
                         "MemAvailable:   1073741824 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
    // 2147483648 kB × 1024 is 2199023255552 bytes, which is past 32 bits, so the parser must work
    // in 64-bit integers.
    EXPECT_EQ(big.memTotal, 2199023255552LL);
    // A missing line gives nullopt, not zero.
    EXPECT_FALSE(big.zswap.has_value());
    // A number that does not fit in 64 bits cannot be read and gives nullopt. A number that fits
    // but overflows on the multiply saturates instead: 9007199254740993 × 1024 is just above
    // LLONG_MAX, so the result is LLONG_MAX.
    EXPECT_EQ(vazeParseMeminfo("MemTotal: 99999999999999999999 kB\n").memTotal, std::nullopt);
    EXPECT_EQ(vazeParseMeminfo("MemTotal: 9007199254740993 kB\n").memTotal, LLONG_MAX);
}

TEST(VazeVirtualMemorySummaryTest, PressureLevelFromStallAndAvailableShare) {
    const auto quiet = vazeParseMemoryPressure("some avg10=0.00 avg60=0.00 avg300=0.00 total=3016025\n"
                                               "full avg10=0.00 avg60=0.00 avg300=0.00 total=398895\n");
    ASSERT_TRUE(quiet.has_value());
    const auto busy = vazeParseMemoryPressure("some avg10=23.51 avg60=12.00 avg300=3.10 total=93016025\n"
                                              "full avg10=4.20 avg60=1.00 avg300=0.50 total=8398895\n");
    const auto thrashing = vazeParseMemoryPressure("some avg10=61.00 avg60=40.00 avg300=9.00 total=1\n"
                                                   "full avg10=12.75 avg60=8.00 avg300=2.00 total=1\n");
    // Empty pressure text gives nullopt, so the level must fall back on the available share alone.
    EXPECT_FALSE(vazeParseMemoryPressure("").has_value());
    struct Case {
        const char* name;
        std::optional<VazeMemoryPressureStall> stall;
        std::int64_t available;
        const char* level;
    };
    // The level takes the worse of the stall rule and the available-share rule. Pressure alone
    // makes the busy file a warning and the thrashing file critical. Available memory alone gives
    // critical at 4 %, warning at 9 % and normal at 10 %, and 4 % is still critical when the
    // pressure file is quiet.
    const Case cases[] = {
        {"quiet, 60 % free", quiet, 60, "normal"},
        {"some ≥ 10", busy, 60, "warning"},
        {"full ≥ 10", thrashing, 60, "critical"},
        {"no pressure file, 9 % free", std::nullopt, 9, "warning"},
        {"no pressure file, 4 % free", std::nullopt, 4, "critical"},
        {"no pressure file, 10 % free", std::nullopt, 10, "normal"},
        {"quiet but 4 % free", quiet, 4, "critical"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The total is 100, so the available figure reads directly as a percent.
        EXPECT_EQ(vazeMemoryPressureLevel(100, c.available, c.stall), QString::fromUtf8(c.level));
    }
}

TEST(VazeVirtualMemorySummaryTest, ParsesSwapsMountinfoZramAndPoolConfig) {
    // The heading line is skipped, an octal escape such as \040 in the file name becomes a space,
    // and the Type column sets the flag: true for partition, false for file.
    const QList<VazeSwapArea> areas = vazeParseSwaps("Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n"
                                                     "/dev/nvme0n1p3                          partition\t"
                                                     "8388604\t\t262144\t\t-2\n"
                                                     "/swap\\040file                            file\t\t"
                                                     "2097148\t\t0\t\t-3\n"
                                                     "/dev/zram0                              partition\t"
                                                     "4194300\t\t0\t\t100\n");
    EXPECT_EQ(areas, (QList<VazeSwapArea>{{QStringLiteral("/dev/nvme0n1p3"), true},
                                          {QStringLiteral("/swap file"), false},
                                          {QStringLiteral("/dev/zram0"), true}}));

    // The mount point is the fifth field, and \040 is decoded there too. Matching is exact, so a
    // parent folder or a sibling that is not listed is not a mount point.
    const char* mountinfo = "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                            "415 30 7:3 / /media/ada/Work rw,nosuid,nodev - ext4 /dev/loop3 rw\n"
                            "416 30 7:4 / /run/media/ada/My\\040Disk rw,nosuid - ext4 /dev/loop4 rw\n";
    EXPECT_TRUE(vazeMountInfoHasMountPoint(mountinfo, QStringLiteral("/media/ada/Work")));
    EXPECT_TRUE(vazeMountInfoHasMountPoint(mountinfo, QStringLiteral("/run/media/ada/My Disk")));
    EXPECT_FALSE(vazeMountInfoHasMountPoint(mountinfo, QStringLiteral("/media/ada")));
    EXPECT_FALSE(vazeMountInfoHasMountPoint(mountinfo, QStringLiteral("/media/ada/Other")));

    // The used figure 1310720 comes from the nine-column mm_stat line. A line with only two
    // columns gives nullopt.
    EXPECT_EQ(vazeParseZramMemoryUsed(
                  "  4096000   1024000   1310720        0  1310720        0        0        0        0\n"),
              1310720);
    EXPECT_EQ(vazeParseZramMemoryUsed("4096 1024\n"), std::nullopt);

    struct Config {
        const char* json;
        std::optional<QString> directory;
    };
    // The pool directory is trimmed of surrounding whitespace. Blank text, a non-string value, a
    // missing key, a non-object and broken JSON all give no directory.
    const Config configs[] = {
        {R"({"customPoolDirectory": "  /srv/pools\n"})", QStringLiteral("/srv/pools")},
        {R"({"customPoolDirectory": " \n "})", std::nullopt},
        {R"({"customPoolDirectory": 7})", std::nullopt},
        {R"({"other": "/srv"})", std::nullopt},
        {R"(["/srv"])", std::nullopt},
        {"{", std::nullopt},
    };
    for (const Config& c : configs) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(vazeParsePoolDirectory(c.json), c.directory);
    }
}

// ---- Reading a machine: a copy of /proc and /sys in a temporary folder ----

class VazeVirtualMemoryReadTest : public VevoZovTest::KitEnvironment {
protected:
    // Writes a file under the temporary folder, creating its parent folders, to build the fake
    // /proc and /sys trees.
    void write(const fs::path& relative, const std::string& content) {
        const fs::path file = path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << content;
    }
    QString root(const char* name) const { return QString::fromStdString((path() / name).string()); }

    // Points the readers at the fake proc and sys trees, and answers swap-device and
    // volume-capacity lookups from the test's maps. Any path not in a map gives nullopt.
    VazeVirtualMemorySources sources() {
        VazeVirtualMemorySources sources;
        sources.procRoot = root("proc");
        sources.sysRoot = root("sys");
        sources.swapDevice = [this](const QString& swapPath, bool) -> std::optional<QString> {
            const auto found = devices.find(swapPath);
            if (found == devices.end())
                return std::nullopt;
            return found->second;
        };
        sources.volumeCapacity =
            [this](const QString& mountPoint) -> std::optional<VazeVirtualMemorySources::Capacity> {
            const auto found = capacities.find(mountPoint);
            if (found == capacities.end())
                return std::nullopt;
            return found->second;
        };
        sources.cacheDirectory = root("cache");
        sources.applicationSupportDirectory = root("support");
        sources.userName = QStringLiteral("ada");
        return sources;
    }

    // The sysfs entry of a block device, with its dm uuid and the devices it is stacked on.
    void blockDevice(const std::string& device, const std::string& uuid,
                     const std::vector<std::string>& slaves) {
        // Builds sys/dev/block/<major:minor> with an optional dm/uuid. For each lower device it
        // adds a slaves entry whose dev file holds that device's number. For example, slave 253:0
        // becomes slaves/dm-0/dev containing 253:0.
        const fs::path base = fs::path("sys") / "dev" / "block" / device;
        fs::create_directories(path() / base);
        if (!uuid.empty())
            write(base / "dm" / "uuid", uuid + "\n");
        for (const std::string& slave : slaves)
            write(base / "slaves" / ("dm-" + slave.substr(slave.find(':') + 1)) / "dev", slave + "\n");
    }

    // Maps a swap path to its device number, as answered by swapDevice.
    std::map<QString, QString> devices;
    // Maps a mount point to its capacity, as answered by volumeCapacity.
    std::map<QString, VazeVirtualMemorySources::Capacity> capacities;
};

TEST_F(VazeVirtualMemoryReadTest, KernelFiguresFromMeminfoZramAndPressure) {
    write("proc/meminfo", meminfoWithZswap);
    write("proc/pressure/memory", "some avg10=11.00 avg60=0.00 avg300=0.00 total=1\n"
                                  "full avg10=0.00 avg60=0.00 avg300=0.00 total=1\n");
    write("sys/block/zram0/mm_stat", "4096000 1024000 1310720 0 1310720 0 0 0 0\n");
    write("sys/block/zram1/mm_stat", "0 0 0 0 0 0 0 0 0\n");
    const VazeKernelMemory kernel = vazeReadKernelMemory(sources());
    EXPECT_EQ(kernel.physicalTotalBytes, 24682156LL * 1024);
    // Used memory is total minus available.
    EXPECT_EQ(kernel.physicalUsedBytes, (24682156LL - 18288524LL) * 1024) << "total minus available";
    // Compressed memory is zswap's kB figure times 1024 plus each zram device's used bytes. The
    // second device's zeros add nothing.
    EXPECT_EQ(kernel.compressedBytes, 52480LL * 1024 + 1310720) << "zswap and zram, not in used";
    EXPECT_EQ(kernel.swapTotalBytes, 8388604LL * 1024);
    EXPECT_EQ(kernel.swapUsedBytes, (8388604LL - 8126460LL) * 1024);
    // A some avg10 of 11.00 makes the level a warning.
    EXPECT_EQ(kernel.pressureLevel, QStringLiteral("warning"));
    EXPECT_FALSE(kernel.swapEncrypted) << "no /proc/swaps";

    // Nothing readable at all: zeros and "normal", never a failure.
    VazeVirtualMemorySources empty = sources();
    empty.procRoot = root("nothing");
    empty.sysRoot = root("nothing");
    EXPECT_EQ(vazeReadKernelMemory(empty), VazeKernelMemory{});
}

// A swap area counts as encrypted when its device, or a device it is stacked on through slaves,
// carries the crypt uuid seen on 253:0. Swap is encrypted only when every area is, and having no
// areas means not encrypted. A path the device map does not know, such as /dev/dm-9, counts as not
// encrypted.
TEST_F(VazeVirtualMemoryReadTest, SwapIsEncryptedOnlyWhenEveryAreaLiesOnDmCrypt) {
    write("proc/meminfo", meminfoWithZswap);
    blockDevice("253:0", "CRYPT-LUKS2-0a1b2c3d-cryptswap", {});
    blockDevice("253:1", "LVM-Qx9vault-swap", {"253:0"}); // LVM on LUKS
    blockDevice("253:2", "LVM-Qx9plain-data", {"253:3"}); // LVM on a plain mapping
    blockDevice("253:3", "", {});
    blockDevice("8:3", "", {});   // a plain partition
    blockDevice("251:0", "", {}); // zram
    devices = {{QStringLiteral("/dev/mapper/cryptswap"), QStringLiteral("253:0")},
               {QStringLiteral("/swapfile"), QStringLiteral("253:1")},
               {QStringLiteral("/data/swapfile"), QStringLiteral("253:2")},
               {QStringLiteral("/dev/sda3"), QStringLiteral("8:3")},
               {QStringLiteral("/dev/zram0"), QStringLiteral("251:0")}};
    const std::string heading = "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n";
    struct Case {
        const char* name;
        std::string swaps;
        bool encrypted;
    };
    const Case cases[] = {
        {"a device that cannot be told", heading + "/dev/dm-9 partition 8388604 0 -2\n", false},
        {"dm-crypt mapping", heading + "/dev/mapper/cryptswap partition 8388604 0 -2\n", true},
        {"file on LVM on LUKS", heading + "/swapfile file 2097148 0 -3\n", true},
        {"file on LVM on a plain mapping", heading + "/data/swapfile file 2097148 0 -3\n", false},
        {"plain partition", heading + "/dev/sda3 partition 8388604 0 -2\n", false},
        {"zram", heading + "/dev/zram0 partition 4194300 0 100\n", false},
        {"crypt beside zram",
         heading + "/dev/mapper/cryptswap partition 8388604 0 -2\n/dev/zram0 partition 4194300 0 100\n",
         false},
        {"no swap", heading, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites proc/swaps while the device tree stays the same, so the cases do
        // not affect one another.
        write("proc/swaps", c.swaps);
        EXPECT_EQ(vazeReadKernelMemory(sources()).swapEncrypted, c.encrypted);
    }
}

// Bundles are gathered from the cache Pools folder and from the custom folder named in
// config.json. The extension is matched in any case, and each name is looked up under the user's
// media folders in mountinfo. Work appears in both folders but counts once.
TEST_F(VazeVirtualMemoryReadTest, SparseDisksMountedFromBothPoolFoldersCountOnce) {
    fs::create_directories(path() / "cache" / "VazeRAM" / "Pools" / "Work.sparsebundle");
    fs::create_directories(path() / "cache" / "VazeRAM" / "Pools" / "Loose.SPARSEBUNDLE");
    fs::create_directories(path() / "cache" / "VazeRAM" / "Pools" / ".Hidden.sparsebundle");
    fs::create_directories(path() / "cache" / "VazeRAM" / "Pools" / "Unmounted.sparsebundle");
    write("cache/VazeRAM/Pools/notes.txt", "x");
    const fs::path custom = path() / "custom pools";
    fs::create_directories(custom / "Work.sparsebundle");
    fs::create_directories(custom / "Extra.sparsebundle");
    // The configured path is written with a leading space and an escaped newline, which the reader
    // must trim away.
    write("support/VazeRAM/config.json", "{\"customPoolDirectory\": \" " + custom.string() + "\\n\"}");
    fs::permissions(path() / "support" / "VazeRAM" / "config.json", fs::perms(0600));
    write("proc/self/mountinfo", "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                                 "415 30 7:3 / /media/ada/Work rw - ext4 /dev/loop3 rw\n"
                                 "416 30 7:4 / /run/media/ada/Extra rw - ext4 /dev/loop4 rw\n"
                                 "417 30 7:5 / /media/ada/Loose rw - ext4 /dev/loop5 rw\n"
                                 "418 30 7:6 / /media/ada/Hidden rw - ext4 /dev/loop6 rw\n");
    capacities = {{QStringLiteral("/media/ada/Work"), {10 * GB, 4 * GB}},
                  {QStringLiteral("/run/media/ada/Extra"), {2 * GB, 3 * GB}},
                  {QStringLiteral("/media/ada/Loose"), {0, 0}},
                  {QStringLiteral("/media/ada/Unmounted"), {50 * GB, 0}},
                  {QStringLiteral("/media/ada/Hidden"), {50 * GB, 0}}};
    const VazeSparseDiskScan scan = vazeScanSparseDisks(sources());
    // Loose has no size; Unmounted is absent from the mount table however its folder measures; the hidden
    // bundle is not listed.
    EXPECT_EQ(scan.count, 2);
    // Work has 10 GB with 4 GB available, so 6 GB is used. Extra claims 3 GB available of 2 GB, so
    // it adds 2 GB of capacity and nothing used. That gives 12 GB of capacity and 6 GB used.
    EXPECT_EQ(scan.capacityBytes, 12 * GB);
    EXPECT_EQ(scan.usedBytes, 6 * GB) << "more available than total counts as nothing used";
    EXPECT_EQ(scan.names, (QStringList{QStringLiteral("Work"), QStringLiteral("Extra")}));

    // Without the config the second folder is not looked at.
    fs::remove(path() / "support" / "VazeRAM" / "config.json");
    // Without the config, only the cache folder is scanned. Work remains, and Extra, which lives
    // only in the custom folder, drops out.
    EXPECT_EQ(vazeScanSparseDisks(sources()).names, QStringList{QStringLiteral("Work")});
}

// The kernel's figures on this machine agree with procps's `free -b`.
TEST(VazeVirtualMemoryLiveTest, AgreesWithFree) {
    // The test skips rather than fails when free cannot start, as on machines without procps.
    QProcess free;
    free.start(QStringLiteral("free"), {QStringLiteral("-b")});
    if (!free.waitForStarted(10000))
        GTEST_SKIP() << "procps's free is not installed";
    ASSERT_TRUE(free.waitForFinished(10000));
    const VazeKernelMemory kernel = vazeReadKernelMemory(VazeVirtualMemorySources::system());
    std::map<QString, QStringList> rows;
    // Each row is keyed by its first word after spaces are collapsed. The Mem: and Swap: rows then
    // hold the total at index 1 and the used figure at index 2.
    for (const QString& line : QString::fromUtf8(free.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() >= 3)
            rows[parts[0]] = parts;
    }
    ASSERT_TRUE(rows.count(QStringLiteral("Mem:")) && rows.count(QStringLiteral("Swap:")));
    EXPECT_EQ(kernel.physicalTotalBytes, rows[QStringLiteral("Mem:")][1].toLongLong());
    // Used memory changes between the two reads, so only its range is checked, not its exact
    // value.
    EXPECT_GE(kernel.physicalUsedBytes, 0);
    EXPECT_LE(kernel.physicalUsedBytes, kernel.physicalTotalBytes);
    EXPECT_EQ(kernel.swapTotalBytes, rows[QStringLiteral("Swap:")][1].toLongLong());
    // Swap in use moves between the two reads; a few pages either way.
    EXPECT_NEAR(static_cast<double>(kernel.swapUsedBytes), rows[QStringLiteral("Swap:")][2].toDouble(),
                64.0 * MB);
}

} // namespace
