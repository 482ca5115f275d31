// The main window's chart information steps that the main cycle and the timers call.
#pragma once

// The lights of the main view after a drawing (empty while the light features are off or zoomed out).
void FetchChartLights();
// The flash rings for the present light phases; the chart window is refreshed when one changed.
void RefreshFlashingLights();

struct CursorClick;
// A left click on a light picks it for its sector legs; true when it took the click.
bool LightPick(const CursorClick& c);

class MainWindowLink;
class NoticeManager;
struct OverlayContext;
struct ShownCharts;
// The notice states as they stand, with the usage band the main window selected and what its main view
// shows: true when one changed since the last look.
bool RefreshChartNoticeStates(int selectedBand, const ShownCharts& shown);
// Shows the notices of the present states (in replay only the replay notice) and sets their font.
void ShowChartNotices(NoticeManager& notices, const OverlayContext& view, int selectedBand,
                      const ShownCharts& shown);
// The action of a clicked notice; false when it has none or could not act.
bool NoticeAction(MainWindowLink& main, int key);
