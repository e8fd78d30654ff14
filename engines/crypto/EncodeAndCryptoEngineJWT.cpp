// JSON Web Tokens: inspection with HMAC verification, and HS256 signing.
#include <cmath>
#include <cstdint>

#include <openssl/crypto.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/DecimalText.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"
#include "crypto/EncodeAndCryptoEngine.h"
#include "json/JSONCodec.h"
#include "json/JSONParser.h"

namespace VedeRirurCore::EncodeAndCryptoEngine {
namespace {

// Views the text's bytes without copying, so the view is valid only while the text it came from
// lives.
ByteView bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The text of the first pair named `key` whose value is text; pairs with other values are passed over.
std::optional<std::string> extractString(std::string_view key, const StructuredValue::Object& pairs) {
    // For the pairs {"alg":1} then {"alg":"HS256"}, the first is passed over and "HS256" is
    // returned.
    for (const auto& [name, value] : pairs)
        if (name == key && value.isString())
            return std::string(value.asString());
    return std::nullopt;
}

// The first pair named `key` decides: a number of seconds since 1970 gives a date, anything else none.
std::optional<Date> extractNumericDate(std::string_view key, const StructuredValue::Object& pairs) {
    // Unlike extractString, a later pair with the same name is never consulted: {"exp":"soon"}
    // followed by {"exp":5} gives no date.
    for (const auto& [name, value] : pairs) {
        if (name != key)
            continue;
        // Integers become double seconds, so values beyond 2^53 lose precision.
        if (value.isInteger())
            return Date{static_cast<double>(value.asInteger())};
        if (value.isNumber())
            return Date{value.asNumber()};
        return std::nullopt;
    }
    return std::nullopt;
}

// "45s", "1m 30s", "2h 5m", "3d 4h"; nothing where the rounded seconds do not fit in 64 bits (an exp
// claim of 1e300), which a plain conversion would turn into undefined behaviour.
std::optional<std::string> formatShortDelta(double seconds) {
    const double rounded = std::round(seconds);
    // The negated test also turns NaN away; 9223372036854775808.0 is 2^63, the first value int64
    // cannot hold.
    if (!(rounded >= 0 && rounded < 9223372036854775808.0))
        return std::nullopt;
    const auto s = static_cast<std::int64_t>(rounded);
    std::string out;
    const auto part = [&out](std::int64_t value, const char* unit) {
        DecimalText::appendInteger(out, value);
        out += unit;
    };
    // Only the two largest units are shown and the rest is dropped: 3725 s gives "1h 2m" (3725 /
    // 3600 = 1, 3725 % 3600 / 60 = 2) and 90061 s gives "1d 1h".
    if (s < 60) {
        part(s, "s");
    } else if (s < 3600) {
        part(s / 60, "m ");
        part(s % 60, "s");
    } else if (s < 86400) {
        part(s / 3600, "h ");
        part(s % 3600 / 60, "m");
    } else {
        part(s / 86400, "d ");
        part(s % 86400 / 3600, "h");
    }
    return out;
}

// Only the length is compared early; equal lengths take the same time wherever the texts differ.
bool constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Upper case by Unicode's full mapping, as "alg" texts are compared.
std::string upperCased(std::string_view text) {
    // The root locale keeps the result independent of the process locale, so "hs256" always
    // becomes "HS256".
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toUpper(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

// Segments are Base64URL, and base64DecodeData also accepts the standard alphabet and missing
// padding. Bytes that are not UTF-8 are reported as invalidBase64 and never reach the JSON parser.
std::string decodeSegment(std::string_view piece) {
    const Bytes bytes = base64DecodeData(piece, true);
    std::string text(bytes.begin(), bytes.end());
    if (!UnicodeText::isValidUTF8(text))
        throw VedeRirurError::invalidBase64();
    return text;
}

// Unpadded Base64URL, the form in which signatures appear in a token.
std::string base64URL(const Bytes& bytes) {
    return base64Encode(ByteView(bytes), true);
}

// Sets isExpired and both summaries from expiresAt alone; iat and nbf take no part.
void summarizeExpiry(JWTDecoded& decoded, Date referenceDate) {
    if (!decoded.expiresAt) {
        decoded.isExpired = false;
        decoded.expirationSummaryEN = "No exp claim";
        decoded.expirationSummaryTR = "exp alan\xC4\xB1 yok";
        return;
    }
    const double delta = decoded.expiresAt->timeIntervalSince(referenceDate);
    // A delta of exactly zero counts as expired. With exp 90 s after the reference date, d is "1m
    // 30s" and the EN summary says it expires in 1m 30s.
    decoded.isExpired = delta <= 0;
    const std::optional<std::string> d = formatShortDelta(std::fabs(delta));
    // d is absent only when |delta| rounds to 2^63 s or more, or is NaN.
    if (!d) {
        decoded.expirationSummaryEN =
            decoded.isExpired ? "Expired \xC2\xB7 expiry out of range" : "Valid \xC2\xB7 expiry out of range";
        decoded.expirationSummaryTR = decoded.isExpired
                                          ? "S\xC3\xBCresi doldu \xC2\xB7 biti\xC5\x9F zaman\xC4\xB1 "
                                            "aral\xC4\xB1k d\xC4\xB1\xC5\x9F\xC4\xB1nda"
                                          : "Ge\xC3\xA7"
                                            "erli \xC2\xB7 biti\xC5\x9F zaman\xC4\xB1 "
                                            "aral\xC4\xB1k d\xC4\xB1\xC5\x9F\xC4\xB1nda";
        return;
    }
    if (decoded.isExpired) {
        decoded.expirationSummaryEN = "Expired " + *d + " ago";
        decoded.expirationSummaryTR = *d + " \xC3\xB6nce s\xC3\xBCresi doldu";
    } else {
        decoded.expirationSummaryEN = "Valid \xC2\xB7 expires in " + *d;
        decoded.expirationSummaryTR = "Ge\xC3\xA7"
                                      "erli \xC2\xB7 " +
                                      *d + " i\xC3\xA7inde sona erer";
    }
}

// Only the three HMAC names are recognised, so for any other "alg" signatureValid stays unset.
std::optional<HashAlgorithm> verificationAlgorithm(const std::string& upper) {
    if (upper == "HS256")
        return HashAlgorithm::sha256;
    if (upper == "HS384")
        return HashAlgorithm::sha384;
    if (upper == "HS512")
        return HashAlgorithm::sha512;
    return std::nullopt;
}

// Parse errors from JSONParser propagate to the caller unchanged.
StructuredValue parseJSON(std::string_view text) {
    return JSONParser(text).parseRoot();
}

} // namespace

JWTDecoded inspectJWT(std::string_view token, std::optional<std::string_view> secret, Date referenceDate) {
    std::string_view text = UnicodeText::trimmed(token);
    // "Bearer " in any letter case; the letters have no non-ASCII case partner that lower-cases to them.
    static constexpr std::string_view bearer = "bearer ";
    // The first seven bytes are compared case-insensitively against "bearer ", so "BEARER  abc"
    // becomes "abc" after the second trim.
    if (text.size() >= bearer.size()) {
        bool matches = true;
        for (std::size_t i = 0; i < bearer.size() && matches; ++i) {
            const char c = text[i];
            matches = (c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) == bearer[i];
        }
        if (matches)
            text = UnicodeText::trimmed(text.substr(bearer.size()));
    }

    const std::size_t firstDot = text.find('.');
    const std::size_t secondDot =
        firstDot == std::string_view::npos ? firstDot : text.find('.', firstDot + 1);
    // Exactly two dots are required, with a non-empty header and payload. The signature may be
    // empty: "a.b." passes with an empty signature.
    if (secondDot == std::string_view::npos || text.find('.', secondDot + 1) != std::string_view::npos ||
        firstDot == 0 || secondDot == firstDot + 1)
        throw VedeRirurError::invalidJWT(
            "JWT must have 3 dot-separated segments (header.payload.signature).");
    const std::string_view headerPiece = text.substr(0, firstDot);
    const std::string_view payloadPiece = text.substr(firstDot + 1, secondDot - firstDot - 1);
    const std::string_view signaturePiece = text.substr(secondDot + 1);

    // Both segments are decoded before either is parsed, so a Base64 error in the payload is
    // reported ahead of a JSON error in the header.
    const std::string headerText = decodeSegment(headerPiece);
    const std::string payloadText = decodeSegment(payloadPiece);
    const StructuredValue header = parseJSON(headerText);
    const StructuredValue payload = parseJSON(payloadText);
    const StructuredValue::Object* headerPairs = header.ifObject();
    const StructuredValue::Object* payloadPairs = payload.ifObject();
    if (!headerPairs || !payloadPairs)
        throw VedeRirurError::invalidJWT("JWT header and payload must be JSON objects.");

    JWTDecoded decoded;
    decoded.headerJSON = JSONCodec::serialize(header, 2, false, 0, true);
    decoded.payloadJSON = JSONCodec::serialize(payload, 2, false, 0, true);
    // The raw Base64URL text is kept as it stands and is not decoded.
    decoded.signature = std::string(signaturePiece);
    decoded.algorithm = extractString("alg", *headerPairs);
    decoded.issuedAt = extractNumericDate("iat", *payloadPairs);
    decoded.notBefore = extractNumericDate("nbf", *payloadPairs);
    decoded.expiresAt = extractNumericDate("exp", *payloadPairs);
    summarizeExpiry(decoded, referenceDate);

    // Without a secret, or with an empty one, no check is made and signatureValid stays absent.
    if (secret && !secret->empty()) {
        // The claim is trimmed and upper-cased first, so " hs256 " verifies as HS256. A missing
        // "alg" becomes "" and matches nothing.
        const std::string upper = upperCased(UnicodeText::trimmed(decoded.algorithm.value_or(std::string())));
        // "none" gives false even when a secret is supplied.
        if (upper == "NONE") {
            decoded.signatureValid = false;
        } else if (const auto algorithm = verificationAlgorithm(upper)) {
            // The signing input is the token's own text, never a re-encoding of the decoded parts.
            const std::string_view signingInput = text.substr(0, secondDot);
            // text is the trimmed token after any "Bearer " has been dropped, and substr(0,
            // secondDot) is "header.payload" without the final dot.
            const std::string expected = base64URL(hmac(*algorithm, bytesOf(*secret), bytesOf(signingInput)));
            // expected is unpadded Base64URL, so a signature written with padding or with the
            // standard alphabet compares unequal.
            decoded.signatureValid = constantTimeEquals(expected, signaturePiece);
        }
    }
    return decoded;
}

// The header is signed as given: its "alg" is neither checked nor set to HS256.
std::string signHS256JWT(std::string_view headerJSON, std::string_view payloadJSON, std::string_view secret) {
    if (secret.empty())
        throw VedeRirurError::invalidJWT("Secret key cannot be empty for HS256 signing.");
    // Both texts are parsed and rewritten compactly, so white space in the input does not reach
    // the token and invalid JSON throws before any signing.
    const std::string header = JSONCodec::serialize(parseJSON(headerJSON), 0, false, 0, false);
    const std::string payload = JSONCodec::serialize(parseJSON(payloadJSON), 0, false, 0, false);
    std::string token = base64Encode(header, true);
    token += '.';
    token += base64Encode(payload, true);
    // The MAC covers the "header.payload" built so far, before the second dot is appended.
    const Bytes mac = hmac(HashAlgorithm::sha256, bytesOf(secret), bytesOf(token));
    token += '.';
    token += base64URL(mac);
    return token;
}

} // namespace VedeRirurCore::EncodeAndCryptoEngine
