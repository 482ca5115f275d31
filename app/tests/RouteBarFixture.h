// The route bar tests' common ground: a started main window with its route slots reset, stored routes,
// clicks on the chart and the bar, the route check's rows, and NOAA cells as a chart database of their own.
#pragma once

#include "RouteBarNoaaImports.h"
#include "StartupFixture.h"
#include "app/ManagerEvents.h"
#include "app/OwnShipUpdate.h"
#include "app/SetupParametersFile.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "common/GeoTexts.h"
#include "common/ScaleControls.h"
#include "devtools/demohome/DemoHome.h"
#include "devtools/shipsim/ShipSentences.h"
#include "devtools/testsupport/ByValue.h"
#include "mainwindow/RouteBarState.h"
#include "mainwindow/RouteCheckRows.h"
#include "mainwindow/RouteEntryState.h"
#include "overlays/ChartSettingsPanel.h"
#include "overlays/HighlightNotices.h"
#include "overlays/UserObjectLayer.h"
#include "platform/chartengine/import/Importer.h"
#include "platform/chartengine/store/ChartStore.h"
#include "platform/chartengine/store/DatabaseRegistry.h"
#include "platform/chartengine/store/ObjectId.h"
#include "platform/geodesy/cmgbase.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "presentation/DngHighlightDlg.h"
#include "routes/RouteComputation.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteOutput.h"
#include "routes/UserDataState.h"
#include "safety/AlarmDlg.h"
#include "safety/RouteCheckStart.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/SerialPortTable.h"
#include "sensors/TrackControlState.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/ServiceMarkers.h"
#include "state/SetupParameters.h"
#include "state/TickClock.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

struct LatLon {
    double lat = 0.0;
    double lon = 0.0;
};

// The point `nm` nautical miles from p along `course` degrees (plane sailing).
inline LatLon Along(LatLon p, double course, double nm)
{
    const double c = course * M_PI / 180.0;
    return {p.lat + nm * std::cos(c) / 60.0,
            p.lon + nm * std::sin(c) / 60.0 / std::cos(p.lat * M_PI / 180.0)};
}

