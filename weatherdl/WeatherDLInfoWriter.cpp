// The information files of what a completed data request delivered, in the three forms of the chart kit
// generations: older kits deliver stamped data files into the weather folder (one record per new file, or
// per requested product for its newest file), newer ones one database folder per request (one record).
// Each record says which subscribed product it holds, for when, where and with which parameters; it is
// kept as winfo/<name>.winfo and added to the manager's lists.
#include "weatherdl/WeatherDLManager.h"

#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/DCAMResults.h"
#include "weatherdl/WeatherDLFiles.h"
#include "weatherdl/WeatherDataFileName.h"
#include "weatherdl/WeatherFileList.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Just under a minute: a data file stamped that long before the request's send time is still its answer.
constexpr double kStampSlackDays = 0.00069444444;

// One new data file of the weather folder.
struct WeatherDataFile {
    std::string path; // as the records keep it
    QDateTime lastWrite;
    WeatherDataName name;
};

// The data files of the weather folder that no record describes yet, in the order of the listing; false
// when the folder cannot be listed.
bool ListNewDataFiles(const std::string& weatherFolder, const std::vector<WeatherFileInfo>& described,
                      std::vector<WeatherDataFile>& files)
{
    const QDir folder(QString::fromStdString(weatherFolder));
    if (weatherFolder.empty() || !folder.exists() || !folder.isReadable())
        return false;
    for (const QFileInfo& e : folder.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        auto name = ParseWeatherDataName(e.fileName());
        if (!name)
            continue;
        std::string path = ToCp1252(QDir::toNativeSeparators(folder.filePath(e.fileName())));
        if (std::any_of(described.begin(), described.end(),
                        [&path](const WeatherFileInfo& i) { return i.FileName == path; }))
            continue;
        files.push_back({std::move(path), e.lastModified(), std::move(*name)});
    }
    return true;
}

// Copies of the subscribed parameters the product was asked for, in the order asked; parameters the
// product does not offer are passed over.
void AppendRequestedObjects(const WeatherSub_Product& product, const WeatherRequestProduct& asked,
                            WeatherFileInfo& info)
{
    for (int id : asked.objects)
        if (const auto o = product.Objects.find(id); o != product.Objects.end())
            info.Objects.push_back(o->second);
}

// The record of a requested product, dated by the answer; null, and the record untouched, when the
// product is not subscribed.
const WeatherSub_Product* FillInfoRecord(const WeatherSub& subscription, const WeatherRequest& answered,
                                         const WeatherRequestProduct& asked, WeatherFileInfo& info)
{
    const WeatherSub_Product* product = subscription.Find(asked.id);
    if (!product)
        return nullptr;
    info.SendTime = answered.SendTime;
    info.StartDate = answered.StartDate;
    info.Name = product->Name;
    info.Description = product->Description;
    info.Period = asked.Period;
    info.TimeStep = asked.TimeStep;
    info.North = asked.North;
    info.South = asked.South;
    info.West = asked.West;
    info.East = asked.East;
    AppendRequestedObjects(*product, asked, info);
    return product;
}

// Runs one form's work; anything thrown ends it with the form's own text.
template <typename Work> int32_t Guarded(std::string& lastError, const char* form, Work&& work)
{
    try {
        return work();
    } catch (...) {
        lastError = std::string("Exception occurred in ") + form + ".";
        return dcam::kFail;
    }
}

} // namespace

