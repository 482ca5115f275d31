// The chart display settings table: the default settings, their ini storage and texts, and how they reach
// the viewing groups, the object-class filter and the chart view.
#include "presentation/MapConfig.h"

#include "chartengine/MapObjectClassFilter.h"
#include "chartengine/MapView.h"
#include "chartengine/MapViewingGroup.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/IniDocument.h"
#include "presentation/DisplayPresets.h"
#include "presentation/WholeNumberText.h"
#include "state/MainWindowLink.h"

#include <QDebug>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

namespace {

// One row of the default table. BuildTable copies the rows into the typed values, the ini
// functions overwrite or store those values, and the setters change one at a time. A changed value
// then acts on the chart along separate paths: viewing groups are switched in a preset tree at
// once by SetBoolIn, engine parameters wait for ApplyToView, and object-class flags are written by
// FillObjectClassFilter. Each setter that alters a value ends in ReportChange, while reading from
// the ini file bypasses the setters and so neither switches groups nor reports anything.
struct DefaultSetting {
    std::int32_t id;
    const char* key;
    std::int32_t type;
    double value; // the default, whatever the type
    // The kind decides how the code below is read: 33010 is a viewing group under VG, while 3
    // under EPI is an engine parameter that gets the inverted value.
    std::int32_t kind;
    std::int32_t code;
    // Further targets that follow the same Bool. They may be of another kind than the row's own:
    // "dangers_shallow" switches two viewing groups and also drives engine parameter 75.
    std::vector<TMapConfigSubToggle> extra;
    // Key in the language file, not the setting id: id 8 has "33" and id 33 has "34". BuildTable
    // puts an "h" before it for the hint text.
    const char* labelKey;
    const char* label;
    const char* description;
};

constexpr std::int32_t VG = kMapConfigViewingGroup;
constexpr std::int32_t EP = kMapConfigEngineParam;
constexpr std::int32_t EPI = kMapConfigEngineParamInverted;
// A setting of this kind has no target of its own in this table; changing it only stores the value
// and reports the change.
constexpr std::int32_t NONE = kMapConfigNone;
constexpr std::int32_t B = kMapConfigBool;
constexpr std::int32_t I = kMapConfigInt;
constexpr std::int32_t D = kMapConfigDouble;

// In creation order, the order of every loop over the table.
const DefaultSetting kDefaults[] = {
    {0,
     "dangers_shallow",
     B,
     0,
     VG,
     24020,
     {{VG, 24050}, {EP, 75}},
     "1",
     "Shallow water dangers",
     "Show isolated dangers in shallow waters"},
    {1, "dangers_all", B, 0, VG, 13, {}, "2", "all dangers", "Show all dangers"},
    {3, "depth_contours", B, 0, VG, 33020, {}, "3", "all depth contours", "Show all depth contours"},
    {2, "soundings_all", B, 0, VG, 33010, {}, "4", "spot soundings", "Show spot soundings"},
    {4, "cables_and_pipes", B, 0, VG, 12, {}, "5", "cables and pipes", "Show submarine cables and pipelines"},
    {18,
     "accuracy_symbols",
     B,
     0,
     VG,
     31010,
     {{VG, 31011}},
     "6",
     "accuracy",
     "Show accuracy and chart quality related symbols"},
    {5, "important_text", B, 1, VG, 1100, {}, "7", "important text", "Show important texts"},
    {6,
     "other_text",
     B,
     0,
     VG,
     1212,
     {{VG, 1231}, {VG, 1232}, {VG, 1233}, {VG, 1234}, {VG, 1235}},
     "8",
     "other text",
     "Show other texts"},
    {11, "lights_character", B, 0, VG, 1220, {}, "9", "light character", "Show light character texts"},
    {7,
     "pos_report_names",
     B,
     0,
     VG,
     1211,
     {},
     "10",
     "names for pos.reports",
     "Show names for position reporting"},
    {9,
     "national_language",
     B,
     0,
     VG,
     1236,
     {{EP, 60}},
     "11",
     "national language",
     "Show national language texts"},
    {8, "berth_number", B, 0, VG, 1213, {}, "33", "berth numbers", "Show berth numbers"},
    {33,
     "four_shades",
     B,
     1,
     EPI,
     3,
     {},
     "34",
     "four",
     "Use shallow and deep contour to provide four depth shades"},
    {25, "shallow_contour", D, 10.0, EP, 0, {}, "12", "shallow", "Depth for shallow water area color"},
    {26, "deep_contour", D, 30.0, EP, 2, {}, "13", "deep", "Depth for deep water area color"},
    {16,
     "simplified_symbols",
     B,
     0,
     EP,
     5,
     {},
     "14",
     "simplified symbols",
     "Use simplified chart symbols in S52"},
    {17, "plain_boundaries", B, 0, EP, 6, {}, "15", "plain boundaries", "Use plain boundaries in S52"},
    {23,
     "shallow_pattern",
     B,
     0,
     EP,
     4,
     {},
     "16",
     "shallow pattern",
     "Show shallow pattern inside safety contour"},
    {10, "grid_lines", B, 0, NONE, 0, {}, "17", "lat/long grid", "Show lag/lon grid lines on chart"},
    {15, "scale_min", B, 0, EPI, 65, {}, "18", "scale min", "Hide specified chart objects when zoomed out"},
    {22,
     "unknown_shown",
     B,
     0,
     VG,
     21010,
     {{EP, 54}, {EP, 55}},
     "19",
     "unknown",
     "Show '?' for unknown chart objects and attributes"},
    {12, "lights_cursor", B, 0, NONE, 0, {}, "20", "lights cursor info", "Show cursor tool tip for lights"},
    {13,
     "lights_active",
     B,
     0,
     NONE,
     0,
     {},
     "21",
     "active lights",
     "Show visible light character flashing on chart"},
    {14,
     "lights_lead_sectors",
     B,
     0,
     NONE,
     0,
     {},
     "22",
     "active lead sectors",
     "Show extended light lead sectors"},
    {21,
     "full_light_lines",
     B,
     0,
     NONE,
     0,
     {},
     "23",
     "full light lines",
     "Show light directional lines to visible range"},
    {19,
     "highlight_info",
     B,
     0,
     VG,
     31030,
     {},
     "24",
     "highlight info",
     "Show 'i' symbol for objects with information"},
    {20,
     "highlight_document",
     B,
     0,
     VG,
     31031,
     {},
     "25",
     "highlight document",
     "Show 'i' symbol for objects with documents"},
    {24,
     "highlight_date_dependent",
     B,
     0,
     EP,
     119,
     {},
     "26",
     "highlight date dep.",
     "Show 'd' symbol for date dependent chart objects"},
    {27,
     "date_dep_index",
     I,
     0,
     NONE,
     0,
     {},
     "27",
     "date dependent",
     "Period for date dependent chart object visibility"},
    {28,
     "date_dep_date_start",
     D,
     0.0,
     NONE,
     0,
     {},
     "28",
     "",
     "First date for date dependent chart object visibility"},
    {29,
     "date_dep_date_stop",
     D,
     0.0,
     NONE,
     0,
     {},
     "29",
     "",
     "Last date for date dependent chart object visibility"},
    {30,
     "upd_rev_index",
     I,
     0,
     NONE,
     0,
     {},
     "30",
     "update review",
     "Highlight chart objects updated within a date period"},
    {31, "upd_rev_date_start", D, 0.0, NONE, 0, {}, "31", "", "First date for update review period"},
    {32, "upd_rev_date_stop", D, 0.0, NONE, 0, {}, "32", "", "Last date for update review period"},
};

// Creation order by id, as the table lists the settings.
constexpr std::int32_t kCreationOrder[kMapConfigCount] = {0,  1,  3,  2,  4,  18, 5,  6,  11, 7,  9,  8,
                                                          33, 25, 26, 16, 17, 23, 10, 15, 22, 12, 13, 14,
                                                          21, 19, 20, 24, 27, 28, 29, 30, 31, 32};

// A whole number in decimal, or in hexadecimal after "0x"; nothing for any other text.
std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    const std::optional<WholeNumberText> n = ReadWholeNumberText(text);
    // The magnitude must fit 32 bits in either base before the narrowing below, or the cast would
    // drop the high bits.
    if (!n || n->magnitude > 0xFFFFFFFFu)
        return std::nullopt;
    const auto value = static_cast<std::uint32_t>(n->magnitude);
    // Decimal text must fit the signed range: 2147483647 and -2147483648 pass, 2147483648 is
    // refused. Hexadecimal is taken as a bit pattern, so 0xFFFFFFFF is accepted and becomes -1.
    if (n->base == 10 && value > (n->negative ? 0x80000000u : 0x7FFFFFFFu))
        return std::nullopt;
    // Negating in unsigned arithmetic is defined for each value, including 0x80000000, where
    // negating a signed int would overflow.
    const auto bits = n->negative ? 0u - value : value;
    return static_cast<std::int32_t>(bits);
}

