// The estimated position and dead reckoning of the LOP page: "Auto DR" from the ticked LOPs, "Mark EP",
// "Select EP for DR", "DR off", and the day's DR log they write.
#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SharedTables.h"
#include "state/TickClock.h"
#include "tools/DrLog.h"
#include "tools/EstimatedPosition.h"
#include "tools/LopTable.h"
#include "tools/MainButtonPair.h"
#include "tools/MarCalc.h"
#include "userdb/UserObjectDrawing.h"
#include "userdb/UserObjectRecords.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// Shared by btnAutoDRClick and btnMarkEPClick, so a computed position and one placed by hand look
// the same on the chart.
constexpr int kEpSymbol = 54;
constexpr int kEpColour = 4; // yellow

// The position as the user-object database keeps it: whole 1/600000 degrees.
GeoPoint StoredPosition(const GeoPoint& p)
{
    // The round trip drops what the database cannot hold, so dead reckoning starts exactly where
    // the stored symbol stands. The longitude comes first in the initializer.
    return {FileUnitsToEngine(EngineToFileUnits(p.lon)), FileUnitsToEngine(EngineToFileUnits(p.lat))};
}

// The display filter shows a symbol stored now.
void OpenFilterForNewSymbol()
{
    UserObjectFilterState& f = UserDrawing.UserObjectFilter;
    const auto now = static_cast<std::uint32_t>(tickClock.TickTime);
    // Changes the filter only if now lies before FilterTimeAfter and also outside the From-To
    // range. With now at 1000, After at 1200 and a range of 0 to 500, After drops to 1000; with a
    // range of 900 to 1100 nothing changes.
    if (f.FilterTimeAfter > now && (f.FilterTimeFrom > now || f.FilterTimeTo < now))
        f.FilterTimeAfter = now;
}

void PressSymbolButtons()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    CheckButtonPair(main->Control(MainControl::SymbolBtn), true);
    cursorModes.ChartTools.symbolBtnDown = true;
}

void SetQueryButtons(bool down)
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    CheckButtonPair(main->Control(MainControl::QueryBtn), down);
    // UpdateDrButtons watches this flag, so it has to change together with the button or "Select
    // EP for DR" would be released at its next step.
    cursorModes.ChartTools.queryMode = down;
}

} // namespace

void TMarCalc::StartDeadReckoning(const GeoPoint& origin)
{
    SetDeadReckoningOrigin(origin, -1);
    mainWindowState.DeadReckoningActive = false; // not the keyboard's dead reckoning
    // Any start from this page sets mode 2; btnDrOffClick sets it back to 0.
    LopTable.DeadReckoningMode = 2;
    if (auto* main = MainWindow())
        main->ShowDeadReckoningPanel();
}

void TMarCalc::btnAutoDRClick(bool program)
{
    if (!MainViewReady())
        return;
    if (program)
        for (int slot = 0; slot < 2; ++slot) {
            GeoPoint a = LopTable.pointA[slot], b = LopTable.pointB[slot];
            // The screen ends of LOP i are kept at index i + 6, while its chart positions are at
            // index i.
            g_map->GeoToPoint(&a, &LopTable.screenA[slot + 6]);
            g_map->GeoToPoint(&b, &LopTable.screenB[slot + 6]);
        }
    EpLops lops;
    for (int i = 0; i < kLopCount; ++i) {
        lops.a[i] = LopTable.screenA[i + 6];
        lops.b[i] = LopTable.screenB[i + 6];
        // A tick on an empty slot does not count, as its screen points belong to no line.
        lops.ticked[i] = ckLop[i]->isChecked() && !LopSlotEmpty(LopTable, i);
    }
    const EpResult ep = ComputeEstimatedPosition(lops, SharedTables.OwnShipScreenPoint);
    // Range lines that the computation left out lose their tick on the page. This comes before the
    // test for a result, so it happens even when no position is found.
    for (int i = 3; i < kLopCount; ++i)
        if (lops.ticked[i] && !ep.ticked[i])
            ckLop[i]->setChecked(false);
    if (!ep.found)
        return;
    TPoint at = ep.point;
    GeoPoint position;
    // Nothing has been stored or started up to here, so a point without a chart position ends the
    // command with no symbol, dead reckoning or log entry.
    if (!g_map->PointToGeo(&at, &position))
        return;
    CallHook(cursorRows.CursorServiceHooks.addEventMark, position.lon, position.lat, kEpSymbol, kEpColour);
    OpenFilterForNewSymbol();
    // Dead reckoning starts from the rounded position, while the log entry below keeps the
    // computed one.
    StartDeadReckoning(StoredPosition(position));
    PressSymbolButtons();
    if (auto* main = MainWindow())
        main->UpdateDataPage();
    mainWindowState.ChartRedrawRequest = true;
    WriteDrLogEntry(kDrLogAutoDr, position.lon, position.lat);
}

