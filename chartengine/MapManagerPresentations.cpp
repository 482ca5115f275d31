// The chart manager's presentation libraries: loading them per topic, giving the views their libraries, and
// switching colour schemes and palettes.
#include "chartengine/MapManager.h"

#include "chartengine/MapView.h"
#include "chartengine/ViewRoutines.h"

#include "chartengine/CalibratedPalettes.h"
#include "chartengine/ColorCalibrator.h"
#include "engine/IGeoPresentationLibraryInfo.h"
#include "engine/store/DatabaseRegistry.h"
#include "platform/com/ClassRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <stdexcept>

namespace {

// Keeps the list of loaded presentation libraries, presentations_, and hands its members to the
// views. ReloadPresentations fills the list topic by topic, writes the palette files and ends in
// SetColorScheme, which gives the entries one combined palette. Symbs2View then equips a view from
// the list, while SetViewPresentation changes just its main library. The list owns the libraries,
// and lookups give out borrowed pointers, so views must let go of their libraries before the list
// is rebuilt, as SetSymbolSize does.
constexpr std::size_t kDialogColourCount = 20;

std::string Lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The sub-key names of the topic's presentation libraries, in key order.
std::vector<std::string> RegisteredLibraries(const GUID& topic)
{
    std::vector<std::string> names;
    // Collects the key and not the entry's name, because the key is what AddTopicPresentations
    // passes on to LoadLibrary.
    for (const ce::PresentationLibraryEntry& e : ce::DatabaseRegistry::PresentationLibraries(topic))
        names.push_back(e.key);
    return names;
}

} // namespace

HRESULT MapManager::CreatePresentationSet()
{
    // The set is created once and reused by later calls.
    if (presentationSet_)
        return S_OK;
    return CoCreateInstance(CLSID_GeoPresentationSet, &presentationSet_);
}

void MapManager::WritePaletteFiles()
{
    // A palette file that cannot be written must not stop the libraries from loading, so
    // exceptions end here.
    try {
        const QString colorFolder = QFileInfo(StandardPaletteFile()).path();
        WriteCalibratedPalettes(StandardPaletteFile(), colorFolder, presentations_, false);
        WriteCalibratedPalettes(CalibratedPaletteFile(), colorFolder, presentations_, true);
    } catch (...) {
    }
}

// Rebuilds the list from nothing: chart topic first, then the topics of the open databases, then
// weather. The order matters because Symbs2View falls back to the first entry. Returns 1 without a
// presentation set and OLE_E_BLANK when no library could be loaded.
HRESULT MapManager::ReloadPresentations()
{
    if (FAILED(CreatePresentationSet()))
        return 1;
    presentations_.clear();
    AddTopicPresentations(ce::DatabaseRegistry::kChartTopic, false);
    for (const TMapGeoDatabase& entry : databases_) {
        // Several databases may share a topic; FindPresentation keeps their libraries from being
        // entered twice. The views are not told here, they get their libraries through Symbs2View.
        if (entry.database && !(entry.topic == ce::DatabaseRegistry::kChartTopic))
            AddTopicPresentations(entry.topic, false);
    }
    GUID weather{};
    if (weather_ && weather_->Topic(&weather))
        AddTopicPresentations(weather, false);
    // Must come before SetColorScheme, which reads colours from the palette files in the same
    // folder.
    WritePaletteFiles();
    SetColorScheme(colorScheme_, true);
    return presentations_.empty() ? OLE_E_BLANK : S_OK;
}

// Loads the registered libraries of a topic that are not in the list yet. A library that fails is
// skipped, and the result is that of the last load tried, so an earlier failure can be followed by
// S_OK. Throws when there is no presentation set.
HRESULT MapManager::AddTopicPresentations(const GUID& topic, bool addToViews)
{
    if (FAILED(CreatePresentationSet()))
        throw std::runtime_error("no presentation set");
    HRESULT result = S_OK;
    for (const std::string& key : RegisteredLibraries(topic)) {
        const std::string name = Lower(key) == "c-map" ? std::string("C-Map") : key;
        // Looked up by the entry's own name, so a library registered as "c-map" is loaded once.
        if (FindPresentation(topic, name) != -1)
            continue;
        RefPtr<IGeoPresentationLibrary> library;
        result = presentationSet_->LoadLibrary(&topic, name.c_str(), symbolSize_, library.Put());
        if (FAILED(result) || !library)
            continue;
        presentations_.push_back({library, name, nullptr, topic});
        if (addToViews) {
            for (MapView* view : views_)
                view->AddPresentationLibrary(library.Get());
        }
    }
    // A topic other than the chart topic may bring no S52 library, yet the views look for one by
    // that name.
    if (!(topic == ce::DatabaseRegistry::kChartTopic))
        EnsureS52Presentation();
    return result;
}

