// The wheel-over distance entry.
#include "mainwindow/WheelOverEntry.h"

#include "state/ManualEblVrm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::optional<int> WheelOverOfEntry(std::string text)
{
    if (text.empty())
        return std::nullopt;
    // Checked on the raw text, before any "-" is dropped: "12." counts as still being typed and
    // gives nothing.
    const auto decimalMark = [](char c) { return c == '.' || c == ','; };
    if (decimalMark(text.front()) || decimalMark(text.back()))
        return std::nullopt;
    // Dropping the dashes turns the "------" that WheelOverText shows for none back into -1. It
    // also means that "-5" reads as 5.
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    if (text.find_first_not_of(" \t") == std::string::npos)
        return -1;
    const std::optional<double> value = ParseNumericEntry(text, "m.");
    if (!value)
        return std::nullopt;
    // Clamped before the conversion: a huge typed number must not overflow the position.
    constexpr double kMostHundredths = 32767.0;
    // 1.239 gives 123, and 400 is held at 32767.
    return static_cast<int>(std::clamp(std::trunc(*value * 100.0), 0.0, kMostHundredths));
}

std::string WheelOverText(int hundredths)
{
    if (hundredths < 0)
        return "------";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f NM", hundredths / 100.0);
    return text;
}
