#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace VedeRirurTest {

// One English text the code shows, as the build's text collector found it.
struct SourceCatalogEntry {
    QString en;
    QStringList tr;    // the Turkish beside it at its call sites
    QStringList sites; // file:line
    bool isTemplate = false;
};

// The catalog the build collected from the sources; empty when it cannot be read.
inline std::vector<SourceCatalogEntry> loadSourceCatalog() {
    QFile file(QStringLiteral(VEDERIRUR_SOURCE_CATALOG));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    std::vector<SourceCatalogEntry> entries;
    for (const auto& [list, isTemplate] :
         {std::pair{QStringLiteral("texts"), false}, std::pair{QStringLiteral("templates"), true}}) {
        for (const QJsonValue& value : root.value(list).toArray()) {
            const QJsonObject object = value.toObject();
            SourceCatalogEntry entry;
            entry.en = object.value(QStringLiteral("en")).toString();
            for (const QJsonValue& text : object.value(QStringLiteral("tr")).toArray())
                entry.tr << text.toString();
            for (const QJsonValue& site : object.value(QStringLiteral("sites")).toArray())
                entry.sites << site.toString();
            entry.isTemplate = isTemplate;
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

} // namespace VedeRirurTest
