// The tide component: calculators that predict from the harmonic constants a station object carries.
#include "engine/TideCalculators.h"

#include "engine/ICMCLStreamCalculator.h"
#include "engine/ICMCLTidalHLW.h"
#include "engine/IGeoAttribute.h"
#include "engine/IGeoObject.h"
#include "engine/store/DatasetRecord.h"
#include "engine/tide/HarmonicPredictor.h"
#include "engine/tide/StationConstants.h"
#include "platform/com/ComObject.h"

#include <QString>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using namespace ce::tide;

// Predicts tide heights, high and low waters and tidal streams from the harmonic constants of a
// chart station. Both calculators keep their date, time and station in a TideState, which reads
// the station once into a predictor and converts the set time to UTC when a result is asked for. A
// date and an accepted station must both be set before a result, in either order. Times are
// seconds since 1970 in UTC inside the predictor calls, and the station's zone shifts them to or
// from local time.
constexpr double kDaySeconds = 86400.0;

// Turns days since 1 January 1970 into a calendar date by counting years from 1 March, so that the
// leap day falls at the end of a year. For z = 0 the shifted count is 719468, giving era 4, day
// 135080 of the era, year 369 of the era and day 306 of that year; mp is then 10, which yields 1
// January, and 369 + 1600 + 1 = 1970.
void CivilFromDays(std::int64_t z, std::int32_t* year, std::int32_t* month, std::int32_t* day)
{
    z += 719468;
    // Integer division truncates towards zero, so negative counts are lowered first to round down:
    // -1 becomes -146097 and lands in era -1.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February; they belong to the next
    // calendar year, hence the one added to the year below.
    const std::int64_t m = mp + (mp < 10 ? 3 : -9);
    *year = static_cast<std::int32_t>(yoe + era * 400 + (m <= 2));
    *month = static_cast<std::int32_t>(m);
    *day = static_cast<std::int32_t>(d);
}

// An attribute's value; nothing when the object has no such attribute or it cannot be read.
std::optional<Variant> AttributeValue(IGeoObject* object, std::int32_t code)
{
    RefPtr<IGeoAttribute> attribute;
    // A call that succeeds without delivering an attribute counts as a missing attribute.
    if (FAILED(object->GetAttribute(code, attribute.Put())) || !attribute)
        return std::nullopt;
    Variant value;
    if (FAILED(attribute->GetValue(&value)))
        return std::nullopt;
    return value;
}

// What a station object gives the calculators.
struct Station {
    StationConstants constants;
    std::unique_ptr<HarmonicPredictor> predictor;
    double zoneHours = 0.0; // GMT = local + zone
};

// Builds the station completely or returns null: the constants must be present as text, decode,
// and leave the predictor something to work with. The time zone is optional.
std::unique_ptr<Station> ReadStation(IGeoObject* object)
{
    const std::optional<Variant> text = AttributeValue(object, kAttributeHarmonicConstants);
    if (!text || text->vt != VT_BSTR)
        return nullptr;
    std::optional<StationConstants> constants =
        DecodeStationConstants(QString::fromStdU16String(text->bstrVal).toStdString());
    if (!constants)
        return nullptr;
    auto station = std::make_unique<Station>();
    station->predictor = std::make_unique<HarmonicPredictor>(constants->constants, constants->datumOffset);
    if (station->predictor->Empty())
        return nullptr;
    // Moved only after the predictor has been built from them; moving first would hand it emptied
    // constants.
    station->constants = std::move(*constants);
    // Without a zone attribute zoneHours stays 0, and local time equals GMT.
    if (const std::optional<Variant> zone = AttributeValue(object, kAttributeTimeZone))
        station->zoneHours = zone->ToDouble(0.0);
    return station;
}

