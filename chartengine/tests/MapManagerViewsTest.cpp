// The chart manager with the main, mini and server views attached as start-up attaches them: databases and
// presentation libraries reach every view, one picture per outermost update bracket in the day, dusk and
// night palettes, land and deep water in their colours, and an orderly shutdown that keeps no engine object.
#include "chartengine/MapView.h"

#include "ManagerFixture.h"

#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/GeoDispParams.h"
#include "engine/present/S52Colours.h"
#include "platform/geodesy/cmgbase.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <array>
#include <chrono>
#include <mutex>
#include <thread>

using namespace managertest;
namespace dc = demochart;

namespace {

constexpr int kMainView = 27, kMiniView = 28, kServerView = 29;

// One view on an offscreen window, counting its pictures.
struct ViewOnWindow {
    explicit ViewOnWindow(int id, int width, int height) : viewId(id)
    {
        window.resize(width, height);
        view = new MapView([this](int code, int, MapView*, int, const char*) {
            if (code == 1) {
                std::lock_guard lock(mutex);
                ++pictures;
            }
            return 0;
        });
    }
    int Pictures()
    {
        std::lock_guard lock(mutex);
        return pictures;
    }

    int viewId;
    QWidget window;
    MapView* view = nullptr;
    std::mutex mutex;
    int pictures = 0;
};

// The start values of start-up.
TMapViewInitialValues StartValues()
{
    TMapViewInitialValues v;
    v.presentation = "S52";
    v.centreLon = deg2nrm(10.6617167);
    v.centreLat = deg2nrm(58.9001333);
    v.scale = 20000000.0;
    v.displayCategory = 2;
    // Water of 20 m and more is deep water (the demo harbour's deep areas start at 20 m).
    v.displaySettings.SetParam(kDispSafetyContour, 10.0);
    v.displaySettings.SetParam(kDispDeepContour, 20.0);
    return v;
}

QRgb PaletteColour(std::int32_t scheme, present::ColourToken token)
{
    const QRgb c = present::S52Colour(scheme, token);
    if ((c & 0xFFFFFF) == 0xFFFFFF)
        return qRgb(0xE0, 0xE0, 0xE0);
    if ((c & 0xFFFFFF) == 0)
        return qRgb(1, 1, 1);
    return c;
}

class ManagerViewsTest : public ManagerFixture {
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        views_[0] = std::make_unique<ViewOnWindow>(kMainView, 900, 700);
        views_[1] = std::make_unique<ViewOnWindow>(kMiniView, 300, 300);
        views_[2] = std::make_unique<ViewOnWindow>(kServerView, 640, 480);
    }
    void TearDown() override
    {
        if (manager_)
            Shutdown();
        ManagerFixture::TearDown();
    }

    // As start-up: Init, the databases, then each view bracketed, initialised and attached.
    void StartUp(const std::vector<std::string>& databases)
    {
        ASSERT_EQ(manager_->Init(""), 1);
        for (const std::string& name : databases)
            ASSERT_EQ(manager_->AddBase(name), 1) << name;
        const TMapViewInitialValues start = StartValues();
        for (auto& v : views_) {
            v->view->BeginUpdate();
            ASSERT_EQ(v->view->Init(&v->window, v->viewId), 1);
            ASSERT_EQ(manager_->AddView(v->view, &start), 1);
        }
        for (auto& v : views_)
            v->view->EndUpdate();
        WaitUntilIdle();
    }

    // As the main window at exit: views 27 and 28 removed, every view uninitialised, the manager
    // uninitialised, the server, mini and main views deleted and then the manager.
    void Shutdown()
    {
        manager_->RemoveView(kMainView);
        manager_->RemoveView(kMiniView);
        for (auto& v : views_)
            v->view->UnInit();
        manager_->UnInit();
        for (int i = 2; i >= 0; --i) {
            delete views_[static_cast<std::size_t>(i)]->view;
            views_[static_cast<std::size_t>(i)]->view = nullptr;
        }
        manager_.reset();
    }

    void WaitUntilIdle()
    {
        const bool idle = testsupport::WaitUntil([&] {
            for (auto& v : views_)
                if (v->view && (v->view->IsDrawing() || v->view->DrawPending()))
                    return false;
            return true;
        });
        // A pass queues its announcements before it goes idle.
        QCoreApplication::processEvents();
        EXPECT_TRUE(idle) << "the views did not become idle";
    }

    QImage Picture(ViewOnWindow& v)
    {
        QImage image(v.window.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        v.view->Paint(&painter);
        return image;
    }

    static void Save(const QImage& image, const QString& name)
    {
        const QString dir = testsupport::TestOutputDir();
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(QDir(dir).filePath(name)));
    }

