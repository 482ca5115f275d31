// The main-cycle step that takes the look-ahead results of the overview view over on the main thread and
// hands them to alert management, the alerts window and the drawing of the look-ahead area.
#pragma once

#include "chartengine/DangerObject.h"
#include "platform/geodesy/GeoTypes.h"

#include <atomic>
#include <functional>
#include <vector>

class AlarmManager;
class MapView;

class DangerStep {
public:
    // What the step asks of the main window; each may be empty.
    struct Hooks {
        // Takes the two lists by exchange.
        std::function<void(std::vector<TDangerObject>*, std::vector<TDangerObject>*)> alertsWindow;
        std::function<void(int reason)> requestRedraw; // chart redraw with a reason code
        std::function<void()> reapplyDisplaySettings;  // at the next one-second tick
        std::function<void()> redrawLookAheadArea;     // at the next main-cycle tick
    };

    // Event 4 of the overview view (worker thread): notes the counts once the main view has drawn.
    void NoteLookAheadEvent(int contourCount, int classCount, bool mainViewDrawn);
    // Whether an event arrived since the last step; clears the flag (main cycle).
    bool TakePending() { return pending_.exchange(false); }

    // The step: takes both lists of the overview view and hands them on. Without alert management only the
    // noted counts are reset.
    void UpdateDangerObjects(MapView* overview, AlarmManager* alarms, bool checkNonEnc,
                             bool mainViewHighlighted, const Hooks& hooks);

    // The look-ahead area last taken over: starboard abeam, port abeam, port ahead, starboard ahead,
    // starboard abeam.
    const GeoPoint* LookAheadOutline() const { return outline_; }
    // Dangers the last taken search reported (contour and class counts together).
    int LookAheadDangerCount() const { return lastContour_ + lastClass_; }

private:
    std::atomic<int> notedContour_{0};
    std::atomic<int> notedClass_{0};
    std::atomic<bool> pending_{false};
    int lastContour_ = 0;
    int lastClass_ = 0;
    GeoPoint outline_[5] = {};
};
