// The run-time texts of the current language: message boxes and captions other windows set later.
#pragma once

#include <QString>

#include <array>

constexpr int kLanguageTextCount = 65;
// Empty until the first language switch.
extern std::array<QString, kLanguageTextCount> LanguageTexts;
