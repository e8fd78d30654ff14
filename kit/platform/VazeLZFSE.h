#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// LZFSE decompression for language packs: the whole stream decoded, or a failure, never a part of it.
namespace VevoZov::VazeLZFSE {

// Language packs stay far below this; anything larger is refused rather than decoded.
inline constexpr std::size_t defaultMaxOutput = std::size_t{64} << 20;

// Decodes a complete stream of raw, LZVN and LZFSE blocks ending with the end-of-stream block.
// Returns nothing when the stream is truncated, corrupt, has an unknown block, has bytes after its
// end-of-stream block, or would produce more than maxOutput bytes. Safe on arbitrary input; memory use
// is bounded by maxOutput and by what the input can actually expand to.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> input,
                                                    std::size_t maxOutput = defaultMaxOutput);

} // namespace VevoZov::VazeLZFSE
