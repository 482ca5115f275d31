// The manual EBL/VRM entry of the bearing panel.
#include "state/ManualEblVrm.h"

#include "state/MainWindowState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr double kNmPerKm = 0.5399568034557235;
constexpr double kMetresPerNm = 1852.0;

void Trim(std::string& s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    s.erase(0, i);
}

// Callers pass whole tenths, so 360.0 and more end at 359.9; the limit lies half a tenth higher so
// that rounding error cannot catch 359.9 itself.
float ClampEbl(double ebl)
{
    if (ebl > 359.95)
        return 359.9f;
    if (ebl < 0.0)
        return 0.0f;
    return static_cast<float>(ebl);
}

} // namespace

void NoteEntryKeyRelease()
{
    mainWindowState.entryTyping.LastEntryKeyTime = std::chrono::steady_clock::now();
    mainWindowState.entryTyping.EntryResyncCountdown = 2;
}

void CountDownEntryResync()
{
    if (mainWindowState.entryTyping.EntryResyncCountdown > 0)
        --mainWindowState.entryTyping.EntryResyncCountdown;
}

std::optional<double> ParseNumericEntry(std::string text, const std::string& unit)
{
    // Looks at the raw text, before the unit and blanks go, so a half-typed "12," is refused.
    if (text.empty() || text.front() == '.' || text.front() == ',' || text.back() == ',')
        return std::nullopt;
    // An empty unit would be found at every position with nothing to erase, and the loop would
    // never end.
    if (!unit.empty())
        for (std::size_t at = text.find(unit); at != std::string::npos; at = text.find(unit, at))
            text.erase(at, unit.size());
    Trim(text);
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty())
        return std::nullopt;
    // Not strtod: the decimal mark must not depend on the process locale.
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // Text left over, as in "12x", is refused, and so are "inf" and "nan", which from_chars
    // accepts.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

float EblOfUpDown(int position)
{
    return ClampEbl(position * 0.1);
}

int UpDownOfKnob(double knob)
{
    // Half a tenth is added before the cut: 12.36 gives 124, 12.34 gives 123. The result is not
    // limited here; EblOfUpDown does that.
    return static_cast<int>(std::trunc((knob + 0.05) * 10.0));
}

float EblOfEntry(double value)
{
    // A hair above half so that a typed x.x5 rounds up despite its binary form.
    return ClampEbl(std::floor(value * 10.0 + 0.5 + 1e-9) / 10.0);
}

int UpDownOfEbl(float ebl)
{
    // 359.9 as a float is about 359.89999: a plain cut would give 3598, the added half gives 3599.
    return static_cast<int>(std::floor(ebl * 10.0 + 0.5));
}

double VrmStep(double range, bool metric, int direction)
{
    // The range before the move picks the step: from 24.0 NM one step down gives 23.9, the next
    // 23.89.
    const double r = std::fabs(range);
    double step = 0.0;
    if (metric)
        step = (r < 0.1 ? 1.0 : r < 1.0 ? 10.0 : 100.0) / kMetresPerNm;
    else
        step = r < 24.0 ? 0.01 : r < 240.0 ? 0.1 : 1.0;
    return range + direction * step;
}

double VrmOfEntry(double value, bool metric, bool kilometres)
{
    if (value < 0.0)
        return 0.0;
    if (!metric)
        return value;
    return kilometres ? value * kNmPerKm : value / kMetresPerNm;
}
