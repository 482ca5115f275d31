// The real main window with the docking conning and autopilot panels created after it, as the program
// creates its windows, over the demo folder (which holds the skin archive).
#pragma once

#include "common/ScaleControls.h"
#include "devtools/testsupport/ByValue.h"
#include "overlays/ChartRedrawSteps.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OwnShipGeometry.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/TrackControlState.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/UiColours.h"
#include "tools/APForm.h"
#include "tools/DockingForm.h"

#include <QDir>

class ConningPanelsFixture : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        savedSettings = SetupParameters;
        savedGeometry = OwnShipGeometry;
        ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
        ASSERT_NO_FATAL_FAILURE(StartWithPanels());
    }
    void TearDown() override
    {
        delete DockingForm;
        delete APForm;
        cursorModes.ChartTools = ChartToolState{};
        cursorModes.AnchorPosition = {};
        TrackControl.AutopilotSetCourse = TrackControl.AutopilotSetRot = -1.0f;
        TrackControl.AutopilotReportedCourse = TrackControl.AutopilotReportedRot = 0.0f;
        OwnShipState.DockingMotion.ConningFlags = 0;
        OwnShipState.DockingMotion.SmoothedRateOfTurn = 0.0f;
        StartupFixture::TearDown();
        UiColours.CurrentColourScheme = 0;
        SetupParameters = savedSettings;
        OwnShipGeometry = savedGeometry;
    }
    // As StartDrivenMainWindow, with the panels made after the main window and before its first tick.
    static void StartWithPanels()
    {
        Form1 = new TForm1();
        DockingForm = new TDockingForm();
        APForm = new TAPForm();
        startupState.FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(startupState.FatalStop);
    }
    // The conning button of the tool bar in use.
    static PressButton* Conning()
    {
        return Form1->ConningBtn->isVisible() ? Form1->ConningBtn : Form1->ConningBtn2;
    }
    static void SaveShot(QWidget* w, const QString& name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(name));
    }

    TSetupParameters savedSettings{};
    OwnShipGeometryFields savedGeometry{};
};