class RouteBarFixture : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        SetMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            if ((flags & 0xF) == MB_YESNO)
                return yesNoAnswer;
            return static_cast<int>(IDOK);
        });
        ResetRoutes();
    }
    void TearDown() override
    {
        CloseComPorts();
        for (QWidget* w : standIns)
            delete w;
        delete AlarmDlg;
        ResetRoutes();
        // The sentence outputs read what the main cycle published last: no monitored route now.
        PublishRouteOutput();
        StartupFixture::TearDown();
    }
    static void ResetRoutes()
    {
        ClearRoute(PrimaryRoute);
        ClearRoute(SecondaryRoute);
        CurrentRoute = &PrimaryRoute;
        RouteMonitoringOn = false;
        ToWaypoint = 0;
        DistToWol = 0.0f;
        EtaWaypoint = -1;
        TrackButtonHoldOff = 0;
        ActivateRequested = false;
        ResetRouteBarState();
        RouteCheckFinished = false;
        EditedObjectKind = 0;
        CursorActionMode = 0;
        EditModeActive = false;
        RouteForward = true;
        show_all_routes_select = true;
        ObjectFound = false;
        StandbyModeTicked = false;
    }
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        new TAlarmDlg(); // after the main window, as the program creates its windows
        ASSERT_NE(g_map, nullptr);
        ASSERT_TRUE(g_map->IsInitialized());
        ASSERT_TRUE(WaitForSettledChart());
    }
    // A stored route of waypoints with a lane of 0.20 NM, 10 kn and turn radius 0.20 NM.
    static std::int32_t StoreRoute(const char* name, const std::vector<LatLon>& points)
    {
        UserObjectRecord r{};
        r.kind = kObjRoute;
        r.id = DbObj.NewObjectId(kObjRoute);
        r.firstLat = DegreesToFileUnits(points.front().lat);
        r.firstLon = DegreesToFileUnits(points.front().lon);
        r.lastLat = DegreesToFileUnits(points.back().lat);
        r.lastLon = DegreesToFileUnits(points.back().lon);
        r.time = static_cast<std::uint32_t>(TickTime);
        r.type = 2;
        r.count = static_cast<std::uint16_t>(points.size());
        std::strncpy(r.name, name, sizeof r.name - 1);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t n = 0;
        for (const LatLon& w : points) {
            ObjectPointRecord p{};
            p.objectId = r.id;
            p.number = ++n;
            p.lat = DegreesToFileUnits(w.lat);
            p.lon = DegreesToFileUnits(w.lon);
            p.time = r.time;
            if (n == 1) {
                p.eventMark = 20; // lane 0.20 NM
                p.areaMark = 100; // 10.0 kn
                p.depth = 20;     // turn radius 0.20 NM
                p.cog = static_cast<std::uint16_t>(SetupParameters.safety_depth);
            }
            EXPECT_EQ(UserIsam.AddRecord(kPointFile, &p), kIsamOk);
        }
        InvalidateUserObjectLayer();
        ChartRedrawPending = true;
        return r.id;
    }
    // Two stored routes by the demo ship: "Alpha" from the ship east then north, "Bravo" west from beyond its
    // end.
    struct AlphaBravo {
        LatLon start, a1, a2, b0, b1;
        std::int32_t a, b;
    };
    static AlphaBravo StoreAlphaAndBravo()
    {
        AlphaBravo r{};
        r.start = LatLon{demohome::kShipLat, demohome::kShipLon};
        r.a1 = Along(r.start, 90.0, 0.6);
        r.a2 = Along(r.a1, 0.0, 0.6);
        r.a = StoreRoute("Alpha", {r.start, r.a1, r.a2});
        r.b0 = Along(r.a2, 0.0, 0.3);
        r.b1 = Along(r.b0, 270.0, 0.8);
        r.b = StoreRoute("Bravo", {r.b0, r.b1});
        return r;
    }
    static TPoint ScreenOf(LatLon p)
    {
        const GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        TPoint at;
        g_map->GeoToPoint(&g, &at);
        return at;
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void ClickChart(TPoint at)
    {
        const QPoint p(at.x, at.y);
        QTest::mouseMove(Form1->MapBox, p);
        QTest::mouseClick(Form1->MapBox, Qt::LeftButton, {}, p);
    }
    // Opens the bar and picks the stored route whose leg runs through `onRoute` on the chart.
    void PickRoute(LatLon onRoute, std::int32_t id)
    {
        ASSERT_TRUE(WaitForSettledChart());
        TForm1& f = *Form1;
        if (!f.RouteBar->isVisible())
            Click(f.RouteBtn);
        ASSERT_TRUE(f.RouteBar->isVisible());
        Click(f.btnPickRt);
        ASSERT_EQ(EditedObjectKind, 2);
        ClickChart(ScreenOf(onRoute));
        EXPECT_EQ(LastCursorRow, CursorRow::ObjectSelection);
        ASSERT_EQ(CurrentRoute->id, static_cast<std::uint32_t>(id));
        EXPECT_EQ(EditedObjectKind, 0);
        EXPECT_FALSE(f.btnPickRt->isChecked());
    }
    static void Tick()
    {
        Form1->iTimers1Timer1(nullptr);
        Form1->iTimers1Timer3(nullptr);
    }
    // Runs the timers until the check of route `route` has come back as the route-danger window's rows.
    static bool WaitForCheckRows(int route)
    {
        return testsupport::WaitUntil([route] {
            Form1->iTimers1Timer1(nullptr);
            if (RouteCheckFinished)
                Form1->iTimers1Timer3(nullptr);
            return RouteCheckRowCount(route) > 0;
        });
    }
    QWidget* StandIn(const char* instance)
    {
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setObjectName(QString::fromLatin1(instance));
        w->resize(120, 80);
        standIns.push_back(w);
        return w;
    }
    static void SavePicture(QWidget* w, const char* name)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(name)));
    }

    // NOAA cells in a database of their own, chosen in the chart settings; the view starts over `at`. With a
    // port, the position sensors read from it.
    void PrepareNoaaHome(const QStringList& cells, LatLon at, const std::string& sensorPort = {})
    {
        if (sensorPort.empty())
            PrepareDemoHome();
        else
            PrepareDemoHomeWithSensor(sensorPort);
        const QString folder = QDir(home.path()).filePath(QStringLiteral("Charts/Noaa"));
        const RouteBarNoaaImport& imported = RouteBarNoaaImportOf(cells);
        ASSERT_EQ(imported.failure, "");
        ASSERT_TRUE(RouteBarCopyNoaaFolder(imported.folder, folder));
        ASSERT_TRUE(ce::DatabaseRegistry::Install("Noaa", folder, 1));
        IniFile ini(QDir(home.path()).filePath(QStringLiteral("Corvana.ini")));
        ini.WriteBool("SelectedChartDBs", "Noaa", true);
        // The display presets as the files hold them, whatever an earlier start-up in this process left.
        RestoreDisplayPresets();
        const QString file = home.file(QStringLiteral("dta4.res"));
        TSetupParameters record{};
        ASSERT_EQ(ReadSettingsFile(file, record), SettingsFileState::Valid);
        record.secondary_track_count = 1;
        record.secondary_track[0].lon = deg2nrm(at.lon);
        record.secondary_track[0].lat = deg2nrm(at.lat);
        ASSERT_TRUE(WriteSettingsFile(file, record));
    }
    // Centres the chart on p, as the operator scrolls there with Auto released, and waits for the picture.
    static void ShowChartAt(LatLon p)
    {
        if (Form1->AutoBtn->isChecked())
            Click(Form1->AutoBtn);
        const GeoPoint g{deg2nrm(p.lon), deg2nrm(p.lat)};
        g_map->SetCentre(&g); // false when it is there already
        ChartRedrawPending = true;
        ASSERT_TRUE(WaitForSettledChart());
        const TPoint at = ScreenOf(p);
        ASSERT_TRUE(std::abs(at.x - Form1->MapPanel->width() / 2) < 20 &&
                    std::abs(at.y - Form1->MapPanel->height() / 2) < 20)
            << "the chart stays where it was put: " << at.x << "," << at.y;
    }

    int yesNoAnswer = IDYES;
    std::vector<QWidget*> standIns;
};