// A finite decimal number that fills the whole text, or nothing. std::from_chars ignores the
// locale, so the decimal sign is a point on every system.
std::optional<double> DecimalNumber(std::string_view text)
{
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double d = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::general);
    // The end pointer must reach the end of the text, which refuses "12,5" or "10 m" instead of
    // reading 12 or 10. The finite test is needed because std::from_chars also parses "inf" and
    // "nan".
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// The values a number setting may take: the contour depths as their spin boxes allow (metres), the period
// choices as their combo boxes list them, and dates as day numbers up to the last day of year 9999.
struct Bounds {
    // Both ends are allowed values.
    double low;
    double high;
};

// Nothing for a setting without limits; Bounded then passes its value through unchanged. A new Int
// or Double setting that needs a range has to be added here.
std::optional<Bounds> BoundsOf(std::int32_t id)
{
    switch (id) {
    case kCfgShallowContour:
    case kCfgDeepContour:
        return Bounds{0.0, 1000.0};
    case kCfgDateDepIndex:
    case kCfgUpdRevIndex:
        return Bounds{0.0, 10.0};
    case kCfgDateDepStart:
    case kCfgDateDepStop:
    case kCfgUpdRevStart:
    case kCfgUpdRevStop:
        return Bounds{0.0, 2958465.0};
    default:
        return std::nullopt;
    }
}

