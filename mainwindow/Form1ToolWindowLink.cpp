// The main window's answers to the tool windows that run the window's own route and tool-bar steps.
#include "mainwindow/Form1.h"
#include "common/ScaleControls.h"
#include "mainwindow/RouteChartEditing.h"
#include "mainwindow/ToolWindowCommands.h"

void TForm1::TakeStoredRoute(std::int32_t id, bool forward)
{
    TakeListedRoute(*this, routeBarController, id, forward);
}

void TForm1::SyncToolButtonSettings()
{
    SyncTargetLayerSettings({AisBtn, Arpa1Btn, Arpa2Btn, TrackBtn, SymbolBtn, QueryBtn, CalcBtn});
}
