// The studio's programs open OpenSSL at its first use instead of loading it before main: libcrypto's
// relocations alone cost a start about 120 page faults, on the main thread, before anything is shown. The
// studio calls only the functions below; each is defined here, under OpenSSL's own declarations (so the
// compiler checks every signature), and forwards to the library, opened once. The definitions are hidden:
// they serve this program's own calls and are never offered to a library loaded later.
// The C library first, so only OpenSSL's own declarations are made hidden.
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#pragma GCC visibility push(hidden)
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#pragma GCC visibility pop

namespace {

constexpr char libraryName[] = "libcrypto.so.3";

[[noreturn]] void unavailable(const char* what) {
    // The package depends on OpenSSL: without it no hash, token or generator can give a right answer.
    std::fprintf(stderr, "vederirur: %s\n", what);
    std::abort();
}

void* library() {
    // Kept open for the process's life.
    static void* const handle = [] {
        void* opened = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
        if (!opened)
            unavailable(::dlerror());
        return opened;
    }();
    return handle;
}

template <typename Function>
Function resolve(const char* name) {
    void* symbol = ::dlsym(library(), name);
    if (!symbol)
        unavailable(name);
    return reinterpret_cast<Function>(symbol);
}

} // namespace

// Each function finds its target once; the statics' initialisation is thread-safe.
#define VEDERIRUR_OPENSSL_TARGET(name) static const auto target = resolve<decltype(&::name)>(#name)

extern "C" {

int CRYPTO_memcmp(const void* in_a, const void* in_b, size_t len) {
    VEDERIRUR_OPENSSL_TARGET(CRYPTO_memcmp);
    return target(in_a, in_b, len);
}

void OPENSSL_cleanse(void* ptr, size_t len) {
    VEDERIRUR_OPENSSL_TARGET(OPENSSL_cleanse);
    target(ptr, len);
}

int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
               ENGINE* impl) {
    VEDERIRUR_OPENSSL_TARGET(EVP_Digest);
    return target(data, count, md, size, type, impl);
}

EVP_MD* EVP_MD_fetch(OSSL_LIB_CTX* ctx, const char* algorithm, const char* properties) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MD_fetch);
    return target(ctx, algorithm, properties);
}

int EVP_MD_get_size(const EVP_MD* md) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MD_get_size);
    return target(md);
}

EVP_MAC* EVP_MAC_fetch(OSSL_LIB_CTX* libctx, const char* algorithm, const char* properties) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MAC_fetch);
    return target(libctx, algorithm, properties);
}

EVP_MAC_CTX* EVP_MAC_CTX_new(EVP_MAC* mac) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MAC_CTX_new);
    return target(mac);
}

void EVP_MAC_CTX_free(EVP_MAC_CTX* ctx) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MAC_CTX_free);
    target(ctx);
}

int EVP_MAC_init(EVP_MAC_CTX* ctx, const unsigned char* key, size_t keylen, const OSSL_PARAM params[]) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MAC_init);
    return target(ctx, key, keylen, params);
}

int EVP_MAC_update(EVP_MAC_CTX* ctx, const unsigned char* data, size_t datalen) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MAC_update);
    return target(ctx, data, datalen);
}

int EVP_MAC_final(EVP_MAC_CTX* ctx, unsigned char* out, size_t* outl, size_t outsize) {
    VEDERIRUR_OPENSSL_TARGET(EVP_MAC_final);
    return target(ctx, out, outl, outsize);
}

OSSL_PARAM OSSL_PARAM_construct_utf8_string(const char* key, char* buf, size_t bsize) {
    VEDERIRUR_OPENSSL_TARGET(OSSL_PARAM_construct_utf8_string);
    return target(key, buf, bsize);
}

OSSL_PARAM OSSL_PARAM_construct_end(void) {
    VEDERIRUR_OPENSSL_TARGET(OSSL_PARAM_construct_end);
    return target();
}

int RAND_bytes(unsigned char* buf, int num) {
    VEDERIRUR_OPENSSL_TARGET(RAND_bytes);
    return target(buf, num);
}

int RAND_status(void) {
    VEDERIRUR_OPENSSL_TARGET(RAND_status);
    return target();
}

} // extern "C"
