#pragma once

#include <stdexcept>
#include <string>

namespace VedeRirurCore {

// The one error every engine throws: a case and the engine's English message.
class VedeRirurError : public std::runtime_error {
public:
    enum class Case {
        invalidInput,
        invalidJSON,
        invalidYAML,
        invalidJWT,
        invalidColor,
        invalidTimestamp,
        invalidNumber,
        invalidBase64,
    };

    VedeRirurError(Case errorCase, std::string message);

    static VedeRirurError invalidInput(std::string message) {
        return {Case::invalidInput, std::move(message)};
    }
    static VedeRirurError invalidJSON(std::string message) { return {Case::invalidJSON, std::move(message)}; }
    static VedeRirurError invalidYAML(std::string message) { return {Case::invalidYAML, std::move(message)}; }
    static VedeRirurError invalidJWT(std::string message) { return {Case::invalidJWT, std::move(message)}; }
    static VedeRirurError invalidColor(std::string message) {
        return {Case::invalidColor, std::move(message)};
    }
    static VedeRirurError invalidTimestamp(std::string message) {
        return {Case::invalidTimestamp, std::move(message)};
    }
    static VedeRirurError invalidNumber(std::string message) {
        return {Case::invalidNumber, std::move(message)};
    }
    static VedeRirurError invalidBase64() { return {Case::invalidBase64, {}}; }

    Case errorCase() const noexcept { return case_; }
    // The engine's message without prefix (empty for invalidBase64).
    const std::string& message() const noexcept { return message_; }
    // The English description shown to the user: the case's prefix, then the message.
    std::string errorDescription() const { return what(); }

    bool operator==(const VedeRirurError& other) const {
        return case_ == other.case_ && message_ == other.message_;
    }

private:
    Case case_;
    std::string message_;
};

} // namespace VedeRirurCore
