/*
 * Tests the HTML entity encoder and decoder with table-driven cases. Encoding escapes five
 * characters and passes every other byte through, including line breaks and combining marks that
 * follow an escaped character. Decoding replaces numeric references and a fixed set of named ones
 * in a single left-to-right pass. A third test checks that decoding the encoded form gives the
 * input back. Each row runs under SCOPED_TRACE, so a failing row names itself.
 */
#include <string>

#include <gtest/gtest.h>

#include "crypto/EncodeAndCryptoEngine.h"

using namespace VedeRirurCore;
namespace Engine = VedeRirurCore::EncodeAndCryptoEngine;

namespace {

// The "already escaped" row shows the encoder is not idempotent: an existing "&amp;" gains a
// second escape, so raw text must be encoded exactly once.
TEST(EncodeAndCryptoEngineEntities, EncodesTheFiveCharacters) {
    const struct {
        const char* name;
        const char* text;
        const char* encoded;
    } cases[] = {
        {"empty", "", ""},
        {"mixed", "5 < 6 & Tom's 7 > 6", "5 &lt; 6 &amp; Tom&#39;s 7 &gt; 6"},
        {"double quotation mark", "\"", "&quot;"},
        {"already escaped", "&amp;", "&amp;amp;"},
        {"non-ASCII and line breaks pass", "\xC3\xA9\n\xE2\x82\xAC\r\n", "\xC3\xA9\n\xE2\x82\xAC\r\n"},
        {"non-ASCII neighbours", "\xC3\xA9&\xC3\xA9", "\xC3\xA9&amp;\xC3\xA9"},
        // Escaped also where a mark joins them into one user-perceived character: a raw quotation mark
        // would still end an attribute value.
        {"quotation mark with a combining acute", "'\xCC\x81 onclick=x", "&#39;\xCC\x81 onclick=x"},
        {"less-than with a combining acute", "<\xCC\x81>", "&lt;\xCC\x81&gt;"},
        {"after a prepended character", "\xD8\x80&#x41;", "\xD8\x80&amp;#x41;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::htmlEntitiesEncode(c.text), c.encoded);
    }
}

// References are resolved once and never re-scanned, so "&amp;lt;" yields "&lt;" and not "<".
// Numeric forms need a lower-case x for hex and accept leading zeros. They stay as written when
// they name a surrogate or go past the code-point range, as with "&#4294967295;". Named forms need
// a trailing semicolon, and only "amp" here matches in any case.
TEST(EncodeAndCryptoEngineEntities, DecodesInOnePass) {
    const struct {
        const char* text;
        std::string decoded;
    } cases[] = {
        {"", ""},
        {"no references", "no references"},
        {"&#65;&#x41;&#x0041;&#0065;", "AAAA"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#xfe;&#xFE;", "\xC3\xBE\xC3\xBE"},
        {"&#X41;", "&#X41;"},
        {"&#xD800;&#x110000;&#4294967296;&#x100000000;", "&#xD800;&#x110000;&#4294967296;&#x100000000;"},
        {"&#4294967295;", "&#4294967295;"},
        {"&#0;", std::string(1, '\0')},
        {"&#x0000000000000041;", "A"},
        {"&AMP;&Amp;&amp;", "&&&"},
        {"&lt;&gt;&quot;&apos;&nbsp;", "<>\"'\xC2\xA0"},
        {"&copy;&reg;&trade;&euro;&mdash;&ndash;&hellip;",
         "\xC2\xA9\xC2\xAE\xE2\x84\xA2\xE2\x82\xAC\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA6"},
        {"&zzz; &sup2; &copy AT&T &; &#; &#x;", "&zzz; &sup2; &copy AT&T &; &#; &#x;"},
        {"&amp;lt;", "&lt;"},
        {"&amp&lt;", "&amp<"},
        {"&&lt;", "&<"},
        {"x&#12x;y", "x&#12x;y"},
        {"caf\xC3\xA9 &eacute; &#233;", "caf\xC3\xA9 &eacute; \xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::htmlEntitiesDecode(c.text), c.decoded);
    }
}

// Several inputs already look like references, so the round trip holds only because the encoder
// escapes every "&" and the decoder makes a single pass.
TEST(EncodeAndCryptoEngineEntities, DecodingUndoesEncoding) {
    const char* texts[] = {
        "5 < 6 & Tom's 7 > 6",
        "&amp;lt; &#39; &#x41; \"quoted\"",
        "<a href=\"x?a=1&b=2\">\xE2\x82\xAC</a>",
        "5&\xD8\x80&#x65;&AMP;&qmp;lt;&#x&", // once kept "&#x65;" raw after a prepended character
        "&\xCC\x81lt;",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Engine::htmlEntitiesDecode(Engine::htmlEntitiesEncode(text)), text);
    }
}

} // namespace
