#include "design/VazeFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QResource>

#include <cmath>

namespace VevoZov::VazeFonts {

namespace {

QString installedOr(const QString& family, QFontDatabase::SystemFont fallback) {
    return QFontDatabase::hasFamily(family) ? family : QFontDatabase::systemFont(fallback).family();
}

QFont make(const QString& family, double pixelSize, QFont::Weight weight) {
    QFont font(family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    // Vertical hinting keeps Inter's stems sharp at scale 1 without distorting its spacing.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QString systemFamily() {
    static const QString family = installedOr(QStringLiteral("Inter"), QFontDatabase::GeneralFont);
    return family;
}

QString monospacedFamily() {
    // The build's copy of JetBrains Mono without ligatures ("VedeRirur Mono"): ">=" or "==" must show as
    // the characters typed. Scripts that need shaping keep it; only the joining features are gone.
    static const QString family = [] {
        const QDir fonts(QStringLiteral(":/vevozov/fonts"));
        QString registered;
        for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            // Registered from the resource's own bytes where it is stored uncompressed, without a copy.
            const QResource resource(fonts.filePath(name));
            const int id = resource.compressionAlgorithm() == QResource::NoCompression && resource.data()
                               ? QFontDatabase::addApplicationFontFromData(
                                     QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                             static_cast<qsizetype>(resource.size())))
                               : QFontDatabase::addApplicationFont(fonts.filePath(name));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                registered = families.first();
        }
        return registered.isEmpty() ? installedOr(QStringLiteral("JetBrains Mono"), QFontDatabase::FixedFont)
                                    : registered;
    }();
    return family;
}

QFont system(double pixelSize, QFont::Weight weight) {
    return make(systemFamily(), pixelSize, weight);
}

QFont monospaced(double pixelSize, QFont::Weight weight) {
    QFont font = make(monospacedFamily(), pixelSize, weight);
    font.setStyleHint(QFont::Monospace);
    return font;
}

void installApplicationFont() {
    QApplication::setFont(system(13));
}

} // namespace VevoZov::VazeFonts
