/*
 * Tests JWT inspection and HS256 signing against a fixed reference time, so expiry results never
 * depend on the clock. A helper builds unsigned tokens from arbitrary JSON text. inspectJWT is
 * checked for its pretty-printed parts, claim dates, two-language expiry summaries, the order in
 * which malformed input fails, and signature verification. signHS256JWT is checked for compact,
 * normalised output. A published example token and, when present, the Python jwt module serve as
 * outside references; the Python test skips itself if the interpreter or module is missing.
 */
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/VedeRirurError.h"
#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

namespace {

// Seconds since the epoch against which every expiry is judged. For example, exp 1700000090 is 90
// s later and reads "1m 30s".
const Date kReference{1700000000};

// The true flag selects the URL-safe alphabet without padding, the form token segments use.
std::string b64url(std::string_view text) {
    return Engine::base64Encode(text, true);
}

// A token with the given JSON texts and signature, not signed by anything.
std::string token(std::string_view header, std::string_view payload, std::string_view signature = "sig") {
    // Segments are encoded as given, so invalid or non-object JSON can be placed in a token to
    // reach the parse checks. The default "sig" is no real MAC, so with a secret these tokens can
    // only verify as false, or stay unset when the alg is not checkable.
    return b64url(header) + "." + b64url(payload) + "." + std::string(signature);
}

// Returns the thrown error so the caller can compare its case and message. A call that succeeds
// records a failure and returns a placeholder, so the loop still runs the remaining rows.
VedeRirurError errorOf(std::string_view text) {
    try {
        Engine::inspectJWT(text, std::nullopt, kReference);
    } catch (const VedeRirurError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << text;
    return VedeRirurError::invalidInput("none");
}

TEST(EncodeAndCryptoEngineJWT, InspectsHeaderPayloadAndClaims) {
    const std::string text = token(R"({"alg":"HS256","typ":"JWT"})",
                                   R"({"sub":"42","iat":1699999000,"nbf":1.5e9,"exp":1700000090.4})");
    // The surrounding spaces, "Bearer" prefix and trailing newline show that inspectJWT strips
    // these before splitting. The header comes back re-indented with two spaces per level.
    const JWTDecoded decoded = Engine::inspectJWT("  Bearer   " + text + "\n", std::nullopt, kReference);
    EXPECT_EQ(decoded.headerJSON, "{\n  \"alg\": \"HS256\",\n  \"typ\": \"JWT\"\n}");
    EXPECT_EQ(decoded.signature, "sig");
    EXPECT_EQ(decoded.algorithm, "HS256");
    EXPECT_EQ(decoded.issuedAt, Date{1699999000});
    EXPECT_EQ(decoded.notBefore, Date{1.5e9});
    // Fractional dates are kept exactly. The summary rounds to whole seconds: 90.4 s ahead of
    // kReference shows as "1m 30s".
    EXPECT_EQ(decoded.expiresAt, Date{1700000090.4});
    EXPECT_FALSE(decoded.isExpired);
    EXPECT_EQ(decoded.expirationSummaryEN, "Valid \xC2\xB7 expires in 1m 30s");
    EXPECT_EQ(decoded.expirationSummaryTR, "Ge\xC3\xA7"
                                           "erli \xC2\xB7 1m 30s i\xC3\xA7inde sona erer");
    // Without a secret the signature is not checked, and signatureValid stays unset rather than
    // false.
    EXPECT_EQ(decoded.signatureValid, std::nullopt);
}

TEST(EncodeAndCryptoEngineJWT, ExpirySummaries) {
    // Source text is UTF-8: "·" is U+00B7.
    const char* outOfRangeTR = "bitiş zamanı aralık dışında";
    const struct {
        std::string payload;
        bool expired;
        std::string en;
        std::string tr;
    } cases[] = {
        {R"({"exp":1700000000})", true, "Expired 0s ago", "0s önce süresi doldu"},
        {R"({"exp":1699996400})", true, "Expired 1h 0m ago", "1h 0m önce süresi doldu"},
        {R"({"exp":1700090061})", false, "Valid · expires in 1d 1h", "Geçerli · 1d 1h içinde sona erer"},
        {R"({"exp":1700000059.5})", false, "Valid · expires in 1m 0s", "Geçerli · 1m 0s içinde sona erer"},
        {R"({"exp":1700086399})", false, "Valid · expires in 23h 59m", "Geçerli · 23h 59m içinde sona erer"},
        {R"({"exp":"1700000090"})", false, "No exp claim", "exp alanı yok"},
        {R"({"exp":null,"exp":1700000090})", false, "No exp claim", "exp alanı yok"},
        {R"({"nbf":1800000000})", false, "No exp claim", "exp alanı yok"},
        // Beyond 64-bit seconds: shown as out of range, never converted.
        {R"({"exp":1e300})", false, "Valid · expiry out of range", std::string("Geçerli · ") + outOfRangeTR},
        {R"({"exp":-1e300})", true, "Expired · expiry out of range",
         std::string("Süresi doldu · ") + outOfRangeTR},
        {R"({"exp":1e20})", false, "Valid · expiry out of range", std::string("Geçerli · ") + outOfRangeTR},
        {R"({"exp":9.3e18})", false, "Valid · expiry out of range", std::string("Geçerli · ") + outOfRangeTR},
        {R"({"exp":9000000000000000000})", false, "Valid · expires in 104166666646990d 17h",
         "Geçerli · 104166666646990d 17h içinde sona erer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        const JWTDecoded decoded =
            Engine::inspectJWT(token(R"({"alg":"HS256"})", c.payload), std::nullopt, kReference);
        EXPECT_EQ(decoded.isExpired, c.expired);
        EXPECT_EQ(decoded.expirationSummaryEN, c.en);
        EXPECT_EQ(decoded.expirationSummaryTR, c.tr);
    }
}

// Rows follow the order of checks. The three-segment rule comes first, and an empty header or
// payload piece also fails it. Next, each piece is decoded as Base64 and then as UTF-8. Both
// pieces are then parsed as JSON, and only after that is the object check made. So a header array
// with a broken payload reports the JSON error, not the object error, and a tab after "Bearer" is
// not stripped and fails as Base64.
TEST(EncodeAndCryptoEngineJWT, MalformedTokensFailInOrder) {
    const std::string header = b64url(R"({"alg":"HS256"})");
    const std::string payload = b64url(R"({"a":1})");
    const std::string threeSegments = "JWT must have 3 dot-separated segments (header.payload.signature).";
    const struct {
        const char* name;
        std::string text;
        VedeRirurError error;
    } cases[] = {
        {"two pieces", header + "." + payload, VedeRirurError::invalidJWT(threeSegments)},
        {"four pieces", header + "." + payload + ".sig.", VedeRirurError::invalidJWT(threeSegments)},
        {"empty header", "." + payload + ".sig", VedeRirurError::invalidJWT(threeSegments)},
        {"empty payload", header + "..sig", VedeRirurError::invalidJWT(threeSegments)},
        {"empty", "", VedeRirurError::invalidJWT(threeSegments)},
        {"tab after Bearer", "Bearer\t" + header + "." + payload + ".sig", VedeRirurError::invalidBase64()},
        {"header not Base64", "a!b." + payload + ".sig", VedeRirurError::invalidBase64()},
        {"header not UTF-8", b64url("\xFF\xFE") + "." + payload + ".sig", VedeRirurError::invalidBase64()},
        {"payload not Base64", header + ".A.sig", VedeRirurError::invalidBase64()},
        {"payload not JSON before header array", token("[1]", "{"),
         VedeRirurError::invalidJSON("Unexpected end of input at line 1, column 2.")},
        {"header array", token("[1]", "{}"),
         VedeRirurError::invalidJWT("JWT header and payload must be JSON objects.")},
        {"payload string", token("{}", "\"x\""),
         VedeRirurError::invalidJWT("JWT header and payload must be JSON objects.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VedeRirurError error = errorOf(c.text);
        EXPECT_EQ(error.errorCase(), c.error.errorCase());
        // JSON parse messages are compared by case only, not by their text.
        if (c.error.errorCase() != VedeRirurError::Case::invalidJSON) {
            EXPECT_EQ(error.errorDescription(), c.error.errorDescription());
        }
    }
    // An empty signature piece is allowed; the standard alphabet and padding decode too.
    EXPECT_NO_THROW(Engine::inspectJWT(header + "." + payload + ".", std::nullopt, kReference));
    // The header here is encoded with the padded standard alphabet instead of the URL-safe one,
    // and inspection still accepts it.
    EXPECT_NO_THROW(Engine::inspectJWT(
        Engine::base64Encode(std::string_view("{\"a\":\"\xC3\xBF?\"}"), false) + "." + payload + ".x",
        std::nullopt, kReference));
}

// signatureValid is true only when the HMAC recomputed over the exact header.payload text matches.
// It stays unset with no secret or an empty secret, and when alg is absent, not a string, or not
// an HMAC name such as RS256. With a secret, "none" gives false rather than unset; without one, it
// gives unset.
TEST(EncodeAndCryptoEngineJWT, SignatureChecks) {
    const std::string secret = "s3cret";
    const std::string signedToken =
        Engine::signHS256JWT(R"({"alg":"HS256","typ":"JWT"})", R"({"sub":"1"})", secret);
    // Splits the token at its first dot so a line break can be inserted into the header piece;
    // rest keeps the leading dot.
    const auto [headerPiece, rest] = [&] {
        const std::size_t dot = signedToken.find('.');
        return std::pair{signedToken.substr(0, dot), signedToken.substr(dot)};
    }();
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string_view> secret;
        std::optional<bool> valid;
    } cases[] = {
        {"right secret", signedToken, secret, true},
        {"wrong secret", signedToken, "other", false},
        {"no secret", signedToken, std::nullopt, std::nullopt},
        {"empty secret", signedToken, "", std::nullopt},
        {"signature with padding", signedToken + "=", secret, false},
        {"signature truncated", signedToken.substr(0, signedToken.size() - 1), secret, false},
        {"line break inside the header piece", headerPiece.substr(0, 4) + "\n" + headerPiece.substr(4) + rest,
         secret, false},
        {"lower-case alg with spaces", token(R"({"alg":" hs256 "})", R"({"sub":"1"})", "x"), secret, false},
        {"none", token(R"({"alg":"none"})", "{}", ""), secret, false},
        {"None without secret", token(R"({"alg":"None"})", "{}", ""), std::nullopt, std::nullopt},
        {"RS256", token(R"({"alg":"RS256"})", "{}"), secret, std::nullopt},
        {"no alg", token(R"({"typ":"JWT"})", "{}"), secret, std::nullopt},
        {"alg not text", token(R"({"alg":256})", "{}"), secret, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::inspectJWT(c.text, c.secret, kReference).signatureValid, c.valid);
    }
    // A header piece in the standard alphabet with padding decodes, but the signature covers that text.
    const std::string padded = Engine::base64Encode(std::string_view(R"({"alg":"HS256"})"), false) + ".e30";
    const std::string paddedSigned =
        padded + "." +
        Engine::base64Encode(
            Engine::hmac(Engine::HashAlgorithm::sha256,
                         {reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()},
                         {reinterpret_cast<const std::uint8_t*>(padded.data()), padded.size()}),
            true);
    EXPECT_EQ(Engine::inspectJWT(paddedSigned, secret, kReference).signatureValid, true);
    // Signed with SHA-256 but announced as HS512: checked with SHA-512, so false.
    const std::string hs512Header = Engine::signHS256JWT(R"({"alg":"HS512"})", "{}", secret);
    EXPECT_EQ(Engine::inspectJWT(hs512Header, secret, kReference).signatureValid, false);
    // An "alg" in any case, with spaces around it, is verified with its algorithm and kept as written.
    const std::string spaced = Engine::signHS256JWT(R"({"alg":" hs256 "})", "{}", secret);
    // The earlier "lower-case alg with spaces" row came out false only because its signature "x"
    // is not a real MAC. With a genuine HS256 signature the same alg verifies.
    const JWTDecoded decoded = Engine::inspectJWT(spaced, secret, kReference);
    EXPECT_EQ(decoded.signatureValid, true);
    EXPECT_EQ(decoded.algorithm, " hs256 ");
    // The first text-valued "alg" counts.
    const std::string twoAlgs =
        Engine::signHS256JWT(R"({"alg":1,"alg":"HS256","alg":"HS512"})", "{}", secret);
    EXPECT_EQ(Engine::inspectJWT(twoAlgs, secret, kReference).algorithm, "HS256");
    EXPECT_EQ(Engine::inspectJWT(twoAlgs, secret, kReference).signatureValid, true);
}

TEST(EncodeAndCryptoEngineJWT, SigningWritesCompactJSON) {
    const std::string a =
        Engine::signHS256JWT("{ \"alg\": \"HS256\" ,\n \"typ\":\"JWT\" }", "[1, 2.50, \"\\u00e9\"]", " ");
    const std::string b = Engine::signHS256JWT(R"({"alg":"HS256","typ":"JWT"})", "[1,2.5,\"\xC3\xA9\"]", " ");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.substr(0, a.find('.')), b64url(R"({"alg":"HS256","typ":"JWT"})"));
    try {
        // The empty-secret check runs before the header is parsed; otherwise "not json" would
        // raise a JSON error instead of this message.
        Engine::signHS256JWT("not json", "{}", "");
        FAIL();
    } catch (const VedeRirurError& e) {
        EXPECT_EQ(e.errorDescription(), "JWT Error: Secret key cannot be empty for HS256 signing.");
    }
    try {
        // A valid header with an unparsable payload fails as invalidJSON, so both texts are parsed
        // before signing.
        Engine::signHS256JWT("{}", "{", "k");
        FAIL();
    } catch (const VedeRirurError& e) {
        EXPECT_EQ(e.errorCase(), VedeRirurError::Case::invalidJSON);
    }
}

// RFC 7515 appendix A.1: its key is binary, so the text API can only show that another secret fails.
TEST(EncodeAndCryptoEngineJWT, RFC7515AppendixA1) {
    const std::string text =
        "eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9."
        "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0"
        "cnVlfQ."
        "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
    // The reference time equals the token's exp, so the token counts as expired "0s ago". The
    // wrong secret only shows that verification returns false.
    const JWTDecoded decoded = Engine::inspectJWT(text, "not the key", Date{1300819380});
    EXPECT_EQ(decoded.algorithm, "HS256");
    EXPECT_EQ(decoded.headerJSON, "{\n  \"typ\": \"JWT\",\n  \"alg\": \"HS256\"\n}");
    EXPECT_EQ(decoded.payloadJSON,
              "{\n  \"iss\": \"joe\",\n  \"exp\": 1300819380,\n  \"http://example.com/is_root\": true\n}");
    EXPECT_EQ(decoded.expiresAt, Date{1300819380});
    EXPECT_TRUE(decoded.isExpired);
    EXPECT_EQ(decoded.expirationSummaryEN, "Expired 0s ago");
    EXPECT_EQ(decoded.signatureValid, false);
    // The published key does produce the published signature over the token's own text.
    const Engine::Bytes key = Engine::base64DecodeData(
        "AyM1SysPpbyDfgZld3umj1qzKObwVMkoqQ-EstJQLr_T-1qS0gZH75aKtMN3Yj0iPS4hcgUuTwjAzZr1Z9CAow", true);
    // The signing input is everything before the last dot, that is header.payload as received.
    const std::string input = text.substr(0, text.rfind('.'));
    EXPECT_EQ(Engine::base64Encode(
                  Engine::hmac(Engine::HashAlgorithm::sha256, key,
                               {reinterpret_cast<const std::uint8_t*>(input.data()), input.size()}),
                  true),
              decoded.signature);
}

// Debian's python3-jwt as an independent implementation: its tokens verify here, ours verify there.
std::optional<std::string> runPython(const std::string& script) {
    // Opening the interpreter file for reading serves as a presence check. If it fails, the helper
    // returns nothing, which callers treat as Python being unavailable.
    const char* python = "/usr/bin/python3";
    if (std::FILE* probe = std::fopen(python, "r"))
        std::fclose(probe);
    else
        return std::nullopt;
    // The script is wrapped in single quotes for the shell, so scripts passed here must contain
    // none. Error output is discarded.
    const std::string command = std::string(python) + " -c '" + script + "' 2>/dev/null";
    // pclose is the deleter, so the pipe is closed on any early return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    // release() hands the stream to an explicit pclose so its exit status can be checked. A
    // non-zero status, such as from an uncaught Python exception, yields nothing.
    if (::pclose(pipe.release()) != 0)
        return std::nullopt;
    // Drops the newline that print appends, so output compares directly with expected text.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(EncodeAndCryptoEngineJWT, AgreesWithPythonJWT) {
    // "import jwt" prints nothing, so success is an empty string, which still counts as present in
    // the optional.
    if (!runPython("import jwt"))
        GTEST_SKIP() << "/usr/bin/python3 with the jwt module (Debian python3-jwt) not available";
    const char* secret = "caf\xC3\xA9 secret";
    for (const char* algorithm : {"HS256", "HS384", "HS512"}) {
        SCOPED_TRACE(algorithm);
        const auto minted =
            runPython(std::string("import jwt; print(jwt.encode({\"sub\": \"1\", \"exp\": 1800000000}, "
                                  "\"caf\\u00e9 secret\", algorithm=\"") +
                      algorithm + "\"))");
        ASSERT_TRUE(minted);
        EXPECT_EQ(Engine::inspectJWT(*minted, secret, kReference).signatureValid, true);
        // A secret differing in one character must fail, showing the match above is not
        // accidental.
        EXPECT_EQ(Engine::inspectJWT(*minted, "cafe secret", kReference).signatureValid, false);
        EXPECT_EQ(Engine::inspectJWT(*minted, secret, kReference).algorithm, algorithm);
    }
    const std::string ours =
        Engine::signHS256JWT(R"({"alg":"HS256","typ":"JWT"})", R"({"sub":"1","n":2.5})", secret);
    // Python decodes our token and prints claim n. "2.5" shows the number survives our compact
    // serialisation.
    const auto verified = runPython("import jwt; print(jwt.decode(\"" + ours +
                                    "\", \"caf\\u00e9 secret\", algorithms=[\"HS256\"])[\"n\"])");
    ASSERT_TRUE(verified);
    EXPECT_EQ(*verified, "2.5");
    // A wrong key makes jwt.decode raise, the interpreter exits non-zero, and runPython returns
    // nothing.
    EXPECT_FALSE(runPython("import jwt; jwt.decode(\"" + ours + "\", \"other\", algorithms=[\"HS256\"])"));
}

} // namespace
