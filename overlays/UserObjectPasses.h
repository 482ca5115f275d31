// Drawing and picking of the mariner's objects on the chart: the passes of one redraw and the pick, delete
// and choose entry points of the cursor. What the passes read and leave is in userdb/UserObjectDrawing.h.
#pragma once

#include "common/Colours.h"
#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"

class QPainter;

// Pass mode = kind + 100 x operation.
constexpr int kPassPlain = 0;
constexpr int kPassFull = 1;
constexpr int kPassQuiet = 2;
constexpr int kPassDelete = 3;
constexpr int kPassPick = 4;

// Pick distance in pixels, on both axes.
constexpr int kPickPixels = 10;

// The chart the passes draw on: the view's conversion and metrics, and the chart scale (0 = no chart).
struct UserObjectView {
    OverlayContext view;
    double chartScale = 0.0;
};

// Colours of the user objects in the current scheme: one per type units digit (1 to 9) and the named ones.
struct UserObjectColourSet {
    TColor byType[10] = {};
    TColor track = 0, route = 0, highlight = 0, label = 0, dimmedRoute = 0, panel = 0, importantLine = 0;
};
// Taken from the user colour table and the drawing colours of the current palette.
UserObjectColourSet CurrentUserObjectColours();

// Sets the chart of the following passes.
void SetUserObjectView(const UserObjectView& view);
const UserObjectView& CurrentUserObjectView();

// The cursor's pick: the object under the cursor copied into DbObj.PickedObjectRecord (with its point index).
// Returns the kind picked, 0 when nothing lies within 10 pixels. The buffer's route is tried first.
int PickUserObjectAt(TPoint cursor);
// Deletes the object under the cursor; returns its kind, 0 when none was deleted.
int DeleteUserObjectAt(TPoint cursor);
// Chooses the stored route under the cursor into the route buffer; true when one was chosen.
bool ChooseRouteAt(TPoint cursor);

// The overlay painter's passes of one chart redraw, in their order.
void DrawUserObjectPasses(QPainter& canvas);
