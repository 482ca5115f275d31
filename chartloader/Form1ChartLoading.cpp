// Chart loading: the Chart Loader releases a chart database through the main window before it rewrites
// it, and has the main window take it back afterwards.
#include "app/Form1.h"

#include "chartloader/TCIMainWin.h"

void TForm1::CreateChartLoading() {}

void TForm1::LoadChartLoadingInitials()
{
    AttachChartLoader();
}

void TForm1::ChartLoadingSecondTick()
{
    // The loader window may come after the main window's start.
    AttachChartLoader();
}

void TForm1::AttachChartLoader()
{
    if (!CIMainWin || CIMainWin->releaseChartDatabase)
        return;
    CIMainWin->releaseChartDatabase = [this](const std::string& name) { return UnloadChartDatabase(name); };
    CIMainWin->reattachChartDatabase = [this](const std::string& name) { ReloadChartDatabase(name); };
}
