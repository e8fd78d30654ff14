#include "viewmodel/StudioSamples.h"

#include "feedback/VazeMakerHost.h"

#include <QStringList>

namespace StudioSamples {
namespace {

// Joins the pieces with '\n' and adds no trailing newline: {"{", "}"} gives "{\n}", and an empty
// list gives an empty string.
QString lines(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* line : list)
        out << QString::fromUtf8(line);
    return out.join(u'\n');
}

// pathAndQuery must begin with '/' or '?' to follow the host directly, since no separator is
// added.
QString makerAddress(const char* pathAndQuery) {
    return QStringLiteral("https://") + QString::fromLatin1(VevoZov::vazeMakerHost) +
           QString::fromUtf8(pathAndQuery);
}

} // namespace

QString json() {
    return QStringLiteral(
        R"({"product":"VedeRirur","version":"1.0.0","offline_only":true,"author":{"name":"ZivurerOr","team_size":4},)"
        R"("features":["JSON Studio","WCAG Loupe","JWT Signer"],"metrics":{"startup_ms":42.5,"telemetry":null}})");
}

QString yamlJsonLeft() {
    return lines({"{", R"(  "service": "vaze-api",)", R"(  "replicas": 3,)", R"(  "tls": true,)",
                  R"(  "ports": [80, 443],)", R"(  "env": {)", R"(    "LOG_LEVEL": "info",)",
                  R"(    "REGION": "eu-central-1")", "  }", "}"});
}

QString sql() {
    return QStringLiteral(
        "select u.id, u.email, count(o.id) as order_count from users u left join orders o on "
        "o.user_id = u.id where u.active = true and o.created_at >= '2026-01-01' group by "
        "u.id, u.email order by order_count desc limit 25;");
}

QString text() {
    return lines({"ZivurerOr Deep Sea Glass Studio", "istanbul_turkiye_gelistirici_araclari",
                  "HTTPResponseStatusCode"});
}

QString url() {
    return makerAddress("/api/v2/search?q=Deep%20Sea%20Glass&lang=tr&limit=25&offline=true#results");
}

// The left and right samples share a key order, so a diff shows one changed value, one changed
// number with an added comma, and one added key.
QString diffLeft() {
    return lines({"{", R"(  "app": "VedeRirur",)", R"(  "theme": "DeepViolet",)", R"(  "offline": true,)",
                  R"(  "tools": 24)", "}"});
}

QString diffRight() {
    return lines({"{", R"(  "app": "VedeRirur",)", R"(  "theme": "DeepAmber",)", R"(  "offline": true,)",
                  R"(  "tools": 30,)", R"(  "wcagLoupe": true)", "}"});
}

QString svg() {
    return lines({
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        "<!-- Exported from Vector Editor -->",
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )"
        R"(width="64" height="64" viewBox="0 0 64.0000 64.0000">)",
        "  <metadata>Editor export metadata</metadata>",
        "  <desc>VedeRirur sample vector icon</desc>",
        "  <defs></defs>",
        R"(  <g inkscape:label="Layer 1" data-name="Main">)",
        R"(    <rect x="4.0000" y="4.0000" width="56.0000" height="56.0000" rx="14.5000" fill="#FFA95C" />)",
        R"(    <circle cx="32.0000" cy="32.0000" r="12.34567" fill="#24130C" />)",
        "  </g>",
        "</svg>",
    });
}

QString qrText() {
    return makerAddress("/vederirur");
}

QString base64Sentence() {
    return QStringLiteral("VedeRirur — 100% Offline Linux Developer Swiss Army Knife");
}

// Holds a tag, an attribute, and the characters '<', '&' and '"' in text, which an HTML escape
// rewrites.
QString htmlText() {
    return QStringLiteral(R"(<button class="glass" title="VedeRirur & Friends">5 < 10 & "safe"</button>)");
}

QString hashText() {
    return QStringLiteral("VedeRirur — Zero Telemetry, 100% Local");
}

QString asciiText() {
    return QStringLiteral("VedeRirur 100% Offline!");
}

// exp is always 7200 past issuedAt, which is two hours when issuedAt is in seconds as a JWT iat
// claim is: issuedAt 1000 gives exp 8200. The payload's indentation matches the lines above it.
QString jwtPayload(qint64 issuedAt) {
    return lines({"{", R"(  "sub": "usr_vaze_42",)", R"(  "name": "ZivurerOr Developer",)",
                  R"(  "role": "admin",)"}) +
           QStringLiteral("\n  \"iat\": %1,\n  \"exp\": %2\n}").arg(issuedAt).arg(issuedAt + 7200);
}

} // namespace StudioSamples
