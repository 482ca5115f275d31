// The information file of each weather file a completed data request delivered: what was asked for,
// named after the subscription's product, kept as winfo/<name>.winfo and added to the manager's lists.
#include "weatherdl/WeatherDLManager.h"

#include "platform/win/Cp1252.h"
#include "weatherdl/DCAMControl.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The requested product a delivered file belongs to: cyclone files to the cyclone product, forecasts to
// the first other one.
const WeatherRequestProduct* RequestedFor(const WeatherRequest& request, const QString& file)
{
    const bool cyclones = file.endsWith(QLatin1String(".cyclones.xml"));
    for (const WeatherRequestProduct& p : request.products)
        if ((p.id == kCycloneProductId) == cyclones)
            return &p;
    return request.products.empty() ? nullptr : &request.products.front();
}

} // namespace

void WeatherDLManager::SortInfoFiles()
{
    std::stable_sort(InfoFiles.begin(), InfoFiles.end(),
                     [](const WeatherFileInfo& a, const WeatherFileInfo& b) { return a.SendTime > b.SendTime; });
}

bool WeatherDLManager::WriteInfoFile(const WeatherFileInfo& info)
{
    // A failed folder shows in the write that follows.
    QDir().mkpath(WeatherInfoFolder());
    const QString path = WeatherInfoFileFor(FromCp1252(info.FileName));
    if (path.isEmpty() || !info.SaveToFile(path))
        return false;
    InfoFiles.push_back(info);
    DownloadedInfoFiles.push_back(info);
    return true;
}

int32_t WeatherDLManager::CreateInfoFromRequest()
{
    if (!Initialized || !Control)
        return NotReady();
    for (const QString& file : Control->Delivered()) {
        const QString name = QFileInfo(file).fileName();
        const bool folderOfData = QFileInfo(file).isDir();
        if (!folderOfData && !name.endsWith(QLatin1String(".prognosis.grb")) &&
            !name.endsWith(QLatin1String(".cyclones.xml")))
            continue;
        const WeatherRequestProduct* asked = RequestedFor(SentRequest, name);
        if (!asked)
            continue;
        WeatherFileInfo info;
        info.FileName = ToCp1252(QDir::toNativeSeparators(file));
        info.SendTime = SentRequest.SendTime;
        info.StartDate = SentRequest.StartDate > -1.0 ? SentRequest.StartDate : SentRequest.SendTime;
        info.Period = asked->Period;
        info.TimeStep = asked->TimeStep;
        info.North = asked->North;
        info.South = asked->South;
        info.West = asked->West;
        info.East = asked->East;
        if (const WeatherSub_Product* product = Subscription.Find(asked->id)) {
            info.Name = product->Name;
            info.Description = product->Description;
            // In the order asked for; parameters the product does not offer are passed over.
            for (int id : asked->objects)
                if (const auto o = product->Objects.find(id); o != product->Objects.end())
                    info.Objects.push_back(o->second);
        }
        if (!WriteInfoFile(info)) {
            LastError = "Failed to create .winfo file for downloaded model.";
            return dcam::kFail;
        }
    }
    SortInfoFiles();
    return dcam::kOk;
}
