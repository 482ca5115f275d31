// Chart pictures: one full 1920 x 1080 picture as a chart view draws it (queries opened by scales with the
// view's scale rule, the backdrop, QueryDrawExt, Play) of the demo cells and of a real harbour cell with its
// approach cell, at harbour and approach scales (the approach also turned, course up), with the cells already
// decoded and with a fresh database each time; and the memory of a database with every shared cell decoded.
#include "platform/chartengine/ChartEngineClasses.h"
#include "platform/chartengine/GeoDispParams.h"
#include "platform/chartengine/GeoDrawContext.h"
#include "platform/chartengine/IGeoDatabaseQuery.h"
#include "platform/chartengine/IGeoDraw.h"
#include "platform/chartengine/IGeoInfo.h"
#include "platform/chartengine/IGeoPresentationSet.h"
#include "platform/chartengine/IGeoViewingGroups.h"
#include "platform/chartengine/IMapViewport.h"
#include "platform/chartengine/core/GeoDatabase.h"
#include "platform/chartengine/core/ScaleLevels.h"
#include "platform/chartengine/import/Importer.h"
#include "platform/chartengine/render/Projection.h"
#include "platform/chartengine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

QString SharedEnc()
{
    QString dir = qEnvironmentVariable("CORVI_SHARED_DATA");
    if (dir.isEmpty())
        dir = QStringLiteral(CORVI_SHARED_DATA_DIR);
    dir = QDir(dir).filePath(QStringLiteral("enc"));
    return QFileInfo(dir).isDir() ? dir : QString();
}

// Databases made once for the whole run, by name.
struct Databases {
    QTemporaryDir dir;
    std::map<std::string, QString> folders;

    // Imports the sources into a new database; empty folder name when a source is missing.
    QString Make(const std::string& name, const QStringList& sources)
    {
        if (const auto it = folders.find(name); it != folders.end())
            return it->second;
        for (const QString& s : sources)
            if (s.isEmpty() || !QFileInfo::exists(s))
                return folders[name] = QString();
        const QString folder = dir.filePath(QString::fromStdString(name));
        auto store = ce::ChartStore::Open(folder, true);
        if (!store)
            return folders[name] = QString();
        ce::Importer importer(*store);
        for (const QString& s : sources)
            importer.Import(s);
        return folders[name] = folder;
    }
};

Databases& TheDatabases()
{
    static Databases d;
    return d;
}

RefPtr<ce::GeoDatabase> OpenDatabase(const QString& folder)
{
    RefPtr<ce::GeoDatabase> db = MakeComObject<ce::GeoDatabase>();
    if (!db || FAILED(db->OpenFolder(folder, "Bench")))
        return nullptr;
    return db;
}

QString DemoDatabase()
{
    return TheDatabases().Make("demo", {QStringLiteral(CORVI_DEMO_CHARTS_DIR)});
}

QString HomerDatabase()
{
    const QString enc = SharedEnc();
    if (enc.isEmpty())
        return {};
    return TheDatabases().Make("homer", {enc + "/US5AK5SI_ENC_ROOT", enc + "/US4AK4PH_ENC_ROOT"});
}

// The densest shared harbour cell with its approach cell.
QString PortGrahamDatabase()
{
    const QString enc = SharedEnc();
    if (enc.isEmpty())
        return {};
    return TheDatabases().Make("portgraham", {enc + "/US5AK5PF_ENC_ROOT", enc + "/US4AK4OG_ENC_ROOT"});
}

// Every shared cell (not the test cells of the S-58 checks).
QString AllCellsDatabase()
{
    const QString enc = SharedEnc();
    if (enc.isEmpty())
        return {};
    QStringList sources;
    for (const QString& entry : QDir(enc).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!entry.startsWith(QStringLiteral("s58")))
            sources << QDir(enc).filePath(entry);
    return TheDatabases().Make("all", sources);
}

// Processor time of the calling thread: a loaded machine stretches the wall-clock time of a picture.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A chart view's drawing objects, kept from picture to picture.
class View {
public:
    explicit View(ce::GeoDatabase* db)
        : database_(db), db_(db), image_(1920, 1080, QImage::Format_ARGB32_Premultiplied)
    {
        RegisterChartEngineClasses();
        CoCreateInstance(CLSID_GeoProjection, &projection_);
        CoCreateInstance(CLSID_MapViewport, &viewport_);
        CoCreateInstance(CLSID_GeoPresentationSet, &set_);
        CoCreateInstance(CLSID_GeoInfo, &info_);
        CoCreateInstance(CLSID_GeoViewingGroups, &groups_);
        set_->LoadLibrary(nullptr, "S52", nullptr, library_.Put());
        set_->GetDrawer(drawer_.Put());
        groups_->Bind(db_);
        groups_->Init();
    }

