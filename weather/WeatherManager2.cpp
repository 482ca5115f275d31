/*
 * Keeps the loaded weather data and the display settings of the parameter classes, and passes
 * changes on to the chart view. A load parses its file without the lock, then under mutex_ swaps
 * in a new WeatherData and rebuilds the layers, the time range and the display time from it. The
 * held data is replaced and not edited, so a reader can go on using the snapshot it took. Init has
 * to come before any load. Settings are read from Weather.ini by Init and written back by the
 * destructor, and times are kept in the data's own time, with the offset applied only at the
 * interface.
 */
#include "weather/WeatherManager2.h"

#include "chartengine/MapView.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "weather/GribReader.h"
#include "weather/WeatherUnits.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <set>

WeatherManager2* WeatherManager = nullptr;

namespace {

constexpr const char* kParamsSection = "Weather Params";

bool IsCycloneClass(std::int32_t c)
{
    return c == 16 || c == 17;
}

// Two layers follow from the forecast fields themselves: the highs and lows of the pressure, right after
// the pressure, and the alarm zone, judged over any forecast, after the fields.
void AddDerivedLayers(std::vector<WeatherLayerInfo>& layers)
{
    if (layers.empty())
        return;
    // The range starts inverted, latest possible to earliest possible, so the first layer's times
    // replace both ends.
    WeatherLayerInfo zone{15, kLatestWeatherTime, kNoWeatherTime};
    for (const WeatherLayerInfo& l : layers) {
        zone.first = std::min(zone.first, l.first);
        zone.last = std::max(zone.last, l.last);
    }
    const auto pressure = std::find_if(layers.begin(), layers.end(),
                                       [](const WeatherLayerInfo& l) { return l.paramClass == 1; });
    if (pressure != layers.end()) {
        // The marks are copied out before the insert, because inserting into the vector
        // invalidates the pressure iterator and any reference into it.
        const WeatherLayerInfo marks{2, pressure->first, pressure->last};
        layers.insert(pressure + 1, marks);
    }
    layers.push_back(zone);
}

} // namespace

WeatherManager2::~WeatherManager2()
{
    // Without this check a manager that was destroyed before Init would overwrite the operator's
    // saved settings with the built-in defaults.
    if (paramsRead_) {
        SaveParams();
        SaveAlarms();
    }
}

HRESULT WeatherManager2::Init(MapView* view)
{
    // The view has to be kept before LoadParams runs, since that hands each class's symbol and
    // unit settings to the view.
    view_ = view;
    initialized_ = true;
    LoadParams();
    LoadAlarms();
    paramsRead_ = true;
    return S_OK;
}

void WeatherManager2::Redraw() const
{
    if (view_ && view_->IsInitialized()) {
        view_->BeginUpdate();
        view_->EndUpdate(false);
    }
}

void WeatherManager2::ShowOverlay()
{
    const bool was = displayOn_;
    displayOn_ = true;
    // The generation changes even when the overlay was already on, which makes a drawn layer
    // stale, but the view is only asked to redraw on a real change from off to on.
    Touch();
    if (!was)
        Redraw();
}

void WeatherManager2::HideOverlay()
{
    const bool was = displayOn_;
    displayOn_ = false;
    if (was)
        Redraw();
}

std::shared_ptr<const WeatherData> WeatherManager2::Data() const
{
    // The lock covers only the copying of the pointer. The caller's shared pointer then keeps that
    // snapshot alive, even if a load replaces data_ meanwhile.
    std::lock_guard lock(mutex_);
    return data_;
}

