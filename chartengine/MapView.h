// One chart picture bound to one window: the view state that places the chart, the engine objects that draw
// it, a background drawing thread and the pictures it hands to the GUI thread.
//
// One class, defined in files named after what each group of members does (MapViewLifecycle.cpp,
// MapViewProjection.cpp, MapViewEngineObjects.cpp, MapViewUpdates.cpp, MapViewDecorations.cpp,
// MapViewCoverage.cpp, MapViewQueryBuilding.cpp, MapViewBackgroundDraw.cpp, MapViewDrawThread.cpp,
// MapViewDrawSink.cpp, MapViewOverlays.cpp, MapViewViewingGroups.cpp, MapViewObjectSearch.cpp,
// MapViewSelection.cpp).
//
// Threads: the GUI thread runs every operation but the drawing; the view's drawing thread runs the passes
// (BackgroundDraw) and hands each finished picture over under the publish lock. The picture projection and
// viewport serve the GUI thread's conversions and are re-aimed there, when the owner hears of a new picture.
#pragma once

#include "chartengine/ChartWeatherLink.h"
#include "chartengine/MapViewTypes.h"
#include "chartengine/ViewOutlineCatalogue.h"
#include "chartengine/ViewOverlayLayers.h"
#include "chartengine/ViewRadarLink.h"
#include "chartengine/ViewShipState.h"
#include "chartengine/ViewWorkers.h"
#include "common/ScreenTypes.h"
#include "engine/GeoDrawContext.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabaseQueryFilter.h"
#include "engine/IGeoProjection.h"
#include "engine/TGeoProjectionInit.h"
#include "engine/sdk/SdkRefPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/sys/CriticalSection.h"
#include "platform/sys/Event.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cfloat>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct CMDispParams;
struct S57_VerifyData;
namespace ostrel {
class OstrelAIOLayerRenderer;
} // namespace ostrel
namespace sdk::gdb {
class IFeature;
struct ObjectID;
} // namespace sdk::gdb
class ZoneDangerObjects;
class QBrush;
class QPen;
class CThreadData;
class MapManagerLink;
class QObject;
class QPainter;
class QRegion;
struct Scene;
struct TMapViewQueries;
struct GeoCover;
struct IGeoDatabase;
struct IGeoDatabaseQuery;
struct IChartLegend;
struct DatasetFields;
struct IGeoDataSet;
struct IGeoDraw;
struct IGeoInfo;
struct IGeoObject;
struct IGeoPresentationLibrary;
struct IGeoPresentationSet;
struct IGeoProjection;
struct IGeoViewingGroups;
struct IMapViewport;