void TMarCalc::btnMarkEPClick()
{
    const bool down = btnMarkEP->isChecked();
    cursorModes.ChartTools.markEpDown = down;
    // Releasing the button ends the symbol drawing but leaves the chosen symbol and colour as they
    // are.
    cursorModes.SymbolDrawMode = down;
    if (down) {
        cursorModes.SymbolChoice.symbol = kEpSymbol;
        cursorModes.SymbolChoice.colour = kEpColour;
        OpenFilterForNewSymbol();
    }
}

void TMarCalc::btnSetDRClick()
{
    SetQueryButtons(btnSetDR->isChecked());
}

bool TMarCalc::SelectEpForDr(const GeoPoint& symbolPosition)
{
    if (!btnSetDR->isChecked())
        return false;
    // Released before the start, so one press of the button serves one picked symbol. When it is
    // not down, the method returns false and changes nothing.
    btnSetDR->setChecked(false);
    SetQueryButtons(false);
    StartDeadReckoning(symbolPosition);
    WriteDrLogEntry(kDrLogSelectedEp, symbolPosition.lon, symbolPosition.lat);
    return true;
}

void TMarCalc::btnDrOffClick()
{
    LopTable.DeadReckoningMode = 0;
    if (QWidget* panel = MainWindow() ? MainWindow()->Area(MainArea::DeadReckoning) : nullptr)
        panel->hide();
    // A cancellation is logged at the own-ship position, since no estimated position goes with it.
    WriteDrLogEntry(kDrLogCancelled, SharedTables.OwnShipPosition.lon, SharedTables.OwnShipPosition.lat);
}

void TMarCalc::WriteDrLogEntry(int kind, std::int32_t lon, std::int32_t lat)
{
    DrLogEntry entry;
    entry.kind = kind;
    entry.position = {lon, lat};
    entry.cog = OwnShipState.cog;
    entry.sog = OwnShipState.sog;
    for (int i = 0; i < kLopCount; ++i)
        if (ckLop[i]->isChecked())
            entry.lops.push_back({i + 1, LopTable.pointA[i], pnVal[i]->text().toLatin1().toStdString(),
                                  pnAge[i]->text().toLatin1().toStdString()});
    // Position sensor 1 while it has not been lost, else sensor 2; with neither, the DR position.
    entry.gps = entry.position;
    for (int sensor : {0, 1}) {
        const PositionSensorRecord& r = PositionSensors.PositionSensorRecords[sensor];
        // A negative age marks a lost sensor and a latitude of 0 counts as no position. With
        // sensor ages of -1 and 3, the second record is used if its latitude is not 0.
        if (SensorData.SensorDataAge[sensor] >= 0 && r.latitude != 0) {
            entry.gps = {r.longitude, r.latitude};
            break;
        }
    }
    AppendDrLogEntry(entry, QDateTime::currentDateTime());
    // Runs after the entry is appended, so that the main window can pick it up.
    if (auto* main = MainWindow())
        main->Run(MainCommand::dtLogDateChange);
}

void TMarCalc::UpdateDrButtons()
{
    // Query mode ended in the main window (its buttons or a right click): "Select EP for DR" follows.
    if (btnSetDR->isChecked() && !cursorModes.ChartTools.queryMode)
        btnSetDR->setChecked(false);
    int ticked = 0;
    for (const QCheckBox* c : ckLop)
        ticked += c->isChecked() ? 1 : 0;
    // One line gives no crossing, so "Auto DR" needs at least two ticks; empty slots are sorted
    // out later by btnAutoDRClick.
    for (QPushButton* b : {btnAutoDR, btnAutoDR2})
        b->setEnabled(ticked >= 2);
    const bool fresh =
        SensorData.SensorDataAge[kAgePosition1] >= 1 || SensorData.SensorDataAge[kAgePosition2] >= 1;
    const QWidget* panel = MainWindow() ? MainWindow()->Area(MainArea::DeadReckoning) : nullptr;
    const bool drShown = panel && panel->isVisible();
    // "DR off" needs the dead-reckoning panel on screen and data from at least one position
    // sensor; without a main window the panel counts as hidden.
    for (QPushButton* b : {btnDrOff, btnDrOff2})
        b->setEnabled(drShown && fresh);
}