HRESULT WeatherManager2::LoadForecastFile(const QString& fileName, const std::function<void(int)>& progress)
{
    if (!initialized_)
        return E_ABORT;
    if (fileName.isEmpty())
        return E_INVALIDARG;
    {
        // The name is cleared in a lock of its own, so GetForecastFile returns an empty name while
        // the file is being read.
        std::lock_guard lock(mutex_);
        forecastFile_.clear();
    }
    std::vector<WeatherGrid> grids;
    // Reading and the search for extremes run without the lock, so getters on other threads do not
    // wait for a long load.
    const HRESULT hr = ReadGribFile(QFile::encodeName(fileName).toStdString(), grids, progress);
    // The highs and lows of each pressure time step, found here once rather than at every drawing.
    std::vector<std::vector<PressureExtreme>> extremes(grids.size());
    if (SUCCEEDED(hr))
        for (std::size_t i = 0; i < grids.size(); ++i)
            if (grids[i].paramClass == 1 && grids[i].metric == 5)
                extremes[i] = FindPressureExtremes(grids[i]);
    {
        std::lock_guard lock(mutex_);
        if (SUCCEEDED(hr)) {
            auto next = std::make_shared<WeatherData>();
            next->grids = std::move(grids);
            next->extremes = std::move(extremes);
            // The cyclones are taken from data_ inside the lock, so a cyclone file loaded while
            // this one was being read is carried over and not lost.
            next->cyclones = data_->cyclones;
            data_ = std::move(next);
            forecastError_.clear();
        } else if (*WeatherLoadErrorText(hr)) {
            // A failure code that has no text leaves the earlier message as it was.
            forecastError_ = QString::fromLatin1(WeatherLoadErrorText(hr));
        }
        RebuildLocked();
        RefreshAlarmsLocked();
        // A failed load leaves what was held before; the name of the file last given is kept with it.
        if (!layers_.empty())
            forecastFile_ = fileName;
        Touch();
    }
    // This has to follow the release of mutex_: the drawing list has its own lock, which must be
    // taken before mutex_, and the opposite order could deadlock.
    BuildDrawParameters();
    return hr;
}

HRESULT WeatherManager2::LoadCycloneFile(const QString& fileName)
{
    if (!initialized_)
        return E_ABORT;
    if (fileName.isEmpty())
        return E_INVALIDARG;
    QFile file(fileName);
    HRESULT hr = S_OK;
    std::vector<Cyclone> cyclones;
    if (!file.exists())
        hr = kWeatherFileNotFound;
    else if (!file.open(QIODevice::ReadOnly))
        hr = kWeatherFileNoAccess;
    else
        hr = ParseCyclones(file.read(16 * 1024 * 1024), cyclones);
    {
        std::lock_guard lock(mutex_);
        cycloneFile_.clear();
        if (SUCCEEDED(hr)) {
            auto next = std::make_shared<WeatherData>();
            // The held data is const and may be in use elsewhere, so the fields are copied. The
            // extremes go with them because they are matched to the grids by index.
            next->grids = data_->grids;
            next->extremes = data_->extremes;
            next->cyclones = std::move(cyclones);
            data_ = std::move(next);
            cycloneError_.clear();
            // S_FALSE counts as success, so a file without cyclones replaces the ones held before
            // and raises the flag that TakeNoCyclonesFlag reports once.
            noCyclones_ = hr == S_FALSE;
        } else if (*WeatherLoadErrorText(hr)) {
            cycloneError_ = QString::fromLatin1(WeatherLoadErrorText(hr));
        }
        RebuildLocked();
        if (!layers_.empty())
            cycloneFile_ = fileName;
        Touch();
    }
    BuildDrawParameters();
    return hr;
}

