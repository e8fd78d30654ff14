/*
 * Decodes LZFSE-format streams: a chain of raw, LZVN, LZFSE v1 and v2 blocks, ended by an end
 * marker. decompress first walks every block header through frameBlock to total the output and
 * reject bad input. A heap-allocated Decoder then walks the blocks again, decoding each one into a
 * single output vector sized in advance, with copySlack spare bytes for chunked copies. An LZFSE
 * block builds finite-state entropy tables from its header's frequencies, decodes the literals
 * with four interleaved states, then decodes (literal length, match length, distance) triples from
 * a second backward bit stream and replays them. Every length and distance is checked before it is
 * copied.
 */
#include "VazeLZFSE.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace VevoZov::VazeLZFSE {
namespace {

constexpr std::uint32_t magicEnd = 0x24787662;  // "bvx$"
constexpr std::uint32_t magicRaw = 0x2D787662;  // "bvx-"
constexpr std::uint32_t magicLZVN = 0x6E787662; // "bvxn"
constexpr std::uint32_t magicV1 = 0x31787662;   // "bvx1"
constexpr std::uint32_t magicV2 = 0x32787662;   // "bvx2"

constexpr std::size_t rawHeaderSize = 8;
constexpr std::size_t lzvnHeaderSize = 12;
// The v1 header carries all 360 frequencies as 16-bit values from offset 50, so it is far larger
// than the v2 fixed part, which is followed by a packed frequency area.
constexpr std::size_t v1HeaderSize = 772;
constexpr std::size_t v2FixedHeaderSize = 32;

// These caps are enforced by parseLZFSEHeader; maxLiterals also sizes the decoder's literal
// buffer.
constexpr std::uint32_t maxLiterals = 40000;
constexpr std::uint32_t maxMatches = 10000;
// This is the longest match one symbol can give: base 312 plus 11 extra bits, 312 + 2047 = 2359.
constexpr std::uint32_t maxMatchLength = 2359;
// Match lengths up to 15 take no extra bits; beyond that each extra bit adds at most this many bytes.
constexpr std::uint32_t maxFreeMatchLength = 15;
constexpr std::uint32_t maxMatchBytesPerExtraBit = 215;
// The longest output one byte of LZVN code can stand for: a two-byte match of 271 bytes.
constexpr std::uint64_t maxLZVNExpansion = 136;

// The table sizes must be powers of two, because buildTable takes log2 of them with countr_zero.
// The literal, L, M and D symbol counts add up to 360 frequencies.
constexpr std::uint32_t literalStates = 1024;
constexpr std::uint32_t lStates = 64;
constexpr std::uint32_t mStates = 64;
constexpr std::uint32_t dStates = 256;
constexpr std::size_t lSymbols = 20;
constexpr std::size_t mSymbols = 20;
constexpr std::size_t dSymbols = 64;
constexpr std::size_t literalSymbols = 256;
constexpr std::size_t frequencyCount = lSymbols + mSymbols + dSymbols + literalSymbols;

// Copies work in whole 8- and 16-byte chunks, so buffers keep this much room past their last real byte.
constexpr std::size_t copySlack = 32;

// Assembles the value byte by byte, so it is independent of host byte order and alignment; the
// caller guarantees sizeof(T) readable bytes.
template <typename T>
T loadLE(const std::uint8_t* p) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(p[i]) << (8 * i);
    return value;
}

// ---- Block framing --------------------------------------------------------------------------------

struct LZFSEHeader {
    std::uint32_t rawBytes = 0;
    std::uint32_t literals = 0;
    std::uint32_t matches = 0;
    std::uint32_t literalPayloadBytes = 0;
    std::uint32_t lmdPayloadBytes = 0;
    // literalBits and lmdBits lie in -7..0: minus the number of padding bits at the top of the
    // payload's last byte, which BackwardBitReader::init checks are zero and then skips.
    std::int32_t literalBits = 0;
    std::int32_t lmdBits = 0;
    std::array<std::uint32_t, 4> literalState{};
    std::uint32_t lState = 0;
    std::uint32_t mState = 0;
    std::uint32_t dState = 0;
    std::uint64_t headerSize = 0;
    // l, m, d then literal frequencies; filled only when the tables are asked for.
    std::array<std::uint16_t, frequencyCount> frequencies{};
};