    QRgb PixelAt(ViewOnWindow& v, const QImage& image, double lon, double lat)
    {
        int x = 0, y = 0;
        EXPECT_EQ(v.view->GeoToScreenDeg(lat, lon, &x, &y), S_OK);
        if (!image.rect().contains(x, y)) {
            ADD_FAILURE() << "position outside the picture: " << x << "," << y;
            return 0;
        }
        return image.pixel(x, y) | 0xFF000000u;
    }

    std::array<std::unique_ptr<ViewOnWindow>, 3> views_;
};

TEST_F(ManagerViewsTest, AttachedViewsGetTheDatabasesAndLibraries)
{
    const QString cells = ImportCells(chartdb::DemoCells());
    Install("Local", cells);
    Install("World", cells);
    StartUp({"Local", "World"});

    ASSERT_EQ(manager_->Views().size(), 3u);
    EXPECT_TRUE(Logged("<MapManager::AddView> Completed successfully"));
    for (auto& v : views_) {
        MapView& view = *v->view;
        EXPECT_TRUE(view.IsReady());
        ASSERT_EQ(view.Databases().size(), 2u);
        EXPECT_EQ(view.Databases()[0].name, "Local"); // other databases before "World"
        EXPECT_EQ(view.Databases()[1].name, "World");
        EXPECT_EQ(view.PresentationName(), "S52");
        RefPtr<IUnknown> main, second;
        ASSERT_EQ(view.GetInterface(MapView::kPresentationLibrary, main.Put()), S_OK);
        ASSERT_EQ(view.GetInterface(MapView::kSecondaryLibrary, second.Put()), S_OK);
        IGeoPresentationLibrary* s52 = nullptr;
        ASSERT_EQ(manager_->GetPresentationByName("S52", &s52), S_OK);
        EXPECT_EQ(main.As<IGeoPresentationLibrary>().Get(), s52);
        EXPECT_GE(v->Pictures(), 1);
    }

    // A database opened later reaches every view; closing it leaves them.
    Install("Later", cells);
    ASSERT_EQ(manager_->AddBase("Later"), 1);
    for (auto& v : views_)
        EXPECT_EQ(v->view->Databases().size(), 3u);
    ASSERT_EQ(manager_->RemoveBase("Later"), 1);
    for (auto& v : views_)
        EXPECT_EQ(v->view->Databases().size(), 2u);

    // Switching the presentation of one view.
    EXPECT_EQ(manager_->SetViewPresentation("C-Map", views_[0]->view), S_OK);
    EXPECT_EQ(views_[0]->view->PresentationName(), "C-Map");
    EXPECT_EQ(manager_->SetViewPresentation("Paper", views_[0]->view), E_INVALIDARG);

    // Removing a view stops it and keeps the order of the others.
    EXPECT_EQ(manager_->RemoveView(kMiniView), 1);
    EXPECT_TRUE(Logged("<MapManager::RemoveView> Completed successfully"));
    ASSERT_EQ(manager_->Views().size(), 2u);
    EXPECT_EQ(manager_->Views()[0]->ViewId(), kMainView);
    EXPECT_EQ(manager_->Views()[1]->ViewId(), kServerView);
    EXPECT_FALSE(views_[1]->view->HasDrawingThread());
    EXPECT_EQ(manager_->RemoveView(kMiniView), 0);
}

