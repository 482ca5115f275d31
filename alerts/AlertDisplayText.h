// Alert texts for the screen. Texts of this system are UTF-8; texts read from another alert system's
// sentences keep the sentence's single-byte characters (the degree sign is byte B0), so they are shown as
// such when they are not UTF-8.
#pragma once

#include <QString>

#include <string>

QString AlertDisplayText(const std::string& text);
