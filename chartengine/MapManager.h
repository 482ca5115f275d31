// The chart manager: owns what all chart views share (databases, presentation libraries and palettes, tide
// calculators) and carries every change of them to the attached views.
#pragma once

#include "chartengine/ChartWeatherLink.h"
#include "chartengine/MapManagerLink.h"
#include "chartengine/RouteGenerationLink.h"
#include "chartengine/TMapGeoDatabase.h"
#include "chartengine/TMapSupplementaryData.h"
#include "chartengine/TMapSymbolization.h"

#include "engine/IGeoColorTable.h"
#include "engine/IGeoPresentationSet.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QObject;

class MapView;
struct MapViewDatabaseSource;
struct TMapViewInitialValues;
struct ICMCLTidalHLW;
struct ICMCLStreamCalculator;
struct IGeoDatabase;
struct IGeoObject;
struct GeoPoint;

// One tide station of the tide layer.
struct TMapTidePort {
    std::int32_t position[2] = {0, 0}; // engine units, in the metrics' point order (lon, lat)
    GUID id{};
    std::uint8_t flag = 0;
};

// Event callback of the owner: (event code, value, sender, extra value, text); the result is ignored.
using MapManagerEventCallback = int (*)(std::int32_t event, std::int32_t value, void* sender,
                                        std::int32_t extra, const char* text);

// Events and their values.
enum : std::int32_t {
    kManagerEventLog = 0,      // value kManagerLogLifecycle or kManagerLogDatabases
    kManagerEventProgress = 1, // value 0: a progress text of start-up
    // A database's manual-update file was damaged: text = where it was set aside; value 1 when it could not
    // be moved (text = its own path; the database then keeps no new updates).
    kManagerEventUpdatesSetAside = 8,
    kManagerLogLifecycle = 0,
    kManagerLogDatabases = 1,
};

// Colour schemes and the palette-file keys of their colour lists.
constexpr int kColorSchemeCount = 5;
inline constexpr const char* kColorSchemeNames[kColorSchemeCount] = {"Day Bright", "Day Blackback",
                                                                     "Day Whiteback", "Dusk", "Night"};

using MapManagerPalette = std::shared_ptr<const std::vector<QRgb>>;

// The working record of one colour-scheme change: the combined palette being built for all libraries.
struct symb_palette_t {
    static constexpr int kMaxEntries = 1024;
    // Entry flags.
    static constexpr std::uint8_t kReserved = 0x01;
    static constexpr std::uint8_t kExplicit = 0x02;
    struct Entry {
        std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    };

    MapManagerPalette palette; // the combined palette: every entry, the used ones first
    std::int32_t scheme = 0;
    std::u16string libraryName; // name of the library being added
    QString paletteFile;
    std::array<Entry, kMaxEntries> entries{};
    std::int32_t used = 0; // entries in use
};

class MapManager final : public MapManagerLink {
public:
    // The owner's event handler comes with the construction; the setter below is left to tests.
    explicit MapManager(MapManagerEventCallback callback = nullptr);
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // Lifecycle and views.
    int Init(const std::string& defaultDatabase);
    void UnInit();
    // Given by the routes subsystem when the manager is made.
    void SetRouteGeneration(RouteGenerationLink link) { routeGeneration_ = std::move(link); }
    // Given by the weather subsystem when the manager is made; its topic's libraries join the charts'.
    void SetWeather(ChartWeatherLink* weather) { weather_ = weather; }
    int AddView(MapView* view, const TMapViewInitialValues* start);
    int InitializeView(MapView* view, const TMapViewInitialValues* start);
    HRESULT addDatabases(MapView* view);
    int RemoveView(int viewId);
    void RedrawViews();
    HRESULT CentreViewsOnDataset(int viewId, const std::string& database, const GUID& dataset);
    // Selects the object of a GUID text in the initialised views of that id (0 every view); null clears.
    // The result of the last view's MapView::SelectObject, 0 when no view took part.
    int SelectObjectInViews(int viewId, const char16_t* text, bool redraw);

