// Chart pictures: one full 1920 x 1080 picture as a chart view draws it (queries opened by scales with the
// view's scale rule, the backdrop, QueryDrawExt, Play) of the demo cells and of a real harbour cell with its
// approach cell, at harbour and approach scales (the approach also turned, course up), with the cells already
// decoded and with a fresh database each time; and the memory of a database with every shared cell decoded.
// BM_ChartCase gives, per case of the shared cells (one harbour cell, one approach cell, two harbour cells,
// a harbour cell with overlapping cells, every cell at 1:90,000), the median picture, the first picture of a
// newly opened database and a bare QPainter drawing of the same cells' geometry at the same size, in one run.
#include "bench/RunTimes.h"
#include "bench/SharedDataFolder.h"
#include "engine/ChartEngineClasses.h"
#include "engine/GeoDispParams.h"
#include "engine/GeoDrawContext.h"
#include "engine/IGeoDatabaseQuery.h"
#include "engine/IGeoDraw.h"
#include "engine/IGeoInfo.h"
#include "engine/IGeoPresentationSet.h"
#include "engine/IGeoViewingGroups.h"
#include "engine/IMapViewport.h"
#include "engine/core/GeoDatabase.h"
#include "engine/core/QueryDraw.h"
#include "engine/core/ScaleLevels.h"
#include "engine/import/Importer.h"
#include "engine/render/Projection.h"
#include "engine/render/Viewport.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/GeoCover.h"
#include "platform/geodesy/cmgbase.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// Up to this many open rectangles the backdrop is filled rectangle by rectangle (as the view does).
constexpr int kFewOpenRects = 32;

