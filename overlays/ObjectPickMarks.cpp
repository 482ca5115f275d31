#include "overlays/ObjectPickMarks.h"

#include "state/UiColours.h"
#include "common/ScreenRedraw.h"
#include "overlays/OverlayPrimitives.h"
#include "state/RouteRecords.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"

#include <QPainter>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The drawing pass tests the cursor as the click's choice does, and a hit there chooses: a track is
// selected, a route taken into the route slot, a line made the edited one. Hovering only names the
// object, so whatever the pass chooses is put back afterwards, and a listing the selection window asked
// of the next full pass is left to that pass.
class HoverPass {
public:
    HoverPass()
        : pick_(UserDrawing.UserPick), locked_(UserDrawing.UserDrawSettings.trackSelectionLocked),
          importantLine_(UserDrawing.UserDrawSettings.importantLineId),
          listState_(UserDrawing.SelectionListState), listLines_(UserDrawing.SelectionListLines)
    {
        if (CurrentRoute) {
            routeId_ = CurrentRoute->id;
            std::memcpy(routeName_, CurrentRoute->name, sizeof routeName_);
        }
        UserDrawing.UserDrawSettings.trackSelectionLocked = true;
    }
    ~HoverPass()
    {
        UserDrawing.UserPick = pick_;
        UserDrawing.UserDrawSettings.trackSelectionLocked = locked_;
        UserDrawing.UserDrawSettings.importantLineId = importantLine_;
        UserDrawing.SelectionListState = listState_;
        UserDrawing.SelectionListLines = std::move(listLines_);
        if (CurrentRoute) {
            CurrentRoute->id = routeId_;
            std::memcpy(CurrentRoute->name, routeName_, sizeof routeName_);
        }
    }
    HoverPass(const HoverPass&) = delete;
    HoverPass& operator=(const HoverPass&) = delete;

private:
    UserObjectPickState pick_;
    bool locked_;
    std::int32_t importantLine_;
    int listState_;
    std::vector<std::string> listLines_;
    std::uint32_t routeId_ = 0;
    char routeName_[sizeof(R_typ::name)] = {};
};

} // namespace

bool DrawObjectsBeingPicked(QPainter& canvas, const OverlayContext& view, const ObjectPickInput& in)
{
    if (!in.newData || in.panning || in.kind < 1 || in.kind > 3)
        return false;
    if (in.kind == 2 && !in.allRoutes && in.routeToolDown)
        return false;
    bool picked = false;
    std::int32_t id = 0;
    std::string name;
    {
        HoverPass pass;
        UserDrawing.UserPick = UserObjectPickState{};
        UserDrawing.UserPick.cursor = in.cursor;
        DbObj.DrawObjects(&canvas, 200 + in.kind);
        picked = UserDrawing.UserPick.objectPicked;
        id = UserDrawing.UserPick.hitId;
        name = UserDrawing.UserPick.hitName;
    }
    if (!picked)
        return true;
    if (in.kind == 2) {
        DbObj.DrawObjectPoints(&canvas, id);
        AddToInvalidRect({0, 0, in.windowWidth, in.windowWidth});
    }
    char label[48];
    if (!name.empty())
        std::snprintf(label, sizeof label, "%s", name.c_str());
    else
        std::snprintf(label, sizeof label, "id.%d", static_cast<int>(id));
    const TPoint at = in.cursor;
    const int w = DrawTextLabel(canvas, view, at.x + 6, at.y - 10, UiColours.UserColours[6], label, clWindow);
    AddToInvalidRect({at.x + 5, at.y - 10, at.x + w + 10, at.y + 15});
    return true;
}
