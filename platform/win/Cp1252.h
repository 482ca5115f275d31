// Windows-1252 texts to and from QString: the one conversion at the Qt boundary.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Every byte maps to one character; the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the control characters of the same number, so any byte string survives a round trip.
QString FromCp1252(std::string_view bytes);

// Characters without a Windows-1252 byte become '?' (one per character, surrogate pairs included).
std::string ToCp1252(QStringView text);
