// Message boxes whose text is looked up by number in the operator's language file.
#pragma once

#include <string>

// Types of a translated message.
constexpr int kMessageStop = 16;
constexpr int kMessageWarning = 48;

// Name of the current language file without ".lng"; "english" while the first language is selected.
extern std::string CurrentLanguageName;

// The text of message `number` of `section` in the current language file, "Error:<number>" when missing.
std::string TranslatedMessageText(const std::string& section, int number);

// The text of key `number` of `section` in the current language file, else in the English file, else `def`.
std::string LanguageText(const std::string& section, int number, const std::string& def);
// The same for a key that is not a bare number ("6b").
std::string LanguageText(const std::string& section, const std::string& key, const std::string& def);

// The box text: the language file's text, else "Error:<number>", followed by `detail`; a bare number also
// names the language file when that is missing, so that it still says what is missing and where.
std::string TranslatedMessageBoxText(const std::string& section, int number, const std::string& detail = {});

// Destroys the splash window and shows the box text topmost with `caption` (the section when empty) as
// caption. A stop message (kMessageStop) first disables the main window's timers and sets FatalStop, is
// system-modal, and runs the main window's exit command after the box; other types are task-modal.
void ShowTranslatedMessage(const std::string& section, int number, int type, const std::string& detail = {},
                           const std::string& caption = {});
