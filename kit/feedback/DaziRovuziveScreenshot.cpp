/*
 * Formats byte counts for display in 1000-based units, using the locale's number formatting.
 */
#include "feedback/DaziRovuziveScreenshot.h"

#include <array>
#include <cmath>

namespace VevoZov {

QString DaziRovuziveScreenshot::formattedSize() const {
    return formattedByteCount(data.size());
}

QString DaziRovuziveScreenshot::formattedByteCount(std::int64_t bytes, const QLocale& locale) {
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    // Below 1000 in magnitude the exact count is shown, with "byte" only for plus or minus one.
    if (bytes > -1000 && bytes < 1000)
        return locale.toString(static_cast<qlonglong>(bytes)) +
               (bytes == 1 || bytes == -1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));

    struct Unit {
        const char* name;
        int fractionDigits;
    };
    static constexpr std::array<Unit, 6> kUnits{
        {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    // Starting in kilobytes, each pass rounds to the unit's digits and moves up a unit while the
    // rounded value reaches 1000: 1,500,000 bytes is 1500 KB and then 1.5 MB. EB is the last unit,
    // so the index never runs past the table.
    double value = std::abs(static_cast<double>(bytes)) / 1000;
    std::size_t unit = 0;
    double rounded = 0;
    for (;;) {
        const double scale = std::pow(10.0, kUnits[unit].fractionDigits);
        rounded = std::round(value * scale) / scale;
        // 999,999 bytes round to 1000 KB: the next unit reads better.
        if (rounded < 1000 || unit + 1 == kUnits.size())
            break;
        value /= 1000;
        ++unit;
    }
    const QString number =
        locale.toString(bytes < 0 ? -rounded : rounded, 'f', QLocale::FloatingPointShortest);
    return number + u' ' + QLatin1String(kUnits[unit].name);
}

} // namespace VevoZov
