// The weather manager: loads forecast (GRIB) and cyclone files, keeps the weather overlay's state, the
// forecast display time and the display settings of the weather parameters, answers read-outs at a
// position and draws the weather layer over the chart.
#pragma once

#include "engine/IGeoDatabase.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "weather/CycloneFile.h"
#include "weather/PressureExtremes.h"
#include "weather/WeatherAlarmCondition.h"
#include "weather/WeatherAlarmExpression.h"
#include "weather/WeatherGrid.h"
#include "weather/WeatherParams.h"
#include "weather/WeatherSeries.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class MapView;
struct GeoPoint;
struct TWRoutePoint;
class QPainter;
class QSize;

// The drawing parameter list of the weather layer: the id of each entry with its value, at the same
// index. Ids: 1 the display time (VT_DATE); 100, 101, 102 a class drawn in point symbols, lines, area
// fill (VT_UI2); 6 the alarm-zone text (VT_BSTR). The arrays may hold more places than count uses.
struct WeatherDrawParameters {
    std::vector<Variant> values;
    std::vector<std::int32_t> ids;
    std::int32_t count = 0;
    std::int32_t reserved = 0;
};
constexpr std::int32_t kDrawTimeId = 1, kDrawAlarmZoneId = 6, kDrawPointsId = 100, kDrawLinesId = 101,
                       kDrawAreaId = 102;

// What the weather data holds: the forecast fields, the highs and lows of each pressure field (same
// index as its field, empty for the others; found once when the fields are loaded) and the cyclones.
struct WeatherData {
    std::vector<WeatherGrid> grids;
    std::vector<std::vector<PressureExtreme>> extremes;
    std::vector<Cyclone> cyclones;
};

// One loaded layer: a parameter class with its first and last time.
struct WeatherLayerInfo {
    std::int32_t paramClass = 0;
    double first = 0.0, last = 0.0;
};

// One read-out entry: a parameter at a position, or (class 17) the details of a cyclone there.
struct TWValue {
    std::int32_t paramClass = 0;
    QString name;      // long label
    QString shortName; // short label, blank-padded for columns
    QString valueText; // the magnitude in the display unit with its unit
    QString text;      // the magnitude with direction and period; several lines for a cyclone
    double value = 0.0, direction = 0.0, period = 0.0;
    std::int32_t units = 0; // display unit code
    bool active = false;
};

// Screen position of a geographic one and back, for drawing.
struct WeatherProjection {
    std::function<bool(int x, int y, double& latDeg, double& lonDeg)> toGeo;
    std::function<bool(double latDeg, double lonDeg, double& x, double& y)> toScreen;
};

constexpr double kNoWeatherTime = 2.2250738585072014e-308;
constexpr double kLatestWeatherTime = 1.7976931348623157e308;

class WeatherManager2 {
public:
    WeatherManager2() = default;
    ~WeatherManager2();
    WeatherManager2(const WeatherManager2&) = delete;
    WeatherManager2& operator=(const WeatherManager2&) = delete;

    // Keeps the chart view and reads the parameter settings from Weather.ini.
    HRESULT Init(MapView* view);
    bool IsInitialized() const { return initialized_; }
    bool IsDataLoaded() const { return initialized_ && forecastLoaded_; }
    // Initialised, a forecast loaded and the weather display on.
    bool IsOverlayVisible() const { return initialized_ && forecastLoaded_ && displayOn_; }
    bool IsLoading() const { return loading_; }
    void ShowOverlay();
    void HideOverlay();

    // Loads a forecast file (any thread; the loading flag is the caller's). progress hears percent read.
    HRESULT LoadForecastFile(const QString& fileName, const std::function<void(int)>& progress = {});
    // Loads a cyclone file (GUI thread).
    HRESULT LoadCycloneFile(const QString& fileName);
    QString GetForecastError() const;
    QString GetCycloneError() const;
    void ClearLoadErrors();
    bool TakeNoCyclonesFlag();
    QString GetForecastFile() const;
    QString GetCycloneFile() const;

    int GetLayerCount() const;
    HRESULT GetLayerParam(int index, std::int32_t* paramClass) const;

    // The forecast moment shown in the data's own time (UTC), kept inside the loaded data's time range.
    double GetDisplayTime() const;
    // The same as an OLE date, without any check (the weather graph's time marker).
    double GetDisplayVariantTime() const { return GetDisplayTime(); }
    void GetTimeRange(double* start, double* end) const;
    // The forecast time control's view: the display time and the range in the data's time plus the time
    // offset. E_ABORT unless data is loaded, E_INVALIDARG for a null out value.
    HRESULT GetDisplayTime(double* time) const;
    HRESULT GetTimeRangeStart(double* time) const;
    HRESULT GetTimeRangeEnd(double* time) const;
    // A time (with the offset) outside the range is refused with E_INVALIDARG and changes nothing; with
    // redraw the shown weather layer is drawn again.
    HRESULT SetDisplayTime(double time, bool redraw = true);
    // The offset in days between the data's time and the time control's (the main window gives the
    // computer's local time); the display time keeps its forecast moment.
    HRESULT SetTimeOffset(double offset, bool redraw);
    double GetTimeOffset() const;
    // The distinct moments of the forecast fields and cyclone points, in order.
    std::vector<double> GetTimeSteps() const;