void WeatherDLManager::SortInfoFiles()
{
    std::stable_sort(
        InfoFiles.begin(), InfoFiles.end(),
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
    if (sdkVersions.ChartKitVersion < kNewerDocumentVersion)
        return CreateInfoFromRequest42();
    if (sdkVersions.ChartKitVersion < kDatabaseChartKitVersion)
        return CreateInfoFromRequest45();
    return CreateInfoFromRequest50();
}

int32_t WeatherDLManager::CreateInfoFromRequest42()
{
    if (!Initialized || !Control)
        return NotReady();
    return Guarded(LastError, "CreateInfoFromRequest42", [this] {
        std::vector<WeatherDataFile> files;
        if (!ListNewDataFiles(WeatherFolder, InfoFiles, files))
            return dcam::kFail;
        // Only the outcome of the last file matched counts.
        bool written = false;
        for (const WeatherDataFile& file : files) {
            const double stamp = file.name.stamp.value_or(-1.0);
            // The first requested product of the file's model, unless the file is older than the request.
            const auto asked = std::find_if(SentRequest.products.begin(), SentRequest.products.end(),
                                            [&](const WeatherRequestProduct& p) {
                                                const WeatherSub_Product* s = Subscription.Find(p.id);
                                                return s && s->Name == file.name.model &&
                                                       CurrentRequest.SendTime - stamp <= kStampSlackDays;
                                            });
            if (asked == SentRequest.products.end())
                continue;
            WeatherFileInfo info;
            FillInfoRecord(Subscription, CurrentRequest, *asked, info);
            info.FileName = file.path;
            written = WriteInfoFile(info);
            if (!written) {
                LastError = "Failed to create .winfo file for downloaded model.";
                break;
            }
        }
        return Closed(written);
    });
}

int32_t WeatherDLManager::CreateInfoFromRequest45()
{
    if (!Initialized || !Control)
        return NotReady();
    return Guarded(LastError, "CreateInfoFromRequest45", [this] {
        std::vector<WeatherDataFile> files;
        if (!ListNewDataFiles(WeatherFolder, InfoFiles, files))
            return dcam::kFail;
        std::erase_if(files, [](const WeatherDataFile& f) { return !f.name.stamp; });
        if (files.empty())
            return dcam::kFail;
        std::stable_sort(files.begin(), files.end(), [](const WeatherDataFile& a, const WeatherDataFile& b) {
            return a.lastWrite < b.lastWrite;
        });
        bool written = false;
        for (const WeatherRequestProduct& asked : SentRequest.products) {
            WeatherFileInfo info;
            const WeatherSub_Product* product = FillInfoRecord(Subscription, CurrentRequest, asked, info);
            if (!product)
                continue;
            // The newest file of the product that no earlier product took.
            const auto newest =
                std::find_if(files.rbegin(), files.rend(),
                             [product](const WeatherDataFile& f) { return f.name.model == product->Name; });
            if (newest == files.rend())
                continue;
            info.FileName = newest->path;
            files.erase(std::next(newest).base());
            if (!WriteInfoFileGuarded(info)) {
                LastError = "Failed to generate .winfo file xml data for downloaded model.";
                break;
            }
            written = true;
        }
        return Closed(written);
    });
}

int32_t WeatherDLManager::CreateInfoFromRequest50()
{
    if (!Initialized || !Control)
        return NotReady();
    return Guarded(LastError, "CreateInfoFromRequest50", [this] {
        // The request's own folder: an id that would name another place has none.
        const QString id = FromCp1252(SentRequest.id);
        if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..") ||
            id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')))
            return dcam::kFail;
        const QString folder = QDir(WeatherGeoDBsFolder()).filePath(id);
        if (!QFileInfo(folder).isDir())
            return dcam::kFail;
        // The first subscribed product fills the record; the later ones add their names and parameters.
        WeatherFileInfo info;
        bool filled = false;
        for (const WeatherRequestProduct& asked : SentRequest.products) {
            if (!filled) {
                filled = FillInfoRecord(Subscription, CurrentRequest, asked, info) != nullptr;
            } else if (const WeatherSub_Product* product = Subscription.Find(asked.id)) {
                info.Name += ", " + product->Name;
                AppendRequestedObjects(*product, asked, info);
            }
        }
        info.FileName = ToCp1252(QDir::toNativeSeparators(folder));
        if (!WriteInfoFileGuarded(info)) {
            LastError = "Failed to generate .winfo file xml data for downloaded model.";
            return dcam::kFail;
        }
        return Closed(true);
    });
}

int32_t WeatherDLManager::Closed(bool written)
{
    if (!written)
        return dcam::kFail;
    SortInfoFiles();
    return dcam::kOk;
}

bool WeatherDLManager::WriteInfoFileGuarded(const WeatherFileInfo& info)
{
    try {
        return WriteInfoFile(info);
    } catch (...) {
        return false;
    }
}
