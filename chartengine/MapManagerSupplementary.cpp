// Supplementary layers of the chart databases (tide stations, piracy incidents and the engine's other
// layers, plus the information overlay of the databases that carry it): listing, switching, the operator's
// choices in Supplementary.ini, the piracy note and the piracy incidents picked on the chart.
#include "chartengine/ChartProducts.h"
#include "chartengine/LayerObjects.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"

#include "engine/IGeoAttribute.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoObject.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "platform/com/SafeArray.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "state/SdkVersionValues.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Lists and switches the supplementary layers of a database, remembers the choices in an ini file
// and reads piracy records. OpenSupplementaryLayers prepares a newly opened database: it takes
// tide ports and the piracy note, then brings the layers in line with the stored choices. Later
// changes go through SetSupplementaryLayer, which sets the layer, reads back its real state, and
// passes that to the ini file and to LayerSwitched, which informs the views. The information
// overlay is an exception: its state lives in the main view and not in the database.
constexpr std::int32_t kClassPiracyIncident = 58600;
constexpr std::int32_t kClassPiracyNote = 58601;
constexpr std::int32_t kMainViewIdMapManagerSupplementary = 27;

std::string Text(const std::u16string& text)
{
    return ToCp1252(QString::fromStdU16String(text));
}

std::string Key(std::int32_t type)
{
    return std::to_string(type);
}

// The stored choice: -1 none, else the number ("abc" reads as none).
int StoredChoice(const std::string& database, std::int32_t type)
{
    const std::string value =
        IniFile(MapManager::SupplementaryIniFile()).ReadString(database, Key(type), "-1");
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // The whole value must be a number, so "1x" reads as none. The empty string needs its own
    // test, because strtol stops at its terminating zero and would pass as 0.
    if (value.empty() || *end != '\0')
        return -1;
    return static_cast<int>(number);
}

void StoreChoice(const std::string& database, std::int32_t type, bool on)
{
    try {
        IniFile(MapManager::SupplementaryIniFile()).WriteString(database, Key(type), on ? "1" : "0");
    } catch (const IniFileError&) {
        // The choice then holds for this run only.
    }
}

// Gives a null pointer when the entry is missing, has no database of its own, or that database
// does not offer supplementary layers.
RefPtr<IGeoSupplementaryLayers> LayersOf(const TMapGeoDatabase* entry)
{
    if (!entry || !entry->ownDatabase)
        return {};
    return entry->ownDatabase.As<IGeoSupplementaryLayers>();
}

// The listed flag tells a failed or impossible listing from a database that has no layers; both
// give an empty vector.
std::vector<std::int32_t> ListTypes(IGeoSupplementaryLayers* layers, bool* listed)
{
    std::vector<std::int32_t> types(kMaxSupplementaryLayers);
    std::int32_t count = 0;
    *listed = layers && SUCCEEDED(layers->ListTypes(types.data(), kMaxSupplementaryLayers, &count));
    // The reported count is clamped to the buffer, so a larger or negative one cannot stretch the
    // list past what was allocated.
    types.resize(*listed ? static_cast<std::size_t>(std::clamp(count, 0, kMaxSupplementaryLayers)) : 0);
    return types;
}

// A state that cannot be read counts as off; callers that must tell the two apart pass known. The
// layers pointer must not be null.
bool LayerIsOn(IGeoSupplementaryLayers* layers, std::int32_t type, bool* known = nullptr)
{
    std::uint32_t flags = 0;
    const bool read = SUCCEEDED(layers->GetStateFlags(type, &flags));
    if (known)
        *known = read;
    return read && (flags & kLayerOn) != 0;
}

// The value of an attribute of a chart object; false when it has none.
bool AttributeValue(IGeoObject* object, std::int32_t code, Variant* value)
{
    RefPtr<IGeoAttribute> attribute;
    return SUCCEEDED(object->GetAttribute(code, attribute.Put())) && attribute &&
           SUCCEEDED(attribute->GetValue(value));
}

std::string AttributeText(IGeoObject* object, std::int32_t code)
{
    Variant value;
    // A value that is not a string gives empty text, it is not converted.
    return AttributeValue(object, code, &value) && value.vt == VT_BSTR ? Text(value.bstrVal) : std::string();
}

