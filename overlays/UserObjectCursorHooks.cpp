#include "overlays/UserObjectCursorHooks.h"

#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "userdb/TDbObj.h"
#include "userdb/UserObjectDrawing.h"

void InstallUserObjectCursorHooks()
{
    // A pass code (100 x action + kind) run at the cursor: a hit sets ObjectFound for the row.
    cursorRows.CursorServiceHooks.drawObjects = [](int code) {
        UserDrawing.UserPick = UserObjectPickState{};
        UserDrawing.UserPick.cursor = chartCursor.CursorPoint;
        DbObj.DrawObjects(nullptr, code);
        if (UserDrawing.UserPick.objectPicked)
            cursorModes.ObjectFound = true;
    };
    cursorRows.CursorServiceHooks.pickedRecordId = [] {
        return static_cast<int>(DbObj.PickedObjectRecord.id);
    };
}
