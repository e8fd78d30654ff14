#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace VedeRirurCore {

class StructuredTreeBuilder;

namespace StructuredTree {

// The blocks and texts of one big tree, handed out by bumping a pointer and given back all at once when the
// tree's root goes: a parsed document then costs a few chunk allocations instead of one per list and text.
class Arena {
public:
    // An arena sized for about this many bytes of tree; throws std::bad_alloc.
    static Arena* create(std::size_t expectedBytes);
    static void release(Arena* arena) noexcept;

    void* allocate(std::size_t bytes) {
        bytes = (bytes + 7) & ~std::size_t{7};
        if (static_cast<std::size_t>(limit_ - cursor_) < bytes)
            return allocateSlow(bytes);
        void* block = cursor_;
        cursor_ += bytes;
        return block;
    }

    struct Chunk;

private:
    Arena() = default;
    static Chunk* newChunk(std::size_t size);
    void* allocateSlow(std::size_t bytes);

    Chunk* chunks_ = nullptr;
    char* cursor_ = nullptr;
    char* limit_ = nullptr;
    std::size_t nextChunkSize_ = 0;
};

// Before the first element of every list's block; `arena` is null for a block of its own on the heap.
struct BlockHeader {
    std::size_t capacity;
    Arena* arena;
};

// Texts and lists in an arena belong to the tree whose root owns the arena: moving one out of it copies
// it, so no value ever points into an arena that is gone.
enum Flag : std::uint8_t {
    borrowed = 1,  // a text's bytes live in an arena
    ownsArena = 2, // a list releases its block's arena with itself
    inlineText = 4 // a short text's bytes live in the value itself
};

} // namespace StructuredTree

// A text of the tree: an object's key or a string value. Compares with and converts to std::string_view.
class StructuredText {
public:
    StructuredText() noexcept = default;
    explicit StructuredText(std::string_view text) { assign(text); }
    StructuredText(const StructuredText& other) { assign(other.view()); }
    StructuredText(StructuredText&& other) {
        if (other.flags_ & StructuredTree::borrowed) {
            assign(other.view());
        } else {
            std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(StructuredText));
            other.flags_ = StructuredTree::inlineText;
            other.size_ = 0;
        }
    }
    StructuredText& operator=(const StructuredText& other) {
        if (this != &other) {
            StructuredText copy(other);
            swap(copy);
        }
        return *this;
    }
    StructuredText& operator=(StructuredText&& other) {
        if (this != &other) {
            StructuredText moved(std::move(other));
            swap(moved);
        }
        return *this;
    }
    ~StructuredText() {
        if (!(flags_ & (StructuredTree::borrowed | StructuredTree::inlineText)))
            ::operator delete(data_.pointer);
    }

    std::string_view view() const noexcept {
        return {flags_ & StructuredTree::inlineText ? data_.bytes : data_.pointer, size_};
    }
    operator std::string_view() const noexcept { return view(); }
    const char* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    friend bool operator==(const StructuredText& a, const StructuredText& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const StructuredText& a, std::string_view b) noexcept { return a.view() == b; }

private:
    friend class StructuredTreeBuilder;
    static constexpr std::size_t inlineCapacity = 8;

    void assign(std::string_view text) {
        if (text.size() > UINT32_MAX)
            throw std::length_error("text too long for the value tree");
        if (text.size() <= inlineCapacity) {
            flags_ = StructuredTree::inlineText;
            if (!text.empty())
                std::memcpy(data_.bytes, text.data(), text.size());
        } else {
            // On a throw the text stays as it was: an empty inline one.
            data_.pointer = static_cast<char*>(::operator new(text.size()));
            flags_ = 0;
            std::memcpy(data_.pointer, text.data(), text.size());
        }
        size_ = static_cast<std::uint32_t>(text.size());
    }
    void swap(StructuredText& other) noexcept {
        alignas(StructuredText) unsigned char held[sizeof(StructuredText)];
        std::memcpy(held, static_cast<void*>(this), sizeof held);
        std::memcpy(static_cast<void*>(this), static_cast<void*>(&other), sizeof held);
        std::memcpy(static_cast<void*>(&other), held, sizeof held);
    }

    std::uint8_t kind_ = 2; // StructuredValue::Kind::string
    std::uint8_t flags_ = StructuredTree::inlineText;
    std::uint16_t spare_ = 0;
    std::uint32_t size_ = 0;
    union {
        char* pointer;
        char bytes[inlineCapacity];
    } data_{nullptr};
};

