#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"

// The records the encode-and-crypto tools hand to the studio. Each compares over all its fields; the one
// shown in a list also hashes over all its fields and carries an `id`.
namespace VedeRirurCore {

// One query parameter of a parsed URL; `id` is its position in the query, from 0.
struct URLQueryParamItem {
    std::int64_t id = 0;
    std::string key;
    std::string value;

    bool operator==(const URLQueryParamItem&) const = default;
};

// The parts of a parsed URL; a part the URL lacks is empty.
struct URLParsedBreakdown {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
    std::string fragment;
    std::vector<URLQueryParamItem> queryItems;

    bool operator==(const URLParsedBreakdown&) const = default;
};

// Lower-case hexadecimal digests of one text; the HMACs are absent without a (non-empty) secret.
struct HashBundle {
    std::string md5;
    std::string sha1;
    std::string sha256;
    std::string sha384;
    std::string sha512;
    std::optional<std::string> hmacSHA256;
    std::optional<std::string> hmacSHA512;

    bool operator==(const HashBundle&) const = default;
};

struct JWTDecoded {
    std::string headerJSON;
    std::string payloadJSON;
    std::string signature;
    std::optional<std::string> algorithm;
    std::optional<Date> issuedAt;
    std::optional<Date> notBefore;
    std::optional<Date> expiresAt;
    bool isExpired = false;
    std::string expirationSummaryEN;
    std::string expirationSummaryTR;
    // Absent when no signature check was made.
    std::optional<bool> signatureValid;

    bool operator==(const JWTDecoded&) const = default;
};

} // namespace VedeRirurCore

template <>
struct std::hash<VedeRirurCore::URLQueryParamItem> {
    std::size_t operator()(const VedeRirurCore::URLQueryParamItem& item) const noexcept;
};