// Searches the rows rather than a table, so the answer is the built-in default whatever a preset
// holds at the moment.
double DefaultValueOf(std::int32_t id)
{
    for (const DefaultSetting& row : kDefaults)
        if (row.id == id)
            return row.value;
    return 0.0;
}

// A number outside the setting's bounds is replaced by its default, with a log line.
double Bounded(std::int32_t id, const std::string& key, double value)
{
    // The value is not moved to the nearest limit: a shallow contour of 1500 becomes 10, not 1000,
    // and a period choice of 11 becomes 0.
    const std::optional<Bounds> b = BoundsOf(id);
    if (!b || (value >= b->low && value <= b->high))
        return value;
    const double fallback = DefaultValueOf(id);
    qWarning().noquote() << "<MapConfig>" << QString::fromStdString(key) << "=" << value << "is outside"
                         << b->low << "to" << b->high << "; the default" << fallback << "is used";
    return fallback;
}

// The kinds that pass an engine parameter.
bool IsEngineKind(std::int32_t kind)
{
    return kind == kMapConfigEngineParam || kind == kMapConfigEngineParamInverted;
}

// Engine parameters that take a double; other Double settings go in single precision.
bool TakesDouble(std::int32_t code)
{
    // Both contour depths, codes 0 and 2, are absent from this list and therefore go to the view
    // as single precision.
    switch (code) {
    case 13:
    case 47:
    case 51:
    case 52:
    case 63:
    case 128:
    case 129:
        return true;
    default:
        return false;
    }
}

// Switches one viewing group of a tree with its subtree and ancestors.
void SwitchGroup(TMapViewingGroup* tree, std::int32_t number, bool on)
{
    // Number 0 means no group and a null tree means no valid preset; both are passed over quietly
    // so that callers need not test for them.
    if (!tree || number == 0)
        return;
    if (on)
        tree->SwitchOn(number, true, true);
    else
        tree->SwitchOff(number, true, true);
}

TMapViewingGroup* CurrentPresetTree()
{
    // The index is tested before it is used on the array. With an index out of range the setters
    // still store and report the value, only no group is switched.
    if (DisplayPresets.CurrentDisplayPreset < 0 || DisplayPresets.CurrentDisplayPreset >= kDisplayPresetCount)
        return nullptr;
    return &DisplayPresets.ViewingGroupPresets[DisplayPresets.CurrentDisplayPreset];
}

} // namespace

