#include "foundation/VazeError.h"

#include <QByteArray>

#include <array>
#include <mutex>

namespace VevoZov {

// One slot per language, each written once under its flag and never again.
struct VazeError::Texts {
    struct Slot {
        std::once_flag made;
        QByteArray text;
    };
    std::array<Slot, VazeLanguage::caseCount> byLanguage;
};

VazeError::VazeError(const char* fallback) : texts_(std::make_shared<Texts>()), fallback_(fallback) {}

QString VazeError::errorDescription() const {
    return errorDescription(VazeLanguage::current());
}

const char* VazeError::what() const noexcept {
    try {
        const VazeLanguage language = VazeLanguage::current();
        Texts::Slot& slot = texts_->byLanguage[language.index()];
        // A description that throws leaves the flag unset, so a later read tries again.
        std::call_once(slot.made, [&] { slot.text = errorDescription(language).toUtf8(); });
        return slot.text.constData();
    } catch (...) {
        return fallback_;
    }
}

} // namespace VevoZov
