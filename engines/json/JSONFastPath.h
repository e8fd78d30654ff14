#pragma once

#include <optional>
#include <string_view>

#include <simdjson.h>

// simdjson as the fast path of the JSON reader and writer. It reads valid documents several times faster
// than the exact reader; on any failure (its errors, limits or allocation) nothing is returned and the
// exact reader runs instead, so messages and positions always come from that one reader.
namespace VedeRirurCore::JSONFastPath {

// Texts shorter than this go straight to the exact reader: simdjson's fixed costs outweigh its speed.
inline constexpr std::size_t minimumSize = 256;

// The root of the text as simdjson reads it on this thread's parser, with the exact reader's depth limit;
// valid until the next call on the same thread. Nothing when simdjson refuses the text for any reason.
// `readable` is how many bytes may be read from text.data(): with simdjson's padding beyond the text there,
// the text is read in place instead of copied.
std::optional<simdjson::dom::element> read(std::string_view text, std::size_t readable = 0);

// The text of the last successful read() on this thread, as read: the padded copy or the caller's text,
// either way with simdjson's padding readable past its end. A text read in place must still live.
std::string_view lastRead();

// The text of the last successful read() on this thread with the white space outside its strings removed,
// in a buffer of this thread reused by the next call; everything else is kept as written. A text read in
// place must still live.
std::string_view minifiedLastRead();

// Lets go of this thread's parser and buffers, grown to the largest text read here; the next read makes
// them again. For a worker thread whose big texts are gone.
void releaseThreadState();

} // namespace VedeRirurCore::JSONFastPath