// An object's pairs or an array's elements: a contiguous list with the vector operations callers use.
// Elements are moved between blocks as bytes; no element points into itself.
template <typename T, std::uint8_t KindByte>
class StructuredSequence {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    StructuredSequence() noexcept = default;
    StructuredSequence(std::initializer_list<T> items) { copyFrom(items.begin(), items.end()); }
    StructuredSequence(const StructuredSequence& other) { copyFrom(other.begin(), other.end()); }
    StructuredSequence(StructuredSequence&& other) {
        if (other.borrowedBlock())
            copyFrom(other.begin(), other.end());
        else
            take(other);
    }
    StructuredSequence& operator=(const StructuredSequence& other) {
        if (this != &other) {
            StructuredSequence copy(other);
            swapContents(copy);
        }
        return *this;
    }
    StructuredSequence& operator=(StructuredSequence&& other) {
        if (this != &other) {
            StructuredSequence moved(std::move(other));
            swapContents(moved);
        }
        return *this;
    }
    ~StructuredSequence() { release(); }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    const T* cbegin() const noexcept { return data_; }
    const T* cend() const noexcept { return data_ + size_; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    T& operator[](std::size_t index) noexcept { return data_[index]; }
    const T& operator[](std::size_t index) const noexcept { return data_[index]; }
    T& front() noexcept { return data_[0]; }
    const T& front() const noexcept { return data_[0]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }
    std::size_t capacity() const noexcept { return data_ ? header()->capacity : 0; }

    void reserve(std::size_t count) {
        if (count > capacity())
            reallocate(count);
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity()) {
            // Built first: the arguments may refer to an element of this list.
            T item(std::forward<Args>(args)...);
            if (size_ == UINT32_MAX)
                throw std::length_error("list too long for the value tree");
            reallocate(size_ < 4 ? 4 : std::min<std::size_t>(std::size_t{size_} * 2, UINT32_MAX));
            ::new (static_cast<void*>(data_ + size_)) T(std::move(item));
        } else {
            ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
        }
        return data_[size_++];
    }
    void pop_back() noexcept { data_[--size_].~T(); }
    void clear() noexcept {
        for (std::uint32_t i = 0; i < size_; ++i)
            data_[i].~T();
        size_ = 0;
    }

private:
    friend class StructuredTreeBuilder;
    using Header = StructuredTree::BlockHeader;

    Header* header() const noexcept { return reinterpret_cast<Header*>(data_) - 1; }
    bool borrowedBlock() const noexcept {
        return data_ && header()->arena && !(flags_ & StructuredTree::ownsArena);
    }

    // A list in an arena grows in that arena, so its elements stay in one tree.
    void reallocate(std::size_t capacity) {
        if (capacity > UINT32_MAX)
            throw std::length_error("list too long for the value tree");
        StructuredTree::Arena* arena = data_ ? header()->arena : nullptr;
        const std::size_t bytes = sizeof(Header) + capacity * sizeof(T);
        void* block = arena ? arena->allocate(bytes) : ::operator new(bytes);
        Header* fresh = static_cast<Header*>(block);
        fresh->capacity = capacity;
        fresh->arena = arena;
        T* elements = reinterpret_cast<T*>(fresh + 1);
        if (size_)
            std::memcpy(static_cast<void*>(elements), static_cast<const void*>(data_), size_ * sizeof(T));
        if (data_ && !arena)
            ::operator delete(header());
        data_ = elements;
    }
    // Called from constructors only: a throw leaves nothing behind.
    void copyFrom(const T* first, const T* last) {
        try {
            reserve(static_cast<std::size_t>(last - first));
            for (; first != last; ++first)
                emplace_back(*first);
        } catch (...) {
            release();
            throw;
        }
    }
    void take(StructuredSequence& other) noexcept {
        flags_ = other.flags_;
        size_ = other.size_;
        data_ = other.data_;
        other.flags_ = 0;
        other.size_ = 0;
        other.data_ = nullptr;
    }
    void swapContents(StructuredSequence& other) noexcept {
        std::swap(flags_, other.flags_);
        std::swap(size_, other.size_);
        std::swap(data_, other.data_);
    }
    void release() noexcept {
        if (!data_)
            return;
        for (std::uint32_t i = 0; i < size_; ++i)
            data_[i].~T();
        Header* block = header();
        if (!block->arena)
            ::operator delete(block);
        else if (flags_ & StructuredTree::ownsArena)
            StructuredTree::Arena::release(block->arena);
        data_ = nullptr;
        size_ = 0;
        flags_ = 0;
    }