// The frequency area is read least significant bit first, one variable-length code per frequency, and
// must end exactly in its last byte.
bool decodeFrequencyArea(const std::uint8_t* area, std::size_t size,
                         std::array<std::uint16_t, frequencyCount>& out) {
    // Up to 64 bits are buffered. The low bits pick the code length: 0 gives 2 bits (values 0–1),
    // 01 gives 3 bits, 011 gives 5 bits, 0111 gives 8 bits, and 1111 gives 14 bits with values
    // 24–1047. For example, the byte 0x57 (0101 0111) has low nibble 0111, so it decodes as 8 + 5
    // = 13 and consumes 8 bits.
    std::uint64_t bits = 0;
    unsigned count = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < frequencyCount; ++i) {
        // The refill keeps at least 57 bits buffered while input lasts, enough for the longest
        // 14-bit code.
        while (count <= 56 && next < size) {
            bits |= std::uint64_t{area[next++]} << count;
            count += 8;
        }
        unsigned length;
        unsigned value;
        if ((bits & 1) == 0) {
            length = 2;
            value = (bits >> 1) & 1;
        } else if ((bits & 2) == 0) {
            length = 3;
            value = 2 + ((bits >> 2) & 1);
        } else if ((bits & 4) == 0) {
            length = 5;
            value = 4 + ((bits >> 3) & 3);
        } else if ((bits & 8) == 0) {
            length = 8;
            value = 8 + ((bits >> 4) & 15);
        } else {
            length = 14;
            value = 24 + ((bits >> 4) & 1023);
        }
        // Running out of bits before all 360 frequencies are read fails.
        if (length > count)
            return false;
        bits >>= length;
        count -= length;
        out[i] = static_cast<std::uint16_t>(value);
    }
    // Every byte must be consumed, with fewer than 8 bits left over, so only padding inside the
    // last byte may remain.
    return next == size && count < 8;
}

// Reads an LZFSE block header from the bytes available. Checks the header's own consistency and that the
// payloads lie inside the input; the frequency tables are decoded only when withTables is set.
bool parseLZFSEHeader(const std::uint8_t* p, std::size_t available, bool compressedTables, bool withTables,
                      LZFSEHeader& h) {
    // v1 stores each field at a fixed offset, the states as 16-bit values.
    if (!compressedTables) {
        if (available < v1HeaderSize)
            return false;
        h.rawBytes = loadLE<std::uint32_t>(p + 4);
        h.literals = loadLE<std::uint32_t>(p + 12);
        h.matches = loadLE<std::uint32_t>(p + 16);
        h.literalPayloadBytes = loadLE<std::uint32_t>(p + 20);
        h.lmdPayloadBytes = loadLE<std::uint32_t>(p + 24);
        h.literalBits = static_cast<std::int32_t>(loadLE<std::uint32_t>(p + 28));
        for (std::size_t i = 0; i < 4; ++i)
            h.literalState[i] = loadLE<std::uint16_t>(p + 32 + 2 * i);
        h.lmdBits = static_cast<std::int32_t>(loadLE<std::uint32_t>(p + 40));
        h.lState = loadLE<std::uint16_t>(p + 44);
        h.mState = loadLE<std::uint16_t>(p + 46);
        h.dState = loadLE<std::uint16_t>(p + 48);
        h.headerSize = v1HeaderSize;
        if (withTables)
            for (std::size_t i = 0; i < frequencyCount; ++i)
                h.frequencies[i] = loadLE<std::uint16_t>(p + 50 + 2 * i);
    } else {
        if (available < v2FixedHeaderSize)
            return false;
        h.rawBytes = loadLE<std::uint32_t>(p + 4);
        // v2 packs its fields into three little-endian 64-bit words. The bit counts are stored
        // plus 7, so a stored 4 means -3.
        const auto w0 = loadLE<std::uint64_t>(p + 8);
        const auto w1 = loadLE<std::uint64_t>(p + 16);
        const auto w2 = loadLE<std::uint64_t>(p + 24);
        h.literals = static_cast<std::uint32_t>(w0 & 0xFFFFF);
        h.literalPayloadBytes = static_cast<std::uint32_t>((w0 >> 20) & 0xFFFFF);
        h.matches = static_cast<std::uint32_t>((w0 >> 40) & 0xFFFFF);
        h.literalBits = static_cast<std::int32_t>((w0 >> 60) & 7) - 7;
        for (std::size_t i = 0; i < 4; ++i)
            h.literalState[i] = static_cast<std::uint32_t>((w1 >> (10 * i)) & 0x3FF);
        h.lmdPayloadBytes = static_cast<std::uint32_t>((w1 >> 40) & 0xFFFFF);
        h.lmdBits = static_cast<std::int32_t>((w1 >> 60) & 7) - 7;
        // In v2 the header size includes the variable frequency area, hence the range check that
        // follows.
        h.headerSize = w2 & 0xFFFFFFFF;
        h.lState = static_cast<std::uint32_t>((w2 >> 32) & 0x3FF);
        h.mState = static_cast<std::uint32_t>((w2 >> 42) & 0x3FF);
        h.dState = static_cast<std::uint32_t>((w2 >> 52) & 0x3FF);
        if (h.headerSize < v2FixedHeaderSize || h.headerSize > available)
            return false;
        if (withTables) {
            // With no frequency area, every frequency is zero. Any literal or match then fails the
            // state checks against a zero sum, so only an empty block gets through.
            if (h.headerSize == v2FixedHeaderSize)
                h.frequencies.fill(0);
            else if (!decodeFrequencyArea(p + v2FixedHeaderSize, h.headerSize - v2FixedHeaderSize,
                                          h.frequencies))
                return false;
        }
    }
    // The literal count must be a multiple of 4 because decodeLiterals writes four literals per
    // step.
    if (h.literals > maxLiterals || h.matches > maxMatches || h.literals % 4 != 0)
        return false;
    if (h.literalBits < -7 || h.literalBits > 0 || h.lmdBits < -7 || h.lmdBits > 0)
        return false;
    // This check only bounds the states by the table sizes; decodeLiterals and decodeTriples later
    // check them against the actual frequency sums.
    if (h.literalState[0] >= literalStates || h.literalState[1] >= literalStates ||
        h.literalState[2] >= literalStates || h.literalState[3] >= literalStates || h.lState >= lStates ||
        h.mState >= mStates || h.dState >= dStates)
        return false;
    // The sum is computed in 64 bits, so three 32-bit sizes cannot wrap before the comparison.
    const std::uint64_t blockSize = h.headerSize + std::uint64_t{h.literalPayloadBytes} + h.lmdPayloadBytes;
    if (blockSize > available)
        return false;
    // The output is sized from this claim, so it must be one the payloads can back: every literal is used at
    // most once, and a match longer than 15 bytes pays for its length in extra bits of the LMD payload.
    const std::uint64_t matchBytes =
        std::min(std::uint64_t{h.matches} * maxMatchLength,
                 std::uint64_t{h.matches} * maxFreeMatchLength +
                     std::uint64_t{h.lmdPayloadBytes} * 8 * maxMatchBytesPerExtraBit);
    // For example, 10 matches with a 2-byte LMD payload give min(10 × 2359, 150 + 2 × 8 × 215) =
    // 3590 match bytes, so with 40 literals rawBytes may be at most 3630.
    return h.rawBytes <= std::uint64_t{h.literals} + matchBytes;
}

