// The studio's programs open OpenSSL at its first use; this program links the same forwarding functions
// in place of libcrypto, so every engine call that reaches OpenSSL goes through them.
#include "crypto/EncodeAndCryptoEngine.h"
#include "generators/GeneratorsEngine.h"

#include <dlfcn.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace VedeRirurCore;
using EncodeAndCryptoEngine::Bytes;
using EncodeAndCryptoEngine::HashAlgorithm;

bool cryptoLoaded() {
    void* handle = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string hex(const Bytes& bytes) {
    return EncodeAndCryptoEngine::hexLowercase(bytes);
}

TEST(OpenSSLOnDemandTest, OpensAtFirstUseOnly) {
    EXPECT_FALSE(cryptoLoaded()) << "libcrypto was loaded before anything asked for it";
    EXPECT_EQ(hex(EncodeAndCryptoEngine::digest(HashAlgorithm::sha256, bytesOf("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(cryptoLoaded());
}

// Every function the studio forwards, through the engines that call them.
TEST(OpenSSLOnDemandTest, DigestsMacsAndRandomness) {
    const struct {
        HashAlgorithm algorithm;
        const char* abc;
    } digests[] = {
        {HashAlgorithm::md5, "900150983cd24fb0d6963f7d28e17f72"},
        {HashAlgorithm::sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {HashAlgorithm::sha384,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    };
    for (const auto& c : digests)
        EXPECT_EQ(hex(EncodeAndCryptoEngine::digest(c.algorithm, bytesOf("abc"))), c.abc);
    // RFC 4231, case 2.
    EXPECT_EQ(hex(EncodeAndCryptoEngine::hmac(HashAlgorithm::sha256, bytesOf("Jefe"),
                                              bytesOf("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

    // A token signed and checked again (the check compares in constant time), and one with another key.
    const std::string token =
        EncodeAndCryptoEngine::signHS256JWT(R"({"alg":"HS256","typ":"JWT"})", R"({"sub":"1"})", "key");
    EXPECT_EQ(EncodeAndCryptoEngine::inspectJWT(token, "key", Date()).signatureValid, true);
    EXPECT_EQ(EncodeAndCryptoEngine::inspectJWT(token, "other", Date()).signatureValid, false);

    const std::vector<std::string> uuids = GeneratorsEngine::generateUUIDs(64, false, false);
    EXPECT_EQ(std::set<std::string>(uuids.begin(), uuids.end()).size(), uuids.size());
}

} // namespace