// On failure the date is left untouched, which PiracyRecord relies on.
bool AttributeDate(IGeoObject* object, std::int32_t code, double* date)
{
    Variant value, converted;
    if (!AttributeValue(object, code, &value) || FAILED(VariantChangeType(&converted, &value, VT_DATE)))
        return false;
    *date = converted.date;
    return true;
}

TMapPiracy PiracyRecord(IGeoObject* object)
{
    TMapPiracy record;
    std::int32_t kind = 0;
    SAFEARRAY* metrics = nullptr;
    // The position is two 4-byte values at offsets 24 and 28, hence the minimum of 32 bytes. For
    // other geometry types or shorter data the record keeps its initial position.
    if (SUCCEEDED(object->GetGeometryType(&kind)) && kind == 1 &&
        SUCCEEDED(object->GetMetricsBlob(&metrics)) && metrics && metrics->data.size() >= 32) {
        std::memcpy(&record.incidentPosition[0], metrics->data.data() + 24, 4);
        std::memcpy(&record.incidentPosition[1], metrics->data.data() + 28, 4);
    }
    // Outside the condition above, so the array is also freed when it was fetched but is too
    // short.
    if (metrics)
        SafeArrayDestroy(metrics);
    AttributeDate(object, 86, &record.date);
    // Attribute 169 replaces the date from attribute 86 when it is present; otherwise the first
    // one stays.
    AttributeDate(object, 169, &record.date);
    Variant type;
    if (AttributeValue(object, 58603, &type)) {
        const std::int32_t value = static_cast<std::int16_t>(type.ToInt64(0));
        // Types outside 1 to 8 become 0, so 9 is stored as 0.
        record.incidentType = value >= 1 && value <= 8 ? value : 0;
    }
    record.vesselName = AttributeText(object, 58600);
    record.vesselType = AttributeText(object, 58601);
    record.flagState = AttributeText(object, 111);
    record.reference = AttributeText(object, 58602);
    record.description = AttributeText(object, 102);
    object->GetGuid(&record.objectId);
    return record;
}

} // namespace

QString MapManager::SupplementaryIniFile()
{
    return ProgramPath("Supplementary.ini");
}

