// The chart display settings of a display preset: 34 typed values, each with its ini key, its panel texts and
// the targets through which it acts on the chart (engine parameters, viewing groups, object classes).
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class IniDocument;
class MapView;
class TMapViewingGroup;
struct TMapObjectClassFilter;

enum TMapConfigTargetKind : std::int32_t {
    kMapConfigNone = 0,
    kMapConfigEngineParam = 1,
    kMapConfigEngineParamInverted = 2, // a Bool goes as 1 when off, 0 when on
    kMapConfigViewingGroup = 3,
    kMapConfigObjectClassHide = 4,
    kMapConfigObjectClassShow = 5,
};

enum TMapConfigValueType : std::int32_t {
    kMapConfigBool = 0,
    kMapConfigInt = 1,
    kMapConfigDouble = 2,
    kMapConfigText = 3,
};

// Setting ids: every caller addresses a setting by these.
enum : int {
    kCfgDangersShallow = 0,
    kCfgDangersAll = 1,
    kCfgSoundingsAll = 2,
    kCfgDepthContours = 3,
    kCfgCablesAndPipes = 4,
    kCfgImportantText = 5,
    kCfgOtherText = 6,
    kCfgPosReportNames = 7,
    kCfgBerthNumber = 8,
    kCfgNationalLanguage = 9,
    kCfgGridLines = 10,
    kCfgLightsCharacter = 11,
    kCfgLightsCursor = 12,
    kCfgLightsActive = 13,
    kCfgLightsLeadSectors = 14,
    kCfgScaleMin = 15,
    kCfgSimplifiedSymbols = 16,
    kCfgPlainBoundaries = 17,
    kCfgAccuracySymbols = 18,
    kCfgHighlightInfo = 19,
    kCfgHighlightDocument = 20,
    kCfgFullLightLines = 21,
    kCfgUnknownShown = 22,
    kCfgShallowPattern = 23,
    kCfgHighlightDateDependent = 24,
    kCfgShallowContour = 25,
    kCfgDeepContour = 26,
    kCfgDateDepIndex = 27,
    kCfgDateDepStart = 28,
    kCfgDateDepStop = 29,
    kCfgUpdRevIndex = 30,
    kCfgUpdRevStart = 31,
    kCfgUpdRevStop = 32,
    kCfgFourShades = 33,
    kMapConfigCount = 34,
};

struct TMapConfigSubToggle {
    std::int32_t kind = kMapConfigNone;
    std::int32_t code = 0;
};

struct TMapConfigValue {
    std::int32_t id = 0;
    std::int32_t kind = kMapConfigNone;
    std::int32_t code = 0; // 0: no code for kinds 3 to 5; a valid parameter id for kinds 1 and 2
    std::vector<TMapConfigSubToggle> extraTargets;
    std::int32_t valueType = kMapConfigBool;
    bool boolValue = false;
    std::int32_t intValue = 0;
    double doubleValue = 0.0;
    std::string textValue;
    std::string key;
    std::string section;
    std::string labelKey;
    std::string hintKey;
    std::string label;       // Windows-1252
    std::string description; // Windows-1252

    // The value from `section` of the document; a missing key or an unreadable value keeps the current one.
    // False for a setting without a key.
    bool ReadFromIni(const IniDocument& ini, const std::string& section);
    bool WriteToIni(IniDocument& ini, const std::string& section) const;
    // Label and description from the language file; a missing key keeps the text.
    bool ReadTexts(const IniDocument& language);
};

class TMapConfig {
public:
    TMapConfig();

    // Back to the 34 default settings.
    void BuildTable();

    // Every setting from `section` of the ini file at `path`; a missing file or key counts as success.
    bool LoadFromIni(const QString& path, const std::string& section);
    bool SaveToIni(const QString& path, const std::string& section) const;
    // The same on a document the caller reads or writes once for several tables.
    bool LoadFromIni(const IniDocument& ini, const std::string& section);
    bool SaveToIni(IniDocument& ini, const std::string& section) const;
    // Labels and descriptions from an open language file; false for none.
    bool LoadTexts(const IniDocument* language);

    bool GetBool(int id) const { return At(id).boolValue; }
    std::int32_t GetInt(int id) const { return At(id).intValue; }
    double GetFloat(int id) const { return At(id).doubleValue; }
    // Store the value; a change marks the presets changed and asks the main window to apply them. SetBool
    // also switches the setting's viewing groups in the current preset's tree, changed or not.
    void SetBool(int id, bool on);
    void SetInt(int id, std::int32_t n);
    void SetFloat(int id, double x);

    // The viewing-group settings from a tree; true when any changed. A changed setting switches its groups
    // in that same tree, as SetBool does in the current preset's tree.
    bool SyncWithViewingGroups(TMapViewingGroup& tree);
    // The object-class overrides of the settings that are on; true when any flag was written.
    bool FillObjectClassFilter(TMapObjectClassFilter* filter) const;
    // Every engine-parameter setting to the view; false for no view, true when one was passed.
    bool ApplyToView(MapView* view) const;

    const std::string& GetLabel(int id) const { return At(id).label; }
    const std::string& GetDescription(int id) const { return At(id).description; }

    const std::vector<TMapConfigValue>& Values() const { return values; }

private:
    const TMapConfigValue& At(int id) const { return values[index[static_cast<std::size_t>(id)]]; }
    TMapConfigValue& At(int id) { return values[index[static_cast<std::size_t>(id)]]; }
    static void ReportChange();
    void SetBoolIn(int id, bool on, TMapViewingGroup* tree);

    std::vector<TMapConfigValue> values;
    std::vector<unsigned> index;
};

constexpr int kMapConfigPresetCount = 5;
// The chart display settings tables of the presets: one record for the process.
struct MapConfigState {
    // One table per display preset (0 Base, 1 Standard, 2..4 User 1..3) and the one in use.
    TMapConfig MapConfigPresets[kMapConfigPresetCount];
    TMapConfig* CurrentMapConfig = &MapConfigPresets[2];
    // Set by every change of a chart display setting; the presets are saved at exit while it is set.
    bool DisplayPresetsChanged = false;

    // The viewing-groups dialog's part in SetBool: while it applies a click of its own tree the setter leaves
    // the tree alone; while it is shown, the setter asks it to redraw its tree.
    bool ViewGroupsDlgUpdating = false;
    void (*RefreshViewGroupsDlgTree)(bool force) = nullptr;

    MapConfigState() = default;
    // CurrentMapConfig points into the record itself.
    MapConfigState(const MapConfigState&) = delete;
    MapConfigState& operator=(const MapConfigState&) = delete;
};
extern MapConfigState MapConfigs;
