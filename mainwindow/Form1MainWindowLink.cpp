// The main window's controls, panels and commands as the folders below reach them.
#include "mainwindow/Form1.h"
#include "common/ScaleControls.h"
#include "overlays/ChartSettingsPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

// Translates enumerators into this window's widgets and handlers, so that other code can reach
// them without naming the members. Area returns a single widget, Control a pair of controls, and
// Run calls the handler that belongs to a command. Pointers are handed out as they are at the time
// of the call, so they can be null and the caller has to test them. The window keeps its members;
// nothing is created or transferred here. A new enumerator needs its own case, since one without a
// case gives null pointers or, in Run, no action.
QWidget* TForm1::Area(MainArea which)
{
    switch (which) {
    case MainArea::ToolBar1:
        return ToolBar1;
    case MainArea::ToolBar2:
        return ToolBar2;
    case MainArea::ChartSettings:
        // Each panel is converted to its QWidget base, which needs the full class definition and
        // not just a forward declaration.
        return pnCSMain;
    case MainArea::DeadReckoning:
        return pnDR;
    case MainArea::WaypointCheck:
        return pnChkWp;
    case MainArea::EtaPanel:
        return EtaPanel;
    case MainArea::CpaPanel:
        return CpaPanel;
    case MainArea::DataSetList:
        return cklDataSet;
    case MainArea::WaypointEta:
        return txWpEta;
    case MainArea::WaypointCheckEntry:
        return edChkWp;
    case MainArea::WpErrPanel:
        return WpErrPanel;
    case MainArea::Daylight:
        return Daylight;
    case MainArea::Daylight2:
        return Daylight2;
    case MainArea::DispMode:
        return DispMode;
    case MainArea::DispMode2:
        return DispMode2;
    case MainArea::F1Panel:
        return F1Panel;
    case MainArea::CrossPanel:
        // The two cross widgets are held in MarkControls and not directly in the form, but callers
        // get them in the same way as the others.
        return MarkControls.CrossPanel;
    case MainArea::CrossEntry:
        return MarkControls.edCross;
    }
    // Reached only by a value without a case. As the switch has no default label, compilers can
    // warn when a new enumerator is forgotten.
    return nullptr;
}

// Returns a control together with its counterpart, for functions that exist twice in the window.
// Where there is one control only, the second pointer is null, so code that changes both must test
// each of them. Setting just the first of a full pair would let the two show different states.
MainControlPair TForm1::Control(MainControl which)
{
    using C = MainControl;
    switch (which) {
    case C::AisBtn:
        return {AisBtn, AisBtn2};
    case C::Arpa1Btn:
        return {Arpa1Btn, Arpa1Btn2};
    case C::Arpa2Btn:
        return {Arpa2Btn, Arpa2Btn2};
    case C::AutoBtn:
        return {AutoBtn, AutoBtn2};
    case C::BearingBtn:
        return {BearingBtn, BearingBtn2};
    case C::CalcBtn:
        return {CalcBtn, CalcBtn2};
    case C::ConningBtn:
        return {ConningBtn, ConningBtn2};
    case C::DefBtn:
        return {DefBtn, DefBtn2};
    case C::NavtexBtn:
        return {NavtexBtn, NavtexBtn2};
    case C::QueryBtn:
        return {QueryBtn, QueryBtn2};
    case C::RadarBtn:
        return {RadarBtn, RadarBtn2};
    case C::RouteBtn:
        return {RouteBtn, RouteBtn2};
    case C::StdBtn:
        return {StdBtn, StdBtn2};
    case C::SymbolBtn:
        return {SymbolBtn, SymbolBtn2};
    case C::ToolBtn:
        return {ToolBtn, ToolBtn2};
    case C::TrackBtn:
        return {TrackBtn, TrackBtn2};
    case C::UserBtn:
        return {UserBtn, UserBtn2};
    case C::WeatherBtn:
        return {WeatherBtn, WeatherBtn2};
    case C::btnAddRt:
        return {btnAddRt, nullptr};
    case C::btnAisDb:
        return {btnAisDb, nullptr};
    case C::btnAlert:
        return {btnAlert, nullptr};
    case C::btnCalcRt:
        return {btnCalcRt, nullptr};
    case C::btnChangeRt:
        return {btnChangeRt, nullptr};
    case C::btnChartMore:
        return {btnChartMore, nullptr};
    case C::btnCRoutes:
        return {btnCRoutes, nullptr};
    case C::btnDangerHighlight:
        // This button belongs to the chart settings panel, so the panel is tested before the
        // button is read from it. Without the panel both pointers are null.
        return {pnCSMain ? pnCSMain->btnDangerHighlight : nullptr, nullptr};
    case C::btnDelRt:
        return {btnDelRt, nullptr};
    case C::btnDrawPlusRt:
        return {btnDrawPlusRt, nullptr};
    case C::btnDrawRt:
        return {btnDrawRt, nullptr};
    case C::btnLegend:
        return {btnLegend, nullptr};
    case C::btnNmeaData:
        return {btnNmeaData, nullptr};
    case C::btnPickRt:
        return {btnPickRt, nullptr};
    case C::btnPosition:
        // The one entry of the btn group that has a counterpart; the others around it give null as
        // the second pointer.
        return {btnPosition, btnPosition2};
    case C::btnPositionX:
        return {btnPositionX, nullptr};
    case C::btnPrintRt:
        return {btnPrintRt, nullptr};
    case C::btnR1:
        return {btnR1, nullptr};
    case C::btnR2:
        return {btnR2, nullptr};
    case C::btnReplay:
        return {btnReplay, nullptr};
    case C::btnRtDng:
        return {btnRtDng, nullptr};
    case C::btnRtOk:
        return {btnRtOk, nullptr};
    case C::btnS52:
        return {btnS52, nullptr};
    case C::btnSar:
        return {btnSar, nullptr};
    case C::btnScreenshots:
        return {btnScreenshots, nullptr};
    case C::btnSupData:
        return {btnSupData, nullptr};
    case C::btnSWRouting:
        return {btnSWRouting, nullptr};
    case C::btnTide:
        return {btnTide, nullptr};
    case C::btnWpEta:
        return {btnWpEta, nullptr};
    case C::ckAisRelCrs:
        return {ckAisRelCrs, nullptr};
    case C::ckCamera:
        return {ckCamera, nullptr};
    case C::ckHide2:
        return {ckHide2, nullptr};
    case C::rbStd:
        return {rbStd, nullptr};
    }
    // A value without a case gives an empty pair, which callers can treat like a control that does
    // not exist.
    return {};
}

