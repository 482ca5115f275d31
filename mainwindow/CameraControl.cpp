/*
 * Polls the camera controller through driver entry points that may be null, each tested before it
 * is called. CameraSecondTick works on state its caller keeps between ticks, so a fall in status
 * is found by comparing the new value with the stored one. The target position comes from the
 * reported pan or from a picked target, and SendTracking reads it from the same state, so it must
 * be set before the tracking text goes out.
 */
#include "mainwindow/CameraControl.h"

#include "chartengine/MapView.h"
#include "common/NavGeometry.h"
#include "common/SystemValues.h"
#include "overlays/ChartRedrawSteps.h"
#include "platform/devices/KeypadDriver.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/MessageBox.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OwnShipSensorState.h"
#include "state/ChartCursor.h"
#include "state/ChartViews.h"
#include "state/MainWindowLink.h"
#include "state/SharedTables.h"
#include "targets/TargetTable.h"

#include <QAbstractButton>

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kDefaultTargetMiles = 0.5;
constexpr std::size_t kObjectTextLimit = 40;

// Unticking the switch runs its handler as the operator's click does: the controller is told off.
void SwitchOff(MainWindowLink& main, QAbstractButton& cameraSwitch)
{
    // In Qt, setChecked does not emit clicked(), so the click command is run by hand.
    cameraSwitch.setChecked(false);
    main.Run(MainCommand::ckCameraClick, &cameraSwitch);
}

// The camera's target placed along its pan from the own ship, a quarter of the screen away.
void PlaceTargetFromPan(CameraControllerState& camera)
{
    double miles = kDefaultTargetMiles;
    // The half mile stays while the chart scale is zero. Otherwise a shorter screen side of 1080
    // pixels at 90 pixels per mile gives 1080 * 0.25 / 90 = 3 miles.
    if (ChartRedraw.PixelsPerMile != 0.0f)
        miles =
            std::min(SystemValues.ScreenWidth, SystemValues.ScreenHeight) * 0.25 / ChartRedraw.PixelsPerMile;
    GeoPoint target;
    RL_DirPosComputation(&SharedTables.OwnShipPosition, &target, camera.pan * std::numbers::pi / 180.0,
                         miles);
    camera.targetLon = target.lon;
    camera.targetLat = target.lat;
    TPoint at{-1, -1};
    if (g_map)
        g_map->GeoToPoint(&target, &at);
    camera.screenPoint = QPoint(at.x, at.y);
}

std::string Cut(const std::string& text)
{
    return text.size() > kObjectTextLimit ? text.substr(0, kObjectTextLimit) : text;
}

void SendTracking(CameraControllerState& camera)
{
    const GeoPoint target{camera.targetLon, camera.targetLat};
    double distance = 0.0, bearing = 0.0;
    RhumbBearingDistance(distance, bearing, SharedTables.OwnShipPosition, target);
    char text[32];
    // Values go out in hundredths as hex of at least four digits: a distance of 2.5 becomes 250,
    // sent as 00FA, and a bearing of 90 becomes 9000, sent as 2328.
    std::snprintf(text, sizeof text, "%04X%04X%04XT", static_cast<unsigned>(static_cast<int>(distance * 100)),
                  static_cast<unsigned>(static_cast<int>(bearing * 100)),
                  static_cast<unsigned>(static_cast<int>(OwnShipState.headingCopy * 100)));
    OperatorKeypad.Keypad.VNN3PutTP(text);
    if (OperatorKeypad.Keypad.VNN3PutCurOBJ)
        OperatorKeypad.Keypad.VNN3PutCurOBJ(Cut(camera.objectText1).c_str(), Cut(camera.objectText2).c_str());
    // The request is taken once; it is cleared even when the driver has no reset command.
    if (camera.panResetRequested) {
        camera.panResetRequested = false;
        if (OperatorKeypad.Keypad.VNN3SetResetPan)
            OperatorKeypad.Keypad.VNN3SetResetPan(1);
    }
}

} // namespace

void CameraSecondTick(MainWindowLink& main, CameraControllerState& c)
{
    QAbstractButton* cameraSwitch = main.Control(MainControl::ckCamera).top;
    if (!OperatorKeypad.Vnn3Enabled || !cameraSwitch || !cameraSwitch->isChecked())
        return;
    if (OperatorKeypad.Keypad.VNN3GetStat) {
        const int status = OperatorKeypad.Keypad.VNN3GetStat();
        // Must compare before the new status is stored. Going from 7 to 1 switches off; going from
        // 1 to 0 does not.
        if (c.status > 1 && status < 2)
            SwitchOff(main, *cameraSwitch);
        c.status = status;
    }
    // The error code, when the driver can give one, replaces the status and is what the message
    // shows.
    if (c.status > kCameraErrorAbove) {
        c.status = OperatorKeypad.Keypad.VNN3GetError ? OperatorKeypad.Keypad.VNN3GetError() : c.status;
        SwitchOff(main, *cameraSwitch);
        ShowMessageBox(main.Window(), QStringLiteral("Errorcode: %1").arg(c.status),
                       QStringLiteral("Camera control error!"), MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    }
    if (c.status % 2 == 1 && OperatorKeypad.Keypad.VNN3GetFOVPT) {
        char buffer[devices::kFovPtBufferSize] = {};
        if (OperatorKeypad.Keypad.VNN3GetFOVPT(buffer) != 0) {
            std::sscanf(buffer, "%f%f%f", &c.fieldOfView, &c.pan, &c.tilt);
            // A position already set, by an earlier pan or a picked target, is not moved by later
            // pan reports.
            if (c.targetLon == 0 && c.targetLat == 0)
                PlaceTargetFromPan(c);
        }
    }
    // A target picked for the camera is where it points.
    if (const int slot = chartCursor.CameraTargetSlot; slot >= 0 && slot < kTargetSlots) {
        const Arpa_typ& t = TargetTable[slot];
        // An entry with id -1 is passed over, and the last position stays.
        if (t.id != -1) {
            c.targetLon = t.pos.lon;
            c.targetLat = t.pos.lat;
        }
    }
    if (c.status == kCameraTracking && OperatorKeypad.Keypad.VNN3PutTP)
        SendTracking(c);
    // Reached only with the switch on; the early return above leaves the flag as it was.
    chartCursor.CameraChanged = false;
}
