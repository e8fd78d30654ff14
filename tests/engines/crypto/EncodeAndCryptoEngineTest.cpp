/*
 * Tests the engine's Base64, URL percent-encoding and URL breakdown. The Base64 tests cover known
 * vectors in both alphabets and the strict decoder's rules on white space, padding and stray
 * characters. They also cover the UTF-8 check in text decoding, and round trips at every length
 * below 300 through the Into variants that reuse output buffers. The URL tests cover encoding to
 * unreserved characters, all-or-nothing decoding, splitting references into parts and query items,
 * and the single error raised for malformed text. Two helpers turn bytes into text and capture a
 * thrown error's case.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/VedeRirurError.h"
#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

namespace {

// One char per byte, so byte results compare against string literals.
std::string textOf(const Engine::Bytes& b) {
    return {b.begin(), b.end()};
}

// Runs `call` and returns the error's case, or nothing when it did not throw.
template <typename Call>
std::optional<VedeRirurError::Case> errorOf(Call call) {
    // Only VedeRirurError is caught; any other exception escapes and fails the test.
    try {
        call();
    } catch (const VedeRirurError& e) {
        return e.errorCase();
    }
    return std::nullopt;
}

// The URL-safe output drops padding, and the standard decoder also accepts unpadded URL-safe text,
// so either form decodes with either flag.
TEST(EncodeAndCryptoEngineBase64, RFC4648Vectors) {
    const struct {
        const char* text;
        const char* standard;
        const char* urlSafe;
    } cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"Hello", "SGVsbG8=", "SGVsbG8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::base64Encode(std::string_view(c.text), false), c.standard);
        EXPECT_EQ(Engine::base64Encode(std::string_view(c.text), true), c.urlSafe);
        EXPECT_EQ(Engine::base64Decode(c.standard, false), c.text);
        EXPECT_EQ(Engine::base64Decode(c.urlSafe, true), c.text);
        EXPECT_EQ(Engine::base64Decode(c.urlSafe, false), c.text);
    }
    // Two bytes whose encoding uses the alphabet-specific characters, "+/" in standard and "-_" in
    // URL-safe.
    const Engine::Bytes fbff{0xFB, 0xFF};
    EXPECT_EQ(Engine::base64Encode(fbff, false), "+/8=");
    EXPECT_EQ(Engine::base64Encode(fbff, true), "-_8");
}

// Outer white space is trimmed, including non-ASCII spaces, but inside the text only CR and LF are
// dropped. The remaining length must not be 4n+1. Padding may only close the final group and
// nothing may follow it. Both alphabets, even mixed, decode with either flag. Every rejected row
// must fail as invalidBase64 in both byte and text decoding.
TEST(EncodeAndCryptoEngineBase64, DecodingIsStrict) {
    const struct {
        const char* name;
        std::string input;
        bool urlSafe;
        std::optional<std::string> bytes; // nothing: invalidBase64
    } cases[] = {
        {"missing padding restored", "SGVsbG8", false, "Hello"},
        {"outer spaces and CR LF trimmed", "  SGVsbG8\r\n", false, "Hello"},
        {"inner line feed dropped", "SGVs\nbG8=", false, "Hello"},
        {"inner CR LF dropped", "SGVs\r\nbG8=", false, "Hello"},
        {"several inner line breaks", "S\nG\rV\r\nsbG8", false, "Hello"},
        {"Unicode white space trimmed", "\xE3\x80\x80Zm9v\xE2\x80\xA8", false, "foo"},
        {"one padding character kept", "Zg=", false, "f"},
        {"empty", "", false, ""},
        {"white space only", " \t\r\n ", false, ""},
        {"URL alphabet without flag", "-_8", false, "\xFB\xFF"},
        {"standard alphabet with flag", "+/8=", true, "\xFB\xFF"},
        {"alphabets mixed", "-/8=", false, "\xFB\xFF"},
        {"single character", "S", false, std::nullopt},
        {"length 4n+1", "SGVsb", false, std::nullopt},
        {"length 4n+1 after line breaks", "SGVs\nbG8=\nA", false, std::nullopt},
        {"inner space", "SGVs bG8=", false, std::nullopt},
        {"inner tab", "SGVs\tbG8=", false, std::nullopt},
        {"inner no-break space",
         "SGVs\xC2\xA0"
         "bG8=",
         false, std::nullopt},
        {"trailing garbage after padding", "SGVsbG8=abc", false, std::nullopt},
        {"padding in the middle", "Zg==Zg==", false, std::nullopt},
        {"padding then line and more", "Zg==\nZm8=", false, std::nullopt},
        {"too much padding", "SGVsbG8==", false, std::nullopt},
        {"three padding characters", "Z===", false, std::nullopt},
        {"padding only", "====", false, std::nullopt},
        {"padding inside a group", "Zm=v", false, std::nullopt},
        {"character outside the alphabet", "Zm9v!A==", false, std::nullopt},
        {"non-ASCII letter", "Zm9v\xC3\xA9Zg", false, std::nullopt},
        {"NUL byte", std::string("Zm9v\0Zg", 7), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes) {
            EXPECT_EQ(textOf(Engine::base64DecodeData(c.input, c.urlSafe)), *c.bytes);
        } else {
            EXPECT_EQ(errorOf([&] { Engine::base64DecodeData(c.input, c.urlSafe); }),
                      VedeRirurError::Case::invalidBase64);
            EXPECT_EQ(errorOf([&] { Engine::base64Decode(c.input, c.urlSafe); }),
                      VedeRirurError::Case::invalidBase64);
        }
    }
}

// base64DecodeData returns raw bytes, while base64Decode also requires valid UTF-8 and reports its
// absence as invalidBase64. All Base64 failures share one message.
TEST(EncodeAndCryptoEngineBase64, TextDecodingRefusesBytesThatAreNotUTF8) {
    EXPECT_EQ(Engine::base64DecodeData("//8=", false), (Engine::Bytes{0xFF, 0xFF}));
    EXPECT_EQ(errorOf([] { Engine::base64Decode("//8=", false); }), VedeRirurError::Case::invalidBase64);
    EXPECT_EQ(errorOf([] { Engine::base64Decode("7aCA", false); }), // a UTF-8-encoded surrogate
              VedeRirurError::Case::invalidBase64);
    EXPECT_EQ(Engine::base64Decode("w6k=", false), "\xC3\xA9");
    try {
        Engine::base64Decode("S", false);
        FAIL();
    } catch (const VedeRirurError& e) {
        EXPECT_EQ(e.errorDescription(), "Invalid Base64 / Base64URL input.");
    }
}

// Every length around the block sizes of the encoder and decoder, wrapped the way MIME tools wrap it.
TEST(EncodeAndCryptoEngineBase64, RoundTripsBytesAtEveryLength) {
    // The fixed seed gives the same random bytes on every run.
    std::mt19937 random(7);
    // These buffers persist across iterations, so the Into variants must replace their output
    // rather than append to it.
    std::string reused;
    Engine::Bytes decoded;
    for (std::size_t length = 0; length < 300; ++length) {
        SCOPED_TRACE(length);
        Engine::Bytes bytes(length);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        for (const bool urlSafe : {false, true}) {
            Engine::base64EncodeInto(bytes, urlSafe, reused);
            EXPECT_EQ(reused, Engine::base64Encode(bytes, urlSafe));
            // Unpadded URL-safe output is ceil(4n/3); padded standard output is 4 per started
            // group of three. For example, length 4 gives 6 and 8.
            EXPECT_EQ(reused.size(), urlSafe ? (length * 4 + 2) / 3 : (length + 2) / 3 * 4);
            Engine::base64DecodeInto(reused, urlSafe, decoded);
            EXPECT_EQ(decoded, bytes);
            for (const char* lineBreak : {"\n", "\r\n"}) {
                std::string wrapped;
                // Wraps every 76 characters with a break after the last line too, which the
                // trimming and inner CR/LF rules must absorb.
                for (std::size_t i = 0; i < reused.size(); i += 76)
                    wrapped += reused.substr(i, 76) + lineBreak;
                EXPECT_EQ(Engine::base64DecodeData(wrapped, urlSafe), bytes);
            }
        }
    }
}

// Only letters, digits and "-._~" pass. Every other byte, including "%" and each byte of a
// multibyte character, becomes %XX in upper-case hex. Each row also checks the decode back.
TEST(EncodeAndCryptoEngineURL, EncodeLeavesOnlyUnreservedCharacters) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d/\xC3\xA9~", "a%20b%26c%3Dd%2F%C3%A9~"},
        {"+:/?#[]@!$'()*,;", "%2B%3A%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"100%", "100%25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::urlEncode(c.text), c.encoded);
        EXPECT_EQ(Engine::urlDecode(c.encoded), c.text);
    }
}

// Decoding succeeds entirely or not at all. "+" becomes a space and each %XX is decoded once, with
// lower-case hex accepted. A bad or truncated escape, or a result that is not valid UTF-8, returns
// the input unchanged, "+" included.
TEST(EncodeAndCryptoEngineURL, DecodeIsAllOrNothing) {
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"a+b%20c", "a b c"},
        {"%2B", "+"},
        {"%e2%82%ac", "\xE2\x82\xAC"},
        {"%2525", "%25"}, // decoded once, never twice
        {"100%", "100%"},
        {"a+b%zz", "a+b%zz"},
        {"%2", "%2"},
        {"%%41", "%%41"},
        {"a+%FF", "a+%FF"},         // not UTF-8: unchanged, "+" included
        {"%C3", "%C3"},             // truncated sequence
        {"%ED%A0%80", "%ED%A0%80"}, // encoded surrogate
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::urlDecode(c.text), c.decoded);
    }
}

// One expected breakdown as plain strings. Each item is listed as a count from 0, a name and a
// value.
struct URLCase {
    const char* text;
    const char* scheme;
    const char* host;
    const char* port;
    const char* path;
    const char* fragment;
    std::vector<URLQueryParamItem> items;
};

// Parts are percent-decoded once, and a part that would not decode to UTF-8 stays as written.
// Brackets are stripped from literal hosts, userinfo is dropped, and port zeros are trimmed
// ("0080" gives "80"). The query is split on "&" and at the first "=", so "c=x=y" keeps "x=y". A
// literal "+" stays, and an empty piece between "&&" still yields an item, but an empty query
// yields none.
TEST(EncodeAndCryptoEngineURL, BreaksDownURIReferences) {
    const URLCase cases[] = {
        // RFC 3986 section 1.1.2 and 3
        {"ftp://ftp.is.co.za/rfc/rfc1808.txt", "ftp", "ftp.is.co.za", "", "/rfc/rfc1808.txt", "", {}},
        {"http://www.ietf.org/rfc/rfc2396.txt", "http", "www.ietf.org", "", "/rfc/rfc2396.txt", "", {}},
        {"ldap://[2001:db8::7]/c=GB?objectClass?one",
         "ldap",
         "2001:db8::7",
         "",
         "/c=GB",
         "",
         {{0, "objectClass?one", ""}}},
        {"mailto:John.Doe@example.com", "mailto", "", "", "John.Doe@example.com", "", {}},
        {"news:comp.infosystems.www.servers.unix",
         "news",
         "",
         "",
         "comp.infosystems.www.servers.unix",
         "",
         {}},
        {"tel:+1-816-555-1212", "tel", "", "", "+1-816-555-1212", "", {}},
        {"telnet://192.0.2.16:80/", "telnet", "192.0.2.16", "80", "/", "", {}},
        {"urn:oasis:names:specification:docbook:dtd:xml:4.1.2",
         "urn",
         "",
         "",
         "oasis:names:specification:docbook:dtd:xml:4.1.2",
         "",
         {}},
        {"foo://example.com:8042/over/there?name=ferret#nose",
         "foo",
         "example.com",
         "8042",
         "/over/there",
         "nose",
         {{0, "name", "ferret"}}},
        // relative references (RFC 3986 section 5.4)
        {"g;x?y#s", "", "", "", "g;x", "s", {{0, "y", ""}}},
        {"../g", "", "", "", "../g", "", {}},
        {"//g", "", "g", "", "", "", {}},
        {"?y", "", "", "", "", "", {{0, "y", ""}}},
        {"#s", "", "", "", "", "s", {}},
        {"hello", "", "", "", "hello", "", {}},
        // parts are percent-decoded once; query items keep "+", repeats and names without value
        {"https://example.com:8443/a%20b?q=1&q=2&flag#top",
         "https",
         "example.com",
         "8443",
         "/a b",
         "top",
         {{0, "q", "1"}, {1, "q", "2"}, {2, "flag", ""}}},
        {"  http://h/?a=1+2&b=%2B&c=x=y&=v&&d=%25 \n",
         "http",
         "h",
         "",
         "/",
         "",
         {{0, "a", "1+2"}, {1, "b", "+"}, {2, "c", "x=y"}, {3, "", "v"}, {4, "", ""}, {5, "d", "%"}}},
        {"http://h/?", "http", "h", "", "/", "", {}},
        {"http://user:pw@h:0080", "http", "h", "80", "", "", {}},
        {"http://h:/p", "http", "h", "", "/p", "", {}},
        {"http://[::ffff:192.0.2.1]:8080/", "http", "::ffff:192.0.2.1", "8080", "/", "", {}},
        {"http://[v7.fe80::a+en1]/", "http", "v7.fe80::a+en1", "", "/", "", {}},
        {"http://ex%41mple.com/%2F", "http", "exAmple.com", "", "//", "", {}},
        {"http://h/%FF?k%FF=v", "http", "h", "", "/%FF", "", {{0, "k%FF", "v"}}}, // not UTF-8: as written
        {"https://\xE4\xBE\x8B\xE3\x81\x88.jp/\xC3\xA7"
         "ay?q=\xC3\xA7"
         "ay",
         "https",
         "\xE4\xBE\x8B\xE3\x81\x88.jp",
         "",
         "/\xC3\xA7"
         "ay",
         "",
         {{0, "q",
           "\xC3\xA7"
           "ay"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Initialiser order must match URLParsedBreakdown's member order.
        const URLParsedBreakdown expected{c.scheme, c.host, c.port, c.path, c.fragment, c.items};
        EXPECT_EQ(Engine::parseURL(c.text), expected);
    }
}

// Every malformed input raises invalidInput with one fixed message, whatever the cause. Causes
// include spaces or forbidden characters, bad bracketed literals, a port of 99999 or containing a
// letter, bad percent escapes, a second "#", a scheme starting with a digit, and two "@".
TEST(EncodeAndCryptoEngineURL, RejectsMalformedText) {
    const char* cases[] = {
        "",
        "   ",
        "http://exa mple.com/",
        "http://example.com/a b",
        "http://[::1",
        "http://[::1]x/",
        "http://[12345::]/",
        "http://[1:2:3:4:5:6:7:8:9]/",
        "http://[::1::]/",
        "http://[1.2.3.256]/",
        "http://h:99999/",
        "http://h:8a/",
        "http://a/%zz",
        "http://a/%4",
        "a#b#c",
        "http://a/<x>",
        "1a:b",
        "http://a@b@c/",
        "http://h/\"",
        "http://h/\xC2\x85x", // a C1 control is no IRI character
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            Engine::parseURL(text);
            ADD_FAILURE() << "parsed";
        } catch (const VedeRirurError& e) {
            EXPECT_EQ(e.errorCase(), VedeRirurError::Case::invalidInput);
            EXPECT_EQ(e.errorDescription(), "Could not parse URL.");
        }
    }
}

} // namespace
