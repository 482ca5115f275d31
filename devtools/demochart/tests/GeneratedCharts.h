// Runs the demochart program for the tests and opens the cells it wrote through OGR.
#pragma once

#include "devtools/demochart/DemoChartPlaces.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace demochart::testcharts {

struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;
using Feature = std::unique_ptr<OGRFeature, decltype(&OGRFeature::DestroyFeature)>;

// Exit code of a finished program, -1 when it did not start or crashed. `output` gets stdout and stderr.
inline int RunProgram(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A guard against a hung child only; no test depends on how long it takes.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline int RunDemochart(const QStringList& args, QString* output = nullptr)
{
    return RunProgram(QStringLiteral(DEMOCHART_EXE), args, output);
}

inline QString CellPath(const QString& folder, const char* cell)
{
    return QStringLiteral("%1/%2/%2.000").arg(folder, QLatin1String(cell));
}

// The charts written once for this test process; empty when the program failed.
inline QString GeneratedFolder()
{
    static QTemporaryDir dir;
    static const bool ok = dir.isValid() && RunDemochart({dir.path()}) == 0;
    return ok ? dir.path() : QString();
}

inline Dataset OpenCell(const char* cell, const std::vector<std::string>& openOptions = {})
{
    GDALAllRegister();
    const QString folder = GeneratedFolder();
    if (folder.isEmpty())
        return nullptr;
    std::vector<const char*> options;
    for (const std::string& o : openOptions)
        options.push_back(o.c_str());
    options.push_back(nullptr);
    const char* drivers[] = {"S57", nullptr};
    return Dataset(GDALDataset::Open(CellPath(folder, cell).toUtf8().constData(),
                                     GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options.data()));
}

// Every feature of a layer (none when the layer is absent).
inline std::vector<Feature> Features(GDALDataset* ds, const char* layerName)
{
    std::vector<Feature> out;
    OGRLayer* layer = ds->GetLayerByName(layerName);
    if (!layer)
        return out;
    layer->ResetReading();
    while (OGRFeature* f = layer->GetNextFeature())
        out.emplace_back(f, &OGRFeature::DestroyFeature);
    return out;
}

inline bool Near(const OGRPoint* p, GeoPoint g)
{
    return std::abs(p->getX() - g.lon) < 1e-7 && std::abs(p->getY() - g.lat) < 1e-7;
}

} // namespace demochart::testcharts
