#pragma once

#include <QString>

// The sample inputs every tool starts with. The JWT and HMAC secrets are demonstration values of no
// meaning outside these samples: they are never stored in settings and never logged.
namespace StudioSamples {

QString json();         // one line of product JSON
QString yamlJsonLeft(); // pretty JSON the converter turns into YAML
QString sql();          // one unformatted query
QString text();         // three lines of mixed casing styles
QString url();          // an address with query and fragment on the maker's host
QString diffLeft();     // two JSON documents that differ in three lines
QString diffRight();
QString svg();    // an editor export with declarations and long decimals to remove
QString qrText(); // the product page on the maker's host
QString base64Sentence();
QString htmlText();
QString hashText();
QString asciiText();

inline constexpr const char* jwtSecret = "quietgrove-demo-keyval";
inline constexpr const char* hmacSecret = "an-example-pepper";
inline constexpr const char* jwtHeader = R"({"alg":"HS256","typ":"JWT"})";

// The signer's sample payload for a token issued at `issuedAt`, valid for two hours.
QString jwtPayload(qint64 issuedAt);

} // namespace StudioSamples
