/*
 * Checks that a pack encodes to a JSON object with exactly six keys, in the sorted order
 * QJsonObject lists them, and decodes back to an equal pack. It also checks which partial objects
 * decode and which fail.
 */
#include "localization/VazeLocalizationPack.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

TEST(VazeLocalizationPack, DecodesAndEncodesTheSixKeys) {
    VazeLocalizationPack pack{
        "de", "Deutsch", "German", true, {{"Copy", "Kopieren"}}, {{"{0} files", "{0} Dateien"}}};
    const QByteArray encoded = pack.encode();
    const QJsonObject object = QJsonDocument::fromJson(encoded).object();
    EXPECT_EQ(object.keys(),
              (QStringList{"code", "englishName", "isRTL", "nativeName", "strings", "templates"}));
    EXPECT_EQ(VazeLocalizationPack::decode(object), pack);

    // Null values and unknown keys are passed over, giving a default pack, while a known key of
    // the wrong type makes decoding fail.
    const auto partial =
        VazeLocalizationPack::decode(QJsonDocument::fromJson(R"({"code": null, "x": 1})").object());
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(*partial, VazeLocalizationPack{});
    EXPECT_FALSE(VazeLocalizationPack::decode(QJsonDocument::fromJson(R"({"isRTL": 1})").object()));
    EXPECT_FALSE(VazeLocalizationPack::decode(QJsonDocument::fromJson(R"({"templates": []})").object()));
}

} // namespace
