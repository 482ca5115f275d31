// Applying a language file to every window of the program.
#pragma once

#include "platform/win/IniDocument.h"
#include "settings/WidgetTexts.h"

#include <QString>

#include <string>
#include <vector>

class QObject;
class QWidget;

// The window of an instance name: "Form1" is the main window, the others are found among the top-level
// windows. Null when the program has no such window (yet).
QWidget* LanguageWindow(const char* instance);

// The language file as read: empty when missing or refused, which is logged.
IniDocument ReadLanguageFile(const QString& path);

// The value of a key in the file, or a null string when the file lacks it or leaves it empty.
QString LanguageValue(const IniDocument& language, const char* section, const char* key);

// The text a control was built with: the English text, remembered the first time a switch changes it.
QString EnglishText(QObject* object, TextProperty property, int index);

// Sets every text of the key tables in the open windows and the run-time texts from `language`; a key it
// lacks comes from `english` (the English file), else is the text the control was built with. Returns the
// keys `language` lacks ("Section/key"), for the log.
std::vector<std::string> ApplyLanguage(const IniDocument& language, const IniDocument& english);

// `language` over `english`: every key of either, `language`'s value where both have one.
IniDocument MergeLanguages(const IniDocument& english, const IniDocument& language);