struct BlockFrame {
    std::uint32_t magic = 0;
    std::uint64_t size = 0;     // the whole block, header included
    std::uint32_t rawBytes = 0; // what it outputs
};

// The size and output of the block at the start of `rest`, without decoding it.
bool frameBlock(std::span<const std::uint8_t> rest, BlockFrame& frame) {
    // Empty or short input cannot even hold a magic, so framing fails.
    if (rest.size() < 4)
        return false;
    frame.magic = loadLE<std::uint32_t>(rest.data());
    switch (frame.magic) {
    case magicEnd:
        frame.size = 4;
        frame.rawBytes = 0;
        return true;
    case magicRaw:
        if (rest.size() < rawHeaderSize)
            return false;
        frame.rawBytes = loadLE<std::uint32_t>(rest.data() + 4);
        // The size is summed in 64 bits, so a claimed length near 4 GiB cannot wrap past the check
        // against the rest.
        frame.size = rawHeaderSize + std::uint64_t{frame.rawBytes};
        return frame.size <= rest.size();
    case magicLZVN: {
        if (rest.size() < lzvnHeaderSize)
            return false;
        frame.rawBytes = loadLE<std::uint32_t>(rest.data() + 4);
        const std::uint64_t payload = loadLE<std::uint32_t>(rest.data() + 8);
        frame.size = lzvnHeaderSize + payload;
        // The output is capped by what the code can expand to; for example, a 100-byte payload may
        // claim at most 13600 bytes.
        return frame.size <= rest.size() && frame.rawBytes <= payload * maxLZVNExpansion;
    }
    case magicV1:
    case magicV2: {
        LZFSEHeader header;
        // Parses the header without its tables, only for the block's size and output.
        if (!parseLZFSEHeader(rest.data(), rest.size(), frame.magic == magicV2, false, header))
            return false;
        frame.rawBytes = header.rawBytes;
        frame.size = header.headerSize + std::uint64_t{header.literalPayloadBytes} + header.lmdPayloadBytes;
        return true;
    }
    default:
        return false;
    }
}

// ---- Copies ---------------------------------------------------------------------------------------

// Appends `length` bytes that lie `distance` bytes back. Overlapping copies repeat the pattern, as the
// format requires; the destination has copySlack bytes of room past `length`.
inline void copyMatch(std::uint8_t* dst, std::size_t distance, std::size_t length) {
    // Chunked copies may write up to 15 bytes past length, into the slack. With distance of 8 or
    // more, each chunk reads only bytes written before it. Distances 2–7 go byte by byte, so the
    // pattern repeats: distance 3, length 7 over "abc" gives "abcabca". Callers reject distance 0.
    const std::uint8_t* src = dst - distance;
    if (distance >= 16) {
        for (std::size_t i = 0; i < length; i += 16)
            std::memcpy(dst + i, src + i, 16);
    } else if (distance >= 8) {
        for (std::size_t i = 0; i < length; i += 8)
            std::memcpy(dst + i, src + i, 8);
    } else if (distance == 1) {
        std::memset(dst, *src, length);
    } else {
        for (std::size_t i = 0; i < length; ++i)
            dst[i] = src[i];
    }
}

// ---- Finite-state entropy -------------------------------------------------------------------------

