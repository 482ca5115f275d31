// The texts of every window from a language file, English where the file has none.
#include "settings/LanguageSwitch.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "settings/LanguageKeys.h"
#include "settings/LanguageTexts.h"
#include "state/MainWindowLink.h"
#include "state/ToolWindowLookup.h"

#include <QDebug>
#include <QDir>
#include <QVariant>

std::array<QString, kLanguageTextCount> LanguageTexts;

namespace {

// Entries below this one show "|" as a new line.
constexpr int kFirstSingleLineEntry = 52;

// The index is part of the name, so each item of a list and each column of a grid remembers its
// own English text on the same object.
QByteArray EnglishPropertyName(TextProperty property, int index)
{
    return QByteArray("corvi_english_") + TextPropertyName(property) + QByteArray::number(index);
}

QString MultiLine(QString text)
{
    return text.replace(QLatin1Char('|'), QStringLiteral("\n "));
}

} // namespace

QWidget* LanguageWindow(const char* instance)
{
    if (qstrcmp(instance, "Form1") == 0)
        return MainWindow() ? MainWindow()->Window() : nullptr;
    return FindToolWindow(instance);
}

// A failed load yields an empty document, never a partly read one, so each lookup in it falls
// through to the English texts.
IniDocument ReadLanguageFile(const QString& path)
{
    IniLoad status = IniLoad::Ok;
    IniDocument language = LoadIniDocument(path, &status);
    const QString shown = QDir::toNativeSeparators(path);
    if (status == IniLoad::Missing)
        qWarning().noquote() << "<Language>" << shown << "not found; the English texts are shown";
    else if (status == IniLoad::Failed)
        qWarning().noquote() << "<Language>" << shown << "cannot be read"
                             << QString::fromStdString(IniRefusal(path)) << "; the English texts are shown";
    return status == IniLoad::Ok ? language : IniDocument();
}

// A value of blanks alone counts as missing, but blanks around a real text are kept. Callers test
// isNull to tell a missing key from a text.
QString LanguageValue(const IniDocument& language, const char* section, const char* key)
{
    const std::string* raw = language.FindValue(section, key);
    if (!raw)
        return {};
    const QString text = FromCp1252(IniFile::CleanValue(*raw));
    return text.trimmed().isEmpty() ? QString() : text;
}

// The first call reads the control and stores the text as a dynamic property; later calls return
// the stored one. So the first call must come before a translation is set, or the translation
// would be remembered as English.
QString EnglishText(QObject* object, TextProperty property, int index)
{
    const QByteArray name = EnglishPropertyName(property, index);
    const QVariant stored = object->property(name.constData());
    if (stored.isValid())
        return stored.toString();
    const QString built = WidgetText(object, property, index);
    object->setProperty(name.constData(), built);
    return built;
}

// Rows of a window that does not exist are passed over, so this call neither translates it nor
// reports its keys. A key repeated in several rows is reported once per row when it is missing.
std::vector<std::string> ApplyLanguage(const IniDocument& language, const IniDocument& english)
{
    std::vector<std::string> missing;
    // A key counts as missing when English has a text for it.
    const auto value = [&](const char* section, const char* key, bool builtWithText) {
        const QString text = LanguageValue(language, section, key);
        if (!text.isNull())
            return text;
        const QString fallback = LanguageValue(english, section, key);
        if (!fallback.isNull() || builtWithText)
            missing.push_back(std::string(section) + "/" + key);
        return fallback;
    };
    for (const LanguageKey& k : LanguageKeys()) {
        QWidget* window = LanguageWindow(k.window);
        if (!window)
            continue;
        QList<QObject*> objects;
        if (*k.object == '\0')
            objects.push_back(window);
        else
            objects = window->findChildren<QObject*>(QString::fromLatin1(k.object));
        if (objects.isEmpty())
            continue;
        // The text of such a row depends on a state and is not set here; the lookup serves only to
        // report a missing key.
        if (k.step) {
            value(k.section, k.key, false);
            continue;
        }
        // The first object stands for all of the same name when deciding whether a missing key
        // matters: a control built without text, and without an English entry, is not reported.
        const QString built = EnglishText(objects.front(), k.property, k.index);
        const QString text = value(k.section, k.key, !built.isEmpty());
        for (QObject* object : objects) {
            // Read before SetWidgetText even when a translation exists, because this call is what
            // saves the built text for a later switch back.
            const QString english = EnglishText(object, k.property, k.index);
            SetWidgetText(object, k.property, k.index, text.isNull() ? english : text);
        }
    }
    for (const LanguageTextKey& k : LanguageTextKeys()) {
        const QString text = value(k.section, k.key, true);
        // Entry -1 has no slot in the array, but the lookup above has already reported its key if
        // it is missing.
        if (k.entry < 0 || k.entry >= kLanguageTextCount)
            continue;
        // The built-in English text takes the same path as a translation, so "|" becomes a line
        // break in entry 51 and stays as it is in entry 52.
        const QString shown = text.isNull() ? QString::fromLatin1(k.english) : text;
        LanguageTexts[k.entry] = k.entry < kFirstSingleLineEntry ? MultiLine(shown) : shown;
    }
    return missing;
}

IniDocument MergeLanguages(const IniDocument& english, const IniDocument& language)
{
    // Starts from a copy of the English file, so keys that the other language lacks keep their
    // English value.
    IniDocument merged = english;
    for (const std::string& section : language.SectionNames())
        for (const IniDocument::Line* line : language.Entries(section))
            merged.SetValue(section, line->key, line->value);
    return merged;
}
