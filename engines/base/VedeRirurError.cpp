/*
 * Builds the text an engine error carries: describe prefixes the message by case, leaves
 * invalidInput bare, and gives invalidBase64 one fixed sentence whatever the message. The
 * constructor passes that text to std::runtime_error and keeps the case and the unprefixed
 * message.
 */
#include "base/VedeRirurError.h"

namespace VedeRirurCore {
namespace {

std::string describe(VedeRirurError::Case errorCase, const std::string& message) {
    using Case = VedeRirurError::Case;
    switch (errorCase) {
    case Case::invalidInput:
        return message;
    case Case::invalidJSON:
        return "JSON Error: " + message;
    case Case::invalidYAML:
        return "YAML Error: " + message;
    case Case::invalidJWT:
        return "JWT Error: " + message;
    case Case::invalidColor:
        return "Color Error: " + message;
    case Case::invalidTimestamp:
        return "Timestamp Error: " + message;
    case Case::invalidNumber:
        return "Number Error: " + message;
    case Case::invalidBase64:
        return "Invalid Base64 / Base64URL input.";
    }
    return message;
}

} // namespace

// The stored message is emptied for invalidBase64, so any two such errors compare equal.
VedeRirurError::VedeRirurError(Case errorCase, std::string message)
    : std::runtime_error(describe(errorCase, message)), case_(errorCase),
      message_(errorCase == Case::invalidBase64 ? std::string() : std::move(message)) {}

} // namespace VedeRirurCore