    // Databases.
    int AddBase(const std::string& name);
    int RemoveBase(const std::string& name);
    bool IsDatabaseLoaded(const std::string& name) const;
    // True while the chart-update service replaces that database (its marker file names it).
    bool IsDatabaseUpdating(const std::string& name) const;
    bool HasNonS63Database() const;
    int GetInstalledDatabaseCount() const;
    void GetInstalledDatabaseName(int index, std::string& name, std::string* displayName) const;
    HRESULT GetDatabase(const std::string& name, IGeoDatabase** database, IGeoDatabaseHolder** holder) const;
    HRESULT GetDatabaseAt(int index, IGeoDatabase** database) const;
    HRESULT DetachDatabases(int& mode);
    HRESULT ReattachDatabases();
    // Called by the views' drawing threads too: the cache is shared, so it outlives a database closed while
    // a view reads it.
    std::shared_ptr<TMapUpdateListCache> GetUpdateListCache(const std::string& name);
    // The loaded databases' names in byte order, each followed by ";" (MapManagerDatabaseList.cpp).
    std::string GetDatabaseList() const;
    // Opens the loaded database of that name again after chart updates were written into it, and gives it to
    // every view again: 0, or E_INVALIDARG when no loaded database has that name.
    HRESULT RefreshDatabase(const std::string& name);
    void SetUpdateReviewDate(const bool& on, const double& date);

    // Presentation libraries and palettes.
    HRESULT ReloadPresentations();
    HRESULT AddTopicPresentations(const GUID& topic, bool addToViews);
    HRESULT EnsureS52Presentation();
    int FindPresentation(const GUID& topic, const std::string& name) const;
    HRESULT GetPresentationByName(const std::string& name, IGeoPresentationLibrary** library) const;
    HRESULT GetLibraryPalette(IUnknown* library, MapManagerPalette* palette) const;
    void Symbs2View(MapView* view, const TMapViewInitialValues* start);
    HRESULT SetViewPresentation(const std::string& name, MapView* view);
    int SetViewPresentation(MapView* view, const std::string& name) override
    {
        return SetViewPresentation(name, view);
    }
    // Gives a control that shows chart texts the manager's three fonts; true when it took them.
    bool ApplyFonts(QObject* control) const;
    // Stores the symbol size and gives every initialised view its libraries again, loaded in that size.
    int SetSymbolSize(int width, int height) override;
    std::int32_t SymbolWidth() const override { return symbolSize_[0]; }
    void SetCalibratedPalette(bool on);
    HRESULT SetColorScheme(int scheme, bool reload) override;
    // 20 system colours for a dialog when the scheme (0..4) has a calibrated table (the S-52 one with `s52`,
    // else the INT-1 one); otherwise an empty list and false.
    bool GetDialogColors(int& scheme, std::vector<std::uint32_t>& colors, bool& s52);

    static HRESULT BuildLibraryPalette(symb_palette_t& work, IGeoPresentationLibrary* library);
    static HRESULT LoadLibraryColors(symb_palette_t& work, IGeoPresentationLibrary* library,
                                     std::vector<tagCMColorEntry>& colors);
    static bool PaletteHasColor(const symb_palette_t& work, std::uint32_t color);
    static int PaletteIndexOf(const symb_palette_t& work, std::uint32_t color);

    // Read access for tests and the neighbouring Parts.
    bool IsInitialized() const override { return initialized_; }
    int ColorScheme() const { return colorScheme_; }
    bool CalibratedPalette() const override { return calibratedPalette_; }
    int UpdateState() const override { return updateState_; }
    void SetUpdateState(int state) override { updateState_ = state; }
    bool OverviewFlag() const { return overviewFlag_; }
    const std::vector<MapView*>& Views() const { return views_; }
    const std::vector<TMapGeoDatabase>& Databases() const { return databases_; }
    const std::vector<TMapSymbolization>& Presentations() const { return presentations_; }
    const std::vector<std::string>& DetachedDatabaseNames() const { return detachedNames_; }
    IGeoPresentationSet* PresentationSet() const { return presentationSet_.Get(); }
    ICMCLTidalHLW* TideCalculator() const { return tideCalculator_.Get(); }
    const std::vector<TMapTidePort>& TidePorts() const { return tidePorts_; }
    const std::string& TideDatabaseName() const { return tideDatabaseName_; }
    bool TideDataFlag() const { return tideDataFlag_; }

