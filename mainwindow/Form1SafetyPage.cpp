// The "Safe" tool page: draught, safety contour and depth, the look-ahead search of the overview view and
// the danger alert options (the up-downs, the lists and the page's tick are its controller's).
#include "alerts/AlarmManager.h"
#include "alerts/AlertSettings.h"
#include "chartengine/MapView.h"
#include "common/NamedControl.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Handlers.h"
#include "mainwindow/ReadoutPanelEvents.h"
#include "safety/LookAheadChoices.h"
#include "safety/RouteCheckStart.h"
#include "sensors/OutputSettings.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ManualEblVrm.h"
#include "state/NumericEntry.h"
#include "state/SetupParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// SafetyList adds the items in this order, so a text's place here is its index in the list.
// Inserting or moving one changes which choice an index stands for.
const char* const kLookAheadItems[kLookAheadChoiceCount] = {
    " 10 sec.", " 20 sec.", " 30 sec.", " 1 min.",  " 2 min.",  " 3 min.", " 4 min.",
    " 5 min.",  " 6 min.",  " 10 min.", " 15 min.", " 20 min.", " 30 min."};
// The plus-minus sign is outside ASCII, so the texts are read with fromUtf8; fromLatin1 would show
// it as two characters.
const char* const kSectorItems[kSectorChoiceCount] = {
    "\u00b1 1 m",   "\u00b1 5 m",    "\u00b1 10 m",   "\u00b1 20 m",   "\u00b1 50 m",   "\u00b1 100 m",
    "\u00b1 150 m", "\u00b1 0.1 NM", "\u00b1 0.2 NM", "\u00b1 0.3 NM", "\u00b1 0.5 NM", "\u00b1 1.0 NM"};

// Passed for both the main chart and the overview, so the two searches use the same lowest speed.
constexpr double kLookAheadMinimumSpeedKn = 0.2;

QComboBox* SafetyList(QWidget* page, const char* name, const char* const* items, int count)
{
    auto* list = new QComboBox(page);
    list->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < count; ++i)
        list->addItem(QString::fromUtf8(items[i]));
    return list;
}

// A typed number in whole metres: rounded down, never below 0.
std::optional<int> TypedMetres(const QLineEdit* edit)
{
    // Text that doesn't parse gives no value, and the callers then leave their up-down as it was.
    const std::optional<double> value = ParseNumericEntry(edit->text().toStdString(), "m");
    if (!value)
        return std::nullopt;
    // 7.9 gives 7, and -2.5 is rounded down to -3 and then raised to 0.
    return std::max(0, static_cast<int>(std::floor(*value)));
}

} // namespace