    std::uint8_t kind_ = KindByte;
    std::uint8_t flags_ = 0;
    std::uint16_t spare_ = 0;
    std::uint32_t size_ = 0;
    T* data_ = nullptr;
};

// The value tree of JSON and YAML. An object is an ordered list of key/value pairs in document order with
// duplicate keys kept; `integer` (int64) and `number` (double) are distinct and never equal each other.
// A value takes 16 bytes and a pair 32; a parsed document keeps its lists and texts in one arena, so a
// value moved out of it is copied, and its lists grow in that arena (edit one tree from one thread at a
// time).
class StructuredValue {
public:
    enum class Kind : std::uint8_t {
        object,
        array,
        string,
        integer,
        number,
        boolean,
        null
    };

    struct Member;
    using Text = StructuredText;
    using Object = StructuredSequence<Member, 0>;
    using Array = StructuredSequence<StructuredValue, 1>;

    StructuredValue() noexcept : scalar_(Kind::null) {}
    StructuredValue(std::nullptr_t) noexcept : scalar_(Kind::null) {}
    StructuredValue(const StructuredValue& other);
    StructuredValue(StructuredValue&& other);
    StructuredValue& operator=(const StructuredValue& other);
    StructuredValue& operator=(StructuredValue&& other);
    ~StructuredValue();

    static StructuredValue object(Object members = {});
    static StructuredValue array(Array elements = {});
    static StructuredValue string(std::string_view text);
    static StructuredValue integer(std::int64_t value) {
        StructuredValue v(Kind::integer);
        v.scalar_.integer = value;
        return v;
    }
    static StructuredValue number(double value) {
        StructuredValue v(Kind::number);
        v.scalar_.number = value;
        return v;
    }
    static StructuredValue boolean(bool value) {
        StructuredValue v(Kind::boolean);
        v.scalar_.boolean = value;
        return v;
    }
    static StructuredValue null() { return {}; }

    Kind kind() const noexcept { return static_cast<Kind>(scalar_.kind); }
    bool isObject() const noexcept { return kind() == Kind::object; }
    bool isArray() const noexcept { return kind() == Kind::array; }
    bool isString() const noexcept { return kind() == Kind::string; }
    bool isInteger() const noexcept { return kind() == Kind::integer; }
    bool isNumber() const noexcept { return kind() == Kind::number; }
    bool isBool() const noexcept { return kind() == Kind::boolean; }
    bool isNull() const noexcept { return kind() == Kind::null; }

    // Payload access; the wrong kind throws std::bad_variant_access.
    const Object& asObject() const { return check(Kind::object), object_; }
    Object& asObject() { return check(Kind::object), object_; }
    const Array& asArray() const { return check(Kind::array), array_; }
    Array& asArray() { return check(Kind::array), array_; }
    std::string_view asString() const { return check(Kind::string), text_.view(); }
    std::int64_t asInteger() const { return check(Kind::integer), scalar_.integer; }
    double asNumber() const { return check(Kind::number), scalar_.number; }
    bool asBool() const { return check(Kind::boolean), scalar_.boolean; }

    // Null when the value is not of that kind.
    const Object* ifObject() const noexcept { return isObject() ? &object_ : nullptr; }
    const Array* ifArray() const noexcept { return isArray() ? &array_ : nullptr; }
    std::optional<std::string_view> ifString() const noexcept {
        return isString() ? std::optional<std::string_view>(text_.view()) : std::nullopt;
    }

    // The value of the last pair with this key in an object (null pointer if absent or not an object).
    const StructuredValue* find(std::string_view key) const noexcept;

    // Same kind and equal payloads: objects and arrays position by position, numbers by IEEE equality,
    // texts under canonical equivalence.
    bool operator==(const StructuredValue& other) const;

private:
    friend class StructuredTreeBuilder;