// After the default rows: the tables are built from them during static initialisation.
MapConfigState MapConfigs;

// The section name passed in is the ini section of the preset; the member of the similar name
// belongs to the language file and is not used here.
bool TMapConfigValue::ReadFromIni(const IniDocument& ini, const std::string& sectionName)
{
    if (key.empty())
        return false;
    const std::string* raw = ini.FindValue(sectionName, key);
    // An absent key counts as success and leaves the present value, which is the default only if
    // the table was freshly built.
    if (!raw)
        return true;
    const std::string text = IniFile::CleanValue(*raw);
    switch (valueType) {
    case kMapConfigBool:
        // Any number other than 0 means on, so 2 and -1 both switch the setting on; text that is
        // no number changes nothing.
        if (const auto n = WholeNumber(text))
            boolValue = *n != 0;
        break;
    case kMapConfigInt:
        // Two kinds of bad input end differently: unreadable text keeps the current value, while a
        // readable number out of bounds is replaced by the default. The trip through double is
        // exact for 32-bit integers.
        if (const auto n = WholeNumber(text))
            intValue = static_cast<std::int32_t>(Bounded(id, key, *n));
        break;
    case kMapConfigDouble:
        if (const auto d = DecimalNumber(text))
            doubleValue = Bounded(id, key, *d);
        break;
    case kMapConfigText:
        textValue = text;
        break;
    default:
        break;
    }
    return true;
}

bool TMapConfigValue::WriteToIni(IniDocument& ini, const std::string& sectionName) const
{
    // Without a key there is nothing to store under. The false makes TMapConfig::SaveToIni stop at
    // this setting.
    if (key.empty())
        return false;
    std::string text;
    switch (valueType) {
    case kMapConfigBool:
        text.assign(1, boolValue ? '1' : '0');
        break;
    case kMapConfigInt:
        text = std::to_string(intValue);
        break;
    case kMapConfigDouble:
        text = IniFile::FloatToText(doubleValue);
        break;
    default:
        text = textValue;
        break;
    }
    ini.SetValue(sectionName, key, text);
    return true;
}

bool TMapConfigValue::ReadTexts(const IniDocument& language)
{
    // Needs the section and both text keys. If either entry is absent from the language file, the
    // built-in English text of that field stays.
    if (section.empty() || labelKey.empty() || hintKey.empty())
        return false;
    if (const std::string* raw = language.FindValue(section, labelKey))
        label = IniFile::CleanValue(*raw);
    if (const std::string* raw = language.FindValue(section, hintKey))
        description = IniFile::CleanValue(*raw);
    return true;
}

// Needs kDefaults to be constructed already, since BuildTable reads it; the tables inside
// MapConfigs are built this way during static initialisation.
TMapConfig::TMapConfig()
{
    BuildTable();
}

// Discards every value and text, including labels loaded from a language file, so LoadTexts has to
// run again afterwards. References into the old values become invalid. No change is reported.
void TMapConfig::BuildTable()
{
    values.clear();
    for (std::int32_t id : kCreationOrder) {
        // Each id in kCreationOrder must have a row in kDefaults, because the pointer is used
        // below without a test. A new setting therefore needs its row, its place in the order and
        // a higher kMapConfigCount.
        const DefaultSetting* d = nullptr;
        for (const DefaultSetting& row : kDefaults)
            if (row.id == id)
                d = &row;
        TMapConfigValue v;
        v.id = d->id;
        v.kind = d->kind;
        v.code = d->code;
        v.valueType = d->type;
        // Only the field that matches the type is filled; the others keep their initial values and
        // are not read for this setting.
        if (d->type == kMapConfigBool)
            v.boolValue = d->value != 0.0;
        else if (d->type == kMapConfigInt)
            v.intValue = static_cast<std::int32_t>(d->value);
        else if (d->type == kMapConfigDouble)
            v.doubleValue = d->value;
        v.key = d->key;
        v.section = "ChartSettings";
        v.labelKey = d->labelKey;
        v.hintKey = "h" + v.labelKey;
        v.label = d->label;
        v.description = d->description;
        v.extraTargets = d->extra;
        values.push_back(std::move(v));
    }
    // Maps an id to its position, as ids and positions differ: id 18 is created sixth, so
    // index[18] is 5, and ids 2 and 3 stand at positions 3 and 2. Ids must lie in 0 to 33, the
    // size of this vector.
    index.assign(kMapConfigCount, 0u);
    for (std::size_t p = 0; p < values.size(); ++p)
        index[static_cast<std::size_t>(values[p].id)] = static_cast<unsigned>(p);
}