// Reads a payload backwards, most significant unread bit first. The window holds `count` valid bits at
// its top and zeros below them, so a read past the payload's first bit yields zeros and drives `count`
// negative, which the next refill (and the end checks) report as an error.
class BackwardBitReader {
public:
    bool init(const std::uint8_t* start, std::size_t size, std::int32_t bits) {
        start_ = start;
        next_ = start + size;
        window_ = 0;
        count_ = 0;
        // The padding cannot exceed the payload; for example, an empty payload with bits -3 fails
        // here.
        if (static_cast<std::int64_t>(size) * 8 + bits < 0)
            return false;
        // The padding bits above the last real bit must be zero.
        if (size > 0 && bits < 0 && (start[size - 1] >> (8 + bits)) != 0)
            return false;
        refill();
        // Skips the padding at the top of the last byte; bits 0 reads nothing.
        read(static_cast<unsigned>(-bits));
        return true;
    }

    // Afterwards at least 56 bits are readable unless the payload is nearly used up.
    bool refill() {
        // A negative count means an earlier read went past the payload's start.
        if (count_ < 0)
            return false;
        if (next_ - start_ >= 8) {
            // Takes whole bytes from the 8 bytes ending at next_ and fills the window to 56–63
            // bits. For example, count 10 takes (63−10)>>3 = 6 bytes and keeps the top 48 of the
            // shifted chunk, giving count 58.
            const unsigned bytes = static_cast<unsigned>(63 - count_) >> 3;
            const auto chunk = loadLE<std::uint64_t>(next_ - 8);
            const unsigned keep = 64 - static_cast<unsigned>(count_) - 8 * bytes;
            window_ |= (chunk >> count_) & (~std::uint64_t{0} << keep);
            next_ -= bytes;
            count_ += static_cast<int>(8 * bytes);
        } else {
            // With fewer than 8 bytes left, bytes are added one at a time at the window's top, so
            // loadLE never reads before start_.
            while (count_ <= 55 && next_ > start_) {
                --next_;
                window_ |= std::uint64_t{*next_} << (56 - count_);
                count_ += 8;
            }
        }
        return true;
    }

    // n ≤ 56 and at most as many bits as the last refill made readable, per group of reads.
    std::uint32_t read(unsigned n) {
        // Shifting by 1 and then by 63−n lets n be 0 without a 64-bit shift; reading 0 bits yields
        // 0.
        const auto value = static_cast<std::uint32_t>((window_ >> 1) >> (63 - n));
        window_ <<= n;
        count_ -= static_cast<int>(n);
        return value;
    }

    // Bits not yet read; negative after reading past the payload's start.
    std::int64_t remaining() const { return count_ + 8 * (next_ - start_); }

private:
    const std::uint8_t* start_ = nullptr;
    const std::uint8_t* next_ = nullptr;
    std::uint64_t window_ = 0;
    int count_ = 0;
};

// Emits symbol for this state; the next state is stateBase plus the next bits bits of the stream.
struct LiteralEntry {
    std::uint16_t stateBase = 0;
    std::uint8_t symbol = 0;
    std::uint8_t bits = 0;
};

struct ValueEntry {
    std::uint8_t totalBits = 0; // state bits then extra bits, read at once
    std::uint8_t extraBits = 0;
    std::uint16_t stateBase = 0;
    std::uint32_t valueBase = 0;
};

// States go to the symbols in order, in runs as long as each frequency; states past the frequency sum
// stay unowned (the caller checks every state against the sum). Returns the sum, or nothing above n.
template <typename Fill>
std::optional<std::uint32_t> buildTable(const std::uint16_t* frequencies, std::size_t symbols,
                                        std::uint32_t n, Fill fill) {
    // The frequencies are summed first; a sum above n cannot be laid over n states.
    std::uint32_t sum = 0;
    for (std::size_t s = 0; s < symbols; ++s)
        sum += frequencies[s];
    if (sum > n)
        return std::nullopt;
    const int logN = std::countr_zero(n);
    std::uint32_t state = 0;
    for (std::size_t s = 0; s < symbols; ++s) {
        const std::uint32_t f = frequencies[s];
        if (f == 0)
            continue;
        // k is log2(n) minus floor(log2 f). For n = 64 and f = 5: k = 4 and t = 128/16 − 5 = 3.
        // States j = 0..2 read 4 bits with bases 16, 32 and 48, and j = 3..4 read 3 bits with
        // bases 0 and 8, together covering 0..63 exactly.
        const int k = logN - (std::bit_width(f) - 1);
        const std::uint32_t t = ((2 * n) >> k) - f;
        // Only sum states are filled; the rest keep the caller's default entry.
        for (std::uint32_t j = 0; j < f; ++j, ++state) {
            if (j < t)
                fill(state, s, static_cast<unsigned>(k), ((f + j) << k) - n);
            else
                fill(state, s, static_cast<unsigned>(k - 1), (j - t) << (k - 1));
        }
    }
    return sum;
}

