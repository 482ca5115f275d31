// The one-second tick's control states: the clock's colon blinks; while a route is drawn or edited on the
// chart the query mode and the symbol and line tools stand aside; the waypoint error panel goes with the route
// it warned about.
#include "mainwindow/Form1.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "state/CursorModes.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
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

QAbstractButton* NamedButton(const QWidget* bar, const char* name)
{
    return bar->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

void EnableNamed(const QWidget* bar, std::initializer_list<const char*> names, bool enabled)
{
    for (const char* name : names)
        if (QAbstractButton* b = NamedButton(bar, name))
            b->setEnabled(enabled);
}

bool AnyDown(const QWidget* bar, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (const QAbstractButton* b = NamedButton(bar, name); b && b->isChecked())
            return true;
    return false;
}

constexpr const char* kColours[] = {"Red", "Blue", "Green", "Magenta", "Black"};

void EnableColours(const QWidget* bar, const char* prefix, bool enabled)
{
    for (const char* colour : kColours)
        if (QAbstractButton* b = NamedButton(bar, (QByteArray(prefix) + colour).constData()))
            b->setEnabled(enabled);
}

} // namespace

void TForm1::BlinkClockColon()
{
    if (auto* colon = findChild<QLabel*>(QStringLiteral("TimeSepLabel")))
        colon->setVisible(tickClock.TickLocalTime.tm_sec % 2 == 1);
}

void TForm1::ControlStatesSecondTick()
{
    const bool editing = RouteOnChartEditing();

    QueryBtn->setEnabled(!editing);
    QueryBtn2->setEnabled(!editing);
    // The query ends as its own button ends it: inspectors and query window go.
    if (editing && QueryBtn->isChecked()) {
        SetPair(QueryBtn, QueryBtn2, false);
        QueryExecute(QueryBtn);
    }

    if (SymbBar && SymbBar->isVisible()) {
        EnableNamed(SymbBar, {"btnSyDel", "btnSyDraw", "btnSyEdit"}, !editing);
        // From the character "2" on the symbols keep their yellow and their pictures.
        const bool choice = SetupParameters.object_mode_char < '2';
        SymbSelBtn->setEnabled(choice);
        EnableColours(SymbBar, "btnSy", choice);
    }

    if (LineBar && LineBar->isVisible()) {
        EnableNamed(LineBar, {"btnLiDel", "btnLiDraw", "btnLine", "btnPoly", "btnCircle", "btnRect"},
                    !editing);
        // The point list needs a line to list: one being drawn or chosen for editing.
        btnLiList->setEnabled(cursorModes.LineEditMode == 1 ||
                              (cursorModes.LineEditMode >= 2 && cursorModes.objectEntry.EditedLineId != 0));
        EnableNamed(LineBar, {"btnLiEdit"}, !editing && AnyDown(LineBar, {"btnLine", "btnPoly"}));
        // Position lines and currents are always drawn yellow.
        EnableColours(LineBar, "btnLi", !AnyDown(LineBar, {"btnPosLine", "btnCurrent1", "btnCurrent2"}));
    }

    // The panel stays while the route warns about its turns, and goes once the warning or the route does.
    if (!WpErrPanel)
        return;
    const bool warning = CurrentRoute && CurrentRoute->id != 0 && CurrentRoute->count > 1 &&
                         CurrentRoute->geometryWarningAny != 0;
    if (warning) {
        const bool wasHidden = WpErrPanel->isHidden();
        WpErrPanel->show();
        WpErrPanel->raise();
        WpErrPanel->update();
        if (wasHidden)
            ArrangeToolWindows();
    } else if (!WpErrPanel->isHidden()) {
        WpErrPanel->hide();
        ArrangeToolWindows();
    }
}