void WeatherManager2::RebuildLocked()
{
    // The caller must hold mutex_. It is not recursive, so this method works on the members
    // directly and must not call the public getters that lock it.
    layers_.clear();
    for (const WeatherGrid& g : data_->grids) {
        auto it = std::find_if(layers_.begin(), layers_.end(),
                               [&](const WeatherLayerInfo& l) { return l.paramClass == g.paramClass; });
        if (it == layers_.end())
            layers_.push_back({g.paramClass, g.time, g.time});
        else {
            it->first = std::min(it->first, g.time);
            it->last = std::max(it->last, g.time);
        }
    }
    // The derived layers are added before the cyclone layers, so the alarm zone spans the forecast
    // fields alone. With cyclones only, the list is still empty here and no zone is added.
    AddDerivedLayers(layers_);
    if (!data_->cyclones.empty()) {
        WeatherLayerInfo track{16, kLatestWeatherTime, kNoWeatherTime};
        for (const Cyclone& c : data_->cyclones) {
            // Each track must hold at least one point, as front and back of an empty vector are
            // undefined, and its points must be in time order for these two to be its limits.
            track.first = std::min(track.first, c.track.front().time);
            track.last = std::max(track.last, c.track.back().time);
        }
        layers_.push_back(track);
        layers_.push_back({17, track.first, track.last});
    }
    // The loaded data's range: forecast and cyclones together when they overlap, else the later one.
    double fs = kLatestWeatherTime, fe = kNoWeatherTime, cs = kLatestWeatherTime, ce = kNoWeatherTime;
    for (const WeatherLayerInfo& l : layers_) {
        double& s = IsCycloneClass(l.paramClass) ? cs : fs;
        double& e = IsCycloneClass(l.paramClass) ? ce : fe;
        s = std::min(s, l.first);
        e = std::max(e, l.last);
    }
    // An end still at its starting value means that no layer of that kind was seen.
    const bool noCyclone = cs == kLatestWeatherTime || ce == kNoWeatherTime;
    const bool noForecast = fs == kLatestWeatherTime || fe == kNoWeatherTime;
    // With a forecast over days 10 to 15, cyclones over 12 to 18 give the range 10 to 18. Cyclones
    // over 3 to 8 end before the forecast and leave 10 to 15, while cyclones over 20 to 22 start
    // after it and give 20 to 22.
    if (noCyclone || (!noForecast && ce < fs)) {
        rangeStart_ = fs;
        rangeEnd_ = fe;
    } else if (noForecast || fe < cs) {
        rangeStart_ = cs;
        rangeEnd_ = ce;
    } else {
        rangeStart_ = std::min(fs, cs);
        rangeEnd_ = std::max(fe, ce);
    }
    // A display time outside the new range moves to its nearer end. With no layers the range is
    // inverted, so the first test raises the time to kLatestWeatherTime and the second drops it to
    // kNoWeatherTime, its initial value; the next load then moves it up to the start of its range.
    if (displayTime_ < rangeStart_)
        displayTime_ = rangeStart_;
    if (displayTime_ > rangeEnd_)
        displayTime_ = rangeEnd_;
    // The flag is also set when only cyclones are held, so IsDataLoaded does not by itself mean
    // that there are forecast fields.
    forecastLoaded_ = !layers_.empty();
}

QString WeatherManager2::GetForecastError() const
{
    std::lock_guard lock(mutex_);
    return forecastError_;
}

QString WeatherManager2::GetCycloneError() const
{
    std::lock_guard lock(mutex_);
    return cycloneError_;
}

void WeatherManager2::ClearLoadErrors()
{
    std::lock_guard lock(mutex_);
    cycloneError_.clear();
    forecastError_.clear();
}

bool WeatherManager2::TakeNoCyclonesFlag()
{
    std::lock_guard lock(mutex_);
    // Reading and clearing happen under one lock, so one load's flag is reported to a single
    // caller.
    return std::exchange(noCyclones_, false);
}

QString WeatherManager2::GetForecastFile() const
{
    std::lock_guard lock(mutex_);
    return forecastFile_;
}

QString WeatherManager2::GetCycloneFile() const
{
    std::lock_guard lock(mutex_);
    return cycloneFile_;
}

int WeatherManager2::GetLayerCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(layers_.size());
}

HRESULT WeatherManager2::GetLayerParam(int index, std::int32_t* paramClass) const
{
    if (!paramClass)
        return E_INVALIDARG;
    *paramClass = 0;
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(layers_.size()))
        return E_INVALIDARG;
    *paramClass = layers_[static_cast<std::size_t>(index)].paramClass;
    return S_OK;
}