TEST_F(ManagerViewsTest, OnePicturePerBracketInDayDuskAndNight)
{
    // Real NOAA cells when the shared data is there, the demo harbour otherwise.
    QStringList sources;
    const QString noaa = testsupport::SharedDataFile("enc/US5AK5SI_ENC_ROOT/CATALOG.031");
    const bool real = !noaa.isEmpty();
    if (real) {
        for (const char* cell : {"US3AK12M", "US4AK4PH", "US5AK5SI", "US5AK5SJ"})
            sources << testsupport::SharedDataFile(QStringLiteral("enc/%1_ENC_ROOT").arg(cell));
    } else {
        sources = chartdb::DemoCells();
    }
    Install("Charts", ImportCells(sources));
    StartUp({"Charts"});

    // Places: a centre, land and deep water.
    double centreLon = dc::kStartCentre.lon, centreLat = dc::kStartCentre.lat, scale = 40000.0;
    double landLon = dc::kIslandLand.lon, landLat = dc::kIslandLand.lat;
    double deepLon = dc::kApproachDeepWater.lon, deepLat = dc::kApproachDeepWater.lat;
    if (real) {
        centreLon = -151.75, centreLat = 59.50, scale = 200000.0; // the mouth of Kachemak Bay
        landLon = -151.45, landLat = 59.45;                       // the Kenai Mountains south of the bay
        deepLon = -152.05, deepLat = 59.50;                       // Lower Cook Inlet
    }

    const char* const names[3] = {"day", "dusk", "night"};
    const int schemes[3] = {0, 3, 4};
    for (int k = 0; k < 3; ++k) {
        std::array<int, 3> before{};
        for (std::size_t i = 0; i < 3; ++i)
            before[i] = views_[i]->Pictures();

        // One outermost bracket per view, with nested brackets inside.
        for (auto& v : views_)
            v->view->BeginUpdate();
        ASSERT_EQ(manager_->SetColorScheme(schemes[k], true), S_OK);
        for (auto& v : views_) {
            MapView& view = *v->view;
            // A slightly different centre each time, so every bracket changes the view.
            const GeoPoint centre{deg2nrm(centreLon + 0.0005 * (k + 1)), deg2nrm(centreLat)};
            view.BeginUpdate();
            EXPECT_TRUE(view.SetCentre(&centre));
            EXPECT_TRUE(view.SetScale(v->viewId == kMiniView ? scale * 4 : scale, 0));
            view.EndUpdate();
            view.SetRotation(v->viewId == kServerView ? 15.0 + k : 0.0);
        }
        for (auto& v : views_)
            v->view->EndUpdate();
        WaitUntilIdle();

        for (std::size_t i = 0; i < 3; ++i) {
            ViewOnWindow& v = *views_[i];
            EXPECT_EQ(v.Pictures(), before[i] + 1) << names[k] << " view " << v.viewId;
            const QImage image = Picture(v);
            Save(image, QStringLiteral("manager-%1-%2.png").arg(v.viewId).arg(names[k]));
            if (v.viewId != kMainView)
                continue;
            EXPECT_EQ(PixelAt(v, image, landLon, landLat), PaletteColour(schemes[k], present::LANDA))
                << names[k] << " land, view " << v.viewId;
            EXPECT_EQ(PixelAt(v, image, deepLon, deepLat), PaletteColour(schemes[k], present::DEPDW))
                << names[k] << " deep water, view " << v.viewId;
        }
    }
}

TEST_F(ManagerViewsTest, ShutdownInOrderKeepsNoEngineObject)
{
    Install("Charts", ImportCells(chartdb::DemoCells()));
    StartUp({"Charts"});
    RefPtr<IGeoDatabase> db;
    ASSERT_EQ(manager_->GetDatabaseAt(0, db.Put()), S_OK);
    RefPtr<IGeoPresentationLibrary> library = manager_->Presentations()[0].library;
    RefPtr<IGeoPresentationSet> set(manager_->PresentationSet());

    Shutdown();
    // The test's own references are the last ones.
    for (IUnknown* object : {static_cast<IUnknown*>(db.Get()), static_cast<IUnknown*>(library.Get()),
                             static_cast<IUnknown*>(set.Get())}) {
        object->AddRef();
        EXPECT_EQ(object->Release(), 1u);
    }
    EXPECT_EQ(CountLogged("<MapManager::RemoveView> Completed successfully"), 2);
}

TEST_F(ManagerViewsTest, AViewWithoutStartValuesTakesTheDefaults)
{
    ASSERT_EQ(manager_->Init(""), 1);
    ViewOnWindow& v = *views_[0];
    v.view->BeginUpdate();
    ASSERT_EQ(v.view->Init(&v.window, v.viewId), 1);
    ASSERT_EQ(manager_->AddView(v.view, nullptr), 1);
    v.view->EndUpdate();
    WaitUntilIdle();
    double scale = 0.0;
    std::int32_t lon = 0, lat = 0;
    double rotation = 0.0;
    std::uint32_t sel = 0;
    ASSERT_EQ(v.view->GetState(&scale, &lon, &lat, &rotation, &sel), S_OK);
    EXPECT_EQ(lon, TMapViewInitialValues().centreLon);
    EXPECT_EQ(lat, TMapViewInitialValues().centreLat);
    RefPtr<IUnknown> main;
    ASSERT_EQ(v.view->GetInterface(MapView::kPresentationLibrary, main.Put()), S_OK);
    IGeoPresentationLibrary* s52 = nullptr;
    ASSERT_EQ(manager_->GetPresentationByName("S52", &s52), S_OK);
    EXPECT_EQ(main.As<IGeoPresentationLibrary>().Get(), s52);
    // Attaching the same view again puts it in the list twice.
    ASSERT_EQ(manager_->AddView(v.view, nullptr), 1);
    EXPECT_EQ(manager_->Views().size(), 2u);
}

} // namespace
