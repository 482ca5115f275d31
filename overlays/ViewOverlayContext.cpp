// The overlay context of a chart view.
#include "overlays/ViewOverlayContext.h"

#include "chartengine/MapView.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SelectedPositionSource.h"
#include "sensors/SensorDataAge.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupSteps.h"
#include "state/TickClock.h"
#include "state/TrackDialogOptions.h"
#include "targets/TargetTable.h"

#include <cmath>

namespace {
// Gathers shared program state into the plain structures that the overlay drawing reads. One
// function describes the chart view, with its metrics and the conversions between positions and
// screen points; the other copies the own ship's sensor values and decides which of them count as
// valid. Both read the state at the moment of the call, so the results have to be made anew to
// follow later changes. The constant assumes 96 pixels per inch, about 3.78 per millimetre.
constexpr double kScreenPixelsPerMm = 96.0 / 25.4;
} // namespace

OverlayContext MakeOverlayContext(MapView* view, const TRect& client)
{
    OverlayContext c;
    c.chartRect = client;
    c.screenPixelsPerMm = kScreenPixelsPerMm;
    c.courseVectorMinutes = TargetTable.TargetSettings.CourseVectorMinutes;
    c.scaleStepIndex = StartupSteps.ScaleStepIndex;
    const PastTrackDisplay track = CurrentPastTrackDisplay();
    c.primaryTrackMarkInterval = track.interval;
    c.secondaryTrackMarkInterval = track.interval2;
    // Without a view the context carries settings only; both conversion functions stay unset and
    // must not be called.
    if (view == nullptr)
        return c;
    double scale = 0.0, rotation = 0.0;
    std::int32_t lon = 0, lat = 0;
    std::uint32_t selected = 0;
    // If the state cannot be read, rotation and pixelsPerNm keep their defaults, but the
    // conversions are still installed.
    if (view->GetState(&scale, &lon, &lat, &rotation, &selected) >= 0) {
        c.chartRotation = static_cast<float>(rotation);
        const GeoPoint centre{lon, lat};
        // One minute of latitude is one nautical mile, so the pixel distance to this point is the
        // scale. The hypotenuse keeps it right on a rotated chart: offsets of 30 and 40 give 50.
        const GeoPoint north{lon, lat + deg2nrm(1.0 / 60.0)};
        TPoint a, b;
        if (view->GeoToPoint(&centre, &a) && view->GeoToPoint(&north, &b))
            c.pixelsPerNm = std::hypot(double(b.x - a.x), double(b.y - a.y));
    }
    // Holds the bare view pointer, so the context must not be used after the view is gone.
    c.geoToPoint = [view](const GeoPoint& g) {
        TPoint p;
        GeoPoint copy = g;
        view->GeoToPoint(&copy, &p);
        return p;
    };
    c.pointToGeo = [view](const TPoint& p) {
        GeoPoint g;
        TPoint copy = p;
        view->PointToGeo(&copy, &g);
        return g;
    };
    return c;
}

OwnShipLayerInput CurrentOwnShip()
{
    const OwnShipSensorState& s = OwnShipState;
    OwnShipLayerInput in;
    in.position = SharedTables.OwnShipPosition;
    // Only 0, 0 together counts as no position; a ship on the equator at another longitude stays
    // valid.
    in.positionValid = OwnShipSourceKnown() && (s.latitude != 0.0 || s.longitude != 0.0);
    in.cog = s.cog;
    in.sog = s.sog;
    in.heading = s.heading;
    // One heading sensor with an age value of 1 or more is enough.
    in.headingValid =
        SensorData.SensorDataAge[kAgeHeading1] >= 1 || SensorData.SensorDataAge[kAgeHeading2] >= 1;
    in.now = tickClock.TickTime;
    in.minute = tickClock.TickLocalTime.tm_min;
    // The secondary mark needs both position sensors reporting, or either when dead reckoning is chosen.
    const int age1 = SensorData.SensorDataAge[kAgePosition1], age2 = SensorData.SensorDataAge[kAgePosition2];
    // With age values 3 and -1 the mark is possible under dead reckoning but not with another
    // source.
    const bool reporting = PositionSensors.PositionSourceChoice == kChoiceDeadRecon
                               ? (age1 >= 0 || age2 >= 0)
                               : (age1 >= 0 && age2 >= 0);
    in.secondaryPosition = SharedTables.SecondaryShipPosition;
    in.secondaryShown = SetupParameters.ship_pos2_show && reporting && s.secondaryLatitude != 0.0 &&
                        s.secondaryLongitude != 0.0;
    // Does not depend on the sensors reporting, so it can be set while the mark itself is hidden.
    in.secondaryRecorded = SetupParameters.ship_pos2_show && TrackDialogOption(6) != 0;
    in.secondaryCog = s.secondaryCog;
    in.secondarySog = s.secondarySog;
    in.secondaryCourseFresh = SensorData.SensorDataAge[kAgeCogSog2] >= 1;
    in.replay = mainWindowState.ReplayActive;
    in.depth = s.depth;
    in.waterTemperature = s.waterTemperature;
    in.windSpeed = s.trueWindSpeed;
    in.windDirection = s.trueWindDirection;
    return in;
}