double WeatherManager2::GetDisplayTime() const
{
    std::lock_guard lock(mutex_);
    return displayTime_;
}

// A kept time as the operator sees it: with the time offset added.
HRESULT WeatherManager2::OffsetTime(const double WeatherManager2::*kept, double* time) const
{
    // The member pointer lets the display time and both range ends share these checks. The member
    // itself is read only under the lock, together with the offset.
    if (!IsDataLoaded())
        return E_ABORT;
    if (!time)
        return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    *time = this->*kept + timeOffset_;
    return S_OK;
}

HRESULT WeatherManager2::GetDisplayTime(double* time) const
{
    return OffsetTime(&WeatherManager2::displayTime_, time);
}

HRESULT WeatherManager2::GetTimeRangeStart(double* time) const
{
    return OffsetTime(&WeatherManager2::rangeStart_, time);
}

HRESULT WeatherManager2::GetTimeRangeEnd(double* time) const
{
    return OffsetTime(&WeatherManager2::rangeEnd_, time);
}

HRESULT WeatherManager2::SetDisplayTime(double time, bool redraw)
{
    // A millisecond of slack, so that the range ends given back with the offset added are taken.
    constexpr double kSlackDays = 1.0 / 86400000.0;
    if (!IsDataLoaded())
        return E_ABORT;
    if (!std::isfinite(time))
        return E_INVALIDARG;
    {
        std::lock_guard lock(mutex_);
        // The caller's time includes the offset, so it is taken off before the comparison with the
        // range, which is in the data's time.
        const double t = time - timeOffset_;
        if (t < rangeStart_ - kSlackDays || t > rangeEnd_ + kSlackDays)
            return E_INVALIDARG;
        // A time accepted through the slack is pulled back to the range end, so displayTime_ stays
        // inside the range. The inner max keeps the upper bound from falling below the lower one,
        // for which std::clamp is undefined.
        displayTime_ = std::clamp(t, rangeStart_, std::max(rangeStart_, rangeEnd_));
    }
    Touch();
    if (redraw && IsOverlayVisible() && view_ && view_->IsInitialized())
        view_->Refresh();
    return S_OK;
}

HRESULT WeatherManager2::SetTimeOffset(double offset, bool redraw)
{
    // Only initialisation is needed, so the offset can be set before any file is loaded.
    if (!initialized_)
        return E_ABORT;
    if (!std::isfinite(offset))
        return E_INVALIDARG;
    {
        // The data keep their own time; only the view moves, so the display time keeps its moment and
        // no range end can push it aside.
        std::lock_guard lock(mutex_);
        timeOffset_ = offset;
    }
    Touch();
    if (redraw && IsOverlayVisible() && view_ && view_->IsInitialized())
        view_->Refresh();
    return S_OK;
}

double WeatherManager2::GetTimeOffset() const
{
    std::lock_guard lock(mutex_);
    return timeOffset_;
}

void WeatherManager2::GetTimeRange(double* start, double* end) const
{
    std::lock_guard lock(mutex_);
    if (start)
        *start = rangeStart_;
    if (end)
        *end = rangeEnd_;
}

std::vector<double> WeatherManager2::GetTimeSteps() const
{
    const auto data = Data();
    // The set both sorts the times and merges equal ones, such as those of several fields for the
    // same moment.
    std::set<double> times;
    for (const WeatherGrid& g : data->grids)
        times.insert(g.time);
    for (const Cyclone& c : data->cyclones)
        for (const CyclonePoint& p : c.track)
            times.insert(p.time);
    double s = 0, e = 0;
    GetTimeRange(&s, &e);
    std::vector<double> steps;
    // Steps outside the range are dropped. This matters when forecast and cyclones do not overlap,
    // because the range then covers only the later of them.
    for (double t : times)
        if (t >= s && t <= e)
            steps.push_back(t);
    return steps;
}

int WeatherManager2::IsParamActive(std::int32_t c) const
{
    const WeatherObject* o = objects_.Find(c);
    return o ? o->Active : 0;
}

