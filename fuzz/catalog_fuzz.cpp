// Raw-value lookup of the catalogue: any text either names a case exactly or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "studio/ToolCatalog.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto tool = fromRawValue<ToolIdentifier>(text); tool && rawValue(*tool) != text)
        std::abort();
    if (auto group = fromRawValue<ToolGroup>(text); group && rawValue(*group) != text)
        std::abort();
    if (auto kind = fromRawValue<SmartDetectKind>(text); kind && rawValue(*kind) != text)
        std::abort();
    return 0;
}
