/*
 * Tests VazeLZFSE::decompress on fixture files from the shared folder and on streams built by
 * hand. A hand-built stream is a run of blocks, each opened by a four-byte magic ("bvx-", "bvxn",
 * "bvx2") with little-endian sizes, and closed by "bvx$"; stream() runs builder lambdas in order
 * into one buffer. The checks cover exact output, all-or-nothing results on truncation or a
 * trailing byte, no crash on flipped bits, the output cap, history shared across blocks, and each
 * plain-table header field made invalid.
 */
#include "platform/VazeLZFSE.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace VevoZov;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Reads the whole file as a byte vector.
Bytes readBytes(const std::filesystem::path& path) {
    return bytesOf(VedeRirurTest::readFile(path));
}

// Little builders for hand-written streams.
void appendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}
// Little-endian: 3 becomes 03 00 00 00, the same bytes the "no end block" case writes by hand.
void appendU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void appendU64(Bytes& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// A raw block is "bvx-", the 32-bit length, then the data stored as is.
void rawBlock(Bytes& out, const std::string& data) {
    appendText(out, "bvx-");
    appendU32(out, static_cast<std::uint32_t>(data.size()));
    appendText(out, data);
}
void endBlock(Bytes& out) {
    appendText(out, "bvx$");
}
// A compressed-table block with no literals and no triples.
auto emptyLZFSE(std::uint32_t rawBytes, std::uint32_t headerSize) {
    // Captures by value, so stream() can run the builder after this call has returned.
    return [=](Bytes& out) {
        appendText(out, "bvx2");
        appendU32(out, rawBytes);
        appendU64(out, std::uint64_t{7} << 60);                          // literal bits 0
        appendU64(out, std::uint64_t{8} << 40 | std::uint64_t{7} << 60); // 8 LMD payload bytes, LMD bits 0
        appendU64(out, headerSize);
        appendU64(out, 0); // the LMD payload
    };
}

// A failed decode shows as "<failure>", which can never equal an expected "", so an empty output
// and a failure stay distinct.
std::string textOf(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<failure>");
}

} // namespace

TEST(VazeLZFSETest, FixturesDecodeToTheFilesBesideThem) {
    // Binds shared to the shared folder that holds the fixtures.
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto dir = shared / "fixtures" / "lzfse";
    for (const char* name : {"flat-tiny.json", "de-small.json", "de-large.json", "random-64k.bin",
                             "repetitive-1m.txt", "v1-tables.json"}) {
        SCOPED_TRACE(name);
        const Bytes compressed = readBytes(dir / (std::string(name) + ".lzfse"));
        const Bytes expected = readBytes(dir / name);
        // An empty expected file would let an empty decode pass unnoticed.
        ASSERT_FALSE(expected.empty());
        const auto decoded = VazeLZFSE::decompress(compressed);
        ASSERT_TRUE(decoded.has_value());
        // The comparison uses ==, so a mismatch prints only the two sizes, not the whole buffers.
        EXPECT_TRUE(*decoded == expected)
            << "decoded " << decoded->size() << " bytes, expected " << expected.size();
    }
}

TEST(VazeLZFSETest, BrokenFixturesFailOrDiffer) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto dir = shared / "fixtures" / "lzfse";
    EXPECT_FALSE(VazeLZFSE::decompress(readBytes(dir / "truncated.json.lzfse")));
    EXPECT_FALSE(VazeLZFSE::decompress(readBytes(dir / "garbage.json.lzfse")));
    // No checksum in the format: a flipped byte may still decode, but never to the original.
    const auto flipped = VazeLZFSE::decompress(readBytes(dir / "bitflip.json.lzfse"));
    // A flipped byte may also fail outright; only a successful decode is compared.
    if (flipped) {
        EXPECT_NE(*flipped, readBytes(dir / "de-small.json"));
    }
}