class MapView : public TGeoProjectionInit, public IGeoDatabaseQueryFilter {
public:
    // ---- Construction, lifecycle and COM identity ----
    // `callback` receives the view's events (its owner's event handler).
    explicit MapView(MapViewEventCallback callback = {});
    virtual ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // 1 on success or when already initialised; 0 when an engine object cannot be made.
    int Init(QWidget* window, int viewId, const TMapViewInitialValues* values = nullptr,
             const char* name = nullptr);
    void UnInit();
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Log line: debug output, and the owner as event 3 with `level` (0 information, 1 thread loop, 2
    // failure).
    void Log(int level, const std::string& text);
    // Raises an event to the owner; from another thread it is queued to the window's thread.
    void RaiseEvent(int code, int value, int value2, const std::string& text);
    int ViewId() const { return viewId_; }
    QWidget* Window() const { return window_; }
    bool IsInitialized() const { return initialized_ != 0; }
    bool IsReady() const { return manager_ && initialized_ && attached_; }
    // Set by the chart manager when it binds the view.
    void SetManager(MapManagerLink* manager) { manager_ = manager; }
    MapManagerLink* Manager() const { return manager_; }
    void SetAttached(bool attached) { attached_ = attached ? 1 : 0; }
    // The window's client rectangle (0, 0, width, height); the drawing thread reads the last size the GUI
    // thread saw. False when the view has no window.
    bool ClientRect(TRect* rect) const;

    // ---- Projection, coordinates, scale and state ----
    HRESULT ScreenToGeo(int x, int y, std::int32_t* lat, std::int32_t* lon);
    HRESULT GeoToScreen(std::int32_t lat, std::int32_t lon, int* x, int* y);
    HRESULT GeoToScreenDeg(double lat, double lon, int* x, int* y);
    bool PointToGeo(const TPoint* point, GeoPoint* geo);
    bool GeoToPoint(const GeoPoint* geo, TPoint* point);
    bool ScreenRectToGeo(const TRect* rect, GeoRect* geo);
    HRESULT PutState(double scale, std::int32_t lon, std::int32_t lat, double rotation,
                     std::uint32_t selScale);
    HRESULT GetState(double* scale, std::int32_t* lon, std::int32_t* lat, double* rotation,
                     std::uint32_t* selScale);
    bool SetCentre(const GeoPoint* centre);
    bool SetCentreAtPoint(const TPoint* point);
    bool SetScale(double scale, std::uint32_t selScale);
    double GetScale();
    bool SetRotation(double rotation);
    bool SelectPresentation(bool s52);
    bool SetScreenGeometry(double diagonal, double aspectW, double aspectH, int width, int height);
    int SetSymbolSize(int width, int height);
    bool PutDisplay(int category);
    int PutDisplaySettings(const TMapDisplaySettings& settings);
    static void GetDefaultDisplaySettings(TMapDisplaySettings* settings);
    bool PutObjectClassFilter(const TMapObjectClassFilter* filter);
    // The update-review period (day numbers); nothing when it is the stored one or a needed date is 0.
    void SetDateDependency(bool on, double start, bool endsToday, double stop);
    int DisplayCategory() const { return displayCategory_; }
    void SetOverviewLayer(bool on) { overviewLayer_ = on ? 1 : 0; }
    double OwnShipDistance() const { return ownShipDistance_; }
    double OwnShipBearing() const { return ownShipBearing_; }
    GeoPoint CentreAtLastScaleChange() const { return scaleChangeCentre_; }

    // ---- Engine objects, commands and settings ----
    // The engine objects a view holds, by their numbers.
    enum InterfaceType : int {
        kPresentationSet = 3,     // set (put and get)
        kPresentationLibrary = 4, // main presentation library (put and get)
        kSecondaryLibrary = 5,    // second library, for the palette index map (put and get)
        kPictureProjection = 8,   // projection of the drawn picture (put and get)
        kDrawInfo = 13,           // the drawing's information object
        kChartCatalogue = 15,     // chart catalogue, made on first request
        kDrawer = 17,             // the drawer (the background thread's while it runs)
        kPictureViewport = 18,
        kThreadProjection = 23, // the background thread's projection and viewport
        kThreadViewport = 24,
    };
    HRESULT PutInterface(int type, IUnknown* object);
    HRESULT GetInterface(int type, IUnknown** out);
    // The engine's numbered commands (others are refused).
    enum CommandCode : int {
        kAntiGrounding = 7,         // value 1 starts the anti-grounding worker, 0 stops it
        kAntiGroundingInterval = 9, // value: the worker's wait interval in ms (0: unchanged)
        kBackgroundDraw = 11,       // value 1 starts the background drawing thread, 0 stops it
    };
    HRESULT Command(int code, int value);
    // The chart manager's database entry (only its name is used for removal).
    HRESULT AddDatabase(const MapViewDatabaseSource& entry);
    HRESULT RemoveDatabase(const MapViewDatabaseSource& entry);
    HRESULT AddPresentationLibrary(IGeoPresentationLibrary* library);
    int ReleasePresentation();
    HRESULT SetPalette(const MapPalette* palette, int type);
    void SetPaletteName(const std::string& name) { paletteName_ = name; }
    const std::string& PaletteName() const { return paletteName_; }
    HRESULT GetDisplayParamChecked(int id, Variant* value);
    int PutInitialValues(const TMapViewInitialValues* values);
    void PutInitialState(const TMapViewInitialValues& values);
    void ApplyDisplaySettingsRecord(const TMapDisplaySettings& settings);
    void ApplyState(bool updateEngine);
    static void ClampState(MapView* view, TGeoProjectionInit* record);
    static void CentredClientRect(const MapView* view, const TRect& client, TRect* out, int* hw, int* hh);
    int SetPixelDensity(int horizontal, int vertical);
    static int ScaleBandForScale(std::uint32_t scale);
    int SetOwnShip(std::int32_t lon, std::int32_t lat, double course, double speed, std::uint8_t state,
                   double turn);
    void ClearOwnShip();
    bool HasOwnShip() const { return ownShipKnown_ != 0; }
    GeoPoint OwnShipPosition() const { return ownShip_; }
    using ShipState = ViewShipState;
    ShipState OwnShipState() const
    {
        return {ownShip_, ownCourse_, ownSpeed_, ownLonDeg_, ownLatDeg_, ownShipKnown_ != 0};
    }
    int StartAntiGrounding(int intervalMs);
    int SuspendAntiGrounding();
    HRESULT SetAntiGroundingSettings(int depth, int lookAhead, double lateral, int holdMinutes,
                                     double minSpeed, std::uint8_t option);
    GeoPoint* GetAntiGroundingResults(int* count);
    void SetDangerHighlight(int mode, int categories);
    // Centres the view where the danger object meets its zone: result set 0 the look-ahead zone, 1 and 2 the
    // zone of route 1 or 2 at (leg, zone); the object is looked up in the zone's first list when firstList.
    bool CentreOnDangerObject(const GUID& id, std::uint8_t firstList, int resultSet, int leg, int zone);
    HRESULT TakeDangerList(std::vector<TDangerObject>* list);
    // The route-check results, for the route-check worker (under RouteResultsLock()).
    RouteCheckResults& RouteResults() { return routeResults_; }
    CriticalSection* RouteResultsLock() { return routeResultsLock_.get(); }
    const std::vector<TMapViewDatabase>& Databases() const { return databases_; }
    const std::vector<TMapViewSymb>& PresentationLibraries() const { return libraries_; }
    const std::vector<std::uint16_t>& PaletteIndexMap() const { return paletteIndexMap_; }
    bool MixedDatabases() const { return mixedDatabases_ != 0; }
    const std::string& PresentationName() const { return presentationName_; }
    void SetPresentationName(const std::string& name) { presentationName_ = name; }
    void SetPiracyDisplay(bool on) { piracyDisplay_ = on ? 1 : 0; }
    CThreadData* AntiGroundingRecord() const;
    // The maker of the catalogue sink (GetInterface type 15), given before it is asked for.
    void SetCatalogueMaker(ViewOutlineCatalogueMaker maker) { catalogueMaker_ = std::move(maker); }
    // The worker bodies, given before the view is initialised.
    void SetWorkers(ViewWorkers workers) { workers_ = std::move(workers); }
    // The weather over the charts, given before the view is initialised; null: no weather.
    void SetWeather(ChartWeatherLink* weather) { weather_ = weather; }
    ChartWeatherLink* Weather() const { return weather_; }
    // What the look-ahead worker reads of the view each cycle.
    struct LookAheadInputs {
        GeoPoint position;
        double course = 0.0;       // degrees
        double speed = 0.0;        // knots
        bool valid = false;        // own ship's position is known
        int shipHeight = 0;        // metres above the waterline
        double halfWidth = 0.0;    // NM
        int holdSeconds = 0;       // how long results stay listed, 0..60
        double minimumSpeed = 0.0; // knots
        bool skipNonEnc = false;
    };
    LookAheadInputs LookAheadState() const;
    // The look-ahead worker's result lists (contour findings, danger-class records) and their lock.
    CriticalSection* LookAheadListLock() const { return dangerListLock_.get(); }
    std::vector<TDangerObject>& LookAheadContourList() { return dangerLists_[0]; }
    std::vector<TDangerObject>& LookAheadClassList() { return dangerLists_[1]; }
    // Under the list lock, moves the view's two look-ahead lists into the given vectors (emptied first); a
    // missing vector leaves its list with the view.
    HRESULT TakeDangerLists(std::vector<TDangerObject>* contour, std::vector<TDangerObject>* classes);

    // ---- Danger-object highlighting (MapViewDangers.cpp) ----
    // The zone's first list (grounding hazards, first sweep) or second list drawn over the picture.
    void DrawZoneDangers(const ZoneDangerObjects* zone, bool firstSweep, QPainter* painter,
                         const TMSRect& clip, GeoDrawContext* context, int mask);
    int DrawZoneObjects(const ZoneDangerObjects* zone, bool firstList, QPainter* painter, const QPen* pen,
                        const QPen* underlay, const QBrush* brush, int markerSize, const TMSRect& clip,
                        GeoDrawContext* context, int mask);
    // A zone whose check failed, hatched with the dotted pattern.
    void HatchZone(const ZoneDangerObjects* zone, QPainter* painter, const TMSRect& clip,
                   GeoDrawContext* context);
    // The corridor width of a route zone on the picture, 0 when the zone is not drawable.
    int GetZoneWidthPixels(const ZoneDangerObjects* zone, QPainter* painter, const TMSRect& clip,
                           GeoDrawContext* context);
    // The zone's objects drawn by the library in its highlight mode.
    void HighlightZoneObjects(const ZoneDangerObjects* zone, IGeoPresentationLibrary* library,
                              GeoDrawContext* context, const CMDispParams* params, IUnknown* symbolDrawing,
                              int mask, bool remember, int mode);
    void ShowAlarmObjects(bool show, bool blink);
    HRESULT TakeDangerList2(std::vector<TDangerObject>* list);
    // The danger record's object (identifier and database name; for an alert its target key and extra text)
    // as a byte array of one record {database pointer holding one reference, identifier}: 1, else 0 with
    // the VARIANT empty.
    int GetDangerObjectVariantByKey(const TDangerObject& record, Variant* out);
    // By an alarm's target key (the object's GUID bytes) and database name (its extra text).
    int GetDangerObjectVariant(const std::array<std::uint8_t, 16>& targetKey, const std::string& databaseName,
                               Variant* out);
    // 1 when the record's object category is in the mask or cannot be decided.
    int FilterDangerObject(const TDangerObject& record, int mask, std::int32_t classCode);
    // The route-check zones of a pass (copied under the results lock), with the wide-zone flag.
    struct PassRouteZones {
        RouteZoneMap first;
        RouteZoneMap second;
        bool both = false;
        bool wide = false;
    };
    PassRouteZones CopyRouteZonesForPass(std::uint32_t scale);
    void MeasureRouteZones(PassRouteZones* zones, QPainter* painter, const TMSRect& clip,
                           GeoDrawContext* context);
    void HighlightRouteZones(const PassRouteZones& zones, IGeoPresentationLibrary* library,
                             GeoDrawContext* context, IUnknown* symbolDrawing);
    void DrawRouteZoneDangers(const PassRouteZones& zones, QPainter* painter, const TMSRect& clip,
                              GeoDrawContext* context);
    // The highlighted route-zone objects of the last pass.
    std::vector<GUID> HighlightedDangers() const;

    // ---- Route check (MapViewRouteCheck.cpp; the worker is RouteCheckThread of safety/) ----
    // The leg queue, under its lock. AddRouteCheckLeg: 1 when not initialised or for null, else 0.
    void ClearRouteCheckLegs();
    int AddRouteCheckLeg(const TRouteCheckLeg* leg);
    // Empties the checked route's results, starts the worker when it does not run and asks for a batch
    // after the next drawing pass. 1 when not initialised; else 1 when this call started the worker.
    int StartRouteCheck(bool primary);
    // Swaps the view's two route result lists into the given (emptied) vectors; 1 when not initialised or
    // for null.
    int TakeRouteCheckResults(std::vector<TDangerObject>* contour, std::vector<TDangerObject>* dangers);
    // Empties the per-leg results of route 1, 2, or (other values) the shown route, then redraws.
    void ClearRouteCheckResults(int route);
    void SetShownRouteCheck(int n);
    int ShownRouteCheck() const { return shownRouteCheck_; }
    void SetRouteDangerHighlight(bool on);
    bool RouteDangerHighlight() const { return routeDangerHighlight_ != 0; }
    void SetStandbyMode(bool on) { standbyMode_ = on ? 1 : 0; }
    bool StandbyMode() const { return standbyMode_ != 0; }
    // When the two route slots swap.
    void SwapRouteCheckResults();
    // What the worker uses.
    CThreadData* RouteCheckRecord() const;
    std::vector<TRouteCheckLeg> TakeRouteCheckLegs();
    CriticalSection* RouteResultListLock() const { return routeLock2_.get(); }
    std::vector<TDangerObject>& RouteContourList() { return routeContourList_; }
    std::vector<TDangerObject>& RouteDangerList() { return routeDangerList_; }
    bool CheckedRouteIsPrimary() const { return checkedRouteIsPrimary_.load() != 0; }
    int RouteHighlightFlags() const { return dangerCategories_; }
    void SetRouteHighlightFlags(int flags) { dangerCategories_ = flags; }
    bool RouteCheckRequested() const { return routeCheckRequested_.load() != 0; }
    void ClearRouteCheckRequest() { routeCheckRequested_ = 0; }
    void SetRouteCheckBusy(bool busy);
    // The ship's height (boat_height, whole metres) and whether non-ENC databases are left out.
    int ShipHeight() const { return agDepth_; }
    bool SkipNonEncDatabases() const { return agOption_ != 0; }
    // The search's half-width (NM) and look-ahead (seconds; 0 before the search was started).
    double AntiGroundingLateral() const { return agLateral_; }
    double AntiGroundingLookAhead() const;

    // ---- Foreground paint and update brackets ----
    int BeginUpdate();
    int EndUpdate(bool noRedraw = false);
    void Refresh();
    int UpdateCount() const { return updateCount_.load(); }
    // Paints the published picture onto the painter (the window's own painter in paintEvent). 1 without a
    // painter or window.
    int Paint(QPainter* painter);
    void ComposeFront(QPainter* painter);
    void PublishPicture(bool swapAllowed);
    QRgb FillBackground(QPainter* painter, const TRect* rect);
    void SetCentredMapping(QPainter* painter, int x, int y);
    double GetScaleDistortion();
    HRESULT FindObjectById(const GUID& id, IGeoObject** object);
    // The object the compose step highlights (all zero: none) and the listed soundings of a point set.
    void SetSelectedObject(const GUID& id, std::vector<std::uint32_t> soundings = {})
    {
        selectedObject_ = id;
        selectedSubIds_ = std::move(soundings);
    }
    const GUID& SelectedObject() const { return selectedObject_; }
    // Narrows the painter's clip to where the dataset shows in the picture.
    void ClipToObjectArea(QPainter* painter, const TMSRect& rect, IGeoDataSet* dataset,
                          GeoDrawContext* context);
    // The selected object's highlight, in the centred logical coordinates of the painter.
    void DrawSelectedObject(QPainter* painter, const TRect& rect, GeoDrawContext* context);
    // The scale bar at the left edge of the view (the fifth colour is not read); "at Centre" is written in
    // the text colour when the scale varies over the picture.
    void DrawScaleBar(QPainter* canvas, QRgb c1, QRgb c2, QRgb c3, QRgb c4, QRgb c5,
                      QRgb textColour = 0xFFFFFFFF, double fontFactor = 1.0);
    // Switches the radar overlay; switching on takes the radar's echo colour from the view's palette.
    void SetRadarOverlay(bool on);
    bool RadarOverlayOn() const { return radarOverlay_ != 0; }
    // Given by the radar overlay manager that starts on the view.
    void SetRadarLink(ViewRadarLink* link) { radarLink_ = link; }
    // The radar manager's drawing thread: builds the radar picture into the published picture.
    void RenderRadarOverlay(const std::function<bool(QImage* scene, const RadarViewFrame& frame)>& render);
    int PaletteType() const { return paletteType_; }
    int ShownIncidentCount() const { return shownIncidents_; }
    // Whether the last compose found dangers in the look-ahead zone.
    bool AntiGroundingHighlighted() const { return agHighlighted_ != 0; }
    QRgb BackgroundColour() const;
    // Number of pictures published since construction (the drawing thread counts them).
    int PublishedCount() const { return publishedCount_.load(); }
    // Whether the drawing is done: the owner has heard of the newest picture, it shows the view as it now
    // stands (state, window size, palette, databases and every closed update bracket) and nothing is being
    // drawn or waits to be. GUI thread.
    bool PictureIsCurrent();
    // Whether the published picture shows the view's present centre, scale, rotation and size: only then do
    // screen points of the picture and the view's conversions agree with where the view now stands.
    bool PictureMatchesView();
    // Whether the published picture has the window's size: only such a picture is painted.
    bool PictureFitsWindow();
    // Holds every drawing pass, once it has read the view's state, until released (a chart that takes as long
    // as the callers' tests need); stopping the drawing thread releases it too. DrawingHeld: a pass waits.
    void HoldDrawing(bool hold);
    // Makes every drawing pass take this many milliseconds longer (0 none), deaf to a stop: a chart so
    // slow that a pass outlasts the stop's wait, for the callers' tests of closing a view.
    void SetDrawDelay(int milliseconds) { drawDelayMs_ = milliseconds; }
    bool DrawingHeld();

    // ---- Viewing groups, colour scheme, colour tables and display options ----
    // Copies the tree into the view (under the viewing-group lock, inside an update bracket) when ready.
    bool PutViewingGroups(const TMapViewingGroup& tree);
    // Copies the view's tree out (GUI thread); false for a null pointer or a failed copy.
    bool GetViewingGroups(TMapViewingGroup* tree) const;
    // Hands the tree to the main viewing-group object before a picture and sets the display category it
    // amounts to; *textGroupMask (may be null) gets the text-group mask. 1 without a main viewing-group
    // object.
    HRESULT ApplyViewingGroups(std::int32_t* textGroupMask);
    // Day (0), dusk (1) or night (2), clamped; true when the chart manager switched.
    bool SetColorScheme(int scheme);
    // The 63 colours of the presentation library in a manager colour scheme (0..4) as 189 bytes of red,
    // green, blue.
    bool GetColorTable(int scheme, std::uint8_t* table);
    // One library colour (0..62) as 0x00BBGGRR in a manager colour scheme (negative: the view's own); 0 on
    // any failure.
    std::uint32_t GetColorEntry(int index, int scheme = -1);
    // Nine option bytes: 1 north arrow, 2 library backdrop, 3 option A, 4 option B, 5 fill background, 6 to
    // 8 the mode word. Nothing for null.
    void PutDisplayOptions(const std::uint8_t* options);
    int DisplayMode() const { return displayMode_; }
    int FillBackgroundOption() const { return fillBackground_; }

    // ---- Object search and selection ----
    // The objects the presentation library would draw in the square of `radius` projected units around the
    // position, in drawing order (list mode); with a pick record or an incident list the stations and
    // piracy incidents instead (pick mode). *symbolDrawing (may be null) gets the published picture's symbol
    // interface.
    HRESULT SearchObjects(const GeoPoint& position, int radius, std::vector<goGUID>* found,
                          TMapStationPick* pick, std::vector<GUID>* incidents, IUnknown** symbolDrawing,
                          bool compilationScaleOnly);
    // Hands each object the view's libraries would draw in that square to `take`, until it answers false,
    // for a query kind (1 every object, 3 the lights); failures are logged under `caller`. E_FAIL without
    // a window or queries.
    HRESULT VisibleObjectsAround(const GeoPoint& position, int radius, int kind, const char* caller,
                                 const std::function<bool(IGeoObject*)>& take);
    // The same for the rectangle with the corners `a` and `b`.
    HRESULT VisibleObjectsBetween(const GeoPoint& a, const GeoPoint& b, int kind, const char* caller,
                                  const std::function<bool(IGeoObject*)>& take);
    // The found objects as a byte array of records {database pointer holding one reference, identifier}.
    bool GetObjectsAt(const GeoPoint& position, int radius, Variant* out, IUnknown** symbolDrawing = nullptr);
    bool PickObjects(const GeoPoint& position, int radius, TMapStationPick* pick,
                     std::vector<GUID>* incidents);
    // CSCALE of the first compilation-scale object at the position (the centre for null), or 0.
    std::uint32_t GetCompilationScaleAt(const GeoPoint* position = nullptr);
    // Selects the object of a GUID text ("{...}"); null clears (redrawing when something was selected and
    // redraw is set), empty clears without redraw. 0 when the text is not a GUID.
    int SelectObject(const char16_t* text, bool redraw, const std::vector<std::uint32_t>* subIds = nullptr,
                     bool notify = false);
    // 0 without a window, else 1; the object is brought into view when show is set.
    int SelectObjectByGuid(const GUID& id, bool show, const std::vector<std::uint32_t>* subIds = nullptr);
    // 0 when the view was moved onto the object, 1 otherwise.
    int ShowObject(IGeoObject* object, bool move);
    // Position of an object and its kind (1 point, 2 line, 3 area or point set, 0 other).
    bool GetObjectPosition(const char16_t* text, GeoPoint* position, int* kind,
                           IGeoObject** object = nullptr);
    // The centre that shows the position in the middle of the uncovered part of the window.
    void CentreForMargins(const GeoPoint& position, GeoPoint* out);
    // The margins of the window that other windows cover (left, top, right, bottom).
    void GetMargins(TRect* margins);
    const std::vector<std::uint32_t>& SelectedSubIds() const { return selectedSubIds_; }

    // ---- Coverage, datasets and scale levels ----
    bool IsPointVisible(std::int32_t lon, std::int32_t lat);
    bool GetVisibleRect(GeoRect* rect);
    HRESULT ZoomToRect(double latA, double lonA, double latB, double lonB, bool fit);
    HRESULT FindDatasetAt(double lon, double lat, IGeoDatabase** database, GUID* dataset);
    std::uint32_t GetChartScaleAt(const GeoPoint* position);
    int CompareScaleAt(const GeoPoint* position, const int* current);
    int GetOverscaleState();
    std::int32_t QueryDatabaseFlag();
    bool IsEncDatasetAt(const GeoPoint* position);
    bool HasEncAt(const GeoPoint* position);
    bool IsPointInDatasetCoverage(std::int32_t lon, std::int32_t lat, const GUID& dataset,
                                  IGeoDatabase* database);
    std::uint32_t GetBestScaleAt(const GeoPoint* position, bool skipOverview);
    int ZoomToChartScale(const GeoPoint* position);
    int ZoomToBestScale(bool skipOverview, const GeoPoint* position);
    bool GetScaleLevels(std::vector<TMapViewScaleLevel>* levels, bool skipOverview, const GeoPoint* position);
    bool ComputeScaleLevels(std::vector<TMapViewScaleLevel>* levels, bool skipOverview,
                            const GeoPoint* position);
    bool GetDatabasesAtPosition(const GeoPoint* position, std::vector<std::string>* databases,
                                std::vector<std::string>* cells, bool skipS63, bool skipS57,
                                bool onlyParenthesised);
    bool IsBestDatasetOutdated(const GeoPoint* position);
    // The datasets the published picture drew, the one at the position (null: the centre) first; with
    // onlyAtPosition that one alone. With `full` the rows carry the legend component's texts too. False
    // (rows empty) when the picture drew none.
    bool GetLegendData(std::vector<TMapLegendData>* rows, const GeoPoint* position, bool full,
                       bool onlyAtPosition);
    // One full row from the legend component: false when an argument is missing, the view is not ready, the
    // component refuses the dataset or a call throws. `single`: the database drew this dataset alone (its
    // coverage object is then not looked up).
    bool FillLegendRow(IChartLegend* legend, TMapLegendData* row, IGeoDataSet* dataset, const GUID& id,
                       const GeoPoint& position, bool onlyCurrent, bool single);
    // A short row from the dataset's record and properties alone.
    bool FillLegendRowFromDataset(TMapLegendData* row, IGeoDataSet* dataset, const DatasetFields& fields);
    HRESULT CentreOnDataset(const std::string& database, const GUID* dataset);

    // ---- Queries and the query shuffle ----
    HRESULT createQueries(TMapViewQueries* queries, const TMSRect* area, GeoDrawContext* context, int kind,
                          bool* single);
    HRESULT SetupQuery(IGeoDatabaseQuery* query, const TMapViewDatabase& entry, const GeoCover* cover,
                       std::uint32_t lower, std::uint32_t queryScale, std::uint32_t upper, int level,
                       int flags, bool lights, bool kind2);
    int ClearQueries(TMapViewQueries* queries, bool keepOpen, IGeoViewingGroups* groups);
    // The lower scale of the queries at display scale g and query scale e, given the scale levels at the
    // view; *minScale (may be null) gets the shuffle's minimum scale, half the most detailed ENC level.
    static std::uint32_t LowerQueryScale(std::uint32_t g, std::uint32_t e,
                                         const std::vector<TMapViewScaleLevel>& levels,
                                         std::uint32_t* minScale);
    int ReleaseQueryArray(IGeoDatabaseQuery** queries, int count, bool skip, IGeoViewingGroups* groups);
    IGeoViewingGroups* ViewingGroupObject(int index) const;
    // The weather layer's query of a drawing at display scale g, when the weather overlay is shown.
    void AddWeatherQuery(TMapViewQueries* queries, const GeoCover* cover, std::uint32_t g);
    GeoRect LastSearchRect() const { return lastSearchRect_; }

    // ---- Background drawing of the chart picture ----
    void BackgroundDraw(QPainter* target, const TRect& update, GeoDrawContext* context, Scene* work);
    HRESULT FilterObject(IGeoObject* object, std::int32_t* verdict) override;
    bool IsPiracyIncidentShown(IGeoObject* object);
    int PutDisplayParam(int id, const Variant& value);
    HRESULT GetDisplayParam(int id, Variant* value);
    int PutDrawParam(int id, const Variant& value);
    HRESULT GetPatternOrigin(GeoDrawContext* context, TPoint* origin);
    // The no-data backdrop over the picture, or over the open part of it (device pixels) only.
    void DrawBackdrop(QPainter* target, IGeoPresentationLibrary* library, const QRegion* open = nullptr);
    void DrawNorthArrow(QPainter* painter, GeoDrawContext* context);
    // Tail and tip of the north arrow for a rotation (device units of the top-left corner).
    static void NorthArrowShaft(double rotationRad, TPoint* tail, TPoint* tip);
    const CMDispParams& BaseDisplayParams() const { return *dispParams_; }
    const CMDispParams& DrawDisplayParams() const { return *drawParams_; }

    // ---- Background drawing thread ----
    bool StartBKDraw();
    bool StopBKDraw();
    // Waits until a drawing thread that outlived its stop has ended (each wait bounded, logged while it
    // lasts): that thread still draws into the view's pictures and reads its members.
    void AwaitStoppedDrawThread();
    static void BK_Execute(MapView* view, class MapBGDrawThread& thread);
    bool IsDrawing() const { return busy_.load() != 0; }
    // Whether the drawing thread has been asked for another pass it has not started yet.
    bool DrawPending();
    // Also while a stopped thread is still ending its pass.
    bool HasDrawingThread() const { return drawThread_ != nullptr || stoppedThread_ != nullptr; }

    // ---- Drawing event sink ----
    class GeoDrawSink;
    // The radar picture at its drawing priority (through the radar overlay when it is on).
    HRESULT OnDraw(QPainter* painter);
    // The finished scene handed to the radar overlay (under the publish lock) and the end of an update
    // bracket told to it.
    void CaptureRadarScene();
    void NoteRadarViewChanged();
    void DrawAIOLayer(QPainter* painter, int layer);

    // ---- AIO layer ----
    // Makes the overlay's renderers (main view, chart-service SDK present, overlay database open).
    void CreateAIOLayer();
    // Forgets the overlay's dataset versions; the layer is neither ready nor on.
    void ClearVerifyData();
    // The overlay's layers, given before the view is initialised; the overlay's own operations reach them
    // here.
    void SetOverlayLayers(std::unique_ptr<ViewOverlayLayers> layers) { overlay_ = std::move(layers); }
    ViewOverlayLayers* OverlayLayers() const { return overlay_.get(); }
    // The overlay's operations on the view; defined with the overlay (aio/render/AIOViewOperations.cpp,
    // MapViewAIOCells.cpp), so the engine itself never calls them.
    // Every feature the last pass drew into `features`, and in *id the first under the point (pixels from
    // the centre of the chart, y upwards) or (0xFFFFFFFF, 0). False without a layer.
    bool GetAIOFeaturesAt(std::int32_t x, std::int32_t y,
                          std::vector<sdk::SDKRefPtr<sdk::gdb::IFeature>>* features, sdk::gdb::ObjectID* id);
    // The AIO window's option boxes: T, P, EP, N.I., Areas, Area fill, Texts. The caller redraws.
    bool SetAIOVisibility(bool& t, bool& p, bool& ep, bool& ni, bool& areas, bool& areaFill, bool& texts);
    // Selects one feature, or none, and redraws the view.
    void AIOSelectFeature(const sdk::gdb::ObjectID* id);
    void AIOClearSelection();
    // The versions of the overlay's cells the view read when it made its layers; empty without them.
    const std::map<std::string, S57_VerifyData>& AIOVerifyData() const;
    // The scale of a cell of an overlay-carrying database covering the point whose name holds one of `cells`
    // (letter case aside; the last such cell found); 0 for none, no names or a view not ready.
    double GetAIOCellScaleByName(const GeoPoint& position, const std::vector<std::string>& cells);
    // The layer renderer, for the overlay's window; null without a layer.
    sdk::SDKRefPtr<ostrel::OstrelAIOLayerRenderer> AIOLayerRenderer() const;

private:
    // The queries of `kind` over a rectangle in the picture's projected units.
    HRESULT VisibleObjectsIn(TMSRect area, int kind, const char* caller,
                             const std::function<bool(IGeoObject*)>& take);
    friend class MapBGDrawThread;
    friend class GeoDrawSink;

    int DangerObjectVariant(const GUID& id, const std::string& databaseName, Variant* out);
    // A library colour of the danger drawing: through the view's palette, else the library's own.
    QRgb DangerColour(int libraryIndex);
    // The look-ahead zone's dangers on the screen copy (centred logical rectangle).
    void ComposeLookAheadDangers(QPainter* copy, const TRect& logical);

    // Lifecycle.
    void CreateLocks();
    void DeleteLocks();
    template <class I> bool CreateEngineObject(REFCLSID clsid, RefPtr<I>* out, const char* logName);
    void EmptyAntiGroundingResults(bool redraw);
    bool RemoveDatabaseEntry(const std::string& name);
    void UpdateMixedDatabases();
    // Holds the picture lock (once the view has one) while the GUI thread changes what a pass reads: the
    // database and library lists, the engine objects of types 3 to 5, the palette and its index map.
    std::unique_lock<CriticalSection> LockPicture() const;
    // Palette index map from the second presentation library.
    void BuildPaletteIndexMap(IGeoPresentationLibrary* library);
    std::int32_t SymbolWidth() const;
    // Width in pixels of the screen the window is on (the primary screen without a window).
    int ScreenWidthPixels() const;
    int ScreenHeightPixels() const;
    // Whether a picture matches the view's current state for the client rectangle.
    bool SceneMatchesView(const Scene& scene, const TRect& client) const;
    // Whether the published picture matches it and was drawn after the last update that asked for a
    // picture; the caller holds the publish lock.
    bool PublishedShowsView(const TRect& client) const;
    // The state of a newly published picture, handed to the GUI thread.
    struct PublishedState {
        GeoPoint centre;
        std::int32_t scale = 0;
        std::int32_t density = 0;
        double rotation = 0.0;
        RefPtr<IGeoInfo> info;
    };
    void AimPictureProjection(const PublishedState& state);
    // Runs the call on the window's thread: at once when already there, else queued.
    void RunOnGuiThread(std::function<void()> call);
    // Conversion projection and viewport set to the view's state (coverage tests).
    bool PrepareConversion();
    void ClearScaleLevelCache();
    // One pass of the drawing thread.
    void DrawPass(GeoDrawContext* context, IGeoProjection* projection, IMapViewport* viewport);
    void CreateDrawSink(IGeoDraw* drawer);
    // Colour of a library colour index through the palette index map and the view's palette.
    QRgb PaletteColour(int libraryIndex) const;
    // The own-ship clearance diamond in device pixels of the picture; false when none.
    bool ClearanceRegion(GeoDrawContext* context, Scene* work, class QRegion* region);
    void DeleteDrawSink();
    // Set the draw event (wake the drawing thread) and the start event, when the thread runs.
    void SignalDraw();
    void SignalStart();
    HRESULT DatabaseAtIndex(std::size_t i, RefPtr<IGeoDatabase>* db) const;

    // ---- COM identity and events ----
    std::atomic<std::int32_t> refCount_{0};
    MapViewEventCallback callback_;
    std::unique_ptr<QObject> guiContext_; // lives on the window's thread; queued events go through it

    // ---- AIO layer (main view) ----
    std::uint8_t aioAvailable_ = 0;
    std::uint8_t aioShown_ = 0;
    std::unique_ptr<ViewOverlayLayers> overlay_;
    std::uint8_t aioLayerDrawn_ = 0;
    std::uint8_t aioTextDrawn_ = 0;

    // ---- Piracy filter ----
    std::uint8_t publishing_ = 0;
    std::uint8_t piracyDisplay_ = 0;
    double piracyFrom_ = 0.0;
    double piracyTo_ = 0.0;
    std::uint8_t piracyTypes_[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::atomic<int> shownIncidents_{0};

    // ---- Identity, window and binding ----
    int viewId_ = 0;
    MapManagerLink* manager_ = nullptr;
    QPointer<QWidget> window_;
    mutable std::atomic<std::int64_t> clientSize_{0}; // width << 32 | height, last seen on the GUI thread
    int initialized_ = 0;
    int attached_ = 0;
    std::atomic<int> updateCount_{0};

    // ---- Databases, presentation libraries and engine objects ----
    std::vector<TMapViewSymb> libraries_;
    std::vector<TMapViewDatabase> databases_;
    std::uint8_t mixedDatabases_ = 0;
    RefPtr<IGeoPresentationSet> presentationSet_;
    RefPtr<IGeoPresentationLibrary> library_;
    RefPtr<IGeoPresentationLibrary> library2_;
    RefPtr<IGeoProjection> convProjection_;  // "GeoProjection"
    RefPtr<IGeoProjection> limitProjection_; // "GeoProjection2"
    RefPtr<IMapViewport> convViewport_;      // "MapViewport"
    GeoDrawContext drawContext_;             // the picture on screen
    RefPtr<IGeoDraw> drawer_;
    RefPtr<IGeoProjection> pictureProjection_; // "GeoCanvas.GeoProjection"
    RefPtr<IMapViewport> pictureViewport_;     // "Canvas.MapViewport"
    RefPtr<IGeoDraw> threadDrawer_;
    RefPtr<IGeoProjection> threadProjection_;
    RefPtr<IMapViewport> threadViewport_;
    GeoDrawContext* threadContext_ = nullptr;

    // ---- View state ----
    int displayCategory_ = 2;
    std::uint8_t overviewLayer_ = 0;
    double ownShipDistance_ = 0.0;
    double ownShipBearing_ = 0.0;
    ViewOutlineCatalogueMaker catalogueMaker_;
    ViewOutlineCatalogue* catalogue_ = nullptr;
    ChartWeatherLink* weather_ = nullptr;
    std::uint32_t selScale_ = 0;
    double rotation_ = 0.0;
    double scaleD_ = 0.0;
    GeoPoint scaleChangeCentre_;
    double densityX_ = 5000.0;
    double densityY_ = 5000.0;
    std::vector<TMapViewScaleLevel> scaleLevelCache_;
    ScaleLevelKey scaleLevelKey_;

    // ---- Palette and background ----
    std::shared_ptr<const MapPalette> palette_;
    int paletteType_ = 0;
    std::vector<std::uint16_t> paletteIndexMap_;
    std::string paletteName_;
    QRgb backgroundColours_[5] = {};

    // ---- Drawing thread ----
    std::mutex eventsMutex_; // guards the two event pointers, dropped by the stop
    std::shared_ptr<Event> drawEvent_;
    std::shared_ptr<Event> startEvent_;
    std::shared_ptr<class MapBGDrawThread> drawThread_;
    // A stopped thread that did not end within the stop's wait; joined before anything it uses goes.
    std::shared_ptr<class MapBGDrawThread> stoppedThread_;
    std::atomic<std::uint8_t> running_{0};
    std::atomic<std::uint8_t> restart_{0};
    std::unique_ptr<Scene> published_;
    std::unique_ptr<Scene> work_;
    std::unique_ptr<Scene> backdrop_;
    std::atomic<std::uint8_t> busy_{0};
    std::atomic<std::uint8_t> abort_{0};
    std::atomic<int> publishedCount_{0};
    std::atomic<int> announcedCount_{0}; // pictures the owner has heard of (GUI thread)
    // Counts the closed update brackets that ask for a picture: a picture whose pass started from an
    // older count may miss what they changed.
    std::atomic<std::uint32_t> updateGeneration_{0};
    std::atomic<int> drawDelayMs_{0};
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool holdDrawing_ = false;
    bool drawingHeld_ = false;
    std::unique_ptr<CriticalSection> pictureLock_;
    int fillBackground_ = 0;
    int radarOverlay_ = 0;
    std::atomic<ViewRadarLink*> radarLink_{nullptr};
    std::unique_ptr<CriticalSection> publishLock_;
    RefPtr<IGeoInfo> publishedInfo_; // picture information of the published picture (GUI thread)
    QImage screenCopy_;

    // ---- Selection ----
    GUID selectedObject_{};
    GeoRect lastSearchRect_;
    std::vector<std::uint32_t> selectedSubIds_;

    // ---- Own ship and anti-grounding ----
    GeoPoint ownShip_;
    double ownCourse_ = 0.0;
    double ownSpeed_ = 0.0;
    double ownLonDeg_ = DBL_MAX;
    double ownLatDeg_ = DBL_MAX;
    double ownTurn_ = 0.0;
    int ownShipKnown_ = 0;
    std::uint8_t ownShipState_ = 0;
    double agLateral_ = 0.1;
    int agDepth_ = 10;
    ViewWorkers workers_;
    RefPtr<CThreadData> agWorker_;
    std::vector<TDangerObject> dangerLists_[2];
    int agHoldMinutes_ = 10;
    double agMinSpeed_ = 0.2;
    std::uint8_t agOption_ = 0;
    std::unique_ptr<CriticalSection> dangerListLock_;

    // ---- Danger display ----
    std::uint8_t dangerZoneSwitch_ = 1;
    int blink_ = 0;
    int alarmObjects_ = 0;
    int zoneHighlight_ = 1;
    int highlightMode_ = -1;
    std::uint8_t agHighlighted_ = 0;
    std::vector<GUID> highlightedDangers_;

    // ---- Route check ----
    std::unique_ptr<CriticalSection> routeLegLock_;
    std::unique_ptr<CriticalSection> routeLock2_;
    std::unique_ptr<CriticalSection> routeResultsLock_;
    RefPtr<CThreadData> rcWorker_;
    RouteCheckResults routeResults_;
    int dangerCategories_ = -1;
    int highlightScaleLimit_ = 500000;
    int shownRouteCheck_ = 1;
    std::uint8_t bothRoutes_ = 0;
    std::vector<TRouteCheckLeg> routeLegQueue_;   // under routeLegLock_
    std::vector<TDangerObject> routeContourList_; // under routeLock2_
    std::vector<TDangerObject> routeDangerList_;  // under routeLock2_
    std::atomic<std::uint8_t> routeCheckRequested_{0};
    std::atomic<std::uint8_t> checkedRouteIsPrimary_{0};
    std::uint8_t routeDangerHighlight_ = 0;
    std::uint8_t standbyMode_ = 0;
    // End of a drawing pass: wakes the route check worker when a check was asked for.
    void ServeRouteCheckRequest();
    std::uint8_t highlightByte2_ = 0;

    // ---- Display parameters ----
    std::unique_ptr<CMDispParams> dispParams_;
    // Guards dispParams_: the GUI thread changes it while a drawing pass copies it.
    std::mutex dispParamsMutex_;
    std::unique_ptr<CMDispParams> drawParams_;
    double displayDateFrom_ = 0.0;
    double displayDateTo_ = 0.0;
    std::int32_t colourScheme_ = 0;
    IUnknown* reservedInterface_ = nullptr;
    TMapObjectClassFilter objectFilter_;

    // ---- Viewing groups ----
    RefPtr<IGeoViewingGroups> viewingGroups_[3];
    TMapViewingGroup viewingTree_;
    std::unique_ptr<CriticalSection> viewingGroupLock_;
    std::string presentationName_;

    // ---- View limits and display options ----
    std::int32_t latitudeLimit_ = 0;
    std::uint32_t maxScale_ = 500000000u;
    std::uint32_t minScale_ = 25u;
    int worldFit_ = 1;
    int displayOptions_[6] = {0, 1, 0, 1, 1, 0};
    int displayMode_ = 0;
    std::uint8_t objectFilterActive_ = 0;
    std::uint8_t updateReview_ = 0;
    double reviewFrom_ = 0.0;
    std::uint8_t reviewHasEnd_ = 0;
    double reviewEnd_ = 0.0;
    GeoDrawSink* drawSink_ = nullptr;

public:
    // Display options kept by the view (north arrow, backdrop switch, options A and B).
    int& DisplayOption(int index) { return displayOptions_[index]; }
    // The dates of the date-dependent display (to whole seconds), handed to the engine and redrawn.
    void SetDateRange(double from, double to);
    void SetAIOShown(bool shown) { aioShown_ = shown ? 1 : 0; }
    void SetAIOAvailable(bool available) { aioAvailable_ = available ? 1 : 0; }
    bool AIOShown() const { return aioShown_ != 0; }
    bool AIOAvailable() const { return aioAvailable_ != 0; }
    bool PiracyDisplay() const { return piracyDisplay_ != 0; }
    // The piracy filter the piracy panel sets: the period (dates, both ends inside) and types 1..8.
    double& PiracyFrom() { return piracyFrom_; }
    double& PiracyTo() { return piracyTo_; }
    std::uint8_t& PiracyType(int type) { return piracyTypes_[type - 1]; }
    void SetViewLimits(std::int32_t latitudeLimit, std::uint32_t minScale, std::uint32_t maxScale,
                       int worldFit)
    {
        latitudeLimit_ = latitudeLimit;
        minScale_ = minScale;
        maxScale_ = maxScale;
        worldFit_ = worldFit;
    }
    bool AIOLayerDrawn() const { return aioLayerDrawn_ != 0; }
    int BlinkSwitch() const { return blink_; }
    int AlarmObjectsSwitch() const { return alarmObjects_; }
    int ZoneHighlightSwitch() const { return zoneHighlight_; }
    bool AIOTextDrawn() const { return aioTextDrawn_ != 0; }
};

// Where the selection icon of an object goes: the first point of its first edge (lines) or of the first edge
// of its first ring (areas), in logical coordinates of the context; (-1, -1) when none.
TPoint GetObjectAnchorPoint(MapView* view, GeoDrawContext* context, IGeoObject* object);
// The engine position of that point in a metrics blob; false when the blob gives none.
bool GetObjectAnchorBlobPoint(const std::vector<std::uint8_t>& blob, GeoPoint* point);

// True for null or 16 zero bytes.
bool IsNullGuid(const void* bytes16);

// The view limit: 85 degrees latitude in engine units.
inline constexpr std::int32_t kMapViewLatitudeLimit =
    static_cast<std::int32_t>(static_cast<std::int64_t>(85) * 0x40000000 / 90);

// The main chart view exists and is initialised.
bool MainViewReady();
// The main and the overview chart views both exist and are initialised.
bool ChartViewsReady();
