// The area of a weather data request: the chart's visible rectangle (or one marked on the chart) cut to
// the model's coverage and shrunk to the model's area limit about the chart centre.
#pragma once

// Degrees; east may be less than west when the area crosses the 180th meridian.
struct WeatherArea {
    double west = 0, south = 0, east = 0, north = 0;
    bool IsNone() const { return west == 0 && south == 0 && east == 0 && north == 0; }
    friend bool operator==(const WeatherArea&, const WeatherArea&) = default;
};

// (East - West, plus 360 when negative) x (North - South).
double AreaInSquareDegrees(const WeatherArea& area);

enum class RequestAreaFit {
    Ok,
    NoData,   // the area and the coverage do not overlap
    Unusable, // no rectangle can be formed (an inverted or empty area)
};

// The request area: cover cut to coverage, then, when it reaches maxArea square degrees, shrunk to the
// limit keeping its proportions, about centre (longitude, latitude) when there is one.
RequestAreaFit FitRequestArea(const WeatherArea& cover, const WeatherArea& coverage, double maxArea,
                              const double* centreLon, const double* centreLat, WeatherArea& out);
