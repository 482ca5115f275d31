// Key names, flag rows and dates of the program's ini files.
#include "common/IniSections.h"

#include "common/DayCountDate.h"

#include <cstdio>

namespace inisection {

std::string Numbered(const char* key, int n)
{
    return std::string(key) + std::to_string(n);
}

std::string FlagsText(const bool* flags, int count)
{
    // Starting from all zeros fixes the length at count, which must not be negative.
    std::string text(static_cast<std::size_t>(count), '0');
    for (int i = 0; i < count; ++i)
        text[static_cast<std::size_t>(i)] = flags[i] ? '1' : '0';
    return text;
}

void TextToFlags(const std::string& text, bool* flags, int count)
{
    // Stops at the shorter of text and row: "10" read into three flags sets the first, clears the
    // second and leaves the third.
    for (int i = 0; i < count && i < static_cast<int>(text.size()); ++i)
        flags[i] = text[static_cast<std::size_t>(i)] == '1';
}

std::string DateText(double date)
{
    DateTimeParts p;
    if (!DecodeDayCountDate(date, p))
        return IniFile::FloatToText(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second);
    return text;
}

double TextDate(const std::string& text, double def)
{
    DateTimeParts p;
    char tail = 0;
    // The final %c detects trailing text: anything behind the seconds makes n 7, which is refused.
    // Three fields are accepted only without a blank, so a date followed by an unreadable time
    // gives def and is not taken as a plain date.
    const int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &p.year, &p.month, &p.day, &p.hour,
                              &p.minute, &p.second, &tail);
    double date = 0;
    if ((n == 6 || (n == 3 && text.find(' ') == std::string::npos)) && EncodeDayCountDate(p, date))
        return date;
    return def;
}

} // namespace inisection