// Accepts an S52 entry of whatever topic. Otherwise it loads the chart topic's S52, or C-Map in
// its place.
HRESULT MapManager::EnsureS52Presentation()
{
    if (std::any_of(presentations_.begin(), presentations_.end(),
                    [](const TMapSymbolization& e) { return e.name == "S52"; }))
        return S_OK;
    if (FAILED(CreatePresentationSet()))
        return E_NOINTERFACE;
    const GUID& chart = ce::DatabaseRegistry::kChartTopic;
    RefPtr<IGeoPresentationLibrary> library;
    HRESULT hr = presentationSet_->LoadLibrary(&chart, "S52", symbolSize_, library.Put());
    if (FAILED(hr))
        hr = presentationSet_->LoadLibrary(&chart, "C-Map", symbolSize_, library.Put());
    if (FAILED(hr))
        return hr;
    // The entry is named "S52" even when C-Map was loaded, so lookups by that name succeed.
    presentations_.push_back({library, "S52", nullptr, chart});
    return S_OK;
}

// Gives the position in presentations_ or -1. Both topic and name must match, the name with exact
// case.
int MapManager::FindPresentation(const GUID& topic, const std::string& name) const
{
    for (std::size_t i = 0; i < presentations_.size(); ++i) {
        if (presentations_[i].topic == topic && presentations_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Ignores the topic and takes the first entry with the name. The pointer is borrowed: no reference
// is added, so it must not be used after presentations_ is cleared.
HRESULT MapManager::GetPresentationByName(const std::string& name, IGeoPresentationLibrary** library) const
{
    if (!library || name.empty())
        return E_INVALIDARG;
    *library = nullptr;
    for (const TMapSymbolization& e : presentations_) {
        if (e.name == name) {
            *library = e.library.Get();
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

HRESULT MapManager::GetLibraryPalette(IUnknown* object, MapManagerPalette* palette) const
{
    if (!palette)
        return E_POINTER;
    // Asking the object for the library interface first lets the comparison below work on pointers
    // of the same interface.
    const RefPtr<IGeoPresentationLibrary> library = RefPtr<IUnknown>(object).As<IGeoPresentationLibrary>();
    if (!library)
        return E_INVALIDARG;
    *palette = nullptr;
    for (const TMapSymbolization& e : presentations_) {
        if (e.library == library) {
            *palette = e.palette;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

// Gives a view its secondary library, its main library with palette, and the libraries of the
// other open topics. A null start means the view keeps the presentation name it already has.
void MapManager::Symbs2View(MapView* view, const TMapViewInitialValues* start)
{
    if (!view)
        return;
    // Done before the check for an empty list, so the view gets its name even when no library is
    // loaded yet.
    if (start)
        view->SetPresentationName(start->presentation);
    if (presentations_.empty())
        return;
    view->BeginUpdate();

    const auto named = [&](const char* n) {
        return std::any_of(presentations_.begin(), presentations_.end(),
                           [&](const TMapSymbolization& e) { return e.name == n; });
    };
    const char* second = named("S52") ? "S52" : "C-Map";
    for (const TMapSymbolization& e : presentations_) {
        if (e.name == second)
            view->PutInterface(MapView::kSecondaryLibrary, e.library.Get());
    }

    // The name comes from the start values, else from the view, else it is S52. When no entry
    // carries it, the first loaded library becomes the main one.
    std::string wanted = "S52";
    if (start)
        wanted = start->presentation;
    else if (!view->PresentationName().empty())
        wanted = view->PresentationName();
    const TMapSymbolization* main = &presentations_.front();
    for (const TMapSymbolization& e : presentations_) {
        if (e.name == wanted)
            main = &e;
    }
    view->PutInterface(MapView::kPresentationLibrary, main->library.Get());
    view->SetPalette(main->palette.get(), colorScheme_);

    for (const TMapGeoDatabase& db : databases_) {
        GUID topic{};
        // Topics equal to the main library's are left out, because the view already has its main
        // library for them.
        if (!db.database || db.database->GetTopic(&topic) != S_OK || topic == main->topic)
            continue;
        for (const TMapSymbolization& e : presentations_) {
            if (e.topic == topic)
                view->AddPresentationLibrary(e.library.Get());
        }
    }
    GUID weather{};
    if (weather_ && weather_->Topic(&weather)) {
        for (const TMapSymbolization& e : presentations_) {
            if (e.topic == weather)
                view->AddPresentationLibrary(e.library.Get());
        }
    }
    view->EndUpdate();
}

// Returns 1 for a view that is not ready and E_INVALIDARG for a name that is not registered or not
// loaded; in these cases the view is left unchanged.
HRESULT MapManager::SetViewPresentation(const std::string& name, MapView* view)
{
    if (!view || !view->IsReady())
        return 1;
    // The topic of the database found under the empty name decides which registrations count;
    // without one the chart topic does.
    GUID topic = ce::DatabaseRegistry::kChartTopic;
    IGeoDatabase* first = nullptr; // GetDatabase hands out no reference
    if (SUCCEEDED(GetDatabase("", &first, nullptr)) && first) {
        GUID t{};
        if (SUCCEEDED(first->GetTopic(&t)))
            topic = t;
    }
    std::vector<std::string> registered;
    ReadRegistryKeyNames(
        (std::string(ce::DatabaseRegistry::kTopicsKey) + "\\" + topic.ToString() + "\\Pres").c_str(),
        registered);
    // Case is ignored here but not in GetPresentationByName: "s52" passes this test when "S52" is
    // registered, then fails below if the library was loaded as "S52".
    if (std::none_of(registered.begin(), registered.end(),
                     [&](const std::string& k) { return Lower(k) == Lower(name); }))
        return E_INVALIDARG;
    IGeoPresentationLibrary* library = nullptr;
    if (FAILED(GetPresentationByName(name, &library)))
        return E_INVALIDARG;

    view->BeginUpdate();
    view->PutInterface(MapView::kPresentationLibrary, library);
    view->SetPresentationName(name);
    MapManagerPalette palette;
    GetLibraryPalette(library, &palette);
    view->SetPalette(palette.get(), colorScheme_);
    view->EndUpdate();
    return S_OK;
}

// Before initialisation the flag is just stored; the next SetColorScheme picks the palette file by
// it.
void MapManager::SetCalibratedPalette(bool on)
{
    if (on == calibratedPalette_)
        return;
    calibratedPalette_ = on;
    if (initialized_)
        SetColorScheme(colorScheme_, true);
}

// Both early returns leave the current scheme as it was.
HRESULT MapManager::SetColorScheme(int scheme, bool /*reload*/)
{
    if (presentations_.empty())
        return 1;
    if (scheme < 0 || scheme >= kColorSchemeCount)
        return E_INVALIDARG;

    // The engine's presentation set has no palette generator: the palette is always built from the
    // libraries' colours.
    symb_palette_t work;
    work.scheme = scheme;
    work.paletteFile = calibratedPalette_ ? CalibratedPaletteFile() : StandardPaletteFile();
    // One work object passes through the libraries, so they end up sharing a single index space. A
    // library that fails is ignored and the others still get their palette.
    for (const TMapSymbolization& e : presentations_)
        BuildLibraryPalette(work, e.library.Get());
    const MapManagerPalette combined = work.palette;

    // Assigned after the loop, because the table is replaced with each library and the last one is
    // the complete one.
    for (TMapSymbolization& e : presentations_)
        e.palette = combined;
    colorScheme_ = scheme;

    for (MapView* view : views_) {
        RefPtr<IUnknown> current;
        // A view without a main library is passed over; it gets its palette when Symbs2View equips
        // it.
        if (FAILED(view->GetInterface(MapView::kPresentationLibrary, current.Put())) || !current)
            continue;
        const RefPtr<IGeoPresentationLibrary> library = current.As<IGeoPresentationLibrary>();
        for (const TMapSymbolization& e : presentations_) {
            if (e.library == library)
                view->SetPalette(e.palette.get(), scheme);
        }
    }
    return S_OK;
}

int MapManager::SetSymbolSize(int width, int height)
{
    // LoadLibrary takes the size, so libraries already loaded have to be reloaded to change it.
    // Without views that is left to the next reload.
    symbolSize_[0] = width;
    symbolSize_[1] = height;
    if (views_.empty())
        return 0;
    std::vector<MapView*> ready;
    for (MapView* view : views_) {
        if (view->IsInitialized()) {
            view->BeginUpdate();
            // Views release their libraries before ReloadPresentations clears the list that owns
            // them.
            view->ReleasePresentation();
            ready.push_back(view);
        }
    }
    const HRESULT hr = ReloadPresentations();
    for (MapView* view : ready) {
        // Symbs2View has its own BeginUpdate and EndUpdate pair, nested in the one opened above.
        Symbs2View(view, nullptr);
        view->EndUpdate();
    }
    return hr;
}

bool MapManager::GetDialogColors(int& scheme, std::vector<std::uint32_t>& colors, bool& s52)
{
    colors.assign(kDialogColourCount, 0u);
    std::vector<tagCALCOLOR> calibrated;
    // The calibrated table just decides whether dialog colours are given at all; their values come
    // from the application's Qt palette. On failure the caller gets an empty vector.
    if (GetCalibratedTable(scheme, &calibrated, !s52) != 0 || calibrated.empty()) {
        colors.clear();
        return false;
    }
    const QPalette palette = QGuiApplication::palette();
    const auto colorRef = [&palette](QPalette::ColorRole role) {
        const QColor c = palette.color(QPalette::Active, role);
        // Packed with red lowest: red 0x12, green 0x34, blue 0x56 becomes 0x563412.
        return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
               (static_cast<std::uint32_t>(c.blue()) << 16);
    };
    const std::uint32_t text = colorRef(QPalette::WindowText);
    const std::uint32_t window = colorRef(QPalette::Base);
    const std::uint32_t face = colorRef(QPalette::Button);
    const std::uint32_t shadow = colorRef(QPalette::Mid);
    // The text colour fills the 20 places first, and the six assignments below replace their own,
    // leaving 14 with it.
    colors.assign(kDialogColourCount, text);
    colors[15] = window;
    colors[19] = window;
    colors[7] = face;
    colors[18] = face;
    colors[8] = shadow;
    colors[17] = shadow;
    return true;
}
