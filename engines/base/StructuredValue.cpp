#include "base/StructuredValue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <sys/mman.h>

#include "base/UnicodeText.h"

namespace VedeRirurCore {
namespace {

using UnicodeText::isASCII;

// UTF-8 byte order is scalar order, so bytes decide whenever both texts are ASCII.
int byteCompare(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

namespace StructuredTree {

struct Arena::Chunk {
    Chunk* next;
    std::size_t size; // bytes after this header
    bool mapped;      // a standard chunk, mapped on its own and kept for reuse
};

namespace {

// Big trees take standard chunks mapped outside the heap; a released tree leaves a few on its thread for
// the next one, so a document read again neither faults in fresh pages nor fragments the heap. Small trees
// start with a few pages from the heap.
constexpr std::size_t standardMapping = std::size_t{1} << 20;
constexpr std::size_t standardChunk = standardMapping - sizeof(Arena::Chunk);
constexpr std::size_t smallestChunk = 4096;
constexpr std::size_t cachedChunks = 32;

// Plain data, so it stays usable while the thread's other objects go; the drain unmaps it when the thread
// ends, and trees released after that unmap their chunks directly.
struct ChunkCache {
    Arena::Chunk* list;
    std::size_t count;
    bool closed;
};

thread_local ChunkCache threadCache;

struct ChunkCacheDrain {
    ~ChunkCacheDrain() {
        threadCache.closed = true;
        while (threadCache.list) {
            Arena::Chunk* next = threadCache.list->next;
            munmap(threadCache.list, standardMapping);
            threadCache.list = next;
        }
        threadCache.count = 0;
    }
};

ChunkCache& chunkCache() {
    thread_local ChunkCacheDrain drain;
    (void)drain;
    return threadCache;
}

} // namespace

// Header and arena share the first chunk.
Arena* Arena::create(std::size_t expectedBytes) {
    std::size_t size = smallestChunk;
    while (size < standardChunk && size < expectedBytes)
        size = std::min(size * 2, standardChunk);
    Chunk* chunk = newChunk(size);
    auto* arena = ::new (static_cast<void*>(chunk + 1)) Arena();
    arena->chunks_ = chunk;
    arena->cursor_ = reinterpret_cast<char*>(chunk + 1) + ((sizeof(Arena) + 7) & ~std::size_t{7});
    arena->limit_ = reinterpret_cast<char*>(chunk + 1) + chunk->size;
    arena->nextChunkSize_ = std::min(size * 2, standardChunk);
    return arena;
}

Arena::Chunk* Arena::newChunk(std::size_t size) {
    Chunk* chunk = nullptr;
    if (size == standardChunk) {
        ChunkCache& cache = chunkCache();
        if (cache.list) {
            chunk = cache.list;
            cache.list = chunk->next;
            --cache.count;
        } else {
            void* mapping =
                mmap(nullptr, standardMapping, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapping == MAP_FAILED)
                throw std::bad_alloc();
            chunk = static_cast<Chunk*>(mapping);
        }
        chunk->mapped = true;
    } else {
        chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk) + size));
        chunk->mapped = false;
    }
    chunk->next = nullptr;
    chunk->size = size;
    return chunk;
}

void* Arena::allocateSlow(std::size_t bytes) {
    Chunk* chunk = newChunk(std::max(nextChunkSize_, bytes));
    chunk->next = chunks_->next; // the first chunk holds the arena and stays first
    chunks_->next = chunk;
    if (bytes > nextChunkSize_)
        return chunk + 1; // a block of its own; the current chunk's rest stays in use
    nextChunkSize_ = std::min(nextChunkSize_ * 2, standardChunk);
    cursor_ = reinterpret_cast<char*>(chunk + 1) + bytes;
    limit_ = reinterpret_cast<char*>(chunk + 1) + chunk->size;
    return chunk + 1;
}

void Arena::release(Arena* arena) noexcept {
    ChunkCache& cache = chunkCache();
    Chunk* chunk = arena->chunks_;
    arena->~Arena();
    while (chunk) {
        Chunk* next = chunk->next;
        if (!chunk->mapped) {
            ::operator delete(chunk);
        } else if (cache.count < cachedChunks && !cache.closed) {
            chunk->next = cache.list;
            cache.list = chunk;
            ++cache.count;
        } else {
            munmap(chunk, standardMapping);
        }
        chunk = next;
    }
}

} // namespace StructuredTree

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (isASCII(a) && isASCII(b))
        return false;
    return UnicodeText::toNFC(a) == UnicodeText::toNFC(b);
}

int canonicalCompare(std::string_view a, std::string_view b) {
    if (a == b)
        return 0;
    if (isASCII(a) && isASCII(b))
        return byteCompare(a, b);
    return byteCompare(UnicodeText::toNFC(a), UnicodeText::toNFC(b));
}

std::string canonicalForm(std::string_view text) {
    return isASCII(text) ? std::string(text) : UnicodeText::toNFC(text);
}

const StructuredValue* StructuredValue::find(std::string_view key) const noexcept {
    const Object* members = ifObject();
    if (!members)
        return nullptr;
    for (auto it = members->rbegin(); it != members->rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

bool StructuredValue::operator==(const StructuredValue& other) const {
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::object: {
        const Object& a = asObject();
        const Object& b = other.asObject();
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!canonicallyEqual(a[i].first, b[i].first) || !(a[i].second == b[i].second))
                return false;
        return true;
    }
    case Kind::array:
        return std::equal(asArray().begin(), asArray().end(), other.asArray().begin(), other.asArray().end());
    case Kind::string:
        return canonicallyEqual(asString(), other.asString());
    case Kind::integer:
        return asInteger() == other.asInteger();
    case Kind::number:
        return asNumber() == other.asNumber();
    case Kind::boolean:
        return asBool() == other.asBool();
    case Kind::null:
        return true;
    }
    return false;
}

} // namespace VedeRirurCore