void WeatherManager2::SetParamActive(std::int32_t c, int value)
{
    if (WeatherObject* o = objects_.Find(c)) {
        o->Active = value;
        Touch();
    }
}

HRESULT WeatherManager2::GetParamField(std::int32_t c, std::int32_t WeatherObject::*field,
                                       std::int32_t* value) const
{
    if (!value)
        return E_INVALIDARG;
    // An unknown class reads as 0 with S_OK, so the result code does not tell it apart from a
    // stored 0.
    const WeatherObject* o = objects_.Find(c);
    *value = o ? o->*field : 0;
    return S_OK;
}

HRESULT WeatherManager2::SetParamField(std::int32_t c, std::int32_t WeatherObject::*field, std::int32_t value)
{
    if (WeatherObject* o = objects_.Find(c)) {
        o->*field = value;
        Touch();
    }
    return S_OK;
}

HRESULT WeatherManager2::GetParamInfo(TWParam* p) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!p || p->paramClass == 0)
        return E_INVALIDARG;
    // The class is saved first because the next line resets the whole structure; whatever else the
    // caller had put in it is lost.
    const std::int32_t c = p->paramClass;
    *p = TWParam{};
    p->paramClass = c;
    p->filled = true;
    const WeatherClassInfo* info = WeatherClass(c);
    if (info)
        p->name = info->name;
    // A class without an entry in the class table is treated as allowing every form.
    p->allowsArea = !info || info->allowsArea;
    p->allowsLines = !info || info->allowsLines;
    p->allowsPoints = !info || info->allowsPoints;
    p->allowsValues = !info || info->allowsValues;
    const WeatherObject* o = objects_.Find(c);
    if (!o)
        return S_OK;
    p->active = o->Active != 0;
    // A stored form is reported only where the class allows it, so bits left in the settings file
    // cannot switch on a form the class lacks.
    p->area = p->allowsArea && (o->Metrics & kFormArea);
    p->lines = p->allowsLines && (o->Metrics & kFormLines);
    p->points = p->allowsPoints && (o->Metrics & kFormPoints);
    p->values = p->allowsValues && o->PointSymbol == 1;
    p->units = o->Units;
    return S_OK;
}

HRESULT WeatherManager2::ApplyParam(const TWParam* p)
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!p || p->paramClass == 0)
        return E_INVALIDARG;
    const std::int32_t c = p->paramClass;
    // The sum replaces the stored forms as a whole, so a form that is false in the parameter is
    // switched off.
    SetParamMetrics(c,
                    (p->area ? kFormArea : 0) + (p->lines ? kFormLines : 0) + (p->points ? kFormPoints : 0));
    SetParamActive(c, p->active ? 1 : 0);
    const WeatherClassInfo* info = WeatherClass(c);
    // Symbol 1 means numbers, which GetParamInfo reads back as values, and 2 means symbols. A
    // class that allows no values also gets 1, except for those set to 2 just below.
    int symbol = p->values || (info && !info->allowsValues) ? 1 : 2;
    if (c == 2 || c == 15 || c == 17)
        symbol = 2;
    if (c != 9 && c != 11 && c != 15 && c != 16)
        SetParamPointSymbol(c, symbol);
    // Units of 0 mean that none were given, and the stored unit stays.
    if (c != 7 && c != 12 && c != 15 && p->units != 0)
        SetParamUnits(c, p->units);
    return S_OK;
}

HRESULT WeatherManager2::GetLoadedParams(std::vector<TWParam>* params) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!params)
        return E_INVALIDARG;
    params->clear();
    for (int i = 0; i < GetLayerCount(); ++i) {
        TWParam p;
        if (const HRESULT hr = GetLayerParam(i, &p.paramClass); FAILED(hr))
            return hr;
        if (p.paramClass == 9)
            continue;
        if (const HRESULT hr = GetParamInfo(&p); FAILED(hr))
            return hr;
        params->push_back(p);
    }
    return S_OK;
}

