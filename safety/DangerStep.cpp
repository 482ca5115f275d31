/*
 * Carries look-ahead counts from a worker thread to the main cycle in atomics, then hands the
 * overview view's danger lists to the alerts and the alerts window and asks for the redraws. Alert
 * management must come before the window hook, because that hook takes the lists away by exchange.
 */
#include "safety/DangerStep.h"

#include "alerts/AlarmManager.h"
#include "chartengine/MapView.h"

#include <algorithm>

void DangerStep::NoteLookAheadEvent(int contourCount, int classCount, bool mainViewDrawn)
{
    if (!mainViewDrawn)
        return;
    notedContour_ = contourCount;
    notedClass_ = classCount;
    // Set last, so that whoever sees the flag also finds the new counts.
    pending_ = true;
}

void DangerStep::UpdateDangerObjects(MapView* overview, AlarmManager* alarms, bool checkNonEnc,
                                     bool mainViewHighlighted, const Hooks& hooks)
{
    const int c = notedContour_.exchange(0);
    const int k = notedClass_.exchange(0);
    if (!alarms || !overview)
        return;
    try {
        std::vector<TDangerObject> contour, classes;
        overview->TakeDangerLists(&contour, &classes);
        alarms->UpdateDangerAlerts(&contour, &classes, checkNonEnc);
        if (hooks.alertsWindow)
            hooks.alertsWindow(&contour, &classes);
        if ((c != 0 || k != 0 || mainViewHighlighted) && hooks.requestRedraw)
            hooks.requestRedraw(38);
        // Only a change between none and some counts: 0 to 3 or 3 to 0 does, 3 to 5 does not.
        // lastContour_ must therefore be updated after this test.
        if (c != lastContour_ && (c == 0 || lastContour_ == 0) && hooks.reapplyDisplaySettings)
            hooks.reapplyDisplaySettings();
        lastContour_ = c;
        lastClass_ = k;
        int count = 0;
        GeoPoint* points = overview->GetAntiGroundingResults(&count);
        // With fewer than five points the previous outline stays.
        if (points && count >= 5)
            std::copy(points, points + 5, outline_);
        delete[] points;
        if (hooks.redrawLookAheadArea)
            hooks.redrawLookAheadArea();
    } catch (...) {
    }
}