bool IsLeapYear(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Accepts hours up to and including 24.0, which is the same instant as 0.0 of the following day.
// The finite check turns away NaN and infinity before they reach the time arithmetic.
bool IsValidDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours)
{
    static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1601 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    const std::int32_t days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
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
    // A refused date leaves the previous one in force. Day and hours change under one lock, so a
    // concurrent calculation cannot mix an old day with a new hour.
    HRESULT SetDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours)
    {
        if (!IsValidDateTime(year, month, day, hours))
            return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        day_ = ce::DaysFromCivil(year, month, day);
        hours_ = hours;
        dateSet_ = true;
        return S_OK;
    }

    // Checks the station's class and reads its harmonic constants; a station without them is refused, and
    // nothing thrown while reading leaves the call.
    HRESULT SetStation(IGeoObject* station, bool (*isStationClass)(std::int32_t)) noexcept
    {
        try {
            {
                std::lock_guard lock(mutex_);
                // The old station goes first, so after a failed call results report E_UNEXPECTED
                // instead of describing the previous station.
                station_.reset();
            }
            std::int32_t code = -1;
            const HRESULT hr = StationClass(station, &code);
            if (FAILED(hr))
                return hr;
            if (!isStationClass(code))
                return E_INVALIDARG;
            // Reading calls into the chart object and decodes text, so it runs without the lock;
            // the finished station is put in place under it afterwards.
            std::unique_ptr<Station> read = ReadStation(station);
            if (!read)
                return E_FAIL;
            std::lock_guard lock(mutex_);
            station_ = std::move(read);
            return S_OK;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

    // Runs `work` with the station and the set instant (seconds since 1970 UTC) under the lock; E_UNEXPECTED
    // without a station or date.
    template <typename Work>
    HRESULT With(bool inputGmt, Work&& work)
    {
        // Held while `work` runs, which keeps the station from being replaced under it. `work`
        // must not call back into this TideState, as the mutex is not recursive.
        std::lock_guard lock(mutex_);
        if (!dateSet_ || !station_)
            return E_UNEXPECTED;
        const double local = static_cast<double>(day_) * kDaySeconds + hours_ * 3600.0;
        // With a zone of -1, 13:00 local becomes 12:00 UTC.
        const double utc = inputGmt ? local : local + station_->zoneHours * 3600.0;
        return work(*station_, utc);
    }

private:
    std::mutex mutex_;
    bool dateSet_ = false;
    std::int64_t day_ = 0;
    double hours_ = 0.0;
    std::unique_ptr<Station> station_;
};

bool IsTideStation(std::int32_t code)
{
    return code == kClassTideStation;
}

bool IsStreamStation(std::int32_t code)
{
    return code == kClassStreamStation1 || code == kClassStreamStation2 || code == kClassStreamStation3;
}

// The two time-base flags are applied when a result is requested, not when the date is set, so
// they may be changed before or after SetDateTime and the same date is then reinterpreted.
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
    HRESULT SetStation(IGeoObject* station) override { return state_.SetStation(station, &IsTideStation); }
    // On failure the caller's value is left untouched.
    HRESULT GetHeight(double* metres) override
    {
        if (!metres)
            return E_POINTER;
        return state_.With(inputGmt_, [&](Station& station, double utc) {
            *metres = station.predictor->LevelAt(utc);
            return S_OK;
        });
    }
    // Lists the waters of the whole day that contains the set instant, in the order the predictor
    // gives them. Both counts are zeroed before the capacity check, and together they equal the
    // number of events written; waters beyond the capacity are dropped while the call still
    // returns S_OK.
    HRESULT GetHighLowWaters(TideEvent* events, std::int32_t capacity, std::int32_t* highCount,
                             std::int32_t* lowCount) override
    {
        if (!highCount || !lowCount || (capacity > 0 && !events))
            return E_POINTER;
        *highCount = 0;
        *lowCount = 0;
        if (capacity < 0)
            return E_INVALIDARG;
        const bool outputGmt = outputGmt_;
        return state_.With(inputGmt_, [&](Station& station, double utc) {
            // The day of the set instant in the output time base, as an instant range in UTC.
            const double shift = outputGmt ? 0.0 : -station.zoneHours * 3600.0;
            // With local output and a zone of -1 the shift is +3600 s. An instant of 23:30 UTC is
            // 00:30 local on the next day, so the search runs from 23:00 UTC that evening for 24
            // hours.
            const double dayStart = std::floor((utc + shift) / kDaySeconds) * kDaySeconds;
            const std::vector<TideExtreme> waters =
                station.predictor->Extremes(dayStart - shift, dayStart - shift + kDaySeconds);
            std::int32_t written = 0;
            for (const TideExtreme& water : waters) {
                if (written >= capacity)
                    break;
                TideEvent event;
                const double t = water.time + shift;
                // Rounding down keeps instants before 1970 on the right day: t = -3600 gives day
                // -1 and 23.0 hours, where truncation would give day 0 and -1.0.
                const double day = std::floor(t / kDaySeconds);
                CivilFromDays(static_cast<std::int64_t>(day), &event.year, &event.month, &event.day);
                event.hours = (t - day * kDaySeconds) / 3600.0;
                event.height = water.level;
                event.highWater = water.high ? 1 : 0;
                events[written++] = event;
                ++*(water.high ? highCount : lowCount);
            }
            return S_OK;
        });
    }

private:
    TideState state_;
    // Atomic because the setters write the flags without taking the lock inside state_.
    std::atomic<bool> inputGmt_{false};
    std::atomic<bool> outputGmt_{false};
};

class TideStreamCalculator : public ComObject<TideStreamCalculator, ICMCLStreamCalculator> {
public:
    HRESULT SetDateTime(std::int32_t year, std::int32_t month, std::int32_t day, double hours) override
    {
        return state_.SetDateTime(year, month, day, hours);
    }
    HRESULT SetStation(IGeoObject* station) override { return state_.SetStation(station, &IsStreamStation); }
    // Splits a signed prediction into a speed without sign and a direction taken from the
    // station's flood or ebb value.
    HRESULT GetStream(double* knots, double* degrees, std::uint8_t* kind) override
    {
        if (!knots || !degrees || !kind)
            return E_POINTER;
        // Stream times are GMT.
        return state_.With(true, [&](Station& station, double utc) {
            // The signed speed along the stream's axis: flood when positive.
            const double speed = station.predictor->LevelAt(utc);
            // Exactly zero counts as flood.
            const bool flood = speed >= 0.0;
            *knots = std::abs(speed);
            // A negative direction means the station gives none: the caller then gets 0 degrees
            // with kStreamNone, while the speed is still reported.
            const double direction = flood ? station.constants.floodDirection : station.constants.ebbDirection;
            *degrees = direction < 0.0 ? 0.0 : direction;
            *kind = direction < 0.0 ? kStreamNone : (flood ? kStreamFlood : kStreamEbb);
            return S_OK;
        });
    }

private:
    TideState state_;
};

} // namespace

// The choice is final for the object made: each calculator implements one of the two interfaces,
// so a caller needing both heights and streams creates two objects.
HRESULT CreateTideComponent(REFIID iid, void** out) noexcept
{
    if (iid == IID_ICMCLStreamCalculator)
        return TideStreamCalculator::CreateInstance(iid, out);
    return TideHeightCalculator::CreateInstance(iid, out);
}