    struct Scalar {
        explicit Scalar(Kind k) noexcept : kind(static_cast<std::uint8_t>(k)) {}
        std::uint8_t kind;
        std::uint8_t flags = 0;
        std::uint16_t spare = 0;
        std::uint32_t size = 0;
        union {
            std::int64_t integer = 0;
            double number;
            bool boolean;
        };
    };

    explicit StructuredValue(Kind scalarKind) noexcept : scalar_(scalarKind) {}
    void check(Kind expected) const {
        if (kind() != expected)
            throw std::bad_variant_access();
    }
    void destroy() noexcept;
    void swapBytes(StructuredValue& other) noexcept {
        alignas(8) unsigned char held[16];
        std::memcpy(held, static_cast<void*>(this), sizeof held);
        std::memcpy(static_cast<void*>(this), static_cast<void*>(&other), sizeof held);
        std::memcpy(static_cast<void*>(&other), held, sizeof held);
    }

    // Every member starts with the kind byte, so any of them tells which one is in use.
    union {
        Scalar scalar_;
        Object object_;
        Array array_;
        Text text_;
    };
};

struct StructuredValue::Member {
    Member(std::string_view key, StructuredValue value) : first(key), second(std::move(value)) {}

    Text first;
    StructuredValue second;
};

static_assert(sizeof(StructuredValue) == 16 && sizeof(StructuredValue::Member) == 32);

inline void StructuredValue::destroy() noexcept {
    switch (kind()) {
    case Kind::object:
        object_.~Object();
        break;
    case Kind::array:
        array_.~Array();
        break;
    case Kind::string:
        text_.~Text();
        break;
    default:
        break;
    }
}

inline StructuredValue::~StructuredValue() {
    destroy();
}

inline StructuredValue::StructuredValue(const StructuredValue& other) : scalar_(Kind::null) {
    switch (other.kind()) {
    case Kind::object:
        ::new (static_cast<void*>(&object_)) Object(other.object_);
        break;
    case Kind::array:
        ::new (static_cast<void*>(&array_)) Array(other.array_);
        break;
    case Kind::string:
        ::new (static_cast<void*>(&text_)) Text(other.text_);
        break;
    default:
        scalar_ = other.scalar_;
        break;
    }
}

inline StructuredValue::StructuredValue(StructuredValue&& other) : scalar_(Kind::null) {
    switch (other.kind()) {
    case Kind::object:
        ::new (static_cast<void*>(&object_)) Object(std::move(other.object_));
        break;
    case Kind::array:
        ::new (static_cast<void*>(&array_)) Array(std::move(other.array_));
        break;
    case Kind::string:
        ::new (static_cast<void*>(&text_)) Text(std::move(other.text_));
        break;
    default:
        scalar_ = other.scalar_;
        break;
    }
}

inline StructuredValue& StructuredValue::operator=(const StructuredValue& other) {
    if (this != &other) {
        StructuredValue copy(other);
        swapBytes(copy);
    }
    return *this;
}

inline StructuredValue& StructuredValue::operator=(StructuredValue&& other) {
    if (this != &other) {
        StructuredValue moved(std::move(other));
        swapBytes(moved);
    }
    return *this;
}

inline StructuredValue StructuredValue::object(Object members) {
    StructuredValue v(Kind::null);
    ::new (static_cast<void*>(&v.object_)) Object(std::move(members));
    return v;
}

inline StructuredValue StructuredValue::array(Array elements) {
    StructuredValue v(Kind::null);
    ::new (static_cast<void*>(&v.array_)) Array(std::move(elements));
    return v;
}

inline StructuredValue StructuredValue::string(std::string_view text) {
    StructuredValue v(Kind::null);
    ::new (static_cast<void*>(&v.text_)) Text(text);
    return v;
}

// Builds a tree top-down straight into its final places, lists sized once and texts copied into one arena
// that the root takes over. Scalars, short texts and empty lists need no arena; a root that is not a
// non-empty list never has one.
class StructuredTreeBuilder {
public:
    explicit StructuredTreeBuilder(std::size_t expectedBytes) noexcept : expectedBytes_(expectedBytes) {}
    StructuredTreeBuilder(const StructuredTreeBuilder&) = delete;
    StructuredTreeBuilder& operator=(const StructuredTreeBuilder&) = delete;