// L symbol 19 gives base 60 plus 8 extra bits, so a literal run of up to 315 bytes.
constexpr std::array<std::uint32_t, lSymbols> lValueBase = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                            10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
constexpr std::array<std::uint8_t, lSymbols> lExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                           0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
constexpr std::array<std::uint32_t, mSymbols> mValueBase = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                            10, 11, 12, 13, 14, 15, 16, 24, 56, 312};
constexpr std::array<std::uint8_t, mSymbols> mExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                           0, 0, 0, 0, 0, 0, 3, 5, 8, 11};

// Each M symbol's longest match must fit the length-per-extra-bit bound that parseLZFSEHeader's
// output claim relies on; for symbol 19, 2359 ≤ 15 + 215 × 11.
static_assert([] {
    for (std::size_t s = 0; s < mSymbols; ++s) {
        const std::uint32_t longest = mValueBase[s] + (std::uint32_t{1} << mExtraBits[s]) - 1;
        if (longest > maxFreeMatchLength + maxMatchBytesPerExtraBit * mExtraBits[s])
            return false;
    }
    return true;
}());

// Each run of four D symbols gets one more extra bit, and each base follows the previous range:
// symbols 0–3 give 0–3, symbol 4 gives 4–5, symbol 5 gives 6–7. A value of 0 means "reuse the
// previous distance" in decodeTriples.
constexpr std::array<std::uint8_t, dSymbols> dExtraBits = [] {
    std::array<std::uint8_t, dSymbols> bits{};
    for (std::size_t s = 0; s < dSymbols; ++s)
        bits[s] = static_cast<std::uint8_t>(s / 4);
    return bits;
}();
constexpr std::array<std::uint32_t, dSymbols> dValueBase = [] {
    std::array<std::uint32_t, dSymbols> base{};
    for (std::size_t s = 1; s < dSymbols; ++s)
        base[s] = base[s - 1] + (std::uint32_t{1} << dExtraBits[s - 1]);
    return base;
}();
// The largest distance a D symbol can give.
static_assert(dValueBase[63] + (1u << dExtraBits[63]) - 1 == 262139);

template <std::size_t N>
std::optional<std::uint32_t> buildValueTable(const std::uint16_t* frequencies, std::size_t symbols,
                                             std::uint32_t n, std::array<ValueEntry, N>& table,
                                             const std::uint32_t* valueBase, const std::uint8_t* extraBits) {
    // Resets every entry, so states left unowned by buildTable hold zeros rather than an earlier
    // block's entries.
    table.fill(ValueEntry{});
    return buildTable(
        frequencies, symbols, n, [&](std::uint32_t state, std::size_t s, unsigned bits, std::uint32_t base) {
            table[state] = ValueEntry{static_cast<std::uint8_t>(bits + extraBits[s]), extraBits[s],
                                      static_cast<std::uint16_t>(base), valueBase[s]};
        });
}

// The high bits give the state offset, the low extraBits bits the value offset. For example,
// totalBits 5, extraBits 3, stateBase 8 and valueBase 16 with bits 10110 give state 10 and value
// 22.
inline std::uint32_t decodeValue(const ValueEntry& entry, std::uint32_t& state, BackwardBitReader& reader) {
    const std::uint32_t bits = reader.read(entry.totalBits);
    state = entry.stateBase + (bits >> entry.extraBits);
    return entry.valueBase + (bits & ((std::uint32_t{1} << entry.extraBits) - 1));
}

// ---- The decoder ----------------------------------------------------------------------------------

class Decoder {
public:
    // Reserving the whole total plus slack means the per-block resizes in run never reallocate.
    Decoder(std::span<const std::uint8_t> input, std::uint64_t total) : input_(input) {
        out_.reserve(total + copySlack);
    }

    bool run() {
        std::size_t pos = 0;
        for (;;) {
            BlockFrame frame;
            // decompress has already checked this framing; run repeats it to find each block's
            // kind and size.
            if (!frameBlock(input_.subspan(pos), frame))
                return false;
            const std::uint8_t* block = input_.data() + pos;
            // The frame was checked against the input, so these sizes fit.
            const auto size = static_cast<std::size_t>(frame.size);
            // Grows the output to this block's end plus slack, so chunked copies stay inside the
            // vector.
            out_.resize(produced_ + frame.rawBytes + copySlack);
            bool ok = true;
            switch (frame.magic) {
            case magicEnd:
                // The end marker trims the slack, leaving exactly the decoded bytes.
                out_.resize(produced_);
                return true;
            case magicRaw:
                std::memcpy(out_.data() + produced_, block + rawHeaderSize, frame.rawBytes);
                produced_ += frame.rawBytes;
                break;
            case magicLZVN:
                ok = decodeLZVN(block + lzvnHeaderSize, size - lzvnHeaderSize, frame.rawBytes);
                break;
            default:
                // Only the v1 and v2 magics reach here, since frameBlock rejects every other
                // magic.
                ok = decodeLZFSE(block, size, frame.magic == magicV2);
                break;
            }
            if (!ok)
                return false;
            pos += size;
        }
    }

    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    bool decodeLZVN(const std::uint8_t* code, std::size_t size, std::uint32_t rawBytes);
    bool decodeLZFSE(const std::uint8_t* block, std::size_t size, bool compressedTables);
    bool decodeLiterals(const LZFSEHeader& h, const std::uint8_t* payload);
    bool decodeTriples(const LZFSEHeader& h, const std::uint8_t* payload);