// Builds the page from top to bottom with one running row number, then connects the handlers. A
// typed value goes through the key handler into the up-down, whose valueChanged signal leads to
// the same handler as its arrows.
void TForm1::CreateSafetyPage()
{
    auto* grid = new QGridLayout(TabSafety);
    grid->setContentsMargins(4, 4, 4, 4);
    int row = 0;
    // Takes row by reference and moves it on after placing caption, field and up-down side by
    // side, so the order of the calls is the order on the page.
    const auto entry = [&](const char* caption, const char* name, QLineEdit* edit, QSpinBox* upDown) {
        grid->addWidget(Named(new QLabel(QString::fromLatin1(caption), TabSafety), name), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(upDown, row, 2);
        ++row;
    };
    edDraught = MakeEntryEdit(TabSafety, "edDraught");
    // The draught up-down counts in tenths of a metre, so 1 to 500 stands for 0.1 to 50.0 m. The
    // contour and depth up-downs below count whole metres.
    udDraught = MakeUpDown(TabSafety, "udDraught", 1, 500);
    entry("Draught", "txDraught", edDraught, udDraught);
    edSafetyContour = MakeEntryEdit(TabSafety, "edSafetyContour");
    udSafetyContour = MakeUpDown(TabSafety, "udSafetyContour", 0, 1000);
    entry("Safety contour", "lbSafeContour", edSafetyContour, udSafetyContour);
    edSafetyDepth = MakeEntryEdit(TabSafety, "edSafetyDepth");
    udSafetyDepth = MakeUpDown(TabSafety, "udSafetyDepth", 0, 1000);
    entry("Safety depth", "lbSafeDepth", edSafetyDepth, udSafetyDepth);

    cbFwd = SafetyList(TabSafety, "cbFwd", kLookAheadItems, kLookAheadChoiceCount);
    cbSector = SafetyList(TabSafety, "cbSector", kSectorItems, kSectorChoiceCount);
    // The label uses the row without moving on; the list beside it spans the two remaining columns
    // and then advances the row.
    grid->addWidget(Named(new QLabel(QStringLiteral("Look ahead"), TabSafety), "txFwd"), row, 0);
    grid->addWidget(cbFwd, row++, 1, 1, 2);
    grid->addWidget(Named(new QLabel(QStringLiteral("Sector"), TabSafety), "txSector"), row, 0);
    grid->addWidget(cbSector, row++, 1, 1, 2);

    ckSafeHazards = Named<QCheckBox>(TabSafety, "ckSafeHazards", "Auto danger display");
    ckAlarmWp = Named<QCheckBox>(TabSafety, "ckAlarmWp", "New WP / CTS alarm");
    ckSpesAreWarn = Named<QCheckBox>(TabSafety, "ckSpesAreWarn", "Special cond. warning");
    ckNavHazWarn = Named<QCheckBox>(TabSafety, "ckNavHazWarn", "Nav. hazard warning");
    ckShortWarnInterval = Named<QCheckBox>(TabSafety, "ckShortWarnInterval", "60s warning interval");
    ckNoAlarm = Named<QCheckBox>(TabSafety, "ckNoAlarm", "Standby Mode");
    for (QCheckBox* box :
         {ckSafeHazards, ckAlarmWp, ckSpesAreWarn, ckNavHazWarn, ckShortWarnInterval, ckNoAlarm})
        grid->addWidget(box, row++, 0, 1, 3);
    // The empty row after the last check box takes the spare height, which keeps the controls
    // together at the top.
    grid->setRowStretch(row, 1);

    // CreateRouteGeneration connects to this same signal and expects the draught to be taken
    // already. Qt calls slots in the order they were connected, so this page has to be created
    // first.
    connect(udDraught, &QSpinBox::valueChanged, this, [this](int p) { udDraughtChangingEx(udDraught, p); });
    connect(udSafetyContour, &QSpinBox::valueChanged, this,
            [this](int p) { udSafetyContourChangingEx(udSafetyContour, p); });
    connect(udSafetyDepth, &QSpinBox::valueChanged, this,
            [this](int p) { udSafetyDepthChangingEx(udSafetyDepth, p); });
    auto* events = new ReadoutPanelEvents(this);
    events->OnKeyUp(edDraught, [this] { edDraughtKeyUp(edDraught); });
    events->OnKeyUp(edSafetyContour, [this] { edSafetyContourKeyUp(edSafetyContour); });
    events->OnKeyUp(edSafetyDepth, [this] { edSafetyDepthKeyUp(edSafetyDepth); });
    // QComboBox sends activated for a choice made by the user, not for an index set from code, so
    // showing a stored choice doesn't run the handler.
    OnSignal(this, cbFwd, &QComboBox::activated, &TForm1::cbFwdChange);
    OnSignal(this, cbSector, &QComboBox::activated, &TForm1::cbSectorChange);
    OnClick(this, ckSafeHazards, &TForm1::ckSafeHazardsClick);
    OnClick(this, ckAlarmWp, &TForm1::ckAlarmWpClick);
    // ckWorldCheck is not created on this page, so it has to exist before this call for its click
    // to be connected.
    OnClick(this, ckWorldCheck, &TForm1::ckWorldCheckClick);
    OnClick(this, ckSpesAreWarn, &TForm1::ckSpesAreWarnClick);
    OnClick(this, ckNavHazWarn, &TForm1::ckNavHazWarnClick);
    OnClick(this, ckShortWarnInterval, &TForm1::ckShortWarnIntervalClick);
    OnClick(this, ckNoAlarm, &TForm1::ckNoAlarmClick);
}

void TForm1::RefreshChartSoon()
{
    // Arms the countdown instead of redrawing here, so several changes before it runs out end in
    // one refresh.
    displayController.DisplayApplyCountdown = 1;
}

void TForm1::edDraughtKeyUp(QObject*)
{
    NoteEntryKeyRelease();
    const std::optional<double> metres = ParseNumericEntry(edDraught->text().toStdString(), "m");
    // Converts metres to tenths and cuts the rest off: 4.56 gives 45, which is 4.5 m. QSpinBox
    // limits the value to its range, so 60 m becomes 500, or 50.0 m.
    if (metres)
        udDraught->setValue(static_cast<int>(std::trunc(*metres * 10.0)));
}

void TForm1::edSafetyContourKeyUp(QObject*)
{
    NoteEntryKeyRelease();
    // 12.8 sets 12, and 1500 is limited by the up-down's range to 1000. An unchanged value sends
    // no valueChanged, so the handler is not run again.
    if (const std::optional<int> metres = TypedMetres(edSafetyContour))
        udSafetyContour->setValue(*metres);
}

void TForm1::edSafetyDepthKeyUp(QObject*)
{
    NoteEntryKeyRelease();
    if (const std::optional<int> metres = TypedMetres(edSafetyDepth))
        udSafetyDepth->setValue(*metres);
}

// Sends the boat height and the chosen look-ahead and sector to the overview's search. It has to
// be called again after any of them changes, since the values are handed over rather than watched.
void TForm1::PassLookAheadToMiniMap()
{
    // Before the loading of initials ends the search has not started; its start passes the same values.
    if (!g_mini || !mainWindowState.InitialsLoaded)
        return;
    const TSetupParameters& s = SetupParameters;
    // Over ENC data the overview leaves the other chart kinds out (the minute step keeps the flag).
    g_mini->SetAntiGroundingSettings(s.boat_height, s.safe_fwd_value, SectorHalfWidthOfChoice(s.safe_sector),
                                     0, kLookAheadMinimumSpeedKn, supervision.OwnShipOnEnc ? 1 : 0);
}

void TForm1::ckWorldCheckClick(QObject*)
{
    TSetupParameters& s = SetupParameters;
    // Stored first, because the flag for the main chart is taken from it below.
    s.ag_world = ckWorldCheck->isChecked();
    const double halfWidth = SectorHalfWidthOfChoice(s.safe_sector);
    // The last argument is the reverse of the check box: checked passes 0, unchecked passes 1. The
    // overview's flag depends on the own ship being over ENC data instead.
    if (g_map)
        g_map->SetAntiGroundingSettings(s.boat_height, s.safe_fwd_value, halfWidth, 0,
                                        kLookAheadMinimumSpeedKn, s.ag_world ? 0 : 1);
    PassLookAheadToMiniMap();
    // Comes after the new settings have been handed to the chart, so the route is checked again
    // under them.
    CheckRoute(g_map, routeBarController.RouteCheckStart);
}

void TForm1::ckSafeHazardsClick(QObject*)
{
    // The setting is kept as a number, so the box is turned into 1 or 0.
    SetupParameters.auto_safe_haz = ckSafeHazards->isChecked() ? 1 : 0;
}

void TForm1::ckAlarmWpClick(QObject*)
{
    SetupParameters.alarm_wp = ckAlarmWp->isChecked();
}

void TForm1::ckSpesAreWarnClick(QObject*)
{
    // Without the alarm manager nothing is stored either, so the settings can't differ from what
    // the manager was told.
    if (!AlarmMgr)
        return;
    // The choice is kept in two places, the ini values and the alert settings; assigning both in
    // one statement keeps them equal before the manager gets it.
    MainIniValues.WarningSpecialAreas = AlertSettings.warning_special = ckSpesAreWarn->isChecked();
    AlarmMgr->SetSpecialAreaAsWarning(MainIniValues.WarningSpecialAreas);
}

void TForm1::ckNavHazWarnClick(QObject*)
{
    if (!AlarmMgr)
        return;
    // Same order as for special areas: both stored copies first, then the manager.
    MainIniValues.WarningNavHazards = AlertSettings.warning_navhazards = ckNavHazWarn->isChecked();
    AlarmMgr->SetHazardAsWarning(MainIniValues.WarningNavHazards);
}

void TForm1::ckShortWarnIntervalClick(QObject*)
{
    // Just stores the choice; the repeat interval is not applied to any alert here.
    OutputSettings.WarningRepeat60s = ckShortWarnInterval->isChecked();
}
