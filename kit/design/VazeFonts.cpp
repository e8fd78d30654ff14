#include "design/VazeFonts.h"

#include <QApplication>
#include <QFontDatabase>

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
    static const QString family = installedOr(QStringLiteral("JetBrains Mono"), QFontDatabase::FixedFont);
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
