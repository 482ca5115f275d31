// Automatic route generation: the chart clicks of its window (position fields, restriction lines drawn and
// deleted) reach the window through the cursor services.
#include "mainwindow/Form1.h"
#include "overlays/StaticOverlays.h"
#include "state/ChartCursor.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "windows/routes/CRoutesDlg.h"

#include <QEvent>
#include <QSpinBox>
#include <QTimer>

namespace {

// Lets the window follow what a chart click did to its chart modes once the click is handled.
class ChartClickFollower : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && CRoutesDlg && CRoutesDlg->isVisible())
            QTimer::singleShot(0, CRoutesDlg, [] {
                if (CRoutesDlg)
                    CRoutesDlg->FollowChartModes();
            });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TForm1::CreateRouteGeneration()
{
    staticOverlaySteps.routeGenerator = [](QPainter& canvas) { DrawRouteGeneratorResult(canvas); };
    cursorRows.CursorServiceHooks.cRoutesSetPositionFields = [](int lon, int lat) {
        if (CRoutesDlg && CRoutesDlg->isVisible())
            CRoutesDlg->SetPositionFields({lon, lat});
    };
    // A click in delete mode deletes the first restriction line under the cursor.
    cursorRows.CursorServiceHooks.cRoutesHitTestPreview = [](int, int) {
        return CRoutesDlg && CRoutesDlg->isVisible() &&
               CRoutesDlg->DeleteRestrictionAtCursor(chartCursor.CursorPoint.x, chartCursor.CursorPoint.y);
    };
    // The second click of a restriction line ends it.
    cursorRows.CursorServiceHooks.cRoutesMoveRoutePoint = [] {
        if (!CRoutesDlg || !CRoutesDlg->isVisible())
            return;
        CRoutesDlg->AddRestrictionLine(cursorModes.StartGeo, cursorModes.SecondGeo);
        CRoutesDlg->UpdateStopButtons();
    };
    if (MapBox)
        MapBox->installEventFilter(new ChartClickFollower(MapBox));
    // After the safety page has taken the new draught.
    if (udDraught)
        connect(udDraught, &QSpinBox::valueChanged, this, [] {
            if (CRoutesDlg)
                CRoutesDlg->DraughtChanged();
        });
}

void TForm1::LoadRouteGenerationInitials() {}
