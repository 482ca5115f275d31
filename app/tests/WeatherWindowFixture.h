// The started program with its weather window: opening it from the tool bar, loading forecast files from
// its file list, and the chart cursor.
#pragma once

#include "StartupFixture.h"
#include "state/MainIniValues.h"
#include "common/ScaleControls.h"
#include "platform/vcl/OpenDialog.h"
#include "routes/RouteComputation.h"
#include "senc/SdkVersions.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "userdb/UserDatabase.h"
#include "weather/windows/WeatherDlg2.h"
#include "weather/WeatherFolder.h"
#include "weather/WeatherManager2.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <vector>

inline constexpr const char* kGfs = "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2";

class WeatherWindowFixture : public StartupFixture {
protected:
    struct Place {
        double lat, lon;
    };
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        DetectSdkVersions();
    }
    void StartUp()
    {
        ASSERT_NO_FATAL_FAILURE(StartDrivenMainWindow());
        ASSERT_TRUE(WaitForSettledChart());
        window = Form1->WeatherWindow;
        ASSERT_NE(window, nullptr);
    }
    void OpenWindow()
    {
        QTest::mouseClick(UseToolBar2 ? Form1->WeatherBtn2 : Form1->WeatherBtn, Qt::LeftButton);
        ASSERT_TRUE(window->isVisible());
    }
    // Opens the data page and imports the file of that name from the weather folder, as the operator does
    // with "Import".
    void ImportFromWeatherFolder(const QString& name)
    {
        if (!window->sbtData->isChecked())
            QTest::mouseClick(window->sbtData, Qt::LeftButton);
        ASSERT_EQ(window->PageControlClient->currentWidget(), window->TabSheetData);
        const QString path = QDir(WeatherFolder()).filePath(name);
        ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
        int asked = 0;
        SetOpenDialogHandler([&](TOpenDialog& d) {
            ++asked;
            d.FileName = path;
            return true;
        });
        QTest::mouseClick(window->WDLbtnImport, Qt::LeftButton);
        SetOpenDialogHandler({});
        ASSERT_EQ(asked, 1);
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !window->IsLoadingFile() && !WeatherManager->IsLoading(); }));
        // The loaded message reaches the window through its event queue.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return window->pbLoad->isHidden(); }));
    }
    // The easy view's button of a parameter class; null for a class without one.
    QToolButton* Easy(int paramClass) const
    {
        switch (paramClass) {
        case 1: return window->sbtEasyPres;
        case 3: return window->sbtEasyTemp;
        case 4: return window->sbtEasyWind;
        case 6: return window->sbtEasyRain;
        case 10: return window->sbtEasyWaves;
        case 12: return window->sbtEasyClouds;
        case 15: return window->sbtEasyAlarms;
        case 17: return window->sbtEasyCyclones;
        default: return nullptr;
        }
    }
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Moves the chart cursor to a point and waits for the picture the main cycle asks for.
    // A move onto the pixel the mouse already rests on (left there by an earlier test) sends no event: come
    // from beside it.
    void CursorTo(QPoint at)
    {
        QTest::mouseMove(Form1->MapBox, at + QPoint(1, 1));
        QTest::mouseMove(Form1->MapBox, at);
    }
    static void Shot(QWidget* w, const char* file)
    {
        w->grab().save(QDir(testsupport::TestOutputDir()).filePath(QString::fromLatin1(file)));
    }

    // A stored route of these places at 10 kn, loaded as route 1.
    static void StoreAndLoadRoute1(const std::vector<Place>& places)
    {
        const std::int32_t id = DbObj.NewObjectId(kObjRoute);
        UserObjectRecord r{};
        r.kind = kObjRoute;
        r.id = id;
        r.type = 2;
        r.firstLat = Units(places[0].lat);
        r.firstLon = Units(places[0].lon);
        r.count = static_cast<std::uint16_t>(places.size());
        std::strncpy(r.name, "Skagerrak", sizeof r.name);
        EXPECT_EQ(UserIsam.AddRecord(kObjectFile, &r), kIsamOk);
        std::uint16_t n = 0;
        for (const Place& p : places) {
            ObjectPointRecord point{};
            point.objectId = id;
            point.number = ++n;
            point.lat = Units(p.lat);
            point.lon = Units(p.lon);
            if (n == 1) {
                point.depth = 20;
                point.eventMark = 10;
                point.areaMark = 100; // 10.0 kn
            }
            EXPECT_EQ(UserIsam.AddRecord(kPointFile, &point), kIsamOk);
        }
        PrimaryRoute.id = static_cast<std::uint32_t>(id);
        PrimaryRoute.inUse = 1;
        EXPECT_TRUE(LoadStoredRoute(PrimaryRoute, id, {}));
        ComputeRouteGeometry(PrimaryRoute);
    }
    static std::int32_t Units(double degrees)
    {
        return static_cast<std::int32_t>(std::lround(degrees * 600000.0));
    }

    TWeatherDlg2* window = nullptr;
};