    // A span only: the caller's input must outlive the Decoder.
    std::span<const std::uint8_t> input_;
    std::vector<std::uint8_t> out_;
    std::size_t produced_ = 0;

    // The tables are rebuilt for each LZFSE block. Together with literals_ they take more than 47
    // KB, which is why decompress puts the Decoder on the heap.
    std::array<LiteralEntry, literalStates> literalTable_{};
    std::array<ValueEntry, lStates> lTable_{};
    std::array<ValueEntry, mStates> mTable_{};
    std::array<ValueEntry, dStates> dTable_{};
    std::uint32_t literalSum_ = 0;
    std::uint32_t lSum_ = 0;
    std::uint32_t mSum_ = 0;
    std::uint32_t dSum_ = 0;
    // The slack lets decodeTriples copy literals in 16-byte chunks past the last real literal.
    std::array<std::uint8_t, maxLiterals + copySlack> literals_{};
};

bool Decoder::decodeLZFSE(const std::uint8_t* block, std::size_t size, bool compressedTables) {
    LZFSEHeader h;
    if (!parseLZFSEHeader(block, size, compressedTables, true, h))
        return false;
    const std::uint16_t* f = h.frequencies.data();
    // All four tables are built before any sum is checked; a nullopt from any of them rejects the
    // block.
    const auto lSum = buildValueTable(f, lSymbols, lStates, lTable_, lValueBase.data(), lExtraBits.data());
    const auto mSum =
        buildValueTable(f + lSymbols, mSymbols, mStates, mTable_, mValueBase.data(), mExtraBits.data());
    const auto dSum = buildValueTable(f + lSymbols + mSymbols, dSymbols, dStates, dTable_, dValueBase.data(),
                                      dExtraBits.data());
    literalTable_.fill(LiteralEntry{});
    const auto literalSum =
        buildTable(f + lSymbols + mSymbols + dSymbols, literalSymbols, literalStates,
                   [&](std::uint32_t state, std::size_t s, unsigned bits, std::uint32_t base) {
                       literalTable_[state] =
                           LiteralEntry{static_cast<std::uint16_t>(base), static_cast<std::uint8_t>(s),
                                        static_cast<std::uint8_t>(bits)};
                   });
    if (!lSum || !mSum || !dSum || !literalSum)
        return false;
    lSum_ = *lSum;
    mSum_ = *mSum;
    dSum_ = *dSum;
    literalSum_ = *literalSum;

    // The literal payload follows the header, and the LMD payload follows the literal payload.
    const std::uint8_t* literalPayload = block + h.headerSize;
    return decodeLiterals(h, literalPayload) && decodeTriples(h, literalPayload + h.literalPayloadBytes);
}

bool Decoder::decodeLiterals(const LZFSEHeader& h, const std::uint8_t* payload) {
    BackwardBitReader reader;
    if (!reader.init(payload, h.literalPayloadBytes, h.literalBits))
        return false;
    std::uint32_t s0 = h.literalState[0], s1 = h.literalState[1], s2 = h.literalState[2],
                  s3 = h.literalState[3];
    const std::uint32_t sum = literalSum_;
    // The initial states must lie within the sum, or they would index unowned entries.
    if (h.literals > 0 && (s0 >= sum || s1 >= sum || s2 >= sum || s3 >= sum))
        return false;
    std::uint8_t* out = literals_.data();
    for (std::uint32_t i = 0; i < h.literals; i += 4) {
        // One refill per group of four; four reads of at most 10 bits stay within the 56 bits
        // guaranteed.
        if (!reader.refill())
            return false;
        // Four states interleaved over one bit stream.
        const LiteralEntry e0 = literalTable_[s0];
        out[i] = e0.symbol;
        s0 = e0.stateBase + reader.read(e0.bits);
        const LiteralEntry e1 = literalTable_[s1];
        out[i + 1] = e1.symbol;
        s1 = e1.stateBase + reader.read(e1.bits);
        const LiteralEntry e2 = literalTable_[s2];
        out[i + 2] = e2.symbol;
        s2 = e2.stateBase + reader.read(e2.bits);
        const LiteralEntry e3 = literalTable_[s3];
        out[i + 3] = e3.symbol;
        s3 = e3.stateBase + reader.read(e3.bits);
        // A state at or beyond the sum marks a corrupt stream, and is caught before it indexes the
        // table again.
        if (s0 >= sum || s1 >= sum || s2 >= sum || s3 >= sum)
            return false;
    }
    // An intact stream ends with every bit used and the states back where the encoder started.
    return reader.remaining() == 0 && (s0 | s1 | s2 | s3) == 0;
}

