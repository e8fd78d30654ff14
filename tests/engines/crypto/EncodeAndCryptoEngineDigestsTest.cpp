/*
 * Checks the engine's digests and HMACs against published test vectors: MD5 from RFC 1321, SHA-1
 * and SHA-2 from FIPS 180-4, and HMAC from RFC 4231. Byte-level calls take a ByteView over a test
 * string, and their results are turned into lowercase hex with hexLowercase. computeHashes is the
 * text entry point: it returns a HashBundle of all five digests, plus two HMACs when a secret is
 * given. Where the inputs allow, tests run both paths on the same vector, so the two must hash
 * exactly the same bytes.
 */
#include <string>

#include <gtest/gtest.h>

#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

namespace {

// Views the string's chars as unsigned bytes without copying, so the view is valid only while the
// string's storage lives; every caller uses it within the same expression.
Engine::ByteView view(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Renders the digest in lowercase hex, the form the vectors below are written in, so results
// compare as plain strings.
std::string hexDigest(Engine::HashAlgorithm algorithm, std::string_view text) {
    return Engine::hexLowercase(Engine::digest(algorithm, view(text)));
}

// One million 'a' bytes, the long-message vector shared by the MD5 and SHA tests, which runs each
// algorithm over many blocks.
const std::string kMillionA(1000000, 'a');

// RFC 1321 appendix A.5.
TEST(EncodeAndCryptoEngineDigests, MD5OfRFC1321) {
    // Each message is checked twice, through the byte API and through the md5 field of
    // computeHashes with no secret, so both paths must give the RFC value.
    const struct {
        std::string text;
        const char* md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters go into the trace, so the million-byte case does not flood
        // the failure output.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(hexDigest(Engine::HashAlgorithm::md5, c.text), c.md5);
        EXPECT_EQ(Engine::computeHashes(c.text, std::nullopt).md5, c.md5);
    }
}

// The FIPS 180-4 example messages (NIST's published digests).
TEST(EncodeAndCryptoEngineDigests, SHAOfFIPS180Examples) {
    using A = Engine::HashAlgorithm;
    const std::string abc = "abc";
    // 56 bytes: the 0x80 pad byte and the 8-byte length no longer fit in one 64-byte block (56 + 1
    // + 8 = 65), so SHA-1 and SHA-256 must pad into a second block.
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // 112 bytes, the same edge for SHA-384 and SHA-512: 112 + 1 + 16 = 129 bytes is past their
    // 128-byte block.
    const std::string twoBlocks64 =
        "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmn"
        "opqklmnopqrlmnopqrsmnopqrstnopqrstu";
    const struct {
        A algorithm;
        // A reference, so the million-byte message is not copied into each case; it binds to the
        // strings above, which outlive the array.
        const std::string& text;
        const char* hex;
    } cases[] = {
        {A::sha1, abc, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {A::sha1, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {A::sha1, kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {A::sha256, abc, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {A::sha256, twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {A::sha256, kMillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {A::sha384, abc,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {A::sha384, twoBlocks64,
         "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
        {A::sha384, kMillionA,
         "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f3d8985"},
        {A::sha512, abc,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454"
         "d4423"
         "643ce80e2a9ac94fa54ca49f"},
        {A::sha512, twoBlocks64,
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d"
         "329ee"
         "b6dd26545e96e55b874be909"},
        {A::sha512, kMillionA,
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb0"
         "09c5c"
         "2c49aa2e4eadb217ad8cc09b"},
    };
    for (const auto& c : cases) {
        // The expected digest names the case, because the same messages repeat across algorithms.
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(hexDigest(c.algorithm, c.text), c.hex);
    }
}

TEST(EncodeAndCryptoEngineDigests, BundleOfTheEmptyTextWithoutSecret) {
    // The empty message's MD5, SHA-1, SHA-256, SHA-384 and SHA-512 come first, then two empty
    // optionals for the keyed values, since no secret is given.
    const HashBundle expected{
        "d41d8cd98f00b204e9800998ecf8427e",
        "da39a3ee5e6b4b0d3255bfef95601890afd80709",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
        "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b",
        "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b9"
        "31bd"
        "47417a81a538327af927da3e",
        std::nullopt,
        std::nullopt,
    };
    EXPECT_EQ(Engine::computeHashes("", std::nullopt), expected);
    // An empty secret is no secret.
    EXPECT_EQ(Engine::computeHashes("", std::string_view()), expected);
}

TEST(EncodeAndCryptoEngineDigests, TextIsHashedAsItsExactUTF8Bytes) {
    // é is the two bytes C3 A9; a trailing line feed changes every digest.
    EXPECT_EQ(Engine::computeHashes("\xC3\xA9", std::nullopt).sha256,
              hexDigest(Engine::HashAlgorithm::sha256, std::string("\xC3\xA9")));
    // The same character given as the single Latin-1 byte E9 must give another digest, so the text
    // is hashed as given and not re-encoded.
    EXPECT_NE(Engine::computeHashes("\xC3\xA9", std::nullopt).sha256,
              hexDigest(Engine::HashAlgorithm::sha256, std::string("\xE9")));
    // All seven fields, the two keyed ones included, must differ when one byte is appended.
    const HashBundle plain = Engine::computeHashes("abc", "k");
    const HashBundle withLineFeed = Engine::computeHashes("abc\n", "k");
    EXPECT_NE(plain.md5, withLineFeed.md5);
    EXPECT_NE(plain.sha1, withLineFeed.sha1);
    EXPECT_NE(plain.sha256, withLineFeed.sha256);
    EXPECT_NE(plain.sha384, withLineFeed.sha384);
    EXPECT_NE(plain.sha512, withLineFeed.sha512);
    EXPECT_NE(plain.hmacSHA256, withLineFeed.hmacSHA256);
    EXPECT_NE(plain.hmacSHA512, withLineFeed.hmacSHA512);
    // A secret of spaces is a secret, used untrimmed.
    EXPECT_NE(Engine::computeHashes("abc", " ").hmacSHA256, Engine::computeHashes("abc", "  ").hmacSHA256);
    // Unlike the empty secret above, a single space yields an HMAC.
    EXPECT_TRUE(Engine::computeHashes("abc", " ").hmacSHA256.has_value());
}

// One RFC 4231 case with its expected HMAC-SHA-256, -384 and -512. Keys and data are std::string,
// so repeated raw bytes such as 0x0b or 0xaa keep their exact lengths.
struct HMACCase {
    const char* name;
    std::string key;
    std::string data;
    const char* sha256;
    const char* sha384;
    const char* sha512;
    bool truncated; // case 5: only the first 128 bits are given
};

// RFC 4231 section 4.
const HMACCase kRFC4231[] = {
    {"case 1", std::string(20, '\x0b'), "Hi There",
     "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
     "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6",
     "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914"
     "eeb"
     "61f1702e696c203a126854",
     false},
    {"case 2", "Jefe", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
     "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649",
     "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a"
     "34d"
     "4a6b4b636e070a38bce737",
     false},
    {"case 3", std::string(20, '\xaa'), std::string(50, '\xdd'),
     "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
     "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b2a5ab39dc13814b94e3ab6e101a34f27",
     "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e67c807b946a33"
     "7be"
     "e8942674278859e13292fb",
     false},
    {"case 4",
     "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19",
     std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b",
     "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679ccf8a386c674cffb",
     "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f1974"
     "112"
     "0c4f2de2adebeb10a298dd",
     false},
    {"case 5", std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b",
     "3abf34c3503b2a23a46efc619baef897", "415fad6271580a531d4179bc891d87a6", true},
    {"case 6", std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
     "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952",
     "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f7"
     "3f6"
     "3f0aec8b915a985d786598",
     false},
    {"case 7", std::string(131, '\xaa'),
     "This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
     "be "
     "hashed before being used by the HMAC algorithm.",
     "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2",
     "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc31e799176d3860e6110c46523e",
     "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de15134676f"
     "b6d"
     "e0446065c97440fa8c6a58",
     false},
};

// Runs every RFC 4231 case through the byte-level hmac with each algorithm. Cases 6 and 7 use
// 131-byte keys, longer than both the 64- and 128-byte blocks, so the key must be hashed first.
TEST(EncodeAndCryptoEngineDigests, HMACOfRFC4231) {
    using A = Engine::HashAlgorithm;
    for (const HMACCase& c : kRFC4231) {
        SCOPED_TRACE(c.name);
        // For the truncated case only the first 32 hex digits are compared, because 32 hex digits
        // are 16 bytes.
        const auto mac = [&](A algorithm) {
            std::string hex = Engine::hexLowercase(Engine::hmac(algorithm, view(c.key), view(c.data)));
            return c.truncated ? hex.substr(0, 32) : hex;
        };
        EXPECT_EQ(mac(A::sha256), c.sha256);
        EXPECT_EQ(mac(A::sha384), c.sha384);
        EXPECT_EQ(mac(A::sha512), c.sha512);
    }
}

// Cases 1, 2 and 5 have keys and data that are valid UTF-8, so the text API reaches them too.
TEST(EncodeAndCryptoEngineDigests, HMACThroughTheTextAPI) {
    // computeHashes takes the data first and the key as its secret, the reverse of the order hmac
    // receives them in.
    for (const HMACCase& c : {kRFC4231[0], kRFC4231[1], kRFC4231[4]}) {
        SCOPED_TRACE(c.name);
        const HashBundle bundle = Engine::computeHashes(c.data, c.key);
        ASSERT_TRUE(bundle.hmacSHA256 && bundle.hmacSHA512);
        // The full lengths of 32- and 64-byte MACs are checked on their own, because case 5's
        // expected values are only prefixes.
        EXPECT_EQ(bundle.hmacSHA256->size(), 64u);
        EXPECT_EQ(bundle.hmacSHA512->size(), 128u);
        // Comparing only as many characters as the expected string has lets the truncated case 5
        // and the full cases share one check.
        EXPECT_EQ(bundle.hmacSHA256->substr(0, std::string_view(c.sha256).size()), c.sha256);
        EXPECT_EQ(bundle.hmacSHA512->substr(0, std::string_view(c.sha512).size()), c.sha512);
    }
}

} // namespace