    // Tide ports (MapManagerTides.cpp). Appends the stations of the database's tide layer.
    HRESULT LoadTidePorts(IGeoDatabase* own);
    // The tide at the port nearest to `position` now: 1 with the port's id, its name (new[]; the caller
    // deletes it) and the calculator's height; 0 otherwise.
    int GetTideAtNearestPort(const GeoPoint& position, GUID* portId, char** portName, double* value,
                             GeoPoint* portPosition = nullptr);
    // The tide station with that id (one reference for the caller): 1, else 0.
    int FindTideObject(const GUID& id, IGeoObject** object);
    // The chart object with that id in the first database that has it, of any class: 1, else 0.
    int FindChartObject(const GUID& id, IGeoObject** object);
    ICMCLStreamCalculator* StreamCalculator() const { return streamCalculator_.Get(); }
    const std::int32_t* SymbolSize() const { return symbolSize_; }

    // Supplementary layers and piracy information (MapManagerSupplementary.cpp); the operator's choices are
    // kept per database in Supplementary.ini.
    void GetSupplementaryData(const std::string& database, std::vector<TMapSupplementaryData>* list);
    // 1 when the layer is on after the call.
    int SetSupplementaryLayer(const std::string& database, std::int32_t type, bool on, bool save);
    // Applies the stored choice of one layer without saving: 1 when it is on, 0 off or none stored.
    int GetSupplementarySetting(const std::string& database, std::int32_t type);
    int SwitchOffSupplementaryLayers(const std::string& database, bool save);
    HRESULT LoadPiracyNote(IGeoDatabase* own);
    // Appends the piracy incidents among the ids: 0 when the list then holds records, 1 when empty.
    HRESULT GetPiracyInfo(const std::vector<GUID>* ids, std::vector<TMapPiracy>* list);
    const std::string& PiracyNote() const { return piracyNote_; }
    const std::string& PiracyDatabaseName() const { return piracyDatabaseName_; }
    const std::vector<std::string>& PiracyOnDatabases() const { return piracyOn_; }
    static QString SupplementaryIniFile();

    // The palette files in the program's Color folder.
    static QString StandardPaletteFile();
    static QString CalibratedPaletteFile();

    // What a view takes from a database entry.
    static MapViewDatabaseSource ViewSource(const TMapGeoDatabase& entry);

private:
    // A log line to the debugger output and, with a callback, to the owner as event 0.
    void Log(std::int32_t value, const std::string& text) const;
    HRESULT CreatePresentationSet();
    void WritePaletteFiles();
    HRESULT OpenDatabase(const std::string& name, TMapGeoDatabase& entry);
    void ReportSetAsideUpdates(IGeoDatabase* db, const std::string& name) const;
    // The tide step of opening a database: its stations become the tide ports when there are none yet.
    void TakeTidePorts(const TMapGeoDatabase& entry);
    // The supplementary step of opening a database: tide ports, piracy note and the stored layer choices.
    void OpenSupplementaryLayers(const TMapGeoDatabase& entry);
    const TMapGeoDatabase* FindDatabase(const std::string& name) const;
    MapView* MainView() const;
    // What switching layer 189 or 229 of a database changes in the manager and the views.
    void LayerSwitched(const std::string& database, std::int32_t type, bool on);
    void ReleaseEntries();

    bool initialized_ = false;
    std::int32_t symbolSize_[2] = {4900, 4900};
    GUID paletteTopic_{};
    bool calibratedPalette_ = false;
    std::int32_t colorScheme_ = 0;
    bool overviewFlag_ = false;
    bool tideDataFlag_ = false;
    std::string routeDatabaseName_;
    RouteGenerationLink routeGeneration_;
    ChartWeatherLink* weather_ = nullptr;
    std::vector<MapView*> views_;
    MapManagerEventCallback eventCallback_ = nullptr;
    std::int32_t updateState_ = 0;
    std::vector<std::string> detachedNames_;
    std::vector<TMapGeoDatabase> databases_;
    // Held by the GUI thread while it changes the database list, and by GetUpdateListCache.
    mutable std::mutex databasesLock_;
    std::vector<TMapSymbolization> presentations_;
    bool updateReviewOn_ = false;
    double updateReviewDate_ = 0.0;
    RefPtr<IGeoPresentationSet> presentationSet_;
    RefPtr<ICMCLTidalHLW> tideCalculator_;
    RefPtr<ICMCLStreamCalculator> streamCalculator_;
    std::vector<TMapTidePort> tidePorts_; // filled by the tide-port scan
    std::string tideDatabaseName_;
    std::vector<std::string> piracyOn_;
    std::string piracyDatabaseName_;
    std::string piracyNote_;
    QFont fonts_[3]; // handed to the controls that show chart texts
};

// The one chart manager, set by start-up.
extern MapManager* g_MapManager;
