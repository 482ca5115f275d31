// Alert texts in the operator's language: the texts of the alert definitions and the alert list's words
// are looked up in the current language file (section "Alerts" by alert identifier, "|" a line break;
// section "AlarmList" for the list's words). Texts from elsewhere (received alerts, texts a raiser
// composed) are shown as they came.
#pragma once

#include <QString>

#include <string>

// The text of an alert as the panel (two lines) or the list (one line) shows it.
QString TranslatedAlertText(const std::string& text);

class TAlarm;

// The text of an alert in the list: an alert of this system whose text names what its panel title names
// ("Crossing safety contour" under "Crossing Safety Contour", "Final WP passed" under "Final WP") shows the
// title's translation in a language other than English; any other text as TranslatedAlertText gives it.
QString AlertListText(const TAlarm& alert);

// A word of the alert list: `key` of section "AlarmList", else `english`.
QString AlertListWord(const char* key, const char* english);
