#include "localization/VazeQtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace VevoZov {

namespace {

// The one translator installed; null while the language is English or Qt has none for it.
std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString fileFor(const QLocale& locale) {
    // "pt-BR" looks for qtbase_pt_BR.qm, "zh-Hant" for qtbase_zh_TW.qm, "de" for qtbase_de.qm.
    const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    for (const QString& tag : locale.uiLanguages()) {
        QString name = tag;
        name.replace(u'-', u'_');
        const QString path = folder.filePath(QStringLiteral("qtbase_") + name + QStringLiteral(".qm"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace

QString vazeQtTranslationFile(VazeLanguage language) {
    if (language == VazeLanguage::en)
        return {};
    QString file = fileFor(language.locale());
    // Portuguese of Portugal reads Brazil's rather than English.
    if (file.isEmpty())
        if (const auto parent = language.fallbackParent())
            file = fileFor(parent->locale());
    return file;
}

void vazeApplyQtLanguage(VazeLanguage language) {
    auto next = std::make_unique<QTranslator>();
    const QString file = vazeQtTranslationFile(language);
    if (file.isEmpty() || !next->load(file))
        next.reset();
    std::unique_ptr<QTranslator>& current = installed();
    if (current)
        QCoreApplication::removeTranslator(current.get());
    current = std::move(next);
    if (current)
        QCoreApplication::installTranslator(current.get());
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(language.layoutDirection());
}

} // namespace VevoZov
