// Calls of the target table into the chart view, the windows, the radar/AIS association and the
// mariner's object database. Each hook may be empty: the table then does without it.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"
#include "targets/TargetTable.h"

#include <cstdint>
#include <functional>

// A record of the AIS vessel register, keyed by MMSI.
struct AisRegisterRecord {
    std::uint32_t mmsi = 0;
    AisStaticData staticData;
    std::int32_t imo = 0;
    std::int8_t navStatus = 0;
    std::uint8_t dte = 0;
    std::int32_t time = 0;
};

struct TargetHooksRecord {
    // Screen point of a position in the main chart view; false while the view does not exist.
    std::function<bool(const GeoPoint&, TPoint&)> geoToPoint;
    // True when a screen point lies inside the chart area of the main window.
    std::function<bool(const TPoint&)> insideChartArea;
    // The target data dialog shows the slot again / is hidden.
    std::function<void(int slot)> refreshDialog;
    std::function<void()> hideDialog;
    // The AIS twin of the radar target the dialog shows, -1 when none.
    std::function<int()> shownAisTwin;
    // The chart overlays are to be drawn again at the next main-cycle tick (reason code).
    std::function<void(int reason)> requestOverlayRedraw;
    // Radar/AIS association.
    std::function<void(int slot, bool removed)> connectorUpdate;
    std::function<void()> connectorRefresh;
    std::function<bool(int slot)> isAssociatedShown;
    // AIS vessel register: look up by MMSI; store (rewrite when there, else add).
    std::function<bool(std::uint32_t mmsi, AisRegisterRecord&)> registerFind;
    std::function<void(const AisRegisterRecord&)> registerStore;
    // The user object with an alarm that the movement crosses or enters, 0 when none.
    std::function<int(const GeoPoint& from, const GeoPoint& to)> findCrossedObject;
    // A past-track dot on the chart bitmap.
    std::function<void(const TPoint&, int colour)> drawTrackDot;
};
extern TargetHooksRecord TargetHooks;

// Calls refreshDialog when the dialog shows the slot.
void RefreshTargetDialog(int slot);
// The same, also when the slot is the AIS twin of the radar target shown.
void RefreshTargetDialogOrTwin(int slot);
