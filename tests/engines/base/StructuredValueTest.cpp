#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "base/StructuredValue.h"
#include "json/JSONParser.h"

// The whole test binary allocates through these, so a test can make one allocation fail.
namespace {

// Allocations still to succeed on this thread before one fails; negative: none fails.
thread_local long allocationsBeforeFailure = -1;

void* allocate(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0)
        --allocationsBeforeFailure;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

using namespace VedeRirurCore;
using SV = StructuredValue;

TEST(StructuredValue, Equality) {
    const struct {
        const char* name;
        SV a;
        SV b;
        bool equal;
    } cases[] = {
        {"integer is never number", SV::integer(1), SV::number(1.0), false},
        {"zeros are equal", SV::number(0.0), SV::number(-0.0), true},
        {"NaN is unequal to itself", SV::number(std::nan("")), SV::number(std::nan("")), false},
        {"object order matters", SV::object({{"a", SV::integer(1)}, {"b", SV::integer(2)}}),
         SV::object({{"b", SV::integer(2)}, {"a", SV::integer(1)}}), false},
        {"duplicate count matters", SV::object({{"a", SV::null()}}),
         SV::object({{"a", SV::null()}, {"a", SV::null()}}), false},
        {"arrays element by element", SV::array({SV::integer(1), SV::string("x")}),
         SV::array({SV::integer(1), SV::string("x")}), true},
        {"canonical equivalence of strings", SV::string("caf\xC3\xA9"), SV::string("cafe\xCC\x81"), true},
        {"canonical equivalence of keys", SV::object({{"\xC3\xA9", SV::null()}}),
         SV::object({{"e\xCC\x81", SV::null()}}), true},
        {"different strings", SV::string("a"), SV::string("b"), false},
        {"null and empty string", SV::null(), SV::string(""), false},
        {"bool payload", SV::boolean(true), SV::boolean(false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(StructuredValue, CanonicalCompareOrdersByScalar) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"B", "a", -1},
        {"a", "ab", -1},
        {"ab", "a", 1},
        {"z", "\xC3\xA9", -1},
        {"e\xCC\x81", "\xC3\xA9", 0}, // NFC of e + combining acute is the precomposed letter
        {"\xEF\xBF\xBF", "\xF0\x9F\x98\x80", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = canonicalCompare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

namespace {

// A document past the fast path's minimum, with texts beyond the inline size and empty lists.
std::string documentText() {
    std::string text = R"({"items": [{"name": "a name longer than inline", "tags": ["first-long-tag", "b"],
        "nothing": {}, "none": [], "n": 1}, {"name": "second name, also long", "tags": [], "n": 2.5}],
        "description": "a string that keeps the document past the fast path's minimum size", "flag": true,
        "padding": ")";
    text.append(200, 'x');
    text += "\"}";
    return text;
}

} // namespace

// A big parsed document keeps its lists and texts in memory its root owns: values moved or copied out must
// outlive it, and edits must land as they would on a tree built value by value (ASan checks the memory).
TEST(StructuredValue, ParsedTreesOutliveAndTakeEdits) {
    const std::string text = documentText();
    using Edit = std::function<SV(SV)>;
    const struct {
        const char* name;
        Edit edit;
    } cases[] = {
        {"move a subtree out", [](SV root) { return SV(std::move(root.asObject()[0].second.asArray()[0])); }},
        {"copy a subtree out", [](SV root) { return SV(root.asObject()[0].second.asArray()[1]); }},
        {"root replaced by its own child",
         [](SV root) {
             root = std::move(root.asObject()[0].second);
             return root;
         }},
        {"list of the root taken whole",
         [](SV root) {
             SV::Object members = std::move(root.asObject());
             root = SV::null();
             return SV::object(std::move(members));
         }},
        {"grow a parsed list",
         [](SV root) {
             SV::Array& items = root.asObject()[0].second.asArray();
             for (int i = 0; i < 5; ++i)
                 items.push_back(items[0]);
             items.push_back(SV::string("a new text beyond the inline size"));
             return root;
         }},
        {"fill a parsed empty object",
         [](SV root) {
             SV::Object& nothing = root.asObject()[0].second.asArray()[0].asObject()[2].second.asObject();
             nothing.emplace_back("added key beyond inline", SV::array({SV::integer(7)}));
             return root;
         }},
        {"assign into parsed slots",
         [](SV root) {
             SV::Array& items = root.asObject()[0].second.asArray();
             items[1] = std::move(items[0]);
             items[0] = SV::string("replacement text beyond inline");
             root.asObject()[1].second = root.asObject()[3].second;
             return root;
         }},
        {"swap parsed elements",
         [](SV root) {
             SV::Array& items = root.asObject()[0].second.asArray();
             std::swap(items[0], items[1]);
             std::swap(root.asObject()[0].first, root.asObject()[1].first);
             return root;
         }},
        {"subtree moved into another tree that outlives it",
         [text](SV root) {
             SV other = JSONParser(text).parseRoot();
             other.asObject()[0].second.asArray()[1] = root.asObject()[0].second.asArray()[0];
             other.asObject()[1].second = std::move(root.asObject()[0].second);
             return other;
         }},
        {"tree moved into another tree",
         [text](SV root) {
             SV other = JSONParser(text).parseRoot();
             other.asObject()[1].second = std::move(root);
             return other;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SV fast = c.edit(JSONParser(text).parseRoot());
        const SV exact = c.edit(JSONParser(text).parseRootExactly());
        EXPECT_TRUE(fast == exact);
    }
}

// simdjson's count of a container's children stops at 0xFFFFFF, and the parsed list's block is sized from
// the count: past it the elements must still all land inside the block.
TEST(StructuredValue, ParsedListBeyondTheReaderCountLimit) {
    constexpr std::size_t count = 0xFFFFFF + 2;
    std::string text = "[";
    text.reserve(count * 2 + 1);
    for (std::size_t i = 1; i < count; ++i)
        text += "0,";
    text += "7]";
    const SV tree = JSONParser(text).parseRoot();
    const SV::Array& elements = tree.asArray();
    ASSERT_EQ(elements.size(), count);
    EXPECT_GE(elements.capacity(), count);
    EXPECT_EQ(elements.back().asInteger(), 7);
}

// Sizes are kept in 32 bits: beyond them building throws instead of wrapping. Nothing is read past a size
// check, so a short buffer stands for the long text.
TEST(StructuredValue, SizesBeyondThirtyTwoBitsThrow) {
    const char bytes[16] = {};
    const std::string_view longText(bytes, std::size_t{UINT32_MAX} + 1);
    EXPECT_THROW(SV::string(longText), std::length_error);
    EXPECT_THROW(SV::object().asObject().emplace_back(longText, SV()), std::length_error);
    SV::Array list;
    EXPECT_THROW(list.reserve(std::size_t{UINT32_MAX} + 1), std::length_error);
    EXPECT_TRUE(list.empty());
}

// Memory running out part way: every allocation of an operation is made to fail in turn, and the operation
// must throw std::bad_alloc, leave its source as it was and leak nothing (LeakSanitizer checks at exit;
// AddressSanitizer catches a double free or a destroyed half-made element).
TEST(StructuredValueAllocation, FailingAllocationsThrowAndLeaveTheSourceAsItWas) {
    const std::string text = documentText();
    const SV parsed = JSONParser(text).parseRoot();
    const SV built = JSONParser(text).parseRootExactly();
    using Operation = std::function<void(SV & tree)>;
    const struct {
        const char* name;
        Operation operation;
    } cases[] = {
        {"parse through the fast path", [&](SV&) { SV tree = JSONParser(text).parseRoot(); }},
        {"parse exactly", [&](SV&) { SV tree = JSONParser(text).parseRootExactly(); }},
        {"copy a parsed tree", [&](SV&) { SV copy(parsed); }},
        {"copy a built tree", [&](SV&) { SV copy(built); }},
        {"move a parsed subtree out", [](SV& tree) { SV out(std::move(tree.asObject()[0].second)); }},
        {"list from an initializer list",
         [&](SV&) {
             SV list = SV::array({SV::string("a text beyond the inline size"), built, SV::integer(1)});
         }},
        {"grow a parsed list with its own element",
         [](SV& tree) {
             SV::Array& items = tree.asObject()[0].second.asArray();
             items.push_back(items[0]);
         }},
        {"grow a parsed object",
         [](SV& tree) {
             SV::Object& members = tree.asObject();
             members.emplace_back("a key beyond the inline size", members[0].second);
         }},
        {"assign a subtree over its own tree",
         [](SV& tree) { tree = tree.asObject()[0].second.asArray()[1]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (long failing = 0;; ++failing) {
            SV tree = JSONParser(text).parseRoot();
            allocationsBeforeFailure = failing;
            bool threw = false;
            try {
                c.operation(tree);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            const bool failed = allocationsBeforeFailure < 0;
            allocationsBeforeFailure = -1;
            if (threw) {
                EXPECT_TRUE(tree == parsed) << "allocation " << failing;
            }
            if (!failed) {
                EXPECT_GT(failing, 0) << "no allocation to fail";
                break;
            }
            ASSERT_LT(failing, 10000);
        }
    }
}
