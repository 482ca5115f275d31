// A click on a NAVTEX mark on the chart opens the NAVTEX window at that message.
#include "mainwindow/NavtexPick.h"

#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexStore.h"
#include "state/ChartCursor.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"
#include "tools/NavtexDlg.h"

#include <cstdlib>

namespace {

// The slot of the message picked last (0..299); the next search starts after it.
int LastNavtexPick = 0;

constexpr int kPickTolerance = 10;
constexpr int kWideScaleStep = 18;

bool Near(const NavtexScreenPoint& p)
{
    return std::abs(p.x - chartCursor.CursorPoint.x) <= kPickTolerance &&
           std::abs(p.y - chartCursor.CursorPoint.y) <= kPickTolerance;
}

bool Hit(const navtexmsgtyp& m)
{
    if (Near(m.screenPoint))
        return true;
    for (const NavtexScreenPoint& p : m.screenPoints)
        if (Near(p))
            return true;
    return false;
}

// Read messages that are not kept lie under the others on the chart, so they are taken last.
bool InPass(const navtexmsgtyp& m, bool firstPass)
{
    const bool old = m.read && !m.kept;
    return !m.text.empty() && m.listed && old != firstPass;
}

} // namespace

bool NavtexPick(bool navtexWanted)
{
    const bool windowShown = NavtexDlg && NavtexDlg->isVisible();
    if (!NavtexDlg || !SetupParameters.show_navtex || !navtexWanted ||
        (StartupSteps.ScaleStepIndex >= kWideScaleStep && windowShown))
        return false;
    for (const bool firstPass : {true, false})
        for (int step = 1; step <= kNavtexRingSize; ++step) {
            const int slot = (LastNavtexPick + step) % kNavtexRingSize;
            const navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[slot];
            if (!InPass(m, firstPass) || !Hit(m))
                continue;
            LastNavtexPick = slot;
            NavtexDlg->ShowMessage(m.seqId, m.code);
            return true;
        }
    return false;
}