    // Display settings (unknown classes read 0 and are not written).
    int IsParamActive(std::int32_t c) const;
    void SetParamActive(std::int32_t c, int value);
    HRESULT GetParamMetrics(std::int32_t c, std::int32_t* value) const
    {
        return GetParamField(c, &WeatherObject::Metrics, value);
    }
    HRESULT SetParamMetrics(std::int32_t c, std::int32_t value)
    {
        return SetParamField(c, &WeatherObject::Metrics, value);
    }
    HRESULT GetParamPointSymbol(std::int32_t c, std::int32_t* value) const
    {
        return GetParamField(c, &WeatherObject::PointSymbol, value);
    }
    // Stores the setting and hands the chart view its display parameter (numbers or symbols).
    HRESULT SetParamPointSymbol(std::int32_t c, std::int32_t value);
    HRESULT GetParamUnits(std::int32_t c, std::int32_t* code) const
    {
        return GetParamField(c, &WeatherObject::Units, code);
    }
    // Stores the unit and hands the chart view its unit display parameter (wind in knots when that is on).
    HRESULT SetParamUnits(std::int32_t c, std::int32_t code);
    bool GetWindInKnots() const { return windInKnots_; }
    void SetWindInKnots(bool on) { windInKnots_ = on; }
    HRESULT GetParamInfo(TWParam* param) const;
    HRESULT ApplyParam(const TWParam* param);
    HRESULT GetLoadedParams(std::vector<TWParam>* params) const;
    HRESULT ApplyParams(const std::vector<TWParam>* params, bool redraw);
    // [Weather Params] of Weather.ini in the program folder.
    HRESULT LoadParams();
    HRESULT SaveParams() const;

    // The weather at a position (degrees) and the display time: one entry per loaded class with a value
    // there, or one entry of class 17 when a cyclone is at the position.
    HRESULT GetCycloneInfo(double latDeg, double lonDeg, std::vector<TWValue>* values) const;
    // Adds one metric's value, as the point query gives it, to a read-out entry whose class, units and
    // active mark are set: labels, the magnitude's text in the entry's unit, direction and period.
    HRESULT FormatValue(std::int32_t metric, const Variant& value, TWValue* entry) const;
    // A cyclone is within read-out reach of the position (degrees) at the moment.
    bool CycloneNear(double latDeg, double lonDeg, double time) const;
    // A metric's value at a position and moment, native unit: the field shown at that moment at the grid
    // point nearest to the position, as the read-out takes it; NO_VALUE where there is none.
    double PointValue(std::int32_t c, std::int32_t metric, double time, double latDeg, double lonDeg) const;
    // One series per metric of the loaded layers, one point per route point at its place and time;
    // directions relative to the point's course on request.
    HRESULT GetRouteTimeSeries(const std::vector<TWRoutePoint>* points, std::vector<TWAttribute>* attributes,
                               std::vector<std::vector<s_TimeSeriesPoint>>* series,
                               bool relativeDirections) const;
    // The same at one place (degrees), one point per forecast time step, and the alarm state there last.
    HRESULT GetPlaceTimeSeries(double latDeg, double lonDeg, std::vector<TWAttribute>* attributes,
                               std::vector<std::vector<s_TimeSeriesPoint>>* series) const;
    // Fills the rows' values at a position (engine units) and the display time; the first value of a row
    // in its display unit.
    HRESULT GetParamValuesAtPosition(const GeoPoint* position, std::vector<TWGraphParam>* rows) const;
    // A value in the class's native unit, converted to its display unit in place.
    HRESULT ConvertToDisplayUnit(std::int32_t c, double* value) const;

    // Draws the weather layer of the display time over a picture of the given size.
    // Draws the weather layer from the drawing parameter list, built afresh for the drawing.
    void Draw(QPainter* painter, const QSize& size, const WeatherProjection& projection);
    // Changes with every load, setting and display time change: a drawn layer older than it is stale.
    std::uint64_t Generation() const { return generation_; }

    // E_FAIL for a null buffer, before initialisation or without a weather database; else the weather
    // database's presentation topic in the buffer and the database's result.
    HRESULT GetTopicGuid(GUID* topic);
    // The weather database with one reference added, or null.
    IGeoDatabase* GetGeoDatabase() const;
    // Frees the drawing parameter list and builds it afresh from the layers, their display settings, the
    // display time and the alarm zone; always S_OK. Each load and each drawing of the weather layer builds
    // it.
    HRESULT BuildDrawParameters();
    // A copy of the list as last built, taken under the list's lock.
    WeatherDrawParameters GetDrawParameters() const;
    void FreeDrawParameters();
    // The entries of the parameters and the alarm zone that a build needs; E_UNEXPECTED (with the count so
    // far) when an exception escaped.
    HRESULT CountDrawEntries(std::int32_t* count) const;

