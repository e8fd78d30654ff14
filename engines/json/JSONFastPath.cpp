#include "json/JSONFastPath.h"

#include <cstring>
#include <memory>
#include <new>

#include "json/JSONParser.h"

namespace VedeRirurCore::JSONFastPath {
namespace {

// One parser and one padded copy of the input per thread, both grown to the largest text and reused: a
// fresh buffer per document would fault in new pages each time.
struct ThreadState {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> padded;
    std::size_t paddedCapacity = 0;
    const char* readText = nullptr; // the text of the last successful read: `padded` or the caller's
    std::size_t readSize = 0;
    std::unique_ptr<char[]> minified;
    std::size_t minifiedCapacity = 0;
    bool ready = false;
};

ThreadState& threadState() {
    thread_local ThreadState state;
    return state;
}

} // namespace

std::optional<simdjson::dom::element> read(std::string_view text, std::size_t readable) {
    if (text.size() < minimumSize)
        return std::nullopt;
    ThreadState& state = threadState();
    if (!state.ready) {
        // simdjson counts the root container as level 1, like the exact reader.
        if (state.parser.allocate(text.size(), JSONParser::maximumDepth) != simdjson::SUCCESS)
            return std::nullopt;
        state.ready = true;
    }
    const std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
    simdjson::dom::element root;
    state.readSize = 0;
    if (readable >= needed) {
        // simdjson only reads the padding, whatever it holds.
        if (state.parser.parse(text.data(), text.size(), false).get(root) != simdjson::SUCCESS)
            return std::nullopt;
        state.readText = text.data();
        state.readSize = text.size();
        return root;
    }
    if (state.paddedCapacity < needed) {
        state.padded.reset(new (std::nothrow) char[needed + needed / 4]);
        if (!state.padded) {
            state.paddedCapacity = 0;
            return std::nullopt;
        }
        state.paddedCapacity = needed + needed / 4;
    }
    std::memcpy(state.padded.get(), text.data(), text.size());
    std::memset(state.padded.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    if (state.parser.parse(state.padded.get(), text.size(), false).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    state.readText = state.padded.get();
    state.readSize = text.size();
    return root;
}

std::string_view lastRead() {
    const ThreadState& state = threadState();
    return {state.readText, state.readSize};
}

std::string_view minifiedLastRead() {
    ThreadState& state = threadState();
    if (state.minifiedCapacity < state.readSize) {
        state.minified.reset(new (std::nothrow) char[state.readSize + state.readSize / 4]);
        state.minifiedCapacity = state.minified ? state.readSize + state.readSize / 4 : 0;
        if (!state.minified)
            return {};
    }
    std::size_t size = 0;
    if (state.readSize == 0 ||
        simdjson::minify(state.readText, state.readSize, state.minified.get(), size) != simdjson::SUCCESS)
        return {};
    return {state.minified.get(), size};
}

void releaseThreadState() {
    ThreadState& state = threadState();
    state.parser = simdjson::dom::parser();
    state.padded.reset();
    state.paddedCapacity = 0;
    state.readText = nullptr;
    state.readSize = 0;
    state.minified.reset();
    state.minifiedCapacity = 0;
    state.ready = false;
}

} // namespace VedeRirurCore::JSONFastPath