// Replays each triple: l literals from the literal buffer, then an m-byte match d bytes back. A d
// of zero reuses the previous distance.
bool Decoder::decodeTriples(const LZFSEHeader& h, const std::uint8_t* payload) {
    BackwardBitReader reader;
    if (!reader.init(payload, h.lmdPayloadBytes, h.lmdBits))
        return false;
    std::uint32_t lState = h.lState, mState = h.mState, dState = h.dState;
    // Same check as for the literals, against each table's own sum.
    if (h.matches > 0 && (lState >= lSum_ || mState >= mSum_ || dState >= dSum_))
        return false;

    std::uint8_t* const base = out_.data();
    std::uint8_t* out = base + produced_;
    // The triples must fill the block's output exactly; blockEnd is where they must stop.
    std::uint8_t* const blockEnd = out + h.rawBytes;
    const std::uint8_t* const literals = literals_.data();
    std::uint32_t cursor = 0;
    // Reset per block, so a first triple asking to reuse a distance fails.
    std::uint32_t previousDistance = 0; // none yet in this block
    for (std::uint32_t i = 0; i < h.matches; ++i) {
        // Per triple, at most 14 + 17 + 23 = 54 bits are read, within the 56 a refill makes
        // available.
        if (!reader.refill())
            return false;
        const std::uint32_t l = decodeValue(lTable_[lState], lState, reader);
        const std::uint32_t m = decodeValue(mTable_[mState], mState, reader);
        const std::uint32_t dv = decodeValue(dTable_[dState], dState, reader);
        if (lState >= lSum_ || mState >= mSum_ || dState >= dSum_)
            return false;
        if (dv != 0)
            previousDistance = dv;
        const std::uint32_t d = previousDistance;
        // cursor never exceeds literals, so this unsigned subtraction cannot wrap.
        if (d == 0 || l > h.literals - cursor)
            return false;
        const auto position = static_cast<std::size_t>(out - base);
        // The distance may reach back into earlier blocks' output, since position counts from the
        // start of out_; it must not reach before that.
        if (d > position + l || l + m > static_cast<std::size_t>(blockEnd - out))
            return false;
        // Chunks may read up to 15 bytes past the used literals (into literals_ slack) and write
        // past out (into the output slack).
        for (std::uint32_t j = 0; j < l; j += 16)
            std::memcpy(out + j, literals + cursor + j, 16);
        out += l;
        cursor += l;
        copyMatch(out, d, m);
        out += m;
    }
    // At most 3 literals may be left unused: the padding that makes the count a multiple of 4.
    if (out != blockEnd || h.literals - cursor > 3)
        return false;
    // The encoder leaves eight zero bytes at the front of the LMD payload and its states at zero.
    if (reader.remaining() != 64 || (lState | mState | dState) != 0)
        return false;
    produced_ += h.rawBytes;
    return true;
}

enum class LZVNKind : std::uint8_t {
    Invalid,
    LMDShort,
    LMDMedium,
    LMDLong,
    LMDPrevious,
    MatchShort,
    MatchLong,
    LiteralShort,
    LiteralLong,
    NoOp,
    End
};

// The order of the checks matters: A0–BF are medium before the low-bit tests, and E0–FF are
// literal and match ops. Low bits 7 mean a 16-bit distance, and low bits 6 mean a
// previous-distance op when op ≥ 0x40. Otherwise bits 3–5 select End (0x06), NoOp (0x0E, 0x16) or
// Invalid. Everything else is short.
constexpr LZVNKind lzvnKind(unsigned op) {
    if (op >= 0xA0 && op <= 0xBF)
        return LZVNKind::LMDMedium;
    if ((op >= 0x70 && op <= 0x7F) || (op >= 0xD0 && op <= 0xDF))
        return LZVNKind::Invalid;
    if (op == 0xE0)
        return LZVNKind::LiteralLong;
    if (op > 0xE0 && op < 0xF0)
        return LZVNKind::LiteralShort;
    if (op == 0xF0)
        return LZVNKind::MatchLong;
    if (op > 0xF0)
        return LZVNKind::MatchShort;
    if ((op & 7) == 7)
        return LZVNKind::LMDLong;
    if ((op & 7) == 6) {
        if (op >> 6 != 0)
            return LZVNKind::LMDPrevious;
        switch ((op >> 3) & 7) {
        case 0:
            return LZVNKind::End;
        case 1:
        case 2:
            return LZVNKind::NoOp;
        default:
            return LZVNKind::Invalid;
        }
    }
    return LZVNKind::LMDShort;
}

// Classified once at compile time, so decoding costs one table lookup per opcode.
constexpr std::array<LZVNKind, 256> lzvnKinds = [] {
    std::array<LZVNKind, 256> kinds{};
    for (unsigned op = 0; op < 256; ++op)
        kinds[op] = lzvnKind(op);
    return kinds;
}();