    void SetDatabase(IGeoDatabase* database) { database_ = RefPtr<IGeoDatabase>(database); }
    void SetInitialized(bool on) { initialized_ = on; }
    void SetForecastLoaded(bool on) { forecastLoaded_ = on; }
    void SetDisplayOn(bool on) { displayOn_ = on; }
    void SetLoading(bool on) { loading_ = on; }

    // --- Weather alarms ---
    // The mariner's alarm conditions, read from Weather.ini by Init and written back at destruction.
    TWAlarmCondition* GetAlarmCondition() { return &alarmCondition_; }
    HRESULT LoadAlarms() { return alarmCondition_.Load(); }
    HRESULT SaveAlarms() const { return alarmCondition_.Save(); }
    // Rebuilds the alarm expression from the conditions; with redraw the shown weather layer is redrawn.
    void UpdateAlarmZone(bool redraw);
    std::string GetAlarmZoneText() const;
    // Index within the alarm expression of the first set the forecast meets at a place (degrees) and moment,
    // or -1.
    int AlarmSetAt(double latDeg, double lonDeg, double time) const;
    // The first of the points where the forecast meets an alarm set; -1 when none does.
    int FirstAlarmPoint(const std::vector<WeatherWatchPoint>& points) const;
    // The alarm state (kAlarmState...) at a place (degrees) and moment; a cyclone there outranks the
    // conditions.
    std::int32_t AlarmStateAt(double latDeg, double lonDeg, double time) const;
    // The alarm state at every route point, written into its alarmState; nothing to do for no points.
    HRESULT AnalyzeRouteAlarms(std::vector<TWRoutePoint>* points) const;
    // The alarm state at each moment of the series as one more series, class 15 (Alarm Zone) metric 38.
    void AppendAlarmSeries(const std::vector<TWRoutePoint>& points, std::vector<TWAttribute>* attributes,
                           std::vector<std::vector<s_TimeSeriesPoint>>* series) const;

private:
    // Layers, time range and data-loaded flag from the data now held; under the lock.
    void RebuildLocked();
    // Parts of the weather layer: the highs and lows of the pressure, and where the alarm conditions hold.
    // forms holds the drawing forms (kForm... bits) of classes 0..17 as the drawing parameter list gives
    // them.
    void DrawPressureMarks(QPainter& p, const QSize& size, const WeatherProjection& projection,
                           const WeatherData& data, double time, const std::int32_t* forms) const;
    void DrawAlarmZone(QPainter& p, const QSize& size, const WeatherProjection& projection,
                       const WeatherData& data, double time, const std::int32_t* forms,
                       const std::string& zone) const;
    void Touch() { ++generation_; }
    HRESULT GetParamField(std::int32_t c, std::int32_t WeatherObject::*field, std::int32_t* value) const;
    HRESULT SetParamField(std::int32_t c, std::int32_t WeatherObject::*field, std::int32_t value);
    void Redraw() const;
    // Hands the chart view the symbol and unit display parameters of a class.
    void PushSymbolParam(std::int32_t c) const;
    void PushUnitParam(std::int32_t c) const;
    std::shared_ptr<const WeatherData> Data() const;

    RefPtr<IGeoDatabase> database_;
    MapView* view_ = nullptr;
    std::atomic<bool> initialized_ = false;
    std::atomic<bool> forecastLoaded_ = false;
    std::atomic<bool> displayOn_ = false;
    std::atomic<bool> loading_ = false;
    bool noCyclones_ = false;
    bool windInKnots_ = false;
    bool paramsRead_ = false;
    mutable std::mutex mutex_;
    std::shared_ptr<const WeatherData> data_ = std::make_shared<WeatherData>();
    std::vector<WeatherLayerInfo> layers_;
    QString forecastError_, cycloneError_, forecastFile_, cycloneFile_;
    double displayTime_ = kNoWeatherTime;
    double rangeStart_ = kLatestWeatherTime, rangeEnd_ = kNoWeatherTime;
    double timeOffset_ = 0.0;
    HRESULT OffsetTime(const double WeatherManager2::*kept, double* time) const;
    cWeatherObjects objects_;
    std::atomic<std::uint64_t> generation_ = 1;
    mutable std::mutex parametersMutex_; // taken before mutex_ and alarmMutex_, never after them
    WeatherDrawParameters parameters_;
    // Weather alarms: the conditions change on the GUI thread and, after a load, on the loading thread
    // (the alarm page does not edit while a forecast loads); the expression is read under its own lock.
    void RefreshAlarmsLocked();
    TWAlarmCondition alarmCondition_;
    mutable std::mutex alarmMutex_;
    std::string alarmZone_;
};

// The one weather manager; null before it is created.
extern WeatherManager2* WeatherManager;
