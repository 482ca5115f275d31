// Importing a real cell with its three updates into a fresh chart database through the engine's importer,
// beside GDAL's bare read of the same files (the S-57 driver applying the updates, every feature of every
// layer fetched): the importer reads through the same driver and adds the geometry from the primitives,
// the blobs and the database, so the pair shows what that costs.
#include "platform/chartengine/import/Importer.h"
#include "platform/chartengine/import/S57Reader.h"
#include "platform/chartengine/store/ChartStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The base file of the Chesapeake cell with its updates beside it; empty when the shared data is absent.
QString ChesapeakeBase()
{
    QString dir = qEnvironmentVariable("CORVI_SHARED_DATA");
    if (dir.isEmpty())
        dir = QStringLiteral(CORVI_SHARED_DATA_DIR);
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

} // namespace
