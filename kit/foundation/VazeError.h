#pragma once

#include "localization/VazeLanguage.h"

#include <QString>

#include <exception>
#include <memory>

namespace VevoZov {

// A kit error: its description in any language, and what() in the language current when it is read, so an
// error caught before a language switch reads in the new one.
class VazeError : public std::exception {
public:
    virtual QString errorDescription(VazeLanguage language) const = 0;
    // In VazeLanguage::current(), read now.
    QString errorDescription() const;
    // UTF-8. Each language's text is made once and shared by every copy of the error, so threads may read
    // one error at once and a returned text lives as long as any copy.
    const char* what() const noexcept final;

    // Copies share the texts; there is no move, which would leave an error without them.
    VazeError(const VazeError&) = default;
    VazeError& operator=(const VazeError&) = default;

protected:
    // fallback: what() when the description cannot be made; a string literal.
    explicit VazeError(const char* fallback);

private:
    struct Texts;
    std::shared_ptr<Texts> texts_;
    const char* fallback_;
};

} // namespace VevoZov
