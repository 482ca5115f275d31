// The language files of a folder.
#include "settings/LanguageFiles.h"

#include <algorithm>

QStringList LanguageNames(const QDir& folder)
{
    QStringList names;
    for (const QString& file : folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name))
        names << file.left(file.size() - 4);
    const auto english = std::find_if(names.begin(), names.end(), [](const QString& name) {
        return name.compare(QLatin1String("english"), Qt::CaseInsensitive) == 0;
    });
    // Moves english to the front and shifts the names before it by one, keeping their order:
    // deutsch, english, suomi becomes english, deutsch, suomi.
    if (english != names.end())
        std::rotate(names.begin(), english, english + 1);
    return names;
}
