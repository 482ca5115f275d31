// The weather manager as the chart views see it: whether the weather overlay is shown, the weather database
// and the parameters that tell the chart engine how to draw it.
#pragma once

#include "platform/chartengine/IGeoDatabase.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <vector>

// The drawing parameters of the weather layer: values with a parallel list of flags.
struct WeatherDrawParameters {
    std::vector<Variant> values;
    std::vector<std::int32_t> flags;
};

class WeatherManager2 {
public:
    bool IsInitialized() const { return initialized_; }
    // Initialised, a forecast loaded and the weather display on.
    bool IsOverlayVisible() const { return initialized_ && forecastLoaded_ && displayOn_; }
    bool IsLoading() const { return loading_; }
    // E_FAIL for a null buffer or before initialisation; else the weather database's topic in the buffer and
    // the database's result.
    HRESULT SetColorScheme(GUID* topic);
    // The weather database with one reference added, or null.
    IGeoDatabase* GetGeoDatabase() const;
    // Rebuilds the drawing parameters from the forecast shown.
    void BuildDrawParameters();
    const WeatherDrawParameters& GetDrawParameters() const { return parameters_; }

    // Set by the weather display as it loads and shows forecasts.
    void SetDatabase(IGeoDatabase* database) { database_ = RefPtr<IGeoDatabase>(database); }
    void SetInitialized(bool on) { initialized_ = on; }
    void SetForecastLoaded(bool on) { forecastLoaded_ = on; }
    void SetDisplayOn(bool on) { displayOn_ = on; }
    void SetLoading(bool on) { loading_ = on; }

private:
    RefPtr<IGeoDatabase> database_;
    bool initialized_ = false;
    bool forecastLoaded_ = false;
    bool displayOn_ = false;
    bool loading_ = false;
    WeatherDrawParameters parameters_;
};

// The one weather manager; null before it is created.
extern WeatherManager2* WeatherManager;
