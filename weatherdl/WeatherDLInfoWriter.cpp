// The information file of each weather file a completed data request delivered: what was asked for,
// named after the subscription's product, kept as winfo/<name>.winfo and added to the manager's lists.
#include "weatherdl/WeatherDLManager.h"

#include "weatherdl/DCAMControl.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"
#include "xmlbinding/WeatherSubscription.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const Weather_Sub_Product* ProductOf(const Weather_Sub_Main* subscription, int id)
{
    const Weather_Sub* sub = subscription ? subscription->getWeatherSubscription() : nullptr;
    for (int i = 0; sub && i < sub->getProductCount(); ++i)
        if (sub->getProductAt(i)->id == id)
            return sub->getProductAt(i);
    return nullptr;
}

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
        info.FileName = QDir::toNativeSeparators(file).toStdString();
        info.SendTime = SentRequest.SendTime;
        info.StartDate = SentRequest.StartDate > -1.0 ? SentRequest.StartDate : SentRequest.SendTime;
        info.Period = asked->Period;
        info.TimeStep = asked->TimeStep;
        info.North = asked->North;
        info.South = asked->South;
        info.West = asked->West;
        info.East = asked->East;
        if (const Weather_Sub_Product* product = ProductOf(Subscription.get(), asked->id)) {
            info.Name = product->Name.value_or(std::string());
            info.Description = product->Description.value_or(std::string());
            for (int k = 0; k < product->getObjectCount(); ++k) {
                const Weather_Sub_Object* o = product->getObjectAt(k);
                if (std::find(asked->objects.begin(), asked->objects.end(), o->id) == asked->objects.end())
                    continue;
                info.Objects.push_back({o->Name.value_or(std::string()), o->Description.value_or(std::string()),
                                        o->Weight, o->HeaderWeight, o->id});
            }
        }
        if (!QDir().mkpath(WeatherInfoFolder())) {
            LastError = "Failed to create .winfo file for downloaded model.";
            return dcam::kFail;
        }
        if (!info.SaveToFile(WeatherInfoFileFor(file))) {
            LastError = "Failed to create .winfo file for downloaded model.";
            return dcam::kFail;
        }
        InfoFiles.push_back(info);
        DownloadedInfoFiles.push_back(info);
    }
    std::stable_sort(InfoFiles.begin(), InfoFiles.end(),
                     [](const WeatherFileInfo& a, const WeatherFileInfo& b) { return a.SendTime > b.SendTime; });
    return dcam::kOk;
}