HRESULT WeatherManager2::ApplyParams(const std::vector<TWParam>* params, bool redraw)
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!params)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    // The first failure ends the loop, but the parameters before it stay applied, and the redraw
    // below still takes place to show them.
    for (const TWParam& p : *params)
        if (FAILED(hr = ApplyParam(&p)))
            break;
    if (redraw && IsOverlayVisible() && view_ && view_->IsInitialized())
        view_->Refresh();
    return hr;
}

HRESULT WeatherManager2::LoadParams()
{
    const IniFile ini(ProgramPath("Weather.ini"));
    const int knots = ini.ReadInteger(kParamsSection, "WindInKnots", -1);
    if (knots != -1)
        windInKnots_ = knots == 1;
    // A missing NumParams reads as -1 and the loop does not run. The cap of 1000 bounds the work
    // when the file holds a huge number.
    const int count = std::min(ini.ReadInteger(kParamsSection, "NumParams", -1), 1000);
    for (int i = 0; i < count; ++i) {
        const auto key = [i](const char* name) { return std::string(name) + std::to_string(i); };
        // Entries are matched by class number and not by position, so the file may list them in
        // another order than the table.
        WeatherObject* o = objects_.Find(ini.ReadInteger(kParamsSection, key("Class"), -1));
        if (!o)
            continue;
        for (auto [name, field] :
             {std::pair{"Metrics", &o->Metrics}, std::pair{"Active", &o->Active},
              std::pair{"PointSymbol", &o->PointSymbol}, std::pair{"Units", &o->Units}}) {
            const int v = ini.ReadInteger(kParamsSection, key(name), -1);
            // The value -1 stands for a missing key, and the field then keeps what it had.
            if (v != -1)
                *field = v;
        }
    }
    // The view gets the settings of every class in the table, including those the file does not
    // mention.
    for (int i = 0; i < kWeatherClassCount; ++i) {
        PushSymbolParam(objects_.At(i).paramClass);
        PushUnitParam(objects_.At(i).paramClass);
    }
    Touch();
    return S_OK;
}

HRESULT WeatherManager2::SaveParams() const
{
    IniFile ini(ProgramPath("Weather.ini"));
    ini.WriteInteger(kParamsSection, "WindInKnots", windInKnots_ ? 1 : 0);
    ini.WriteInteger(kParamsSection, "NumParams", kWeatherClassCount);
    for (int i = 0; i < kWeatherClassCount; ++i) {
        const WeatherObject& o = objects_.At(i);
        const std::string n = std::to_string(i);
        ini.WriteInteger(kParamsSection, "Class" + n, o.paramClass);
        ini.WriteInteger(kParamsSection, "Metrics" + n, o.Metrics);
        ini.WriteInteger(kParamsSection, "PointSymbol" + n, o.PointSymbol);
        ini.WriteInteger(kParamsSection, "Units" + n, o.Units);
        ini.WriteInteger(kParamsSection, "Active" + n, o.Active);
    }
    return S_OK;
}

HRESULT WeatherManager2::ConvertToDisplayUnit(std::int32_t c, double* value) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (c == 0 || !value)
        return E_INVALIDARG;
    const std::int32_t native = NativeUnitOfClass(c);
    // A class without a native unit keeps its value unchanged, and that counts as success.
    if (native == 0)
        return S_OK;
    std::int32_t units = 0;
    // The Units page's unit; "wind in knots" is for the chart's wind arrows only.
    if (const HRESULT r = GetParamUnits(c, &units); FAILED(r))
        return r;
    return ConvertWeatherUnit(native, *value, units, value);
}

HRESULT WeatherManager2::GetTopicGuid(GUID* topic)
{
    if (!topic || !initialized_ || !database_)
        return E_FAIL;
    return database_->GetTopic(topic);
}

IGeoDatabase* WeatherManager2::GetGeoDatabase() const
{
    // The added reference belongs to the caller, who has to release it.
    if (database_)
        database_->AddRef();
    return database_.Get();
}