// The result points into databases_ and must not be kept across changes to that list.
const TMapGeoDatabase* MapManager::FindDatabase(const std::string& name) const
{
    for (const TMapGeoDatabase& entry : databases_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Returns the first view with the main view's id, or null; callers have to cope with there being
// none.
MapView* MapManager::MainView() const
{
    for (MapView* view : views_)
        if (view && view->ViewId() == kMainViewIdMapManagerSupplementary)
            return view;
    return nullptr;
}

// Passes a layer's new state on to the views. It does not switch the layer itself, so callers do
// that first.
void MapManager::LayerSwitched(const std::string& database, std::int32_t type, bool on)
{
    if (type == kLayerOverview && IsVendorDetailedDatabase(database)) {
        overviewFlag_ = on;
        for (MapView* view : views_)
            view->SetOverviewLayer(on);
    } else if (type == kLayerPiracy) {
        // piracyOn_ holds the names of the databases whose piracy layer is on, without duplicates.
        const auto it = std::find(piracyOn_.begin(), piracyOn_.end(), database);
        if (on && it == piracyOn_.end())
            piracyOn_.push_back(database);
        else if (!on && it != piracyOn_.end())
            piracyOn_.erase(it);
        // The display goes off when the last database has switched off. With A and B on, switching
        // off A leaves B in the list and the views unchanged; switching off B then turns the
        // display off.
        if (on || piracyOn_.empty())
            for (MapView* view : views_)
                view->SetPiracyDisplay(on);
    }
}

// A missing argument or an empty database list leaves the caller's list alone; an unknown database
// leaves it empty.
void MapManager::GetSupplementaryData(const std::string& database, std::vector<TMapSupplementaryData>* list)
{
    if (database.empty() || !list || databases_.empty())
        return;
    list->clear();
    const TMapGeoDatabase* entry = FindDatabase(database);
    if (!entry || !entry->ownDatabase)
        return;
    MapView* main = MainView();
    // The overlay comes first, with its state taken from the main view, so without that view it is
    // not listed.
    if (sdkVersions.SdkVersionCode > 0 && main && IsAioDatabase(database)) {
        list->push_back({database, "Admiralty Information Overlay (AIO)",
                         "Information on temporary and preliminary notices to mariners.",
                         kLayerInformationOverlay, static_cast<std::uint8_t>(main->AIOShown() ? 1 : 0)});
        if (database == "(S63-GB)")
            return;
    }
    RefPtr<IGeoSupplementaryLayers> layers = LayersOf(entry);
    bool listed = false;
    // With no layers interface ListTypes returns an empty vector, so the loop body does not use
    // the null pointer.
    for (std::int32_t type : ListTypes(layers.Get(), &listed)) {
        if (type == 0)
            continue;
        if (type == kLayerHidden) {
            // The hidden layer is switched off whenever it turns up and is not shown to the
            // caller.
            layers->SetState(type, 0, 1);
            continue;
        }
        TMapSupplementaryData layer{database, {}, {}, type, 0};
        std::u16string text;
        if (SUCCEEDED(layers->GetTitle(type, &text)))
            layer.title = Text(text);
        text.clear();
        if (SUCCEEDED(layers->GetDescription(type, &text)))
            layer.description = Text(text);
        layer.state = LayerIsOn(layers.Get(), type) ? 1 : 0;
        list->push_back(std::move(layer));
    }
}

// Returns 1 when the layer is on afterwards. 0 means off, but also a rejected argument, an unknown
// database or an unreadable state.
int MapManager::SetSupplementaryLayer(const std::string& database, std::int32_t type, bool on, bool save)
{
    if (database.empty() || type < 0 || type > 255 || databases_.empty())
        return 0;
    const TMapGeoDatabase* entry = FindDatabase(database);
    if (!entry)
        return 0;
    MapView* main = MainView();
    if (main && IsAioDatabase(database) && type == kLayerInformationOverlay) {
        main->SetAIOShown(on);
        // Here the requested choice is stored, even when the overlay is not available and the
        // result is 0.
        if (save)
            StoreChoice(database, type, on);
        return main->AIOAvailable() && main->AIOShown() ? 1 : 0;
    }
    RefPtr<IGeoSupplementaryLayers> layers = LayersOf(entry);
    if (!layers)
        return 0;
    layers->SetState(type, on ? 1 : 0, 1);
    bool known = false;
    // The engine may not follow the request, so the state read back is what gets stored and
    // reported. If it cannot be read, neither happens.
    const bool nowOn = LayerIsOn(layers.Get(), type, &known);
    if (!known)
        return 0;
    if (save)
        StoreChoice(database, type, nowOn);
    LayerSwitched(database, type, nowOn);
    return nowOn ? 1 : 0;
}

// Applies the stored choice as well as returning it. The result is the choice and not the layer's
// real state; without a stored choice the layer is left as it is and the result is 0.
int MapManager::GetSupplementarySetting(const std::string& database, std::int32_t type)
{
    const int stored = StoredChoice(database, type);
    if (stored == -1)
        return 0;
    SetSupplementaryLayer(database, type, stored != 0, false);
    return stored != 0 ? 1 : 0;
}

int MapManager::SwitchOffSupplementaryLayers(const std::string& database, bool save)
{
    if (database.empty() || databases_.empty())
        return 0;
    const TMapGeoDatabase* entry = FindDatabase(database);
    if (!entry)
        return 0;
    // The overlay belongs to the view, so it is switched off apart from the engine's layers, even
    // if listing those fails below.
    if (MapView* main = MainView(); main && IsAioDatabase(database)) {
        main->SetAIOShown(false);
        if (save)
            StoreChoice(database, kLayerInformationOverlay, false);
    }
    RefPtr<IGeoSupplementaryLayers> layers = LayersOf(entry);
    bool listed = false;
    const std::vector<std::int32_t> types = ListTypes(layers.Get(), &listed);
    // Also covers a null layers pointer, which the loop below would otherwise use.
    if (!listed)
        return 0;
    for (std::int32_t type : types) {
        if (type == 0)
            continue;
        // The choice is stored only if the engine accepted the change, while the views are told in
        // both cases.
        if (SUCCEEDED(layers->SetState(type, 0, 1)) && save)
            StoreChoice(database, type, false);
        LayerSwitched(database, type, false);
    }
    return 1;
}

void MapManager::OpenSupplementaryLayers(const TMapGeoDatabase& entry)
{
    RefPtr<IGeoSupplementaryLayers> layers = LayersOf(&entry);
    if (!layers)
        return;
    try {
        // The engine's hidden layer stays off.
        layers->SetState(kLayerHidden, 0, 1);
        if (!LayerIsOn(layers.Get(), kLayerHidden))
            StoreChoice(entry.name, kLayerHidden, false);
    } catch (...) {
    }
    bool listed = false;
    const std::vector<std::int32_t> types = ListTypes(layers.Get(), &listed);
    for (std::int32_t type : types) {
        // Tide ports are taken from the first database that supplies them; once tidePorts_ is
        // filled, later databases are skipped.
        if (type == kLayerTide && tidePorts_.empty() && entry.ownDatabase) {
            if (eventCallback_)
                eventCallback_(kManagerEventProgress, 0, nullptr, 0, "Tide Info");
            TakeTidePorts(entry);
        } else if (type == kLayerPiracy && entry.ownDatabase) {
            if (eventCallback_)
                eventCallback_(kManagerEventProgress, 0, nullptr, 0, "Piracy Info");
            // The note is loaded for each database with a piracy layer, but the first successful
            // one stays the database that GetPiracyInfo searches.
            if (SUCCEEDED(LoadPiracyNote(entry.ownDatabase.Get())) && piracyDatabaseName_.empty())
                piracyDatabaseName_ = entry.name;
        }
    }
    for (std::int32_t type : types) {
        if (type == 0)
            continue;
        // Without a stored choice the layer keeps the engine's state and the views are not told.
        const int stored = StoredChoice(entry.name, type);
        if (stored == -1)
            continue;
        const bool on = LayerIsOn(layers.Get(), type);
        // Saving is on, so the state actually reached replaces the choice: if 1 is stored but the
        // layer stays off, 0 is written. When choice and state already agree, informing the views
        // is enough.
        if (stored != 0 && !on)
            SetSupplementaryLayer(entry.name, type, true, true);
        else if (stored == 0 && on)
            SetSupplementaryLayer(entry.name, type, false, true);
        else
            LayerSwitched(entry.name, type, on);
    }
}

HRESULT MapManager::LoadPiracyNote(IGeoDatabase* own)
{
    return VisitLayerObjects(own, kLayerPiracy, [this](IGeoObject* object, std::int32_t code) {
        // The first note with text is kept, also across databases opened later.
        if (code == kClassPiracyNote && piracyNote_.empty())
            piracyNote_ = AttributeText(object, 102);
        return S_OK;
    });
}

// Appends to the list without clearing it, so S_FALSE means the list is empty at the end, not
// merely that no incident was added.
HRESULT MapManager::GetPiracyInfo(const std::vector<GUID>* ids, std::vector<TMapPiracy>* list)
{
    if (!ids || !list)
        return E_INVALIDARG;
    const TMapGeoDatabase* entry = piracyDatabaseName_.empty() ? nullptr : FindDatabase(piracyDatabaseName_);
    if (!entry || !entry->ownDatabase)
        return E_UNEXPECTED;
    try {
        for (const GUID& id : *ids) {
            RefPtr<IGeoObject> object;
            std::int32_t code = 0;
            // Ids that are not found or belong to another class of object are skipped and do not
            // fail the call.
            if (FAILED(entry->ownDatabase->GetObject(id, object.Put())) || !object ||
                FAILED(object->GetClassCode(&code)) || code != kClassPiracyIncident)
                continue;
            list->push_back(PiracyRecord(object.Get()));
        }
    } catch (...) {
        // Records added before the exception stay in the caller's list.
        return E_FAIL;
    }
    return list->empty() ? S_FALSE : S_OK;
}
