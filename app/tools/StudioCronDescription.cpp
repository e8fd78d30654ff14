/*
 * Gives a cron description in the chosen language, phrase by phrase when the summary's English and
 * Turkish phrase lists pair up, otherwise as the whole sentence.
 */
#include "tools/StudioCronDescription.h"

#include "localization/VazeLocalizationStore.h"

#include <QStringList>

QString studioCronDescription(const VedeRirurCore::CronSummary& summary, VevoZov::VazeLanguage language) {
    const auto text = [language](const std::string& en, const std::string& tr) {
        return VevoZov::vazeText(QString::fromStdString(en), QString::fromStdString(tr), std::nullopt,
                                 language);
    };
    // An empty list, or lists of unequal length, cannot be paired index by index, so the
    // whole-sentence pair is used instead.
    if (summary.descriptionPartsEN.empty() ||
        summary.descriptionPartsEN.size() != summary.descriptionPartsTR.size())
        return text(summary.descriptionEN, summary.descriptionTR);
    QStringList phrases;
    for (std::size_t i = 0; i < summary.descriptionPartsEN.size(); ++i)
        phrases << text(summary.descriptionPartsEN[i], summary.descriptionPartsTR[i]);
    return phrases.join(QStringLiteral(", "));
}
