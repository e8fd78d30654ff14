/*
 * Times the encode-and-crypto engine's Base64, digest, HMAC, HTML-entity, URL and JWT functions
 * under Google Benchmark, over data files fetched through VEDERIRUR_BENCH_INPUT or over short
 * strings built in place. Three helpers in the anonymous namespace hold the loops that several
 * benchmarks share, and each benchmark passes them a pointer to its input. Most benchmarks report
 * throughput as iterations times input bytes, so 1 MB and 64 MB runs of the same function can be
 * compared directly. Setup work such as building an unwrapped text or signing a token happens
 * before the timed loop.
 */
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

namespace {

// Wraps the string's bytes in a view without copying them, so the view is only usable while `s`
// lives unchanged; every caller here passes a string that outlives the loop using it.
Engine::ByteView bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Both directions report the binary size, so encode and decode figures compare directly.
void base64Encode(benchmark::State& state, const std::string* blob) {
    // Declared once outside the loop, so every iteration writes its output into the same string
    // object instead of a new one.
    std::string out;
    for (auto _ : state) {
        Engine::base64EncodeInto(bytesOf(*blob), false, out);
        // Making the output buffer observable stops the compiler from discarding the encode as
        // dead work.
        benchmark::DoNotOptimize(out.data());
    }
    // Rate counts input bytes: a 1,000,000-byte blob run 300 times reports 300,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blob->size()));
}

// The binary size comes in separately because the text is longer: 1,000,000 bytes encode to
// 1,333,336 Base64 characters, plus about 17,500 line feeds when the text is wrapped at 76.
void base64Decode(benchmark::State& state, const std::string* text, std::size_t binarySize) {
    Engine::Bytes out;
    for (auto _ : state) {
        Engine::base64DecodeInto(*text, false, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Checked once after the loop, so the check costs nothing in the timing; it compares only the
    // last decode's length and marks the run as failed on a mismatch.
    if (out.size() != binarySize)
        state.SkipWithError("decoded size differs from the blob");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * binarySize));
}

void digest(benchmark::State& state, const std::string* blob, Engine::HashAlgorithm algorithm) {
    // Passing the digest result to DoNotOptimize keeps the hash call from being optimised away.
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::digest(algorithm, bytesOf(*blob)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blob->size()));
}

} // namespace

static void BM_Encode_Base64Encode_1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-1m.bin");
    base64Encode(state, blob);
}
BENCHMARK(BM_Encode_Base64Encode_1M)->Unit(benchmark::kMicrosecond);

// The same loop at 64 MB; set against the 1 MB case, its bytes per second show how throughput
// changes with input size.
static void BM_Encode_Base64Encode_64M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-64m.bin");
    base64Encode(state, blob);
}
BENCHMARK(BM_Encode_Base64Encode_64M)->Unit(benchmark::kMillisecond);

// The generated text is MIME-wrapped (76 characters and a line feed), as pasted Base64 often is.
static void BM_Encode_Base64Decode_1M(benchmark::State& state) {
    // The encoded file is what gets decoded; the binary file is read only for the expected size
    // that the helper checks and counts.
    VEDERIRUR_BENCH_INPUT(text, "blob/blob-1m.b64");
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-1m.bin");
    base64Decode(state, text, blob->size());
}
BENCHMARK(BM_Encode_Base64Decode_1M)->Unit(benchmark::kMicrosecond);

static void BM_Encode_Base64Decode_64M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "blob/blob-64m.b64");
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-64m.bin");
    base64Decode(state, text, blob->size());
}
BENCHMARK(BM_Encode_Base64Decode_64M)->Unit(benchmark::kMillisecond);

static void BM_Encode_Base64DecodeUnwrapped_1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-1m.bin");
    // Encoded once, before timing, by the engine itself, so this decoder sees a single unbroken
    // line instead of the wrapped file's lines.
    const std::string text = Engine::base64Encode(bytesOf(*blob), false);
    base64Decode(state, &text, blob->size());
}
BENCHMARK(BM_Encode_Base64DecodeUnwrapped_1M)->Unit(benchmark::kMicrosecond);

// Each use defines two benchmarks: VEDERIRUR_DIGEST_BENCH(MD5, md5) gives BM_Encode_MD5_1M in
// microseconds and BM_Encode_MD5_64M in milliseconds. The last BENCHMARK has no semicolon, so the
// one after the macro call closes it.
#define VEDERIRUR_DIGEST_BENCH(name, algorithm)                                                              \
    static void BM_Encode_##name##_1M(benchmark::State& state) {                                             \
        VEDERIRUR_BENCH_INPUT(blob, "blob/blob-1m.bin");                                                     \
        digest(state, blob, Engine::HashAlgorithm::algorithm);                                               \
    }                                                                                                        \
    BENCHMARK(BM_Encode_##name##_1M)->Unit(benchmark::kMicrosecond);                                         \
    static void BM_Encode_##name##_64M(benchmark::State& state) {                                            \
        VEDERIRUR_BENCH_INPUT(blob, "blob/blob-64m.bin");                                                    \
        digest(state, blob, Engine::HashAlgorithm::algorithm);                                               \
    }                                                                                                        \
    BENCHMARK(BM_Encode_##name##_64M)->Unit(benchmark::kMillisecond)

// Five invocations, so ten digest benchmarks in all.
VEDERIRUR_DIGEST_BENCH(MD5, md5);
VEDERIRUR_DIGEST_BENCH(SHA1, sha1);
VEDERIRUR_DIGEST_BENCH(SHA256, sha256);
VEDERIRUR_DIGEST_BENCH(SHA384, sha384);
VEDERIRUR_DIGEST_BENCH(SHA512, sha512);

static void BM_Encode_HMACSHA256_1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-1m.bin");
    // The key's bytes are not counted; the rate covers only the message blob.
    const std::string key = "a secret of moderate length";
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::hmac(Engine::HashAlgorithm::sha256, bytesOf(key), bytesOf(*blob)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blob->size()));
}
BENCHMARK(BM_Encode_HMACSHA256_1M)->Unit(benchmark::kMicrosecond);

