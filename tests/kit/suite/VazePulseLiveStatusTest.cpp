/*
 * Checks how a pulse live status writes and reads its optional sensor figures, and how it picks
 * one headline temperature from three optional readings. Each case starts from samplePulseStatus
 * and changes only the fields under test.
 */
#include "VazeSuiteLiveRecordSamples.h"

#include <gtest/gtest.h>

#include <optional>

using namespace VevoZov;
using namespace VevoZovTest;

// An optional figure set to nullopt is left out of the written JSON entirely, and an explicit JSON
// null reads back as nullopt. A required key that is missing or null fails the read, and so does a
// value of the wrong type.
TEST(VazePulseLiveStatusTest, OptionalFiguresMissingOrNullAndRequiredOnesNot) {
    const QStringList optionalKeys = {QStringLiteral("cpuTempCelsius"), QStringLiteral("gpuTempCelsius"),
                                      QStringLiteral("socTempCelsius"), QStringLiteral("fanMaxRPM"),
                                      QStringLiteral("systemWatts"),    QStringLiteral("nvmeHealthPercent")};
    VazePulseLiveStatus none = samplePulseStatus();
    none.cpuTempCelsius = none.gpuTempCelsius = none.socTempCelsius = none.systemWatts = std::nullopt;
    none.fanMaxRPM = none.nvmeHealthPercent = std::nullopt;
    const QByteArray written = *none.toJSON();
    for (const QString& key : optionalKeys)
        EXPECT_FALSE(written.contains(key.toLatin1())) << key.toStdString();

    QJsonObject object = objectOf(*samplePulseStatus().toJSON());
    for (const QString& key : optionalKeys)
        object[key] = QJsonValue::Null;
    const auto nulls = VazePulseLiveStatus::fromJSON(bytesOf(object));
    ASSERT_TRUE(nulls);
    // The written form carries whole seconds only, so the expected value drops the sample's
    // sub-second part before the comparison.
    none.timestamp = wholeSecond(none.timestamp);
    EXPECT_EQ(*nulls, none);

    struct Case {
        const char* key;
        QJsonValue value;
    };
    // Each case breaks one key. thermalState is removed. fanMaxRPM gets a fraction, 2200.5, where
    // a whole number is read. A temperature is given as text, a percentage as a bool, and the
    // required cpuTotalPercent as null.
    const Case failing[] = {
        {"thermalState", QJsonValue::Undefined},    {"fanMaxRPM", 2200.5},
        {"cpuTempCelsius", QStringLiteral("61.5")}, {"nvmeHealthPercent", true},
        {"cpuTotalPercent", QJsonValue::Null},
    };
    for (const Case& c : failing) {
        QJsonObject changed = objectOf(*samplePulseStatus().toJSON());
        // Undefined marks a case that removes the key instead of replacing its value.
        if (c.value.isUndefined())
            changed.remove(QLatin1String(c.key));
        else
            changed[QLatin1String(c.key)] = c.value;
        EXPECT_FALSE(VazePulseLiveStatus::fromJSON(bytesOf(changed))) << c.key;
    }
}

TEST(VazePulseLiveStatusTest, HeadlineTemperatureTakesTheCPUThenTheSoCThenTheGPU) {
    struct Case {
        std::optional<double> cpu, gpu, soc, headline;
    };
    // The first figure present among CPU, SoC and GPU wins. With the CPU missing, 55.0 from the
    // SoC is taken over 48.0 from the GPU. With all three missing there is no headline.
    const Case cases[] = {
        {61.5, 48.0, 55.0, 61.5},
        {std::nullopt, 48.0, 55.0, 55.0},
        {std::nullopt, 48.0, std::nullopt, 48.0},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {61.5, std::nullopt, std::nullopt, 61.5},
    };
    for (const Case& c : cases) {
        VazePulseLiveStatus status = samplePulseStatus();
        status.cpuTempCelsius = c.cpu;
        status.gpuTempCelsius = c.gpu;
        status.socTempCelsius = c.soc;
        EXPECT_EQ(status.headlineTempCelsius(), c.headline);
    }
}
