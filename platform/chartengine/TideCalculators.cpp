// The tide component: calculators that keep their settings and refuse stations until tide data exists.
#include "platform/chartengine/TideCalculators.h"

#include "platform/chartengine/ICMCLStreamCalculator.h"
#include "platform/chartengine/ICMCLTidalHLW.h"
#include "platform/chartengine/IGeoObject.h"
#include "platform/com/ComObject.h"

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// Implements the tide component as two calculators, one for heights and one for streams, created
// by CreateTideComponent according to the interface asked for. Both delegate date and station to a
// TideState of their own, which checks the input and remembers under a mutex what has been set.
// Queries check their output pointers first and then ask Ready. As SetStation ends in a failure
// for every station, Ready stays false and the queries answer E_UNEXPECTED.
bool IsLeapYear(std::int32_t year)
{
    // Century years need the division by 400: 1900 is no leap year, 2000 is one.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsValidDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours)
{
    static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1601 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // The month was range-checked above, so the index stays within the table. February 2024 gives
    // 28 + 1 = 29 days.
    const std::int32_t days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    // An hour of exactly 24.0 is accepted as the end of the day; NaN and infinities are refused.
    return day <= days && std::isfinite(hours) && hours >= 0.0 && hours <= 24.0;
}

// The class code of a station object; a failure when it cannot be read.
HRESULT StationClass(IGeoObject* station, std::int32_t* code)
{
    if (!station)
        return E_INVALIDARG;
    *code = -1;
    return station->GetClassCode(code);
}

// Date, time and station shared by both calculators.
class TideState {
public:
    HRESULT SetDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours)
    {
        // A refused date leaves the state untouched, so a valid one set earlier still counts.
        if (!IsValidDateTime(year, month, day, hours))
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        dateSet_ = true;
        return S_OK;
    }

    // Checks the station's class; with the right class the station is still refused, as no tide data exists.
    HRESULT SetStation(IGeoObject* station, bool (*isStationClass)(std::int32_t))
    {
        {
            // The earlier station is dropped before the new one is examined, so no failure below
            // can leave it in force. The lock ends with this block, so the station object's own
            // code is not called while the mutex is held.
            std::lock_guard lock(mutex_);
            hasStation_ = false;
        }
        std::int32_t code = -1;
        const HRESULT hr = StationClass(station, &code);
        if (FAILED(hr))
            return hr;
        if (!isStationClass(code))
            return E_INVALIDARG;
        return E_FAIL; // no tide data for any station yet
    }

    bool Ready()
    {
        // Both flags are read under one lock, so the answer belongs to a single moment.
        std::lock_guard lock(mutex_);
        return dateSet_ && hasStation_;
    }

private:
    std::mutex mutex_;
    bool dateSet_ = false;
    bool hasStation_ = false;
};

bool IsTideStation(std::int32_t code)
{
    return code == kClassTideStation;
}

bool IsStreamStation(std::int32_t code)
{
    return code == kClassStreamStation1 || code == kClassStreamStation2 || code == kClassStreamStation3;
}

class TideHeightCalculator : public ComObject<TideHeightCalculator, ICMCLTidalHLW> {
public:
    HRESULT SetInputTimeGMT(std::int32_t gmt) override
    {
        inputGmt_ = gmt != 0;
        return S_OK;
    }
    HRESULT SetOutputTimeGMT(std::int32_t gmt) override
    {
        outputGmt_ = gmt != 0;
        return S_OK;
    }
    HRESULT SetDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours) override
    {
        return state_.SetDateTime(year, month, day, hours);
    }
    HRESULT SetStation(IGeoObject* station) override
    {
        // The call runs the station object's code; an exception from there becomes an error code
        // instead of crossing the interface.
        try {
            return state_.SetStation(station, &IsTideStation);
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    HRESULT GetHeight(double* metres) override
    {
        if (!metres)
            return E_POINTER;
        return state_.Ready() ? E_NOTIMPL : E_UNEXPECTED;
    }
    HRESULT GetHighLowWaters(TideEvent* events, std::int32_t capacity, std::int32_t* highCount,
                             std::int32_t* lowCount) override
    {
        // A null event array is allowed when capacity is 0, but both counts must always have
        // somewhere to go. They are zeroed before the remaining checks, so a later failure still
        // leaves them defined.
        if (!highCount || !lowCount || (capacity > 0 && !events))
            return E_POINTER;
        *highCount = 0;
        *lowCount = 0;
        if (capacity < 0)
            return E_INVALIDARG;
        return state_.Ready() ? E_NOTIMPL : E_UNEXPECTED;
    }

private:
    TideState state_;
    // These two flags lie outside the mutex in TideState, so they are atomic to allow setting from
    // several threads.
    std::atomic<bool> inputGmt_{false};
    std::atomic<bool> outputGmt_{false};
};

class TideStreamCalculator : public ComObject<TideStreamCalculator, ICMCLStreamCalculator> {
public:
    HRESULT SetDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours) override
    {
        return state_.SetDateTime(year, month, day, hours);
    }
    HRESULT SetStation(IGeoObject* station) override
    {
        try {
            return state_.SetStation(station, &IsStreamStation);
        } catch (...) {
            return E_UNEXPECTED;
        }
    }
    HRESULT GetStream(double* knots, double* degrees, std::uint8_t* kind) override
    {
        if (!knots || !degrees || !kind)
            return E_POINTER;
        return state_.Ready() ? E_NOTIMPL : E_UNEXPECTED;
    }

private:
    TideState state_;
};

} // namespace

HRESULT CreateTideComponent(REFIID iid, void** out) noexcept
{
    // Only the stream interface selects the stream calculator; every other id goes to the height
    // calculator, whose CreateInstance receives it unchanged.
    if (iid == IID_ICMCLStreamCalculator)
        return TideStreamCalculator::CreateInstance(iid, out);
    return TideHeightCalculator::CreateInstance(iid, out);
}
