/*
 * Maps each command kind to its raw text and its owning application through one table expanded
 * from the kind list. The table is indexed by the enum's numeric value, which lines up because
 * both walk the same list in the same order.
 */
#include "suite/VazeSuiteCommandKind.h"

namespace VevoZov {
namespace {

struct KindInfo {
    const char16_t* raw;
    VazeSuiteApp app;
};

constexpr KindInfo kindTable[] = {
#define VAZE_SUITE_KIND_INFO(name, app) {u"" #name, VazeSuiteApp::app},
    VAZE_SUITE_COMMAND_KINDS(VAZE_SUITE_KIND_INFO)
#undef VAZE_SUITE_KIND_INFO
};

} // namespace

QString rawValue(VazeSuiteCommandKind kind) {
    return QString::fromUtf16(kindTable[static_cast<std::size_t>(kind)].raw);
}

// A linear scan comparing the raw text exactly. The raw texts are the enumerator names, so at most
// one can match.
std::optional<VazeSuiteCommandKind> vazeSuiteCommandKindFromRawValue(QStringView raw) {
    for (const VazeSuiteCommandKind kind : allVazeSuiteCommandKinds)
        if (raw == QStringView(kindTable[static_cast<std::size_t>(kind)].raw))
            return kind;
    return std::nullopt;
}

VazeSuiteApp application(VazeSuiteCommandKind kind) {
    return kindTable[static_cast<std::size_t>(kind)].app;
}

} // namespace VevoZov