// The result is the whole output or nothing: every proper prefix fails, and so does a trailing byte.
TEST(VazeLZFSETest, EveryTruncationAndTrailingByteFails) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto dir = shared / "fixtures" / "lzfse";
    for (const char* name : {"flat-tiny.json.lzfse", "de-small.json.lzfse", "repetitive-1m.txt.lzfse",
                             "v1-tables.json.lzfse", "random-64k.bin.lzfse"}) {
        SCOPED_TRACE(name);
        const Bytes whole = readBytes(dir / name);
        ASSERT_TRUE(VazeLZFSE::decompress(whole));
        // Every cut of the small streams; a sample of the large one.
        const std::size_t step = whole.size() > 10000 ? 97 : 1;
        for (std::size_t cut = 0; cut < whole.size(); cut += step) {
            // cut stays below whole.size(), so each prefix lacks at least the last byte.
            const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            ASSERT_FALSE(VazeLZFSE::decompress(prefix)) << "prefix of " << cut << " bytes decoded";
        }
        Bytes longer = whole;
        // One zero byte after the end block must make the whole stream fail.
        longer.push_back(0);
        EXPECT_FALSE(VazeLZFSE::decompress(longer));
    }
}

// Corrupt bytes anywhere must give a failure or some output, never a crash or an overread (ASan).
TEST(VazeLZFSETest, FlippedBitsAnywhereAreSafe) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto dir = shared / "fixtures" / "lzfse";
    for (const char* name : {"de-small.json.lzfse", "repetitive-1m.txt.lzfse", "v1-tables.json.lzfse"}) {
        SCOPED_TRACE(name);
        const Bytes whole = readBytes(dir / name);
        std::size_t failures = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            Bytes copy = whole;
            // Each copy flips one bit, bit i % 8 of byte i, e.g. byte 0 bit 0 and byte 9 bit 1, so
            // every byte is touched once.
            copy[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
            // The bool from the negated optional counts as 0 or 1.
            failures += !VazeLZFSE::decompress(copy);
        }
        // Flips in headers, tables and code are mostly caught; only literal and extra bits go unnoticed.
        EXPECT_GT(failures, 0u);
    }
}

TEST(VazeLZFSETest, OutputCapIsHonoured) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const auto dir = shared / "fixtures" / "lzfse";
    const Bytes compressed = readBytes(dir / "repetitive-1m.txt.lzfse");
    // 999,999 fails and 1,000,000 passes, so the cap is inclusive and the output is more than
    // 999,999 bytes but no more than 1,000,000.
    EXPECT_FALSE(VazeLZFSE::decompress(compressed, 999'999));
    EXPECT_TRUE(VazeLZFSE::decompress(compressed, 1'000'000));
}

// Matches reach back into earlier blocks: the later blocks of the large pack cannot stand alone.
TEST(VazeLZFSETest, HistoryCarriesAcrossLZFSEBlocks) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const Bytes whole = readBytes(shared / "fixtures" / "lzfse" / "de-large.json.lzfse");
    const std::string text(whole.begin(), whole.end());
    // The search starts at offset 4, skipping the first block's magic at 0.
    const auto second = text.find("bvx2", 4);
    ASSERT_NE(second, std::string::npos);
    const Bytes tail(whole.begin() + static_cast<std::ptrdiff_t>(second), whole.end());
    EXPECT_FALSE(VazeLZFSE::decompress(tail));
    // The first block alone is fine and gives the start of the pack.
    Bytes head(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(second));
    // Appending the end block turns the first block alone into a complete stream.
    appendText(head, "bvx$");
    const auto start = VazeLZFSE::decompress(head);
    ASSERT_TRUE(start.has_value());
    const Bytes expected = readBytes(shared / "fixtures" / "lzfse" / "de-large.json");
    ASSERT_LT(start->size(), expected.size());
    // The first block's output must be a proper prefix of the expected file.
    EXPECT_TRUE(std::equal(start->begin(), start->end(), expected.begin()));
}