bool TMapConfig::LoadFromIni(const QString& path, const std::string& section)
{
    IniLoad status = IniLoad::Ok;
    const IniDocument ini = LoadIniDocument(path, &status);
    // Only a failed read is refused, and it leaves the table untouched.
    if (status == IniLoad::Failed)
        return false;
    return LoadFromIni(ini, section);
}

bool TMapConfig::LoadFromIni(const IniDocument& ini, const std::string& section)
{
    // Settings are read in place one after another, so those before a failure keep their new
    // values; false does not mean that the table is unchanged.
    try {
        for (TMapConfigValue& v : values)
            if (!v.ReadFromIni(ini, section))
                return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TMapConfig::SaveToIni(const QString& path, const std::string& section) const
{
    // The lambda hands its result to EditIniFile, telling it whether every setting could be
    // written into the document.
    return EditIniFile(path, [&](IniDocument& doc) { return SaveToIni(doc, section); });
}

bool TMapConfig::SaveToIni(IniDocument& ini, const std::string& section) const
{
    try {
        // A failure part of the way leaves the earlier keys already set in the caller's document.
        for (const TMapConfigValue& v : values)
            if (!v.WriteToIni(ini, section))
                return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TMapConfig::LoadTexts(const IniDocument* language)
{
    if (!language)
        return false;
    for (TMapConfigValue& v : values)
        if (!v.ReadTexts(*language))
            return false;
    return true;
}

void TMapConfig::ReportChange()
{
    // One flag serves all presets, so a change in any table marks them. It is set before the
    // window is asked, and also when there is no main window yet, so the change still counts as
    // unsaved.
    MapConfigs.DisplayPresetsChanged = true;
    if (MainWindow())
        MainWindow()->RequestDisplayApply();
}

void TMapConfig::SetBool(int id, bool on)
{
    // The tree is that of the current display preset, not one tied to this table. Called on
    // another preset's table, it would store the value there but switch groups in the current
    // tree.
    SetBoolIn(id, on, CurrentPresetTree());
}

void TMapConfig::SetBoolIn(int id, bool on, TMapViewingGroup* tree)
{
    // The id goes straight into the index without a range test, so callers must pass one of the
    // kCfg ids.
    TMapConfigValue& v = At(id);
    const bool old = v.boolValue;
    v.boolValue = on;
    // While the dialog applies its own click the tree already belongs to that click, and switching
    // here would also touch the setting's other groups. Only the value is then stored and
    // reported.
    if (!MapConfigs.ViewGroupsDlgUpdating) {
        if (v.kind == kMapConfigViewingGroup)
            SwitchGroup(tree, v.code, on);
        // Viewing groups alone are handled here; engine parameters among the extra targets are
        // sent later by ApplyToView.
        for (const TMapConfigSubToggle& t : v.extraTargets)
            if (t.kind == kMapConfigViewingGroup)
                SwitchGroup(tree, t.code, on);
        if (MapConfigs.RefreshViewGroupsDlgTree)
            MapConfigs.RefreshViewGroupsDlgTree(true);
    }
    // Reported last, when the tree already matches the new value. The groups above are switched
    // even without a change, which brings a tree that drifted from the setting back into line.
    if (old != on)
        ReportChange();
}

void TMapConfig::SetInt(int id, std::int32_t n)
{
    TMapConfigValue& v = At(id);
    const std::int32_t old = v.intValue;
    // Bounds are checked only when reading the ini file. A value beyond them would be stored and
    // saved here, then replaced by the default at the next read, so callers keep within range.
    v.intValue = n;
    if (old != n)
        ReportChange();
}

void TMapConfig::SetFloat(int id, double x)
{
    TMapConfigValue& v = At(id);
    const double old = v.doubleValue;
    v.doubleValue = x;
    // Compared exactly, so even the smallest difference counts as a change.
    if (old != x)
        ReportChange();
}

bool TMapConfig::SyncWithViewingGroups(TMapViewingGroup& tree)
{
    bool changed = false;
    try {
        for (const TMapConfigValue& v : values) {
            if (v.valueType != kMapConfigBool || v.kind != kMapConfigViewingGroup || v.code == 0)
                continue;
            // A setting is on only if its own group and all its extra groups are on. With 31010 on
            // and 31011 off, "accuracy_symbols" reads as off; if it was on before, SetBoolIn then
            // switches 31010 off as well. If it was already off, the mixed tree stays as it is.
            bool state = tree.IsOn(v.code, false);
            if (state) {
                for (const TMapConfigSubToggle& t : v.extraTargets)
                    if (t.kind == kMapConfigViewingGroup && t.code != 0 && !tree.IsOn(t.code, false)) {
                        state = false;
                        break;
                    }
            }
            // Switching also reaches subtrees and ancestors, so settings later in the order read
            // the tree as the earlier ones left it.
            if (state != v.boolValue) {
                // The groups switch in the tree read, not in whichever preset is current: a table
                // synchronised with its own preset at start must not change another preset's tree.
                SetBoolIn(v.id, state, &tree);
                changed = true;
            }
        }
    } catch (const std::exception&) {
        // False is returned here even if some settings had already been changed and reported
        // before the exception.
        return false;
    }
    return changed;
}

bool TMapConfig::FillObjectClassFilter(TMapObjectClassFilter* filter) const
{
    if (!filter)
        return false;
    bool written = false;
    const auto write = [&](std::int32_t kind, std::int32_t code) {
        // Other kinds and code 0 are passed over, so the caller below can offer every target
        // without sorting them first.
        if ((kind != kMapConfigObjectClassHide && kind != kMapConfigObjectClassShow) || code == 0)
            return;
        *filter->FlagAddress(code) = kind == kMapConfigObjectClassHide ? -1 : 1;
        written = true;
    };
    for (const TMapConfigValue& v : values) {
        // A setting that is off writes nothing rather than clearing its flag, so a filter that is
        // filled again keeps flags from before. If two settings name the same class, the later one
        // in creation order wins.
        if (v.valueType != kMapConfigBool || !v.boolValue)
            continue;
        write(v.kind, v.code);
        for (const TMapConfigSubToggle& t : v.extraTargets)
            write(t.kind, t.code);
    }
    return written;
}

bool TMapConfig::ApplyToView(MapView* view) const
{
    if (!view)
        return false;
    bool passed = false;
    try {
        for (const TMapConfigValue& v : values) {
            // Code 0 is not excluded here, unlike for viewing groups: engine parameter 0 is the
            // shallow contour.
            if (IsEngineKind(v.kind) && v.valueType != kMapConfigText) {
                Variant value;
                switch (v.valueType) {
                case kMapConfigBool: {
                    // An inverted setting sends the opposite: with "four_shades" on, parameter 3
                    // gets 0, and with it off, 1.
                    const bool on = v.kind == kMapConfigEngineParamInverted ? !v.boolValue : v.boolValue;
                    value = Variant::I4(on ? 1 : 0);
                    break;
                }
                case kMapConfigInt:
                    value = Variant::I4(v.intValue);
                    break;
                default:
                    // The variant type has to match the parameter, so the code decides between
                    // double and float, not the setting's own type.
                    value = TakesDouble(v.code) ? Variant::R8(v.doubleValue)
                                                : Variant::R4(static_cast<float>(v.doubleValue));
                    break;
                }
                view->PutDisplayParam(v.code, value);
                passed = true;
            }
            if (v.valueType != kMapConfigBool)
                continue;
            // Runs whatever the setting's own kind is: "national_language" is a viewing group, yet
            // its extra parameter 60 is sent here. Each extra target applies its own inversion.
            for (const TMapConfigSubToggle& t : v.extraTargets) {
                if (!IsEngineKind(t.kind))
                    continue;
                const bool on = t.kind == kMapConfigEngineParamInverted ? !v.boolValue : v.boolValue;
                view->PutDisplayParam(t.code, Variant::I4(on ? 1 : 0));
                passed = true;
            }
        }
    } catch (const std::exception&) {
        // Parameters sent before the exception stay in effect in the view.
        return false;
    }
    return passed;
}
