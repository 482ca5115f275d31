// Importing a real cell with its three updates into a fresh chart database through the engine's importer,
// beside GDAL's bare read of the same files (the S-57 driver applying the updates, every feature of every
// layer fetched): the importer reads through the same driver and adds the geometry from the primitives,
// the blobs and the database, so the pair shows what that costs.
#include "bench/RunTimes.h"
#include "bench/SharedDataFolder.h"
#include "engine/import/Importer.h"
#include "engine/import/S57Reader.h"
#include "engine/store/ChartStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// The base file of the Chesapeake cell with its updates beside it; empty when the shared data is absent.
QString ChesapeakeBase()
{
    const QString dir = SharedDataFolder();
    const QString base = QDir(dir).filePath(QStringLiteral("enc/US4MD81M/US4MD81M.000"));
    const QString last = QDir(dir).filePath(QStringLiteral("enc/US4MD81M/US4MD81M.003"));
    return QFileInfo::exists(base) && QFileInfo::exists(last) ? base : QString();
}

// Argument 0: the importer's default read path (the direct reader). Argument 1: GDAL's driver alone,
// the reference path the direct reader is checked against.
void BM_ImportCellWithUpdates(benchmark::State& state)
{
    const QString base = ChesapeakeBase();
    if (base.isEmpty()) {
        state.SkipWithError("US4MD81M not present");
        return;
    }
    const ce::S57ReadPath path = state.range(0) == 1 ? ce::S57ReadPath::Gdal : ce::S57ReadPath::Direct;
    ce::S57Reader::SetReadPath(path);
    state.SetLabel(path == ce::S57ReadPath::Gdal ? "GDAL's driver" : "direct reader");
    std::int64_t features = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        std::unique_ptr<ce::ChartStore> store =
            ce::ChartStore::Open(dir->filePath(QStringLiteral("db")), true);
        if (!store) {
            state.SkipWithError("the database does not open");
            return;
        }
        ce::Importer importer(*store);
        const ce::ImportResult r = importer.ImportCell(base);
        if (r.status != ce::ImportResult::Status::Imported || r.update != 3) {
            state.SkipWithError(r.Summary().c_str());
            return;
        }
        features = r.featureCount;
        store.reset();
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
    ce::S57Reader::SetReadPath(ce::S57ReadPath::Direct);
    state.counters["features"] = static_cast<double>(features);
}
BENCHMARK(BM_ImportCellWithUpdates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Argument 0: the driver's default options. Argument 1: the options the importer opens a cell with
// (primitives and their linkages returned as well), so the driver's share of an import shows.
void BM_GdalReadCellWithUpdates(benchmark::State& state)
{
    const QString base = ChesapeakeBase();
    if (base.isEmpty()) {
        state.SkipWithError("US4MD81M not present");
        return;
    }
    GDALAllRegister();
    const QByteArray file = QFile::encodeName(base);
    static const char* const kDrivers[] = {"S57", nullptr};
    static const char* const kImporterOptions[] = {
        "RETURN_PRIMITIVES=ON", "RETURN_LINKAGES=ON",        "LNAM_REFS=ON",      "SPLIT_MULTIPOINT=OFF",
        "UPDATES=APPLY",        "PRESERVE_EMPTY_NUMBERS=ON", "RECODE_BY_DSSI=ON", nullptr};
    const char* const* options = state.range(0) == 1 ? kImporterOptions : nullptr;
    state.SetLabel(state.range(0) == 1 ? "importer's options" : "default options");
    std::int64_t features = 0;
    for (auto _ : state) {
        std::unique_ptr<GDALDataset> ds(GDALDataset::Open(file.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                          kDrivers, options, nullptr));
        if (!ds) {
            state.SkipWithError("GDAL does not open the cell");
            return;
        }
        features = 0;
        for (int i = 0; i < ds->GetLayerCount(); ++i) {
            OGRLayer* layer = ds->GetLayer(i);
            layer->ResetReading();
            while (OGRFeature* f = layer->GetNextFeature()) {
                benchmark::DoNotOptimize(f->GetGeometryRef());
                OGRFeature::DestroyFeature(f);
                ++features;
            }
        }
    }
    state.counters["features"] = static_cast<double>(features);
}
BENCHMARK(BM_GdalReadCellWithUpdates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Our import of a shared cell beside GDAL's plain read of it (default options, every feature of every layer
// fetched) in the same run: the median of 7 each after one of warm-up, and the ratio import over read. The
// import is timed into a newly made database, and with the making and closing of that database.
QString SharedCell(const char* relative)
{
    const QString dir = SharedDataFolder();
    const QString file = QDir(dir).filePath(QString::fromLatin1(relative));
    return QFileInfo::exists(file) ? file : QString();
}

const char* const kImportCells[] = {
    "enc/US4MD81M/US4MD81M.000",
    "enc/US4AK4PH_ENC_ROOT/US4AK4PH/US4AK4PH.000",
    "enc/US5AK5SI_ENC_ROOT/US5AK5SI/US5AK5SI.000",
    "enc/US3AK12M_ENC_ROOT/US3AK12M/US3AK12M.000",
};

void BM_ImportAgainstGdalRead(benchmark::State& state)
{
    const char* relative = kImportCells[state.range(0)];
    state.SetLabel(relative);
    const QString base = SharedCell(relative);
    if (base.isEmpty()) {
        state.SkipWithError("cell not present");
        return;
    }
    GDALAllRegister();
    const QByteArray file = QFile::encodeName(base);
    static const char* const kDrivers[] = {"S57", nullptr};
    for (auto _ : state) {
        std::vector<double> imports, withDatabase, reads;
        for (int i = 0; i < 8; ++i) {
            QTemporaryDir dir;
            const auto start = std::chrono::steady_clock::now();
            double importMs = 0.0;
            {
                std::unique_ptr<ce::ChartStore> store =
                    ce::ChartStore::Open(dir.filePath(QStringLiteral("db")), true);
                if (!store) {
                    state.SkipWithError("the database does not open");
                    return;
                }
                ce::Importer importer(*store);
                const auto importStart = std::chrono::steady_clock::now();
                const ce::ImportResult r = importer.ImportCell(base);
                importMs = WallMsSince(importStart);
                if (r.status != ce::ImportResult::Status::Imported) {
                    state.SkipWithError(r.Summary().c_str());
                    return;
                }
            }
            if (i > 0) {
                imports.push_back(importMs);
                withDatabase.push_back(WallMsSince(start));
            }
        }
        for (int i = 0; i < 8; ++i) {
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<GDALDataset> ds(GDALDataset::Open(
                file.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, kDrivers, nullptr, nullptr));
            if (!ds) {
                state.SkipWithError("GDAL does not open the cell");
                return;
            }
            for (int l = 0; l < ds->GetLayerCount(); ++l) {
                OGRLayer* layer = ds->GetLayer(l);
                layer->ResetReading();
                while (OGRFeature* f = layer->GetNextFeature()) {
                    benchmark::DoNotOptimize(f->GetGeometryRef());
                    OGRFeature::DestroyFeature(f);
                }
            }
            ds.reset();
            if (i > 0)
                reads.push_back(WallMsSince(start));
        }
        state.counters["import_ms"] = Median(imports);                 // the cell into a database made for it
        state.counters["with_new_database_ms"] = Median(withDatabase); // its making and closing included
        state.counters["gdal_read_ms"] = Median(reads);
        state.counters["ratio"] = Median(imports) / std::max(Median(reads), 1e-6);
    }
}
BENCHMARK(BM_ImportAgainstGdalRead)
    ->DenseRange(0, static_cast<std::int64_t>(std::size(kImportCells)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
