// Message digests and HMAC through OpenSSL 3's EVP interfaces.
#include <array>
#include <memory>
#include <stdexcept>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "crypto/EncodeAndCryptoEngine.h"

namespace VedeRirurCore::EncodeAndCryptoEngine {
namespace {

const char* opensslName(HashAlgorithm algorithm) {
    switch (algorithm) {
    case HashAlgorithm::md5:
        return "MD5";
    case HashAlgorithm::sha1:
        return "SHA1";
    case HashAlgorithm::sha256:
        return "SHA2-256";
    case HashAlgorithm::sha384:
        return "SHA2-384";
    case HashAlgorithm::sha512:
        return "SHA2-512";
    }
    return "SHA2-256";
}

[[noreturn]] void opensslFailure(const char* what) {
    // Only a broken OpenSSL installation gets here (a missing default provider).
    throw std::runtime_error(std::string("OpenSSL: ") + what);
}

// Fetching an algorithm costs far more than hashing a short text, so each is fetched once and kept for
// the life of the process (fetched objects are immutable and safe to share between threads).
const EVP_MD* fetchedDigest(HashAlgorithm algorithm) {
    static const std::array<EVP_MD*, 5> digests = [] {
        std::array<EVP_MD*, 5> fetched{};
        for (std::size_t i = 0; i < fetched.size(); ++i)
            fetched[i] = EVP_MD_fetch(nullptr, opensslName(static_cast<HashAlgorithm>(i)), nullptr);
        return fetched;
    }();
    const EVP_MD* md = digests[static_cast<std::size_t>(algorithm)];
    if (!md)
        opensslFailure("digest unavailable");
    return md;
}

EVP_MAC* fetchedHMAC() {
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (!mac)
        opensslFailure("HMAC unavailable");
    return mac;
}

struct MACContextFree {
    void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

ByteView bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

Bytes digest(HashAlgorithm algorithm, ByteView data) {
    const EVP_MD* md = fetchedDigest(algorithm);
    Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1)
        opensslFailure("digest failed");
    out.resize(length);
    return out;
}

Bytes hmac(HashAlgorithm algorithm, ByteView key, ByteView data) {
    std::unique_ptr<EVP_MAC_CTX, MACContextFree> ctx(EVP_MAC_CTX_new(fetchedHMAC()));
    if (!ctx)
        opensslFailure("HMAC context");
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(opensslName(algorithm)), 0),
        OSSL_PARAM_construct_end(),
    };
    // An empty key is a valid HMAC key, but OpenSSL wants a non-null pointer for it.
    static const std::uint8_t emptyKey = 0;
    if (EVP_MAC_init(ctx.get(), key.empty() ? &emptyKey : key.data(), key.size(), params) != 1 ||
        EVP_MAC_update(ctx.get(), data.data(), data.size()) != 1)
        opensslFailure("HMAC failed");
    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t length = 0;
    if (EVP_MAC_final(ctx.get(), out.data(), &length, out.size()) != 1)
        opensslFailure("HMAC failed");
    out.resize(length);
    return out;
}

std::string hexLowercase(ByteView bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return out;
}

HashBundle computeHashes(std::string_view text, std::optional<std::string_view> hmacSecret) {
    const ByteView message = bytesOf(text);
    HashBundle bundle{};
    bundle.md5 = hexLowercase(digest(HashAlgorithm::md5, message));
    bundle.sha1 = hexLowercase(digest(HashAlgorithm::sha1, message));
    bundle.sha256 = hexLowercase(digest(HashAlgorithm::sha256, message));
    bundle.sha384 = hexLowercase(digest(HashAlgorithm::sha384, message));
    bundle.sha512 = hexLowercase(digest(HashAlgorithm::sha512, message));
    // The secret is used as typed: never trimmed, so a secret of spaces keys the HMAC with spaces.
    if (hmacSecret && !hmacSecret->empty()) {
        const ByteView key = bytesOf(*hmacSecret);
        bundle.hmacSHA256 = hexLowercase(hmac(HashAlgorithm::sha256, key, message));
        bundle.hmacSHA512 = hexLowercase(hmac(HashAlgorithm::sha512, key, message));
    }
    return bundle;
}

} // namespace VedeRirurCore::EncodeAndCryptoEngine