    // `slot` is null in all of these.
    StructuredValue::Object& object(StructuredValue& slot, std::size_t count) {
        ::new (static_cast<void*>(&slot.object_)) StructuredValue::Object();
        if (count)
            list(slot.object_, count, sizeof(StructuredValue::Member));
        return slot.object_;
    }
    StructuredValue::Array& array(StructuredValue& slot, std::size_t count) {
        ::new (static_cast<void*>(&slot.array_)) StructuredValue::Array();
        if (count)
            list(slot.array_, count, sizeof(StructuredValue));
        return slot.array_;
    }
    // The next pair of an object made above, its value null for the caller to fill.
    StructuredValue& member(StructuredValue::Object& object, std::string_view key) {
        StructuredValue::Member* member = object.data_ + object.size_;
        ::new (static_cast<void*>(&member->first)) StructuredText();
        text(member->first, key);
        ::new (static_cast<void*>(&member->second)) StructuredValue();
        ++object.size_;
        return member->second;
    }
    StructuredValue& element(StructuredValue::Array& array) {
        StructuredValue* element = ::new (static_cast<void*>(array.data_ + array.size_)) StructuredValue();
        ++array.size_;
        return *element;
    }
    void string(StructuredValue& slot, std::string_view value) {
        ::new (static_cast<void*>(&slot.text_)) StructuredText();
        text(slot.text_, value);
    }
    static void integer(StructuredValue& slot, std::int64_t value) noexcept {
        slot.scalar_.kind = static_cast<std::uint8_t>(StructuredValue::Kind::integer);
        slot.scalar_.integer = value;
    }
    static void number(StructuredValue& slot, double value) noexcept {
        slot.scalar_.kind = static_cast<std::uint8_t>(StructuredValue::Kind::number);
        slot.scalar_.number = value;
    }
    static void boolean(StructuredValue& slot, bool value) noexcept {
        slot.scalar_.kind = static_cast<std::uint8_t>(StructuredValue::Kind::boolean);
        slot.scalar_.boolean = value;
    }

private:
    template <typename Sequence>
    void list(Sequence& sequence, std::size_t count, std::size_t elementSize) {
        if (count > UINT32_MAX)
            throw std::length_error("list too long for the value tree");
        const bool root = !arena_;
        if (root)
            arena_ = StructuredTree::Arena::create(expectedBytes_);
        StructuredTree::BlockHeader* header = nullptr;
        try {
            header = static_cast<StructuredTree::BlockHeader*>(
                arena_->allocate(sizeof(StructuredTree::BlockHeader) + count * elementSize));
        } catch (...) {
            if (root) {
                StructuredTree::Arena::release(arena_);
                arena_ = nullptr;
            }
            throw;
        }
        header->capacity = count;
        header->arena = arena_;
        sequence.data_ = reinterpret_cast<decltype(sequence.data_)>(header + 1);
        if (root)
            sequence.flags_ = StructuredTree::ownsArena;
    }
    void text(StructuredText& slot, std::string_view value) {
        if (value.size() <= StructuredText::inlineCapacity || !arena_) {
            slot.assign(value);
            return;
        }
        if (value.size() > UINT32_MAX)
            throw std::length_error("text too long for the value tree");
        char* bytes = static_cast<char*>(arena_->allocate(value.size()));
        std::memcpy(bytes, value.data(), value.size());
        slot.flags_ = StructuredTree::borrowed;
        slot.size_ = static_cast<std::uint32_t>(value.size());
        slot.data_.pointer = bytes;
    }

    std::size_t expectedBytes_;
    StructuredTree::Arena* arena_ = nullptr; // owned by the root list once made
};

// Text comparison as the value tree uses it: Unicode scalar order under canonical equivalence (NFC), with
// a byte fast path when no normalisation can change the result.
bool canonicallyEqual(std::string_view a, std::string_view b);
// Negative, zero or positive, like a three-way comparison of the NFC forms by scalar value.
int canonicalCompare(std::string_view a, std::string_view b);
// The NFC form: texts are canonically equal exactly when these are byte-equal (for hashing and sets).
std::string canonicalForm(std::string_view text);

} // namespace VedeRirurCore
