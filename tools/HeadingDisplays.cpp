/*
 * Routes incoming headings to the docking and autopilot windows. Each handler looks at its window
 * pointer on every call, so a window may be absent or hidden when a heading arrives.
 */
#include "tools/HeadingDisplays.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/SensorInputHooks.h"
#include "tools/APForm.h"
#include "tools/DockingForm.h"

void ConnectHeadingDisplays()
{
    DispatcherHandlers.InputHooks.dockingHeading = [](float heading) {
        if (DockingForm && DockingForm->isVisible())
            DockingForm->ShowHeading(heading);
    };
    DispatcherHandlers.InputHooks.autopilotHeading = [](float heading) {
        if (APForm && APForm->isVisible())
            APForm->ShowHeading(heading);
    };
}
