// Tidal streams at a tidal-stream station (object classes 53360, 53361, 53363): speed, direction and whether
// the stream floods or ebbs at a set time.
#pragma once

#include "engine/ChartEngineIds.h"
#include "platform/com/Unknown.h"

#include <cstdint>

struct IGeoObject;

// Stream kinds of GetStream.
enum : std::uint8_t {
    kStreamEbb = 0,
    kStreamFlood = 1,
    kStreamNone = 255,
};

struct ICMCLStreamCalculator : IUnknown {
    static constexpr const IID& iid = IID_ICMCLStreamCalculator;

    // The day and time of day (hours) the next result is for. E_INVALIDARG for a date that does not exist or
    // hours outside 0 .. 24.
    virtual HRESULT SetDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours) = 0;
    // The station (one reference kept). A failure when the object is no stream station or has no stream data.
    virtual HRESULT SetStation(IGeoObject* station) = 0;
    // Speed in knots, direction in degrees (towards, clockwise from true north) and kind (kStream...) at the
    // set time. A failure without a station or date (*kind left as the caller preset it).
    virtual HRESULT GetStream(double* knots, double* degrees, std::uint8_t* kind) = 0;
};
