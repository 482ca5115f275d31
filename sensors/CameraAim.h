// The camera's aim for the main output pass: the main window publishes where the camera points, the output
// thread reads it for the camera's target bearing.
#pragma once

#include "platform/geodesy/GeoTypes.h"

struct MainOutputValues;

// `pointing`: the camera control is on and its aim is placed at `aim` (engine units).
void PublishCameraAim(bool pointing, GeoPoint aim);
// The same for the chart cursor's aim (CameraAimGeo): nowhere while `cameraOn` is false or the aim is
// unplaced.
void PublishCameraAimOfChart(bool cameraOn);
// Fills the camera fields of the output pass's values.
void CollectCameraAim(MainOutputValues& values);