bool Decoder::decodeLZVN(const std::uint8_t* code, std::size_t size, std::uint32_t rawBytes) {
    const std::uint8_t* p = code;
    const std::uint8_t* const end = code + size;
    std::uint8_t* const base = out_.data();
    std::uint8_t* out = base + produced_;
    std::uint8_t* const outEnd = out + rawBytes;
    // Reset per block; an op that reuses the distance before any was set fails the zero check
    // below.
    std::size_t previousDistance = 0; // none yet in this block
    for (;;) {
        // Running out of code without an End op fails.
        if (p == end)
            return false;
        const unsigned op = *p;
        std::size_t fixed = 1; // opcode and its extra bytes
        std::size_t literalCount = 0;
        std::size_t matchLength = 0;
        std::size_t distance = previousDistance;
        const std::size_t left = static_cast<std::size_t>(end - p);
        switch (lzvnKinds[op]) {
        case LZVNKind::Invalid:
            return false;
        case LZVNKind::End:
            // Eight bytes in all, and they must be the last of the block, which must be complete.
            if (left != 8 || out != outEnd)
                return false;
            produced_ += rawBytes;
            return true;
        case LZVNKind::NoOp:
            ++p;
            continue;
        case LZVNKind::LMDShort:
            if (left < 2)
                return false;
            fixed = 2;
            // For example, op 0x4B with p[1] = 0x10 gives 1 literal, a match of 1 + 3 = 4 bytes,
            // and distance 0x310 = 784.
            literalCount = op >> 6;
            matchLength = ((op >> 3) & 7) + 3;
            distance = ((op & 7) << 8) | p[1];
            break;
        case LZVNKind::LMDMedium: {
            if (left < 3)
                return false;
            fixed = 3;
            const unsigned w = loadLE<std::uint16_t>(p + 1);
            literalCount = (op >> 3) & 3;
            // For example, op 0xA9 with w = 0x0402 gives 1 literal, a match of (1<<2 | 2) + 3 = 9
            // bytes, and distance 256.
            matchLength = ((op & 7) << 2 | (w & 3)) + 3;
            distance = w >> 2;
            break;
        }
        case LZVNKind::LMDLong:
            if (left < 3)
                return false;
            fixed = 3;
            literalCount = op >> 6;
            matchLength = ((op >> 3) & 7) + 3;
            distance = loadLE<std::uint16_t>(p + 1);
            break;
        // Takes no extra byte and keeps distance as previousDistance.
        case LZVNKind::LMDPrevious:
            literalCount = op >> 6;
            matchLength = ((op >> 3) & 7) + 3;
            break;
        case LZVNKind::MatchShort:
            // F1–FF copy 1–15 bytes at the previous distance.
            matchLength = op & 15;
            break;
        case LZVNKind::MatchLong:
            if (left < 2)
                return false;
            fixed = 2;
            // 16–271 bytes at the previous distance.
            matchLength = p[1] + 16u;
            break;
        case LZVNKind::LiteralShort:
            // E1–EF copy 1–15 literal bytes from the code.
            literalCount = op & 15;
            break;
        case LZVNKind::LiteralLong:
            if (left < 2)
                return false;
            fixed = 2;
            literalCount = p[1] + 16u;
            break;
        }
        // The checks above leave left ≥ fixed, so the literals must lie within the code.
        if (literalCount > left - fixed)
            return false;
        // The literals and the match together must fit in the block's remaining output.
        if (literalCount + matchLength > static_cast<std::size_t>(outEnd - out))
            return false;
        std::memcpy(out, p + fixed, literalCount);
        out += literalCount;
        p += fixed + literalCount;
        if (matchLength > 0) {
            // Literal-only ops leave previousDistance unchanged. A bad distance is stored here but
            // fails the check at once.
            previousDistance = distance;
            if (distance == 0 || distance > static_cast<std::size_t>(out - base))
                return false;
            copyMatch(out, distance, matchLength);
            out += matchLength;
        }
    }
}

} // namespace

// Returns nothing for empty, truncated, trailing or corrupt input, or when the output would exceed
// maxOutput. A stream holding only the end marker gives an empty vector.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> input,
                                                    std::size_t maxOutput) {
    // A first pass over the block headers finds the output size, so the output is allocated once and
    // nothing is decoded from a stream that is truncated, has trailing bytes or exceeds the cap.
    std::uint64_t total = 0;
    std::size_t pos = 0;
    for (;;) {
        BlockFrame frame;
        if (!frameBlock(input.subspan(pos), frame))
            return std::nullopt;
        // total is 64-bit and checked after each block, so a chain of large claims stops as soon
        // as the cap is passed.
        total += frame.rawBytes;
        if (total > maxOutput)
            return std::nullopt;
        pos += static_cast<std::size_t>(frame.size);
        if (frame.magic == magicEnd)
            break;
    }
    // Bytes after the end marker reject the stream.
    if (pos != input.size())
        return std::nullopt;
    // A failed allocation of the Decoder or the output becomes nothing rather than an exception.
    try {
        auto decoder = std::make_unique<Decoder>(input, total);
        if (!decoder->run())
            return std::nullopt;
        return decoder->take();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace VevoZov::VazeLZFSE