    double symbolisedMs = 0.0; // in QueryDrawExt, summed over the pictures
    double paintedMs = 0.0;    // in Play
    double cpuMs = 0.0;        // processor time of this thread in both

    bool Ok() const { return projection_ && viewport_ && library_ && drawer_ && info_ && groups_; }
    const QImage& Picture() const { return image_; }

    // One picture; false when a step failed.
    bool Draw(std::int32_t scale, double lon, double lat, double rotation = 0.0)
    {
        TGeoProjectionInit init;
        init.scale = scale;
        init.centre = {deg2nrm(lon), deg2nrm(lat)};
        init.pixelsPerMetreX = init.pixelsPerMetreY = 3780;
        projection_->PutInit(&init);
        viewport_->SetRotation(rotation);

        const std::int32_t hw = image_.width() / 2, hh = image_.height() / 2;
        std::vector<std::int32_t> ids = {0, 1, 2, 3, 85, 90, 91, 131};
        std::vector<Variant> values = {Variant::R4(2.0f),
                                       Variant::R4(10.0f),
                                       Variant::R4(20.0f),
                                       Variant::I4(0),
                                       Variant::UI4(0),
                                       Variant::I4(image_.width() - 1),
                                       Variant::I4(image_.height() - 1),
                                       Variant::I4(0xFFF)};
        GeoDispParams params{values.data(), ids.data(), static_cast<std::uint32_t>(values.size()),
                             static_cast<std::uint32_t>(ids.size())};

        QPainter painter(&image_);
        painter.save();
        painter.setTransform(QTransform().translate(hw, hh).scale(1, -1));
        const QPoint backdrop[5] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
        library_->FillArea(&painter, backdrop, 5, 22, &params);
        library_->FillArea(&painter, backdrop, 5, 23, &params);
        painter.restore();

        TMSRect rect{-hw - 10, hh + 10, hw + 10, -hh - 10};
        // A turned picture queries the square around its diagonal.
        const std::int32_t d =
            static_cast<std::int32_t>(std::hypot(image_.width(), image_.height())) / 2 + 10;
        TMSRect square = rect;
        if (rotation != 0.0) {
            square = {-d, d, d, -d};
            viewport_->DevRectToProj(&square, &square, 1);
        }
        GeoRect area;
        projection_->ProjRectToGeo(&square, &area, 1);
        GeoCover cover;
        GeoCover__asn_GeoRect(&cover, &area);
        RefPtr<IGeoDatabaseQuery> query;
        db_->CreateQuery(query.Put());
        query->Prepare(groups_.Get());
        // The cells a chart view takes at this scale and centre.
        query->OpenByScales(&cover,
                            ce::LowerQueryScaleAt(*database_, init.centre, static_cast<std::uint32_t>(scale)),
                            static_cast<std::uint32_t>(scale), kQueryNoUpperScale);
        query->Execute(0);

        GeoDrawContext context;
        context.device = &painter;
        context.image = &image_;
        context.left = rect.left;
        context.top = rect.top;
        context.right = rect.right;
        context.bottom = rect.bottom;
        context.drawer = drawer_.Get();
        context.projection = projection_.Get();
        context.viewport = viewport_.Get();
        context.info = info_.Get();
        info_->Clear();
        IGeoDatabaseQuery* queries[] = {query.Get()};
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        const HRESULT drawn = library_->QueryDrawExt(queries, 1, &context, &params);
        const auto queued = std::chrono::steady_clock::now();
        const HRESULT played = drawer_->Play(&context, &params);
        const auto painted = std::chrono::steady_clock::now();
        cpuMs += ThreadCpuMs() - cpuStart;
        drawer_->End();
        symbolisedMs += std::chrono::duration<double, std::milli>(queued - start).count();
        paintedMs += std::chrono::duration<double, std::milli>(painted - queued).count();
        groups_->Unregister(query.Get());
        query->Close();
        return SUCCEEDED(drawn) && SUCCEEDED(played);
    }

private:
    ce::GeoDatabase* database_;
    IGeoDatabase2* db_;
    QImage image_;
    RefPtr<IGeoProjection> projection_;
    RefPtr<IMapViewport> viewport_;
    RefPtr<IGeoPresentationSet> set_;
    RefPtr<IGeoPresentationLibrary> library_;
    RefPtr<IGeoDraw> drawer_;
    RefPtr<IGeoInfo> info_;
    RefPtr<IGeoViewingGroups> groups_;
};

struct Place {
    const char* name;
    QString (*database)();
    std::int32_t scale;
    double lon;
    double lat;
    double rotation = 0.0; // degrees (course up)
    double beforeMs = 0.0; // processor time of a picture drawn by the hand-written class rules (ms)
};