// Runs the handler directly in the caller's stack, so its effects are complete on return except
// for what it only requests by flags. The sender is passed on where the handler takes one. No
// button is pressed or toggled on the way, so a handler that reads a button's state finds it as
// the caller left it.
void TForm1::Run(MainCommand command, QObject* sender)
{
    using C = MainCommand;
    switch (command) {
    case C::AutoExecute:
        AutoExecute(sender);
        break;
    case C::BearingExecute:
        BearingExecute(sender);
        break;
    case C::cmbLanguageChange:
        cmbLanguageChange(sender);
        break;
    case C::DaylightChange:
        DaylightChange(sender);
        break;
    case C::EndScreenTest:
        // Goes to the screen test member rather than to a handler of the form, and the sender is
        // dropped.
        screenTest.End();
        break;
    case C::EndOnTerminate:
        EndOnTerminate();
        break;
    case C::ExitExecute:
        ExitExecute(sender);
        break;
    case C::HideUserObjectBars:
        HideUserObjectBars();
        break;
    case C::LiOkExecute:
        LiOkExecute(sender);
        break;
    case C::OpenLineBar:
        OpenLineBar();
        break;
    case C::OpenSymbolBar:
        OpenSymbolBar();
        break;
    case C::RtDrawExecute:
        RtDrawExecute(sender);
        break;
    case C::RtEditExecute:
        RtEditExecute(sender);
        break;
    case C::RtOkExecute:
        RtOkExecute(sender);
        break;
    case C::RtSelectExecute:
        RtSelectExecute(sender);
        break;
    case C::StdExecute:
        StdExecute(sender);
        break;
    case C::UpdateAlarmState:
        UpdateAlarmState();
        break;
    case C::WeatherExecute:
        WeatherExecute(sender);
        break;
    case C::ZoomInBtnMouseDown:
        // The mouse-down handlers take a second argument that no command supplies, so 0 is passed.
        ZoomInBtnMouseDown(sender, 0);
        break;
    case C::ZoomOutBtnMouseDown:
        ZoomOutBtnMouseDown(sender, 0);
        break;
    case C::btnPositionClick:
        btnPositionClick(sender);
        break;
    case C::btnReplayClick:
        // This handler reads the checked state of btnReplay and ignores the sender. To start a
        // replay, check the button obtained from Control first and then run the command; with the
        // button up, the same command ends a running replay.
        btnReplayClick(sender);
        break;
    case C::ckAisRelCrsClick:
        ckAisRelCrsClick(sender);
        break;
    case C::ckCameraClick:
        ckCameraClick(sender);
        break;
    case C::dtLogDateChange:
        // Applies the enabled states for the current date again. It is useful when the available
        // logs have changed but the date has not, since the date edit sends its signal only on a
        // change.
        dtLogDateChange(sender);
        break;
    case C::iTimers1Timer1:
        // Runs a whole main cycle at once, in addition to the ticks of the timer. Code that is
        // itself called from the cycle would nest a second one inside the first.
        iTimers1Timer1(sender);
        break;
    case C::iTimers1Timer3:
        iTimers1Timer3(sender);
        break;
    case C::txWpEtaClick:
        txWpEtaClick(sender);
        break;
    }
}

// Returns 0 while the spin box does not exist, so a caller cannot tell a missing box from a value
// of 0.
int TForm1::WaypointCheckSpeed() const
{
    return udChkWp ? udChkWp->value() : 0;
}
