// Manual chart updates: the manual update window and the chart update dialog, made with the main window.
#include "mainwindow/Form1.h"
#include "chartengine/MapViewUpdateReview.h"
#include "windows/chartlibrary/Cm93Update.h"
#include "chartlibrary/FormMU.h"
#include "chartlibrary/FormMUMessage.h"
#include "chartlibrary/FormMUModifiedBy.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/RingsAndMarks.h"
#include "presentation/MapConfig.h"
#include "state/ChartViews.h"
#include "state/CursorRows.h"

void TForm1::CreateManualUpdates()
{
    // Tool windows owned by the main window; the set-up menu finds them by their names.
    auto* manualUpdate = new TFormMU(this);
    // The notice page starts from the chart the main view shows at the position.
    manualUpdate->shownCharts = &shownCharts;
    new TCm93Update(this);
    new TFormMUModifiedBy(this);
    new TFormMUMessage(this);
    // The Metrics page works on the chart: its vertices drawn, the picked one following the mouse.
    liveOverlaySteps.manualUpdateVertices = [](QPainter& canvas, const OverlayContext& view, TPoint offset) {
        if (!FormMU || !FormMU->MetricsTabActive())
            return;
        const ManualUpdateVertexList edit{FormMU->Vertices, FormMU->GeometryKind, FormMU->SelectedVertex};
        DrawManualUpdateVertices(canvas, view, &edit, offset.x, offset.y);
    };
    cursorRows.CursorServiceHooks.manualUpdateVertexSelected = [] {
        return FormMU && FormMU->VertexSelected();
    };
    cursorRows.CursorServiceHooks.manualUpdateMoveVertex = [](int lon, int lat) {
        if (FormMU)
            FormMU->MoveSelectedVertex(GeoPoint{lon, lat});
    };
}

void TForm1::LoadManualUpdatesInitials() {}

// The update review of the chart settings reaches the main view: on for any period but "off", with an end
// of its own only for the period the operator gives.
void TForm1::ManualUpdatesSecondTick()
{
    if (!g_map || !MapConfigs.CurrentMapConfig)
        return;
    const int period = MapConfigs.CurrentMapConfig->GetInt(kCfgUpdRevIndex);
    const double from = MapConfigs.CurrentMapConfig->GetFloat(kCfgUpdRevStart);
    const double to = MapConfigs.CurrentMapConfig->GetFloat(kCfgUpdRevStop);
    updatereview::SetUpdateReview(g_map, period != 0, &from, period != 10, &to);
}
