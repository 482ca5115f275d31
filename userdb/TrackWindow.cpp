// The drawing's time window of the recorded tracks.
#include "userdb/TrackWindow.h"

#include "state/MainIniValues.h"
#include "state/SetupParameters.h"
#include "state/ShipClock.h"
#include "userdb/UserObjectDrawing.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// Byte of the settings record's track-window options: the fixed span is chosen.
constexpr int kOptSpan = 0;

// Dates before 1970 give 0, as a negative time would wrap to a huge unsigned value.
std::uint32_t StartOfDay(double days)
{
    double copy = days;
    const std::time_t t = DateToTimeT(copy);
    return t < 0 ? 0u : static_cast<std::uint32_t>(t);
}

} // namespace

void ApplyTrackPeriod(std::int64_t now)
{
    const TSetupParameters& s = SetupParameters;
    UserObjectDrawSettings& d = UserDrawing.UserDrawSettings;
    if (s.track_dialog_options[kOptSpan] != 0) {
        d.trackFrom = StartOfDay(s.trk_sel_from);
        // 86399 seconds after midnight is the last second of that day, so the end date is included
        // whole.
        d.trackTo = StartOfDay(s.trk_sel_to) + 86399u;
        d.trackStart = StartOfDay(s.trk_sel_after);
    } else {
        const double days = MainIniValues.TrackSelectDays;
        d.trackFrom = d.trackTo = 0;
        if (days < 1.0) { // a period shorter than a day counts from midnight
            const QDateTime midnight(QDateTime::fromSecsSinceEpoch(now).date(), QTime(0, 0));
            d.trackStart = static_cast<std::uint32_t>(std::max<qint64>(0, midnight.toSecsSinceEpoch()));
        } else if (days >= 1000.0 && days < 2000.0) {
            d.trackStart = 0;
        } else {
            // A period of 2.5 days starts 216000 seconds before now. The result is held between 0
            // and the largest 32-bit value before the conversion.
            const double start = static_cast<double>(now) - days * 86400.0;
            d.trackStart = start <= 0.0 ? 0u : static_cast<std::uint32_t>(std::min(start, 4294967295.0));
        }
    }
    d.trackStart2 = d.trackStart;
}

std::uint32_t TrackSinceLimit(std::int64_t now)
{
    const TSetupParameters& s = SetupParameters;
    if (s.track_dialog_options[kOptSpan] != 0)
        return StartOfDay(s.trk_sel_after);
    const double days = MainIniValues.TrackSelectDays;
    if (days >= 1000.0 && days < 2000.0)
        return 0;
    // Here a part of a day runs back from now, not from midnight as in ApplyTrackPeriod, and is
    // cut to whole seconds: 0.12345 day is 10666.08 seconds and counts as 10666.
    const double start = days > 0.0 && days < 1.0 ? static_cast<double>(now) - std::floor(days * 86400.0)
                                                   : static_cast<double>(now) - days * 86400.0;
    return start <= 0.0 ? 0u : static_cast<std::uint32_t>(std::min(start, 4294967295.0));
}
