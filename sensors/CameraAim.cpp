// The camera's aim, handed from the GUI thread to the output thread.
#include "sensors/CameraAim.h"

#include "sensors/MainOutput.h"
#include "state/ChartCursor.h"

#include <mutex>

namespace {

// Passes the camera's aim between threads; flag and position are written and read under one lock,
// so a reader never pairs a new flag with an old position.
std::mutex aimMutex;
bool aimPointing = false;
GeoPoint aimPosition;

} // namespace

void PublishCameraAim(bool pointing, GeoPoint aim)
{
    std::lock_guard guard(aimMutex);
    aimPointing = pointing;
    aimPosition = aim;
}

void CollectCameraAim(MainOutputValues& values)
{
    std::lock_guard guard(aimMutex);
    values.cameraPointing = aimPointing;
    values.cameraLon = aimPosition.lon;
    values.cameraLat = aimPosition.lat;
}

void PublishCameraAimOfChart(bool cameraOn)
{
    // A default GeoPoint stands for an aim not yet placed.
    PublishCameraAim(cameraOn && chartCursor.CameraAimGeo != GeoPoint{}, chartCursor.CameraAimGeo);
}
