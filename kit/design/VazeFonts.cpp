/*
 * Maps each VazeTextStyle to a family kind, a pixel size and a weight, and builds the QFont
 * through one helper that applies the same hinting and antialiasing to every font. The sans and
 * monospaced family names are each resolved once and cached in function-local statics. The
 * monospaced family registers the bundled TTF files from resources on its first call.
 * installApplicationFont sets the application-wide default from the sans family.
 */
#include "design/VazeFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QResource>

#include <cmath>

namespace VevoZov::VazeFonts {

namespace {

// Falls back to the family of the platform's font for that category when the named family is not
// installed.
QString installedOr(const QString& family, QFontDatabase::SystemFont fallback) {
    return QFontDatabase::hasFamily(family) ? family : QFontDatabase::systemFont(fallback).family();
}

QFont make(const QString& family, double pixelSize, QFont::Weight weight) {
    QFont font(family);
    // The size is rounded to whole pixels and kept at 1 or more, so 11.5 and 12 both become 12 px,
    // and 12.5 and 13 both become 13 px.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    // Vertical hinting keeps Inter's stems sharp at scale 1 without distorting its spacing.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// One row of the style table: whether the style uses the monospaced family, its size before
// rounding, and its weight.
struct TextStyleSpec {
    bool monospaced;
    double pixelSize;
    QFont::Weight weight;
};

TextStyleSpec spec(VazeTextStyle style) {
    using enum VazeTextStyle;
    // Named flags keep the table below readable as family, size, weight.
    constexpr bool sys = false;
    constexpr bool mono = true;
    switch (style) {
    case popoverSection:
        return {sys, 9.5, QFont::DemiBold};
    case sidebarSection:
        return {sys, 10, QFont::DemiBold};
    case colourFieldCaption:
        return {sys, 10.5, QFont::DemiBold};
    case small:
        return {sys, 11, QFont::Normal};
    case statLabel:
        return {sys, 11, QFont::Medium};
    case label:
        return {sys, 11, QFont::DemiBold};
    case sectionHeading:
        return {sys, 11, QFont::Bold};
    case secondary:
        return {sys, 11.5, QFont::Normal};
    case buttonSmall:
        return {sys, 11.5, QFont::Medium};
    case caption:
        return {sys, 11.5, QFont::DemiBold};
    case body:
        return {sys, 12, QFont::Normal};
    case bodyMedium:
        return {sys, 12, QFont::Medium};
    case bodyStrong:
        return {sys, 12, QFont::DemiBold};
    case control:
        return {sys, 12.5, QFont::Normal};
    case controlSelected:
        return {sys, 12.5, QFont::DemiBold};
    case cronMessage:
        return {sys, 13, QFont::Normal};
    case stepperButton:
        return {sys, 13, QFont::DemiBold};
    case previewBody:
        return {sys, 13.5, QFont::Normal};
    case popoverTitle:
        return {sys, 13.5, QFont::DemiBold};
    case brandTitle:
        return {sys, 14.5, QFont::DemiBold};
    case toolTitle:
        return {sys, 17, QFont::Bold};
    case cronDescription:
        return {sys, 18, QFont::DemiBold};
    case previewHeading:
        return {sys, 18, QFont::Bold};
    case colourChip:
        return {mono, 9.5, QFont::Normal};
    case hint:
        return {mono, 10, QFont::Normal};
    case chordHint:
        return {mono, 10, QFont::Medium};
    case regexRange:
        return {mono, 10.5, QFont::Normal};
    case chord:
        return {mono, 10.5, QFont::DemiBold};
    case cronGuide:
        return {mono, 11, QFont::Normal};
    case regexIndex:
        return {mono, 11, QFont::Normal};
    case regexFlag:
        return {mono, 11, QFont::Bold};
    case caseName:
        return {mono, 11.5, QFont::Bold};
    case cronRunNumber:
        return {mono, 11.5, QFont::Bold};
    case codeSmall:
        return {mono, 12, QFont::Normal};
    case codeStrong:
        return {mono, 12, QFont::Bold};
    case code:
        return {mono, 12.5, QFont::Normal};
    case cronRunDate:
        return {mono, 12.5, QFont::Medium};
    case regexGroup:
        return {mono, 12.5, QFont::DemiBold};
    case regexPattern:
        return {mono, 13, QFont::Normal};
    case passwordLength:
        return {mono, 13, QFont::DemiBold};
    case numberField:
        return {mono, 13.5, QFont::DemiBold};
    case timestampField:
        return {mono, 14, QFont::DemiBold};
    case cronField:
        return {mono, 16, QFont::Bold};
    case regexSlash:
        return {mono, 16, QFont::Bold};
    case password:
        return {mono, 20, QFont::Bold};
    case contrastRatio:
        return {mono, 22, QFont::ExtraBold};
    }
    // Reached only for a value outside the enum's cases, for example one cast from an integer; it
    // gives body text.
    return {sys, 12, QFont::Normal};
}

} // namespace

QString systemFamily() {
    // The lookup runs on the first call only, so a family installed afterwards is not picked up.
    static const QString family = installedOr(QStringLiteral("Inter"), QFontDatabase::GeneralFont);
    return family;
}

QString monospacedFamily() {
    // The build's copy of JetBrains Mono without ligatures ("VedeRirur Mono"): ">=" or "==" must show as
    // the characters typed. Scripts that need shaping keep it; only the joining features are gone.
    static const QString family = [] {
        // Qt resource path under which the bundled fonts are compiled into the binary.
        const QDir fonts(QStringLiteral(":/vevozov/fonts"));
        QString registered;
        for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
            // Registered from the resource's own bytes where it is stored uncompressed, without a copy.
            const QResource resource(fonts.filePath(name));
            // A compressed resource, or one without direct data, goes through the file path
            // instead, so that Qt reads and inflates it.
            const int id = resource.compressionAlgorithm() == QResource::NoCompression && resource.data()
                               ? QFontDatabase::addApplicationFontFromData(
                                     QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                             static_cast<qsizetype>(resource.size())))
                               : QFontDatabase::addApplicationFont(fonts.filePath(name));
            // A failed registration returns -1, whose family list is empty, so that file leaves
            // registered unchanged.
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            // With several files, the last one registered supplies the name.
            if (!families.isEmpty())
                registered = families.first();
        }
        // No bundled family registered: the installed copy of JetBrains Mono is used, or else the
        // system's fixed-pitch font.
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
    // The style hint lets font matching choose a fixed-pitch substitute if the family cannot be
    // found.
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont font(VazeTextStyle style) {
    const TextStyleSpec made = spec(style);
    // Sends the style's size and weight to the builder for its family.
    return made.monospaced ? monospaced(made.pixelSize, made.weight) : system(made.pixelSize, made.weight);
}

void installApplicationFont() {
    // Widgets that set no font of their own get the sans family at 13 px.
    QApplication::setFont(system(13));
}

} // namespace VevoZov::VazeFonts