QString SharedEnc()
{
    const QString dir = QDir(SharedDataFolder()).filePath(QStringLiteral("enc"));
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

// A database of the named shared cells (exchange-set folders under enc/).
QString SharedCellsDatabase(const std::string& name, const QStringList& folders)
{
    const QString enc = SharedEnc();
    if (enc.isEmpty())
        return {};
    QStringList sources;
    for (const QString& f : folders)
        sources << QDir(enc).filePath(f);
    return TheDatabases().Make(name, sources);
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
    IGeoInfo* Info() const { return info_.Get(); }
    IGeoProjection* Projection() const { return projection_.Get(); }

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
        // The no-data backdrop where no chart covers the picture, as a chart view paints it.
        QRegion open;
        ce::UncoveredRegion(queries, 1, &context, &open);
        if (!open.isEmpty()) {
            // As the view paints it: a few open rectangles filled each (cheaper than the whole picture
            // through a clip), a turned picture's stair of many through the clip.
            const bool few = open.rectCount() <= kFewOpenRects;
            painter.save();
            if (!few)
                painter.setClipRegion(open);
            painter.setTransform(QTransform().translate(hw, hh).scale(1, -1));
            const auto fill = [&](int x0, int y0, int x1, int y1) {
                const QPoint backdrop[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
                library_->FillArea(&painter, backdrop, 5, 22, &params);
                library_->FillArea(&painter, backdrop, 5, 23, &params);
            };
            if (few)
                for (const QRect& r : open)
                    fill(r.left() - hw, hh - r.bottom() - 1, r.right() + 1 - hw, hh - r.top());
            else
                fill(-hw, -hh, hw, hh);
            painter.restore();
        }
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

// The database folder of the place a run draws, with the place named in the run's label; empty, and the
// run skipped, when its cells are not present.
QString PlaceDatabase(benchmark::State& state, const Place& place)
{
    state.SetLabel(place.name);
    const QString folder = place.database();
    if (folder.isEmpty())
        state.SkipWithError("chart cells not present");
    return folder;
}

// Pictures with the cells already decoded (the steady state of a chart view).
void BM_ChartPicture(benchmark::State& state)
{
    const Place& place = kPlaces[state.range(0)];
    const QString folder = PlaceDatabase(state, place);
    if (folder.isEmpty())
        return;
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
    const QString folder = PlaceDatabase(state, place);
    if (folder.isEmpty())
        return;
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

// ---- The goals' cases: picture, first picture and a bare drawing of the same geometry in one run ----

// The features of the cells a picture drew, drawn with QPainter alone: areas filled, lines stroked, points
// dotted, each projected through the same projection, without symbology, culled to the view by their bounds.
class BareDraw {
public:
    BareDraw(ce::GeoDatabase& db, IGeoInfo* info, IGeoProjection* projection)
        : projection_(projection), image_(1920, 1080, QImage::Format_ARGB32_Premultiplied)
    {
        IUnknown* databases[8] = {};
        std::int32_t dbCount = 0;
        info->GetDatabases(databases, 8, &dbCount);
        for (std::int32_t d = 0; d < dbCount; ++d) {
            std::int32_t n = 0;
            info->GetDataSetCount(databases[d], &n);
            std::vector<GUID> ids(static_cast<std::size_t>(std::max(n, 0)));
            info->GetDataSetIds(databases[d], ids.data(), n, &n);
            for (std::int32_t i = 0; i < n; ++i)
                if (auto cell = db.State()->Cell(ids[static_cast<std::size_t>(i)]))
                    cells_.push_back(std::move(cell));
        }
        for (IUnknown* u : databases)
            if (u)
                u->Release();
    }

    std::size_t Cells() const { return cells_.size(); }

    void Draw()
    {
        const int hw = image_.width() / 2, hh = image_.height() / 2;
        TMSRect rect{-hw - 10, hh + 10, hw + 10, -hh - 10};
        GeoRect area;
        projection_->ProjRectToGeo(&rect, &area, 1);
        image_.fill(Qt::white);
        QPainter painter(&image_);
        painter.setPen(QPen(Qt::black, 1));
        // The projection's own arithmetic, with the isometric latitudes the decoded cell keeps, as the
        // engine projects: the baseline pays no interface call per point.
        const std::optional<projmath::MercatorFrame> frame = ProjectionFrame(projection_);
        if (!frame)
            return;
        const auto project = [&](std::int32_t lon, std::int32_t lat, const double* isometric) {
            const TMSPoint p =
                ProjectedPoint(*frame, lon, isometric ? *isometric : projmath::IsometricOfLat(lat));
            return QPointF(p.x + hw, hh - p.y);
        };
        const auto toDevice = [&](const std::vector<GeoPoint>& points, const std::vector<double>* isometric,
                                  QPolygonF* out) {
            const bool kept = isometric && isometric->size() == points.size();
            out->resize(static_cast<qsizetype>(points.size()));
            for (std::size_t i = 0; i < points.size(); ++i)
                (*out)[static_cast<qsizetype>(i)] =
                    project(points[i].lon, points[i].lat, kept ? &(*isometric)[i] : nullptr);
        };
        QPolygonF line;
        for (const auto& cell : cells_)
            for (std::size_t i = 0; i < cell->features.size(); ++i) {
                const RenderFeature& f = cell->features[i];
                const ce::CellFeatureInfo& fi = cell->infos[i];
                if (!fi.hasBounds || !cross__GeoRect_GeoRect(&fi.bounds, &area))
                    continue;
                const auto isometricOf = [&](std::size_t part) {
                    return part < f.partIsometric.size() ? &f.partIsometric[part] : nullptr;
                };
                if (f.geometry == kGeoMetricsArea) {
                    QPainterPath path;
                    path.setFillRule(Qt::OddEvenFill);
                    for (std::size_t p = 0; p < f.parts.size(); ++p) {
                        toDevice(f.parts[p], isometricOf(p), &line);
                        path.addPolygon(line);
                        path.closeSubpath();
                    }
                    painter.fillPath(path, QColor(0x80, 0xc0, 0xe0));
                } else if (f.geometry == kGeoMetricsLine) {
                    for (std::size_t p = 0; p < f.parts.size(); ++p) {
                        toDevice(f.parts[p], isometricOf(p), &line);
                        painter.drawPolyline(line);
                    }
                } else if (f.geometry == kGeoMetricsNode && !f.points.empty()) {
                    painter.drawPoint(project(f.points.front().lon, f.points.front().lat, nullptr));
                } else if (f.geometry == kGeoMetricsPoints3D) {
                    line.resize(static_cast<qsizetype>(f.soundings.size()));
                    for (std::size_t p = 0; p < f.soundings.size(); ++p)
                        line[static_cast<qsizetype>(p)] =
                            project(f.soundings[p].lon, f.soundings[p].lat, nullptr);
                    painter.drawPoints(line);
                }
            }
    }

private:
    IGeoProjection* projection_;
    QImage image_;
    std::vector<std::shared_ptr<const ce::CellData>> cells_;
};

struct Case {
    const char* name;
    std::string database;
    QStringList cells; // exchange-set folders under enc/; empty: every shared cell
    std::int32_t scale;
    double lon;
    double lat;
};

const Case kCases[] = {
    {"harbour 1:12,000 (US5AK5SI)", "c-si", {"US5AK5SI_ENC_ROOT"}, 12000, -151.425, 59.5875},
    {"approach 1:90,000 (US4AK4PH)", "c-ph", {"US4AK4PH_ENC_ROOT"}, 90000, -151.5, 59.55},
    {"two harbour cells 1:22,000 (US5AK5PE, US5AK5PF)",
     "c-pepf",
     {"US5AK5PE_ENC_ROOT", "US5AK5PF_ENC_ROOT"},
     22000,
     -151.95,
     59.3625},
    {"harbour and overlapping cells 1:12,000 (US5AK5SI, US5AK5SJ, US4AK4PH)",
     "c-si-sj-ph",
     {"US5AK5SI_ENC_ROOT", "US5AK5SJ_ENC_ROOT", "US4AK4PH_ENC_ROOT"},
     12000,
     -151.35,
     59.62},
    {"every shared cell 1:90,000", "all", {}, 90000, -151.8, 59.4},
};

// One case: the first picture of a newly opened database (median of 5, the database opened, the view's
// objects made and the cells decoded; the presentation library was loaded at engine start, in main), then the
// median of 31 pictures after 3 of warm-up, and the bare drawing of the cells the picture drew, timed the
// same way; the ratio is picture over bare drawing.
void BM_ChartCase(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    const QString folder = c.cells.isEmpty() ? AllCellsDatabase() : SharedCellsDatabase(c.database, c.cells);
    if (folder.isEmpty()) {
        state.SkipWithError("chart cells not present");
        return;
    }
    for (auto _ : state) {
        std::vector<double> first;
        for (int i = 0; i < 5; ++i) {
            const auto start = std::chrono::steady_clock::now();
            RefPtr<ce::GeoDatabase> db = OpenDatabase(folder);
            View view(db.Get());
            if (!db || !view.Ok() || !view.Draw(c.scale, c.lon, c.lat)) {
                state.SkipWithError("picture failed");
                return;
            }
            first.push_back(WallMsSince(start));
        }
        RefPtr<ce::GeoDatabase> db = OpenDatabase(folder);
        View view(db.Get());
        std::vector<double> wall, cpu, bareWall, bareCpu;
        for (int i = 0; i < 34; ++i) {
            const double cpuStart = ThreadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            view.Draw(c.scale, c.lon, c.lat);
            if (i >= 3) {
                wall.push_back(WallMsSince(start));
                cpu.push_back(ThreadCpuMs() - cpuStart);
            }
        }
        BareDraw bare(*db, view.Info(), view.Projection());
        for (int i = 0; i < 34; ++i) {
            const double cpuStart = ThreadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            bare.Draw();
            if (i >= 3) {
                bareWall.push_back(WallMsSince(start));
                bareCpu.push_back(ThreadCpuMs() - cpuStart);
            }
        }
        state.counters["cells"] = static_cast<double>(bare.Cells());
        state.counters["median_ms"] = Median(wall);
        state.counters["cpu_ms"] = Median(cpu);
        state.counters["first_ms"] = Median(first);
        state.counters["first_once_ms"] =
            first.front(); // the first of the run (the first case: of the process)
        state.counters["bare_ms"] = Median(bareWall);
        state.counters["bare_cpu_ms"] = Median(bareCpu);
        state.counters["ratio"] = Median(wall) / std::max(Median(bareWall), 1e-6);
        state.counters["cpu_ratio"] = Median(cpu) / std::max(Median(bareCpu), 1e-6);
    }
}
BENCHMARK(BM_ChartCase)
    ->DenseRange(0, static_cast<std::int64_t>(std::size(kCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Engine start: the chart manager loads its presentation library before the first picture.
    RegisterChartEngineClasses();
    RefPtr<IGeoPresentationSet> set;
    RefPtr<IGeoPresentationLibrary> library;
    if (SUCCEEDED(CoCreateInstance(CLSID_GeoPresentationSet, &set)) && set)
        set->LoadLibrary(nullptr, "S52", nullptr, library.Put());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
