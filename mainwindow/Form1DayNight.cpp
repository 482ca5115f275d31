// The day/dusk/night command: the colour mode boxes of both tool bars.
#include "mainwindow/Form1.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "overlays/ChartRedrawSteps.h"
#include "presentation/DisplayModes.h"
#include "sensors/MonitorCommands.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"
#include "state/UiColours.h"

#include <QComboBox>

#include <algorithm>

namespace {

QComboBox* DaylightBox(QWidget* bar, const char* name)
{
    auto* box = new QComboBox(bar);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems({QStringLiteral("Day"), QStringLiteral("Dusk"), QStringLiteral("Night")});
    box->setToolTip(QStringLiteral("Day/Night mode"));
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

} // namespace

void TForm1::CreateDaylightControls()
{
    // Design places; the tool bars' arrangement moves them.
    Daylight = DaylightBox(ToolBar1, "Daylight");
    Daylight->setGeometry(4, 10, 72, 24);
    Daylight2 = DaylightBox(ToolBar2, "Daylight2");
    Daylight2->setGeometry(2, 4, 60, 24);
    // Only the operator's choice runs the command; the start-up sets the boxes without it.
    for (QComboBox* box : {Daylight, Daylight2})
        connect(box, &QComboBox::activated, this, [this, box](int) { DaylightChange(box); });
}

void TForm1::DaylightChange(QObject* sender)
{
    if (!mainWindowState.InitialsLoaded)
        return;
    // The twin that was used sets the other one.
    if (sender == Daylight2)
        Daylight->setCurrentIndex(Daylight2->currentIndex());
    else
        Daylight2->setCurrentIndex(Daylight->currentIndex());
    // A colour mode change always brings the calibrated palette back.
    if (operatorPanels.keyboard.StandardPaletteSelected && g_MapManager) {
        g_MapManager->SetCalibratedPalette(true);
        operatorPanels.keyboard.StandardPaletteSelected = false;
    }
    const int scheme = std::clamp(Daylight->currentIndex(), 0, 2);
    UiColours.CurrentColourScheme = static_cast<std::int8_t>(scheme);
    SetupParameters.colour_scheme = static_cast<std::uint8_t>(scheme);
    DisplayModes.DayNightMode = static_cast<std::uint8_t>(scheme);
    if (g_map && g_map->SetColorScheme(scheme))
        StartupSteps.ChartRedrawSeconds = 0;
    ChartRedraw.PaletteChangePending = true;
    sBrillValPositionChange(nullptr);
    const TSetupParameters& s = SetupParameters;
    MonitorCommands.MonitorBacklight =
        static_cast<std::uint8_t>(CalibratedBacklight(scheme, s.BackDay, s.BackDusk, s.BackNight));
    QueueMonitorCommand(DisplayModes.DayNightMode + 2);
    DisplayModes.BrillPanelCountdown = 10;
    // The wind read-out is drawn again in the new colours at the next second.
    ownShipPanels.LastWindSum = -1.0f;
}