const Place kPlaces[] = {
    {"demo harbour 1:20,000", &DemoDatabase, 20000, 10.6617167, 58.9001333, 0.0, 4.29},
    {"demo approach 1:60,000", &DemoDatabase, 60000, 10.6617167, 58.9001333, 0.0, 2.48},
    {"Homer harbour 1:20,000", &HomerDatabase, 20000, -151.425, 59.5875, 0.0, 10.1},
    {"Homer approach 1:90,000", &HomerDatabase, 90000, -151.5, 59.55, 0.0, 27.4},
    {"Homer approach 1:90,000 turned 30 degrees", &HomerDatabase, 90000, -151.5, 59.55, 30.0, 29.7},
    {"Port Graham harbour 1:22,000", &PortGrahamDatabase, 22000, -151.875, 59.3625, 0.0, 20.7},
    {"Port Graham harbour 1:22,000, every cell", &AllCellsDatabase, 22000, -151.875, 59.3625, 0.0, 25.3},
    {"Homer approach 1:90,000, every cell", &AllCellsDatabase, 90000, -151.5, 59.55, 0.0, 38.0},
};

// Pictures with the cells already decoded (the steady state of a chart view).
void BM_ChartPicture(benchmark::State& state)
{
    const Place& place = kPlaces[state.range(0)];
    state.SetLabel(place.name);
    const QString folder = place.database();
    if (folder.isEmpty()) {
        state.SkipWithError("chart cells not present");
        return;
    }
    RefPtr<ce::GeoDatabase> db = OpenDatabase(folder);
    if (!db) {
        state.SkipWithError("database does not open");
        return;
    }
    View view(db.Get());
    if (!view.Ok() || !view.Draw(place.scale, place.lon, place.lat, place.rotation)) {
        state.SkipWithError("picture failed");
        return;
    }
    view.symbolisedMs = view.paintedMs = view.cpuMs = 0.0;
    for (auto _ : state)
        view.Draw(place.scale, place.lon, place.lat, place.rotation);
    const double n = static_cast<double>(state.iterations());
    state.counters["querydraw_ms"] = view.symbolisedMs / n;
    state.counters["play_ms"] = view.paintedMs / n;
    state.counters["cpu_ms"] = view.cpuMs / n;
    // Processor time against the same picture before the look-up tables drew the charts (above 1: slower).
    if (place.beforeMs > 0.0)
        state.counters["ratio_to_before"] = view.cpuMs / n / place.beforeMs;
    // The timed picture for a comparison of pictures before and after a change to the drawing.
    const QString pictures = qEnvironmentVariable("CORVI_BENCH_PICTURES");
    if (!pictures.isEmpty())
        view.Picture().save(QDir(pictures).filePath(QStringLiteral("picture%1.png").arg(state.range(0))));
}
BENCHMARK(BM_ChartPicture)
    ->DenseRange(0, static_cast<std::int64_t>(std::size(kPlaces)) - 1)
    ->Unit(benchmark::kMillisecond);

// The first picture of a newly opened database: the cells are decoded from the database file.
void BM_FirstChartPicture(benchmark::State& state)
{
    const Place& place = kPlaces[state.range(0)];
    state.SetLabel(place.name);
    const QString folder = place.database();
    if (folder.isEmpty()) {
        state.SkipWithError("chart cells not present");
        return;
    }
    for (auto _ : state) {
        RefPtr<ce::GeoDatabase> db = OpenDatabase(folder);
        View view(db.Get());
        view.Draw(place.scale, place.lon, place.lat, place.rotation);
    }
}
BENCHMARK(BM_FirstChartPicture)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Every shared cell in one database, every cell decoded by a picture over it.
void BM_AllSharedCellsResident(benchmark::State& state)
{
    const QString enc = SharedEnc();
    if (enc.isEmpty()) {
        state.SkipWithError("chart cells not present");
        return;
    }
    const QString folder = AllCellsDatabase();
    for (auto _ : state) {
        const std::size_t before = ResidentBytes();
        RefPtr<ce::GeoDatabase> db = OpenDatabase(folder);
        if (!db) {
            state.SkipWithError("database does not open");
            return;
        }
        const auto catalogue = db->State()->catalogue;
        View view(db.Get());
        for (const ce::CatalogueEntry& e : catalogue->entries) {
            const GeoRect& b = e.coverageBounds;
            view.Draw(static_cast<std::int32_t>(e.row.compilationScale), nrm2deg(b.west / 2 + b.east / 2),
                      nrm2deg(b.south / 2 + b.north / 2));
        }
        const std::size_t after = ResidentBytes();
        state.counters["cells"] = static_cast<double>(db->State()->cells->CachedCells());
        state.counters["cache_MB"] = static_cast<double>(db->State()->cells->CachedBytes()) / (1 << 20);
        state.counters["resident_MB"] = static_cast<double>(after) / (1 << 20);
        state.counters["added_MB"] = static_cast<double>(after > before ? after - before : 0) / (1 << 20);
    }
}
BENCHMARK(BM_AllSharedCellsResident)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
