// The value tree when memory runs out part way: every allocation of an operation is made to fail in turn,
// and the operation must throw std::bad_alloc, leave its source as it was and leak nothing (LeakSanitizer
// checks at exit; AddressSanitizer catches a double free or a destroyed half-made element).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "JSONParser.h"
#include "StructuredValue.h"

namespace {

// Allocations still to succeed on this thread before one fails; negative: none fails.
thread_local long allocationsBeforeFailure = -1;

// Counts down to the chosen failure and disarms itself at zero before throwing, so exactly one
// bad_alloc is thrown and the code that unwinds can allocate normally. A zero-size request still
// gets its own block from malloc.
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

// Replacing the global operator new routes the program's plain and nothrow new calls, including
// those of the value tree and the standard library, through the countdown.
void* operator new(std::size_t size) {
    return allocate(size);
}
// The nothrow form turns the injected failure into nullptr, as that form must.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Each matching delete frees with std::free because every block came from malloc in allocate.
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

namespace {

// The long names, tags and padding push keys and texts past inline storage and the document past
// the fast path's minimum size, so the operations really allocate.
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

TEST(StructuredValueAllocation, FailingAllocationsThrowAndLeaveTheSourceAsItWas) {
    const std::string text = documentText();
    // The two reference trees: one from the fast path and one from the exact parse, compared with
    // or copied by the cases below.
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
        // Each case is rerun with the failure moved one allocation later, starting from the very
        // first, until a run ends with the countdown unused.
        for (long failing = 0;; ++failing) {
            // A fresh tree is parsed each run while nothing is armed, so the source is whole
            // before the operation starts.
            SV tree = JSONParser(text).parseRoot();
            allocationsBeforeFailure = failing;
            bool threw = false;
            try {
                c.operation(tree);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            // The counter is negative here only if it reached zero and fired, so failed tells
            // whether the injected failure happened inside the operation.
            const bool failed = allocationsBeforeFailure < 0;
            // Disarming before the expectations keeps gtest's own allocations from failing.
            allocationsBeforeFailure = -1;
            if (threw) {
                // Only a run that threw is compared with the reference tree.
                EXPECT_TRUE(tree == parsed) << "allocation " << failing;
            }
            // A run with no failure means failing has passed the operation's last allocation, so
            // every point has been tried; failing must be above zero or the operation made no
            // allocation at all.
            if (!failed) {
                EXPECT_GT(failing, 0) << "no allocation to fail";
                break;
            }
            // Stops a case whose allocations never run out from looping without end.
            ASSERT_LT(failing, 10000);
        }
    }
}
