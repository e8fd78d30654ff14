#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "crypto/EncodeAndCryptoRecords.h"

// Base64 and URL coding, HTML entities, digests and HMAC. Text is UTF-8; bytes never become text with
// replacement characters: invalid UTF-8 is an error or an unchanged return.
namespace VedeRirurCore::EncodeAndCryptoEngine {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Base64 (RFC 4648 §4, padded, no line breaks) of the text's UTF-8 bytes or of the bytes; with urlSafe
// the Base64URL alphabet without padding.
std::string base64Encode(std::string_view text, bool urlSafe);
std::string base64Encode(ByteView bytes, bool urlSafe);
// The same into a caller's buffer (replacing its contents), so repeated calls reuse its memory.
void base64EncodeInto(ByteView bytes, bool urlSafe, std::string& out);

// Strict decoding: ends trimmed, inner CR and LF dropped, both alphabets accepted, missing padding
// restored, a length of 4n+1, any other character or misplaced "=" throws VedeRirurError::invalidBase64.
Bytes base64DecodeData(std::string_view text, bool urlSafe);
// The same into a caller's buffer (replacing its contents).
void base64DecodeInto(std::string_view text, bool urlSafe, Bytes& out);
// Decoded bytes read as UTF-8; bytes that are not UTF-8 throw invalidBase64 as well.
std::string base64Decode(std::string_view text, bool urlSafe);

// Percent-encodes one URL component: everything but A-Z a-z 0-9 - . _ ~ becomes %XX (upper case).
std::string urlEncode(std::string_view text);
// "+" becomes a space and %XX a byte; a stray "%" or a result that is not UTF-8 gives the input unchanged.
std::string urlDecode(std::string_view text);
// An RFC 3986 URI reference (non-ASCII letters allowed as in IRIs) broken into percent-decoded parts.
// Throws invalidInput "Could not parse URL." for empty or malformed text.
URLParsedBreakdown parseURL(std::string_view text);

// Escapes & < > " ' as &amp; &lt; &gt; &quot; &#39; wherever they occur.
std::string htmlEntitiesEncode(std::string_view text);
// Replaces &#xHEX; &#DEC; and the thirteen named references in one pass; undecodable ones stay as written.
std::string htmlEntitiesDecode(std::string_view text);

enum class HashAlgorithm {
    md5,
    sha1,
    sha256,
    sha384,
    sha512,
};

Bytes digest(HashAlgorithm algorithm, ByteView data);
// HMAC (RFC 2104) keyed with any bytes (a key longer than the block is hashed first).
Bytes hmac(HashAlgorithm algorithm, ByteView key, ByteView data);
// Lower-case hexadecimal, two digits per byte.
std::string hexLowercase(ByteView bytes);

// The five digests of the text's UTF-8 bytes and, for a non-empty secret, HMAC-SHA256 and HMAC-SHA512.
HashBundle computeHashes(std::string_view text, std::optional<std::string_view> hmacSecret);

// Decodes a compact JSON Web Token (ends trimmed, a "Bearer " prefix dropped): header and payload re-written
// as pretty JSON, "alg", the iat/nbf/exp dates and the expiry summaries against `referenceDate`. With a
// non-empty secret an HS256/384/512 signature is checked (constant-time) over the token's own
// header.payload text; "none" never verifies. Throws invalidJWT, invalidBase64 or invalidJSON.
JWTDecoded inspectJWT(std::string_view token, std::optional<std::string_view> secret, Date referenceDate);

// header.payload.signature from the two JSON texts written compactly, signed with HMAC-SHA256 under the
// secret's UTF-8 bytes. Throws invalidJWT for an empty secret, invalidJSON for a text that is not JSON.
std::string signHS256JWT(std::string_view headerJSON, std::string_view payloadJSON, std::string_view secret);

} // namespace VedeRirurCore::EncodeAndCryptoEngine
