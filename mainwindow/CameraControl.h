// The pan/tilt camera controller driven once a second while "Camera control" is ticked: its status is
// read, its reported pan places the camera's target on the chart, and a tracked target's distance and
// bearing go back to it with the current object's texts.
#pragma once

#include <QPoint>

#include <cstdint>
#include <string>

class MainWindowLink;

struct CameraControllerState {
    int status = 0;
    float fieldOfView = 0.0f, pan = 0.0f, tilt = 0.0f;
    // The object the camera looks at, two texts (empty: none), and a pan reset asked for.
    std::string objectText1, objectText2;
    bool panResetRequested = false;
    // The camera's target placed from its reported pan (0, 0: not placed), and where it stood on the chart.
    std::int32_t targetLon = 0, targetLat = 0;
    QPoint screenPoint{-1, -1};
};

// Status codes of the controller the display relies on.
inline constexpr int kCameraTracking = 7;
inline constexpr int kCameraErrorAbove = 16;

// The one-second step on the main window's controller state; nothing unless the controller's commands are
// bound and the main window's "Camera control" switch is on.
void CameraSecondTick(MainWindowLink& main, CameraControllerState& c);
