#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace VedeRirurCore {

// The value tree of JSON and YAML. An object is an ordered list of key/value pairs in document order with
// duplicate keys kept; `integer` (int64) and `number` (double) are distinct and never equal each other.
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

    using Member = std::pair<std::string, StructuredValue>;
    using Object = std::vector<Member>;
    using Array = std::vector<StructuredValue>;

    StructuredValue() noexcept = default; // null
    StructuredValue(std::nullptr_t) noexcept {}

    static StructuredValue object(Object members = {}) { return StructuredValue(std::move(members)); }
    static StructuredValue array(Array elements = {}) { return StructuredValue(std::move(elements)); }
    static StructuredValue string(std::string text) { return StructuredValue(std::move(text)); }
    static StructuredValue integer(std::int64_t value) { return StructuredValue(value); }
    static StructuredValue number(double value) { return StructuredValue(value); }
    static StructuredValue boolean(bool value) { return StructuredValue(value); }
    static StructuredValue null() { return {}; }

    Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }
    bool isObject() const noexcept { return kind() == Kind::object; }
    bool isArray() const noexcept { return kind() == Kind::array; }
    bool isString() const noexcept { return kind() == Kind::string; }
    bool isInteger() const noexcept { return kind() == Kind::integer; }
    bool isNumber() const noexcept { return kind() == Kind::number; }
    bool isBool() const noexcept { return kind() == Kind::boolean; }
    bool isNull() const noexcept { return kind() == Kind::null; }

    // Payload access; the wrong kind throws std::bad_variant_access.
    const Object& asObject() const { return std::get<Object>(storage_); }
    Object& asObject() { return std::get<Object>(storage_); }
    const Array& asArray() const { return std::get<Array>(storage_); }
    Array& asArray() { return std::get<Array>(storage_); }
    const std::string& asString() const { return std::get<std::string>(storage_); }
    std::string& asString() { return std::get<std::string>(storage_); }
    std::int64_t asInteger() const { return std::get<std::int64_t>(storage_); }
    double asNumber() const { return std::get<double>(storage_); }
    bool asBool() const { return std::get<bool>(storage_); }

    // Null when the value is not of that kind.
    const Object* ifObject() const noexcept { return std::get_if<Object>(&storage_); }
    const Array* ifArray() const noexcept { return std::get_if<Array>(&storage_); }
    const std::string* ifString() const noexcept { return std::get_if<std::string>(&storage_); }

    // The value of the last pair with this key in an object (null pointer if absent or not an object).
    const StructuredValue* find(std::string_view key) const noexcept;

    // Same kind and equal payloads: objects and arrays position by position, numbers by IEEE equality,
    // texts under canonical equivalence.
    bool operator==(const StructuredValue& other) const;

private:
    explicit StructuredValue(Object members) : storage_(std::in_place_index<0>, std::move(members)) {}
    explicit StructuredValue(Array elements) : storage_(std::in_place_index<1>, std::move(elements)) {}
    explicit StructuredValue(std::string text) : storage_(std::in_place_index<2>, std::move(text)) {}
    explicit StructuredValue(std::int64_t value) : storage_(std::in_place_index<3>, value) {}
    explicit StructuredValue(double value) : storage_(std::in_place_index<4>, value) {}
    explicit StructuredValue(bool value) : storage_(std::in_place_index<5>, value) {}

    std::variant<Object, Array, std::string, std::int64_t, double, bool, std::monostate> storage_{
        std::in_place_index<6>};
};

// Text comparison as the value tree uses it: Unicode scalar order under canonical equivalence (NFC), with
// a byte fast path when no normalisation can change the result.
bool canonicallyEqual(std::string_view a, std::string_view b);
// Negative, zero or positive, like a three-way comparison of the NFC forms by scalar value.
int canonicalCompare(std::string_view a, std::string_view b);
// The NFC form: texts are canonically equal exactly when these are byte-equal (for hashing and sets).
std::string canonicalForm(std::string_view text);

} // namespace VedeRirurCore
