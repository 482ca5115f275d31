// Alert texts from the current language file, read once per language.
#include "alerts/AlertLanguage.h"

#include "alerts/Alarm.h"
#include "alerts/AlarmDefinitions.h"
#include "alerts/AlertDisplayText.h"
#include "platform/win/IniDocument.h"
#include "platform/win/ProgramFolder.h"
#include "settings/LanguageSwitch.h"
#include "settings/TranslatedMessage.h"

#include <algorithm>
#include <map>

namespace {

// The language file as last read, and the definitions' texts it translates (both line forms).
struct AlertTexts {
    QString path;
    IniDocument language;
    std::map<std::string, QString> byEnglish;
};

// Keeps one loaded language and compares paths on each call, so a changed CurrentLanguageName
// takes effect at the next lookup. The returned reference points to the static object, whose
// contents are replaced by such a change.
const AlertTexts& Current()
{
    static AlertTexts texts;
    // An empty language name stands for English, so english.lng is read in that case.
    const std::string name = CurrentLanguageName.empty() ? std::string("english") : CurrentLanguageName;
    const QString path = ProgramPath(name + ".lng");
    if (path == texts.path)
        return texts;
    texts.path = path;
    texts.language = LoadIniDocument(path);
    texts.byEnglish.clear();
    for (const TAlarmBoxMsg& row : BuildAlarmDefinitions()) {
        QString value = LanguageValue(texts.language, "Alerts", std::to_string(row.Id).c_str());
        // Definitions may share an English text; the first one with a translation supplies it, and
        // later ones are passed over.
        if (value.isNull() || texts.byEnglish.count(row.Text))
            continue;
        value.replace(QLatin1Char('|'), QLatin1Char('\n'));
        // A value "A|B" is stored with a line break under the panel's form of the text and as "A
        // B" under the one-line form, so either form finds its match.
        texts.byEnglish[row.Text] = value;
        texts.byEnglish[OneLineText(row.Text)] = QString(value).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return texts;
}

} // namespace

QString TranslatedAlertText(const std::string& text)
{
    const AlertTexts& texts = Current();
    const auto it = texts.byEnglish.find(text);
    return it != texts.byEnglish.end() ? it->second : AlertDisplayText(text);
}

// Remote alerts and English skip the title lookup, but their text still goes through
// TranslatedAlertText.
QString AlertListText(const TAlarm& alert)
{
    const bool english = CurrentLanguageName.empty() || CurrentLanguageName == "english";
    if (!english && !alert.Remote && !alert.Title.empty()) {
        const AlertTexts& texts = Current();
        const auto it = texts.byEnglish.find(alert.Title);
        const QString title = QString::fromLatin1(OneLineText(alert.Title).c_str());
        // The title stands in only when the text begins with it, ignoring case; a text that begins
        // otherwise says something of its own and is looked up whole.
        if (it != texts.byEnglish.end() &&
            QString::fromLatin1(alert.Text.c_str()).startsWith(title, Qt::CaseInsensitive))
            return it->second;
    }
    return TranslatedAlertText(alert.Text);
}

QString AlertListWord(const char* key, const char* english)
{
    const QString value = LanguageValue(Current().language, "AlarmList", key);
    // Only a null value falls back to the English word; a value that is empty but not null is used
    // as it is.
    return value.isNull() ? QString::fromLatin1(english) : value;
}