// The hash tool's whole bundle: five digests and two HMACs over the same bytes.
static void BM_Encode_ComputeHashes_1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(blob, "blob/blob-1m.bin");
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::computeHashes(*blob, "secret"));
    // Input bytes are counted once per iteration, so the rate is per byte of input, not per byte
    // hashed across the whole bundle.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * blob->size()));
}
BENCHMARK(BM_Encode_ComputeHashes_1M)->Unit(benchmark::kMillisecond);

static void BM_Encode_ComputeHashes_Short(benchmark::State& state) {
    // No byte count is set here: on a short input, fixed per-call cost dominates, so only time per
    // call is reported.
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::computeHashes(text, "secret"));
}
BENCHMARK(BM_Encode_ComputeHashes_Short)->Unit(benchmark::kMicrosecond);

static void BM_Encode_HTMLEntitiesEncode_Text100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::htmlEntitiesEncode(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Encode_HTMLEntitiesEncode_Text100k)->Unit(benchmark::kMillisecond);

static void BM_Encode_HTMLEntitiesDecode_Text100k(benchmark::State& state) {
    // Decode reads a separate entity-encoded file and counts that file's size, not the plain
    // text's.
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.html.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::htmlEntitiesDecode(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Encode_HTMLEntitiesDecode_Text100k)->Unit(benchmark::kMillisecond);

static void BM_Encode_URLEncode_Text100k(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::urlEncode(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Encode_URLEncode_Text100k)->Unit(benchmark::kMillisecond);

static void BM_Encode_URLDecode_Text100k(benchmark::State& state) {
    // As with HTML, decode reads its own already-encoded file and counts that file's bytes.
    VEDERIRUR_BENCH_INPUT(text, "text/lines-100k.url.txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::urlDecode(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_Encode_URLDecode_Text100k)->Unit(benchmark::kMillisecond);

static void BM_Encode_ParseURL(benchmark::State& state) {
    // One URL covering user info, a port, percent escapes in path and query, a repeated key, a key
    // with no value, and a fragment.
    const std::string url = "https://user@example.com:8443/search/a%20b/results?q=caf%C3%A9&q=2&page=10&sort="
                            "desc&flag#section-2";
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::parseURL(url));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * url.size()));
}
BENCHMARK(BM_Encode_ParseURL)->Unit(benchmark::kMicrosecond);

// A typical 1 KB token: a dozen claims, inspected and verified with HS256 as the inspector does per render.
static void BM_Encode_InspectJWT_1K(benchmark::State& state) {
    std::string payload =
        R"({"iss":"https://auth.example.com/","sub":"user-4711","aud":["api","web"],"iat":1700000000,)"
        R"("nbf":1700000000,"exp":1700003600,"scope":"read write admin","roles":[)";
    // The size is checked before each append, so the loop stops at the first length of at least
    // 700: i = 0 appends "role-0", and later values append ,"role-1" and so on.
    for (int i = 0; payload.size() < 700; ++i)
        payload += (i ? ",\"role-" : "\"role-") + std::to_string(i) + "\"";
    payload += R"(],"name":"Ay\u015fe Y\u0131lmaz","email":"ayse@example.com"})";
    // Signed once before timing, so the loop measures only inspection.
    const std::string token = Engine::signHS256JWT(R"({"alg":"HS256","typ":"JWT","kid":"key-2024-01"})",
                                                   payload, "a secret of moderate length");
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::inspectJWT(token, "a secret of moderate length", Date{1700000100}));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * token.size()));
    // The token's real length is recorded because the payload size is only approximated by the
    // role loop.
    state.counters["token_bytes"] = static_cast<double>(token.size());
}
BENCHMARK(BM_Encode_InspectJWT_1K)->Unit(benchmark::kMicrosecond);

// A token carrying a megabyte of claims: both pieces decoded, read and re-written as pretty JSON.
static void BM_Encode_InspectJWT_1M(benchmark::State& state) {
    VEDERIRUR_BENCH_INPUT(claims, "json/doc-1m.min.json");
    // The 1 MB minified document becomes the whole payload, so decoding and re-printing its claims
    // dominate the time.
    const std::string token = Engine::signHS256JWT(R"({"alg":"HS256","typ":"JWT"})", *claims, "a secret");
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::inspectJWT(token, "a secret", Date{1700000100}));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * token.size()));
}
BENCHMARK(BM_Encode_InspectJWT_1M)->Unit(benchmark::kMillisecond);
