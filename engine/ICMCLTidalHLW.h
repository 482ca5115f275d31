// Tide heights at a tide station (object class 53362): the height at a set time and the day's high and low
// waters. Times are the station's local time unless the time base is set to GMT.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstddef>
#include <cstdint>

struct IGeoObject;

// One high or low water as the calculator writes it (40 bytes, little-endian).
struct TideEvent {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t reserved0 = 0;
    double hours = 0.0;  // time of day
    double height = 0.0; // metres
    std::uint8_t reserved1 = 0;
    std::uint8_t highWater = 0; // non-zero for a high water, 0 for a low water
    std::uint8_t reserved2[6] = {};
};
static_assert(sizeof(TideEvent) == 40 && offsetof(TideEvent, hours) == 16 &&
              offsetof(TideEvent, height) == 24 && offsetof(TideEvent, highWater) == 33);

struct ICMCLTidalHLW : IUnknown {
    static constexpr const IID& iid = IID_ICMCLTidalHLW;

    // Time base of the times given (SetDateTime) and of the times written (events): GMT when gmt != 0.
    virtual HRESULT SetInputTimeGMT(std::int32_t gmt) = 0;
    virtual HRESULT SetOutputTimeGMT(std::int32_t gmt) = 0;
    // The day and time of day (hours, fraction = minutes) the next results are for. E_INVALIDARG for a date
    // that does not exist or hours outside 0 .. 24.
    virtual HRESULT SetDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours) = 0;
    // The station (a tide-station object; one reference kept). A failure when the object is no station or has
    // no tide data; the calculator then has no station.
    virtual HRESULT SetStation(IGeoObject* station) = 0;
    // The height in metres at the set time. A failure without a station or date.
    virtual HRESULT GetHeight(double* metres) = 0;
    // The high and low waters of the set day, in time order, at most `capacity` into events[]; *highCount and
    // *lowCount (their sum = events written). A failure without a station or date.
    virtual HRESULT GetHighLowWaters(TideEvent* events, std::int32_t capacity, std::int32_t* highCount,
                                     std::int32_t* lowCount) = 0;
};