// A stream of the given blocks, each written by one of the builders above, then the end block.
template <typename... Builders>
Bytes stream(Builders... builders) {
    Bytes out;
    (builders(out), ...);
    // The end block follows all builders, so stream() with no arguments is just "bvx$".
    endBlock(out);
    return out;
}
// The string is captured by value, so the lambda owns its data.
auto raw(std::string data) {
    return [data](Bytes& out) { rawBlock(out, data); };
}
// An LZVN block is "bvxn", the output size, the code size, then the code. The list is copied into
// a vector because an initializer_list's backing array does not outlive the call.
auto lzvn(std::uint32_t rawBytes, std::initializer_list<std::uint8_t> code) {
    return [rawBytes, code = Bytes(code)](Bytes& out) {
        appendText(out, "bvxn");
        appendU32(out, rawBytes);
        appendU32(out, static_cast<std::uint32_t>(code.size()));
        out.insert(out.end(), code.begin(), code.end());
    };
}

TEST(VazeLZFSETest, HandWrittenStreams) {
    auto bytes = [](const std::string& text) { return bytesOf(text); };
    // An empty optional marks a case that must fail.
    const std::optional<std::string> fails;
    struct Case {
        const char* name;
        Bytes stream;
        std::optional<std::string> expected; // nothing: must fail
    };
    // In "no end block", a raw block of 3 bytes ("abc") has no "bvx$" after it. "raw block longer
    // than the input" declares 0xFFFFFFFF bytes with 4 present, and the 4 GiB case claims
    // 0xFFFFFFFF output from empty content.
    const Case cases[] = {
        {"empty input", {}, fails},
        {"end block only", stream(), ""},
        {"no end block", Bytes{'b', 'v', 'x', '-', 3, 0, 0, 0, 'a', 'b', 'c'}, fails},
        {"short magic", bytes("bvx"), fails},
        {"unknown block", bytes("bvx3bvx$"), fails},
        {"bytes after the end", bytes("bvx$bvx$"), fails},
        {"raw blocks in a row", stream(raw("ab"), raw(""), raw("c")), "abc"},
        {"raw block longer than the input",
         Bytes{'b', 'v', 'x', '-', 0xFF, 0xFF, 0xFF, 0xFF, 'b', 'v', 'x', '$'}, fails},
        // LMD-long (L 0, M 8, D 8) then match-short (M 4) reuse the raw block before them.
        {"LZVN match into the previous block",
         stream(raw("abcdefgh"), lzvn(12, {0x2F, 0x08, 0x00, 0xF4, 0x06, 0, 0, 0, 0, 0, 0, 0})),
         "abcdefghabcdefghabcd"},
        // Literal-short "ab", then LMD-short with L 1 ("c"), M 7, D 3: the overlapping copy repeats a
        // pattern.
        {"LZVN overlapping match",
         stream(lzvn(10, {0xE2, 'a', 'b', 0x60, 0x03, 'c', 0x06, 0, 0, 0, 0, 0, 0, 0})), "abcabcabca"},
        {"LZVN no-ops and a long literal",
         stream(lzvn(16, {0x0E, 0x16, 0xE0, 0x00, 'a', 'b', 'c',  'd', 'e', 'f', 'g', 'h', 'i', 'j',
                          'k',  'l',  'm',  'n',  'o', 'p', 0x06, 0,   0,   0,   0,   0,   0,   0})),
         "abcdefghijklmnop"},
        {"LZVN previous distance does not carry into the next block",
         stream(lzvn(4, {0xE1, 'a', 0x00, 0x01, 0x06, 0, 0, 0, 0, 0, 0, 0}),
                lzvn(1, {0xF1, 0x06, 0, 0, 0, 0, 0, 0, 0})),
         fails},
        {"LZVN match before the stream start",
         stream(lzvn(4, {0xE1, 'a', 0x00, 0x02, 0x06, 0, 0, 0, 0, 0, 0, 0})), fails},
        {"LZVN distance zero", stream(lzvn(4, {0xE1, 'a', 0x00, 0x00, 0x06, 0, 0, 0, 0, 0, 0, 0})), fails},
        {"LZVN invalid opcode", stream(lzvn(1, {0xE1, 'a', 0x1E, 0x06, 0, 0, 0, 0, 0, 0, 0})), fails},
        {"LZVN output short of its size", stream(lzvn(2, {0xE1, 'a', 0x06, 0, 0, 0, 0, 0, 0, 0})), fails},
        {"LZVN output beyond its size", stream(lzvn(1, {0xE2, 'a', 'b', 0x06, 0, 0, 0, 0, 0, 0, 0})), fails},
        {"LZVN code after its end", stream(lzvn(1, {0xE1, 'a', 0x06, 0, 0, 0, 0, 0, 0, 0, 0x0E})), fails},
        {"LZVN without its end", stream(lzvn(1, {0xE1, 'a'})), fails},
        {"LZVN literals past the code", stream(lzvn(3, {0xE3, 'a'})), fails},
        // Header only, empty tables, no literals, no triples: just the eight zero bytes of the LMD payload.
        {"LZFSE block without content", stream(emptyLZFSE(0, 32)), ""},
        {"LZFSE header size below its fixed part", stream(emptyLZFSE(0, 31)), fails},
        {"LZFSE block claiming 4 GiB from nothing", stream(emptyLZFSE(0xFFFFFFFF, 32)), fails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = VazeLZFSE::decompress(c.stream);
        if (c.expected) {
            // Compared as text, so a failure prints "<failure>" instead of nothing.
            EXPECT_EQ(textOf(decoded), *c.expected);
        } else {
            EXPECT_FALSE(decoded) << "decoded to " << textOf(decoded);
        }
    }
}

// Header fields of the plain-table block, each made invalid in turn.
TEST(VazeLZFSETest, CorruptPlainTableHeadersFail) {
    VEDERIRUR_REQUIRE_SHARED(shared);
    const Bytes whole = readBytes(shared / "fixtures" / "lzfse" / "v1-tables.json.lzfse");
    ASSERT_TRUE(VazeLZFSE::decompress(whole));
    // memcpy reads a field at any offset without an unaligned access.
    auto u32At = [&](std::size_t offset) {
        std::uint32_t value;
        std::memcpy(&value, whole.data() + offset, 4);
        return value;
    };
    auto u16At = [&](std::size_t offset) {
        std::uint16_t value;
        std::memcpy(&value, whole.data() + offset, 2);
        return value;
    };
    struct Patch {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
        int width;
    };
    // Each value is chosen to differ from what the fixture holds, e.g. the output size one more or
    // one less than its own. The D frequency patch sits at 130 + 2 * 63 = 256, the 64th 16-bit
    // entry from offset 130.
    const Patch patches[] = {
        {"output size one more", 4, u32At(4) + 1, 4},
        {"output size one less", 4, u32At(4) - 1, 4},
        {"too many literals", 12, 40004, 4},
        {"too many triples", 16, 10001, 4},
        {"fewer triples", 16, u32At(16) - 1, 4},
        {"literal payload longer", 20, u32At(20) + 1, 4},
        {"LMD payload shorter", 24, u32At(24) - 1, 4},
        {"literal bits -8", 28, 0xFFFFFFF8, 4},
        {"literal bits 1", 28, 1, 4},
        {"literal state out of range", 32, 1024, 2},
        {"LMD bits -8", 40, 0xFFFFFFF8, 4},
        {"L state out of range", 44, 64, 2},
        {"M state out of range", 46, 64, 2},
        {"D state out of range", 48, 256, 2},
        {"L frequencies above their table", 50, u16At(50) + 64u, 2},
        {"literal frequencies above their table", 258, u16At(258) + 1024u, 2},
        {"D frequencies short of their table", 130 + 2 * 63, 0, 2},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.name);
        Bytes copy = whole;
        // Writes the low width bytes little-endian, e.g. 1024 with width 2 gives 00 04.
        for (int i = 0; i < patch.width; ++i)
            copy[patch.offset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(patch.value >> (8 * i));
        // A patch that changes nothing would decode fine, so it is skipped rather than counted as
        // a miss.
        if (copy == whole)
            continue; // the field already held that value
        EXPECT_FALSE(VazeLZFSE::decompress(copy));
    }
}
