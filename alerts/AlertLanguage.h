// Alert texts in the operator's language: the texts of the alert definitions and the alert list's words
// are looked up in the current language file (section "Alerts" by alert identifier, "|" a line break;
// section "AlarmList" for the list's words). Texts from elsewhere (received alerts, texts a raiser
// composed) are shown as they came.
#pragma once

#include <QString>

#include <string>

// The text of an alert as the panel (two lines) or the list (one line) shows it.
QString TranslatedAlertText(const std::string& text);

// A word of the alert list: `key` of section "AlarmList", else `english`.
QString AlertListWord(const char* key, const char* english);