// The chart object a row names: feature number and subdivision of the cell's FOID.
inline std::pair<std::uint32_t, std::uint16_t> FoidOf(const GUID& id)
{
    std::uint8_t b[16];
    std::memcpy(b, &id, 16);
    return {
        static_cast<std::uint32_t>(b[2] | b[3] << 8 | b[4] << 16 | static_cast<std::uint32_t>(b[5]) << 24),
        static_cast<std::uint16_t>(b[6] | b[7] << 8)};
}

// The results of the last check of route 1 or 2 as the alerts window holds them.
inline std::vector<TDangerObject> Rows(int route)
{
    std::vector<TDangerObject> rows = route == 1 ? AlarmDlg->route1ContourList : AlarmDlg->route2ContourList;
    const auto& dangers = route == 1 ? AlarmDlg->route1DangerList : AlarmDlg->route2DangerList;
    rows.insert(rows.end(), dangers.begin(), dangers.end());
    return rows;
}

inline std::string RowsText(int route)
{
    std::string text;
    for (const TDangerObject& d : Rows(route))
        text += " class " + std::to_string(d.classCode) + " foid " +
                std::to_string(FoidOf(d.objectId).first) + " depth '" + d.depthText + "' leg " +
                std::to_string(d.leg) + ";";
    return text;
}

inline bool HasRow(int route, std::int32_t classCode, std::uint32_t fidn, std::uint16_t fids)
{
    const std::vector<TDangerObject> rows = Rows(route);
    return std::any_of(rows.begin(), rows.end(), [&](const TDangerObject& d) {
        return d.classCode == classCode && FoidOf(d.objectId) == std::make_pair(fidn, fids);
    });
}
