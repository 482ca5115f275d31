// The one-second tick's control states: the clock's colon blinks; while a route is drawn or edited on the
// chart the query mode and the symbol and line tools stand aside; the waypoint error panel goes with the route
// it warned about.
#include "app/Form1.h"
#include "state/TickClock.h"
#include "app/TickSteps.h"
#include "state/CursorModes.h"
#include "state/ObjectEntryState.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "state/RouteRecords.h"

#include <QAbstractButton>
#include <QLabel>

#include <initializer_list>

namespace {

// A route is being drawn or edited on the chart.
bool RouteOnChartEditing()
{
    return CurrentRoute && CurrentRoute->mode >= kRouteDrawn;
}

QAbstractButton* Named(const QWidget* bar, const char* name)
{
    return bar->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

void EnableNamed(const QWidget* bar, std::initializer_list<const char*> names, bool enabled)
{
    for (const char* name : names)
        if (QAbstractButton* b = Named(bar, name))
            b->setEnabled(enabled);
}

bool AnyDown(const QWidget* bar, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (const QAbstractButton* b = Named(bar, name); b && b->isChecked())
            return true;
    return false;
}

constexpr const char* kColours[] = {"Red", "Blue", "Green", "Magenta", "Black"};

void EnableColours(const QWidget* bar, const char* prefix, bool enabled)
{
    for (const char* colour : kColours)
        if (QAbstractButton* b = Named(bar, (QByteArray(prefix) + colour).constData()))
            b->setEnabled(enabled);
}

} // namespace

void BlinkClockColon(TForm1& f)
{
    if (auto* colon = f.findChild<QLabel*>(QStringLiteral("TimeSepLabel")))
        colon->setVisible(TickLocalTime.tm_sec % 2 == 1);
}

void ControlStatesSecondTick(TForm1& f)
{
    const bool editing = RouteOnChartEditing();

    f.QueryBtn->setEnabled(!editing);
    f.QueryBtn2->setEnabled(!editing);
    // The query ends as its own button ends it: inspectors and query window go.
    if (editing && f.QueryBtn->isChecked()) {
        SetPair(f.QueryBtn, f.QueryBtn2, false);
        f.QueryExecute(f.QueryBtn);
    }

    if (f.SymbBar && f.SymbBar->isVisible())
        EnableNamed(f.SymbBar, {"btnSyDel", "btnSyDraw", "btnSyEdit"}, !editing);

    if (f.LineBar && f.LineBar->isVisible()) {
        EnableNamed(f.LineBar, {"btnLiDel", "btnLiDraw", "btnLine", "btnPoly", "btnCircle", "btnRect"}, !editing);
        // The point list needs a line to list: one being drawn or chosen for editing.
        f.btnLiList->setEnabled(LineEditMode >= 2 && EditedLineId != 0);
        EnableNamed(f.LineBar, {"btnLiEdit"}, !editing && AnyDown(f.LineBar, {"btnLine", "btnPoly"}));
        // Position lines and currents are always drawn yellow.
        EnableColours(f.LineBar, "btnLi", !AnyDown(f.LineBar, {"btnPosLine", "btnCurrent1", "btnCurrent2"}));
    }

    // The chart's paint shows the panel while the route warns; it goes here once the route is gone.
    if (f.WpErrPanel && !f.WpErrPanel->isHidden() && CurrentRoute &&
        (CurrentRoute->id == 0 || CurrentRoute->count < 2)) {
        f.WpErrPanel->hide();
        f.ArrangeToolWindows();
    }
}
