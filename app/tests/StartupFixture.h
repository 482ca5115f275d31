// A clean start-up state per test: a private program folder, the flags at their load values, boxes
// recorded instead of shown.
#pragma once

#include "alerts/Alarm.h"
#include "alerts/AlarmManager.h"
#include "app/Form1.h"
#include "app/MainCycle.h"
#include "app/OwnShipUpdate.h"
#include "app/SetupParametersFile.h"
#include "app/Splash.h"
#include "chartengine/MapView.h"
#include "common/Colours.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/testsupport/RecordedBox.h"
#include "devtools/testsupport/TestSupport.h"
#include "overlays/ChartFollowing.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/vcl/IniFile.h"
#include "platform/vcl/MessageBox.h"
#include "presentation/DisplayPresets.h"
#include "presentation/MapConfig.h"
#include "senc/SdkVersions.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SensorDataAge.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"
#include "state/SystemColours.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class StartupFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStartupState();
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        delete Form1;
        DestroySplash();
        ResetStartupState();
        // The colour scheme of a started window is the application's palette: the next test starts plain.
        RestoreSystemColours();
    }
    static void ResetStartupState()
    {
        FormsCreated = false;
        InitialisationStarted = false;
        SystemInitialised = false;
        InitialsLoaded = false;
        FatalStop = false;
        SettingsApplyGuard = -1;
        ExitInProgress = false;
        ResetOwnShip();
        // A new main window starts with its tool buttons up (a bearing tool left on takes every click).
        ChartTools = {};
        // As before the start-up detects the chart-service SDK and the chart kit: no SDK, no display
        // presets read.
        SdkVersionCode = 0;
        ChartKitVersion = kUnknownChartKitVersion;
        for (TMapViewingGroup& tree : ViewingGroupPresets)
            tree.Clear();
    }

    // Whether the chart window is settled: the start-up's switch to automatic mode is done, the main view's
    // newest picture shows the view as it stands, and the main cycle has taken it up with nothing moved
    // since.
    static bool ChartSettled()
    {
        return g_map != nullptr && g_map->PublishedCount() > 0 && !StartupAutoPending &&
               g_map->PictureIsCurrent() && !MainChartImageReady && !ChartFollow.recentrePending;
    }
    // Runs the main cycle (tests stop the timers) until the chart window is settled: the view's conversions
    // follow a picture once the cycle has taken it up, and the start-up may still move the view after its
    // first picture, so places taken from the view before then can be stale. False when it never settles.
    static bool WaitForSettledChart()
    {
        return testsupport::WaitUntil([] {
            if (Form1)
                Form1->iTimers1Timer1(nullptr);
            return ChartSettled();
        });
    }

    // The demo program folder scripts/run prepares: chart database, settings and alert sounds.
    void PrepareDemoHome()
    {
        std::string error;
        ASSERT_TRUE(demohome::Prepare(home.path(), testsupport::DemoChartsDir(), &error)) << error;
    }
    // The demo folder with `port` as the position, course and heading sensors' port.
    void PrepareDemoHomeWithSensor(const std::string& port)
    {
        PrepareDemoHome();
        std::string error;
        ASSERT_TRUE(demohome::ConfigurePositionSensor(home.path(), port, &error)) << error;
    }
    // The main chart as the operator sees it.
    static QImage MapPanelPicture()
    {
        return Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Pixels of the colour within d pixels (per axis) of p.
    static int CountNear(const QImage& image, const TPoint& p, int d, TColor colour)
    {
        const QRgb want = ToQColor(colour).rgb();
        int n = 0;
        for (int y = p.y - d; y <= p.y + d; ++y)
            for (int x = p.x - d; x <= p.x + d; ++x)
                n += image.rect().contains(x, y) && image.pixel(x, y) == want ? 1 : 0;
        return n;
    }
    // The bridge monitor's control line (COM5) through `device`, in the settings the next start reads.
    void UseMonitorControlPort(const std::string& device)
    {
        IniFile ini(home.file(QStringLiteral("Corvana.ini")));
        ini.WriteString("Ports", "COM5", device);
        ini.WriteBool("NmeaPort", "port_active_5", true);
        ini.WriteInteger("NmeaPort", "sensor_port_30", 5);
    }
    // Own-ship state as at program start, whatever an earlier start-up in this process left.
    static void ResetOwnShip()
    {
        OwnShipState = OwnShipSensorState{};
        for (int& age : SensorDataAge)
            age = 0;
        ResetOwnShipUpdate();
        // A run without sensors leaves dead reckoning as the primary record; fixes then go unshown.
        PrimaryPositionRecord = 0;
        ChartFollow = ChartFollowState{};
    }
    // The real main window through the first two seconds of its start-up; the test drives the timers after
    // that. Call through ASSERT_NO_FATAL_FAILURE.
    static void StartDrivenMainWindow()
    {
        Form1 = new TForm1();
        FormsCreated = true;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        Form1->iTimers1Timer3(nullptr);
        Form1->iTimers1Timer3(nullptr);
        Form1->StopTimers();
        ASSERT_FALSE(FatalStop);
    }
    // A click on a check box's mark, as the operator ticks it.
    static void ClickBox(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Runs main cycles until `done` holds.
    static bool TickUntil(const std::function<bool()>& done)
    {
        return testsupport::WaitUntil([&] {
            Form1->iTimers1Timer1(nullptr);
            return done();
        });
    }
    // The chart window as it shows, recomposed now.
    static QImage ChartPicture()
    {
        Form1->RefreshChartScreen(false);
        Form1->MapPanel->repaint();
        return Form1->MapPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Picks an entry from the combo's drop-down list with the mouse, as the operator does (menus that go back
    // to their title do not step by keys).
    static void Choose(QComboBox* combo, int entry)
    {
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect place = list->visualRect(combo->model()->index(entry, 0));
        ASSERT_FALSE(place.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QCoreApplication::processEvents();
    }
    // Steps a list to an entry with the keyboard, as the operator chooses it.
    static void ChooseByKeys(QComboBox* list, int index)
    {
        list->setFocus();
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
    }
    // The display presets as the settings files hold them, the user's preset current.
    static void RestoreDisplayPresets()
    {
        for (TMapConfig& table : MapConfigPresets)
            table.BuildTable();
        SelectDisplayPreset(2);
        DisplayPresetsChanged = false;
    }
    // The demo folder with the ship's MMSI, as the set-up program records it: without one nothing is saved.
    void PrepareDemoShip()
    {
        PrepareDemoHome();
        RecordShipMmsi();
    }
    void RecordShipMmsi()
    {
        const QString file = home.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.mmsi = 257123450;
        ASSERT_TRUE(WriteSettingsFile(file, record));
    }

    // Whether alert `id` is active (raised and not cleared).
    static bool AlertActive(int id)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == id && a.Active)
                return true;
        return false;
    }

    // The ship where the settings left it (the start-up centres the chart on it): call after the folder
    // is prepared, through ASSERT_NO_FATAL_FAILURE.
    void PlaceShip(double lon, double lat)
    {
        const QString file = home.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.secondary_track_count = 1;
        record.secondary_track[0].lon = deg2nrm(lon);
        record.secondary_track[0].lat = deg2nrm(lat);
        ASSERT_TRUE(WriteSettingsFile(file, record));
    }

    testsupport::TempProgramFolder home;
    std::vector<RecordedBox> boxes;
};
