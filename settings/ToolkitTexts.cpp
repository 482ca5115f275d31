/*
 * Swaps the toolkit's translation when the program's language changes. The language name is
 * matched to a locale, whose code names the file to load: "deutsch" gives "de" and so "qtbase_de".
 * One static pointer owns the installed translator between calls. The old one is removed before
 * the lookup, so a failed load returns false and leaves the built-in texts.
 */
#include "settings/ToolkitTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace {

// The locale whose language calls itself `name` ("deutsch" is German); none for English or an unknown name.
QString LocaleOfLanguageName(const QString& name)
{
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (locale.language() == QLocale::English || locale.language() == QLocale::C)
            continue;
        if (locale.nativeLanguageName().compare(name, Qt::CaseInsensitive) == 0)
            return QLocale::languageToCode(locale.language());
    }
    return {};
}

std::unique_ptr<QTranslator>& ToolkitTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool LoadToolkitTexts(const std::string& languageName)
{
    std::unique_ptr<QTranslator>& current = ToolkitTranslator();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    const QString code = LocaleOfLanguageName(QString::fromLatin1(languageName.c_str()).trimmed());
    if (code.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Moving the pointer leaves the translator at its address, so the installed one stays valid.
    current = std::move(translator);
    return true;
}
