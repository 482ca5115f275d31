/*
 * Keeps alarm conditions as sets of terms and converts them to and from ini text, display lines
 * and the evaluation expression. Load hands each stored line to TWAlarmSet::Parse, which hands its
 * fields to TWAlarmTerm::Parse; both need their owner set first, because the catalogue lives in
 * the condition. CheckAvailable compares the terms with availableParams and may switch sets off.
 * GetExpression relies on the flags that check leaves behind, so run it again after the available
 * parameters or the terms change.
 */
#include "weather/WeatherAlarmCondition.h"

#include "common/StrTok.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "weather/WeatherUnits.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kSection = "Alarm Conditions";

// "%f" whatever the regional settings.
std::string Fixed6(double v)
{
    // The longest double in this form takes a sign, 309 digits, a point and 6 decimals, 317
    // characters in all, so it fits.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.000000");
}

// A whole decimal number; -1 and anything else fail.
bool ReadField(const char* text, std::int32_t& out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // The text must be used up, so "5x" fails. errno catches what overflows a long, and the range
    // test catches what a 64-bit long holds but 32 bits do not.
    if (*end || errno || v < INT32_MIN || v > INT32_MAX || v == -1)
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool ReadNumber(const char* text, double& out)
{
    if (!text || !*text)
        return false;
    const char* end = text + std::strlen(text);
    // from_chars does not accept a leading plus, so it is skipped here; like to_chars above, it
    // ignores the regional settings.
    const char* from = *text == '+' ? text + 1 : text;
    const auto r = std::from_chars(from, end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// "0.###" with a point.
QString ShortNumber(double v)
{
    // Three decimals, then trailing zeros and a bare point go: 12.500 becomes 12.5 and 3.000
    // becomes 3.
    QString s = QString::number(v, 'f', 3);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString IniPath(const QString& iniFile)
{
    return iniFile.isEmpty() ? ProgramPath("Weather.ini") : iniFile;
}

} // namespace

const char* ComparisonWord(std::int32_t c)
{
    switch (c) {
    case 1: return "above";
    case 2: return "below";
    case 3: return "above/equal to";
    case 4: return "below/equal to";
    case 5: return "equal to";
    case 6: return "not equal to";
    default: return "";
    }
}

const char* ComparisonSign(std::int32_t c)
{
    switch (c) {
    case 1: return ">";
    case 2: return "<";
    case 3: return ">=";
    case 4: return "<=";
    case 5: return "=";
    case 6: return "!=";
    default: return "";
    }
}

// Metrics 14 and 24 are directions and wrap round the circle, 21 and 32 are percentages held to
// 0-100, and the first group just cannot go below zero. Other metrics pass unchanged.
double LimitAlarmValue(std::int32_t metric, double v)
{
    switch (metric) {
    case 5: case 15: case 18: case 25: case 28:
        return v < 0 ? 0.0 : v;
    case 14: case 24: {
        // At most nine turns are undone: -30 becomes 330 and 725 becomes 5. A value needing ten or
        // more ends at 0 or 359.9, and the cap also ends the loop for numbers so large that a step
        // of 360 no longer changes them.
        int n = 0;
        if (v < 0) {
            while (v < 0 && n < 10) {
                v += 360;
                ++n;
            }
            return n == 10 ? 0.0 : v;
        }
        while (v >= 360 && n < 10) {
            v -= 360;
            ++n;
        }
        return n == 10 ? 359.9 : v;
    }
    case 21: case 32:
        return v < 0 ? 0.0 : (v > 100 ? 100.0 : v);
    default:
        return v;
    }
}

// --- Terms ---

std::string TWAlarmTerm::Format() const
{
    // The field order is the one Parse reads back, for example "4,15,3,20.000000,2". The name is
    // not stored.
    return std::to_string(type) + ',' + std::to_string(metric) + ',' + std::to_string(comparison) + ',' +
           Fixed6(value) + ',' + std::to_string(unit);
}

bool TWAlarmTerm::Parse(const std::string& text)
{
    if (!owner || text.size() > TWAlarmCondition::kMaxTermText)
        return false;
    // The tokenizer takes a writable buffer, so it works on a copy and the caller's text stays as
    // it was.
    std::string work = text;
    CStrTok tok;
    const char* f = tok.SetText(work.data(), ",");
    // The || chain takes the tokens strictly from left to right. A missing token arrives as null
    // and fails the term, while fields already read keep their new values.
    if (!ReadField(f, type) || !ReadField(tok.NextToken(","), metric) || !ReadField(tok.NextToken(","), comparison))
        return false;
    if (!ReadNumber(tok.NextToken(","), value) || !ReadField(tok.NextToken(","), unit))
        return false;
    // A pair of type and metric that the catalogue lacks fails the term; otherwise the entry
    // supplies the display name.
    const TWAttribute* a = owner->Find(type, metric);
    if (!a)
        return false;
    name = a->name;
    return true;
}

bool TWAlarmTerm::CheckAvailable()
{
    if (!owner)
        return false;
    available = false;
    for (const TWAttribute& a : owner->availableParams)
        if (a.type == type && a.metric == metric)
            available = true;
    return available;
}

QString TWAlarmTerm::GetDisplayText() const
{
    if (!owner)
        return {};
    const QString unitName = TWAlarmCondition::GetUnitName(unit, true);
    const QString n = QString::fromStdString(name);
    const QString word = QString::fromLatin1(ComparisonWord(comparison));
    return available ? QStringLiteral("%1 %2 %3 %4").arg(n, word, ShortNumber(value), unitName)
                     : QStringLiteral("%1 (MISSING) %2 %3 %4").arg(n, word, ShortNumber(value), unitName);
}

std::string TWAlarmTerm::GetExpression() const
{
    if (!owner)
        return {};
    // The evaluation compares in native units, so the limit is converted first. Unit 0 is passed
    // on as entered, and so is a value whose conversion fails.
    double limit = value;
    if (unit != 0 && FAILED(ConvertWeatherUnit(unit, value, 0, &limit, comparison)))
        limit = value;
    return std::to_string(type) + ',' + std::to_string(metric) + ',' + ComparisonSign(comparison) + ',' +
           Fixed6(limit);
}

// --- Sets ---

std::string TWAlarmSet::Format() const
{
    if (!owner || terms.empty())
        return {};
    // The flag comes first and each term ends with a semicolon, as in "1;4,15,3,20.000000,2;".
    std::string s = enabled ? "1;" : "0;";
    for (const TWAlarmTerm& t : terms)
        s += t.Format() + ';';
    return s;
}

bool TWAlarmSet::Parse(const std::string& text)
{
    if (!owner)
        return false;
    // Cleared before the length test, so a refused text leaves no old terms. A bad term further on
    // leaves those before it in place, and Load then discards the whole set.
    terms.clear();
    if (text.size() > TWAlarmCondition::kMaxSetText)
        return false;
    std::string work = text;
    CStrTok tok;
    std::int32_t flag = 0;
    if (!ReadField(tok.SetText(work.data(), ";"), flag))
        return false;
    // Any number other than 1 reads as disabled.
    enabled = flag == 1;
    while (const char* field = tok.NextToken(";")) {
        TWAlarmTerm term;
        term.owner = owner;
        if (!term.Parse(field))
            return false;
        terms.push_back(std::move(term));
    }
    return true;
}

bool TWAlarmSet::CheckAvailable()
{
    if (!owner)
        return false;
    // A set without terms lacks nothing, so it counts as complete and its enabled flag is left
    // alone.
    if (terms.empty()) {
        complete = true;
        return true;
    }
    bool all = true;
    // The call stands before && so that every term refreshes its own flag, even after an earlier
    // one was found missing.
    for (TWAlarmTerm& t : terms)
        all = t.CheckAvailable() && all;
    complete = all;
    // With no parameters known yet, an incomplete set keeps its enabled flag. Once some are known
    // it is switched off, and the mark reports this through CheckNoneDisabled. Nothing here
    // switches it on again when the parameter returns.
    if (!owner->availableParams.empty() && !complete && enabled) {
        enabled = false;
        owner->disabledMark = true;
    }
    return complete;
}

QString TWAlarmSet::GetDisplayText() const
{
    if (!owner || terms.empty())
        return {};
    QStringList parts;
    for (const TWAlarmTerm& t : terms)
        parts << t.GetDisplayText();
    return parts.join(QStringLiteral("  AND  "));
}

std::string TWAlarmSet::GetExpression() const
{
    if (!owner || terms.empty())
        return {};
    std::string s;
    for (const TWAlarmTerm& t : terms)
        s += (s.empty() ? "" : "&") + t.GetExpression();
    return s;
}

// --- The condition ---

TWAlarmCondition::TWAlarmCondition()
{
    // The type alone does not identify an entry: type 4 has wind speed under metric 15 and wind
    // direction under 14. Lookups therefore need both numbers.
    catalogue = {
        {1, 5, "Pressure"},
        {3, 11, "Temperature"},
        {4, 15, "Wind Speed"},
        {4, 14, "Wind Direction"},
        {5, 15, "Current Speed"},
        {5, 14, "Current Direction"},
        {6, 18, "Precipitation"},
        {7, 21, "Ice Consentration"},
        {8, 25, "Swell Waves Height"},
        {8, 24, "Swell Waves Direction"},
        {8, 28, "Swell Waves Period"},
        {10, 25, "Total Waves Height"},
        {10, 24, "Total Waves Direction"},
        {10, 28, "Total Waves Period"},
        {11, 11, "Dew Point"},
        {12, 32, "Cloud Cover"},
        {13, 11, "Sea Surface Temp."},
        {14, 35, "Sea Level Deviation"},
    };
}

TWAlarmCondition::TWAlarmCondition(const TWAlarmCondition& other)
    : sets(other.sets), catalogue(other.catalogue), availableParams(other.availableParams),
      disabledMark(other.disabledMark)
{
    // Until this runs, the copied sets and terms still point at the other condition, whose
    // catalogue they would use and which may be destroyed first.
    Adopt();
}

TWAlarmCondition& TWAlarmCondition::operator=(const TWAlarmCondition& other)
{
    if (this != &other) {
        sets = other.sets;
        catalogue = other.catalogue;
        availableParams = other.availableParams;
        disabledMark = other.disabledMark;
        Adopt();
    }
    return *this;
}

void TWAlarmCondition::Adopt()
{
    for (TWAlarmSet& s : sets) {
        s.owner = this;
        for (TWAlarmTerm& t : s.terms)
            t.owner = this;
    }
}

// The pointer leads into the catalogue vector, so it holds only until that vector is changed.
const TWAttribute* TWAlarmCondition::Find(std::int32_t type, std::int32_t metric) const
{
    for (const TWAttribute& a : catalogue)
        if (a.type == type && a.metric == metric)
            return &a;
    return nullptr;
}

// One class can add several entries: 4 brings both wind speed and wind direction, and an unknown
// class brings none. The sets are not judged again here; CheckAvailable does that.
void TWAlarmCondition::SetAvailableClasses(const std::vector<std::int32_t>& classes)
{
    availableParams.clear();
    for (std::int32_t c : classes)
        for (const TWAttribute& a : catalogue)
            if (a.type == c)
                availableParams.push_back(a);
}

// The reference is valid until sets grows again. The new set starts disabled and not complete, so
// it stays out of the expression until both flags are set.
TWAlarmSet& TWAlarmCondition::AddSet()
{
    TWAlarmSet s;
    s.owner = this;
    sets.push_back(std::move(s));
    return sets.back();
}

// As with AddSet, the next term added to the same set may move this one and end the reference.
TWAlarmTerm& TWAlarmCondition::AddTerm(TWAlarmSet& set)
{
    TWAlarmTerm t;
    t.owner = this;
    set.terms.push_back(std::move(t));
    return set.terms.back();
}

bool TWAlarmCondition::CheckAvailable()
{
    bool all = true;
    for (TWAlarmSet& s : sets)
        all = s.CheckAvailable() && all;
    return all;
}

// Asking resets the mark, so a second call returns true unless another set has been switched off
// in between.
bool TWAlarmCondition::CheckNoneDisabled()
{
    const bool none = !disabledMark;
    disabledMark = false;
    return none;
}

std::string TWAlarmCondition::GetExpression() const
{
    std::string s;
    // A flag is used instead of testing for empty text, because an enabled set without terms adds
    // an empty part. Followed by another set it gives "|4,15,...", which the parser reads as two
    // sets.
    bool first = true;
    for (const TWAlarmSet& set : sets) {
        if (!set.enabled || !set.complete)
            continue;
        if (!first)
            s += '|';
        s += set.GetExpression();
        first = false;
    }
    return s;
}

HRESULT TWAlarmCondition::Load(const QString& iniFile)
{
    try {
        const IniFile ini(IniPath(iniFile));
        int count = -1;
        const std::string n = ini.ReadString(kSection, "NumSets", "-1");
        std::int32_t parsed = 0;
        if (ReadField(n.c_str(), parsed))
            count = parsed;
        // A missing, unreadable or non-positive count returns before the clearing below, so the
        // sets already held stay.
        if (count <= 0)
            return S_OK;
        sets.clear();
        for (int i = 0; i < count; ++i) {
            const std::string text = ini.ReadString(kSection, "Set" + std::to_string(i), "");
            if (text.empty())
                break;
            TWAlarmSet set;
            set.owner = this;
            // Loading ends at the first absent or unreadable set; those read before it are kept
            // and the result is still S_OK.
            if (!set.Parse(text))
                break;
            // This fills the flags that are not stored. If parameters are already known, it can
            // switch the set off and raise the mark during loading.
            set.CheckAvailable();
            sets.push_back(std::move(set));
        }
    } catch (...) {
        // E_UNEXPECTED; no exception passes on to the caller.
        return static_cast<HRESULT>(0x8000FFFFu);
    }
    return S_OK;
}

HRESULT TWAlarmCondition::Save(const QString& iniFile) const
{
    try {
        IniFile ini(IniPath(iniFile));
        ini.WriteInteger(kSection, "NumSets", static_cast<int>(sets.size()));
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::string text = sets[i].Format();
            if (!text.empty())
                ini.WriteString(kSection, "Set" + std::to_string(i), text);
        }
    } catch (...) {
        return static_cast<HRESULT>(0x8000FFFFu);
    }
    return S_OK;
}

QString TWAlarmCondition::GetUnitName(std::int32_t code, bool shortName)
{
    return QString::fromStdString(WeatherUnitName(code, shortName));
}

// The vectors are appended to in step, so equal positions match if they started equally long. A
// parameter without units adds nothing and still gives S_OK.
HRESULT TWAlarmCondition::GetUnits(const TWAttribute& p, std::vector<QString>* names, std::vector<std::int32_t>* codes)
{
    if (!names || !codes)
        return E_INVALIDARG;
    using namespace wunit;
    std::vector<std::int32_t> list;
    switch (p.type) {
    case 1: list = {hPa, mmHg}; break;
    case 3: case 11: case 13: list = {Celsius, Fahrenheit, Kelvin}; break;
    // The metric decides between speed units (15) and degrees (14); any other metric of this type
    // offers none.
    case 4: list = p.metric == 15 ? std::vector<std::int32_t>{MetresPerSecond, Knots, Mph, Beaufort}
                   : p.metric == 14 ? std::vector<std::int32_t>{Degrees} : std::vector<std::int32_t>{};
        break;
    case 5: list = p.metric == 15 ? std::vector<std::int32_t>{Knots, MetresPerSecond, Mph, CmPerSecond}
                   : p.metric == 14 ? std::vector<std::int32_t>{Degrees} : std::vector<std::int32_t>{};
        break;
    case 6: list = {Millimetres, Inches}; break;
    case 7: case 12: list = {Percent}; break;
    case 8: case 9: case 10:
        list = p.metric == 25 ? std::vector<std::int32_t>{Metres, Feet}
               : p.metric == 24 ? std::vector<std::int32_t>{Degrees}
               : p.metric == 28 ? std::vector<std::int32_t>{Seconds} : std::vector<std::int32_t>{};
        break;
    case 14: list = {Metres, Feet}; break;
    default: break;
    }
    for (std::int32_t c : list) {
        names->push_back(GetUnitName(c, false));
        codes->push_back(c);
    }
    return S_OK;
}
