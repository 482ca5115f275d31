/*
 * Removes downloaded weather data in three parts: the data itself (a file or a database folder),
 * its information file, and its entry in the caller's list. The two manager methods check that the
 * manager is ready, then pass its list and error text to the free functions, one for a chosen
 * entry and one for entries past an age. Both ask IsLoaded first, so newer chart kits keep the
 * forecast being shown, and the data paths they delete must pass InsideFolder. Failures come back
 * as a result code with a text in lastError.
 */
#include "weatherdl/WeatherFileDeletion.h"

#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "weather/WeatherFolder.h"
#include "weather/WeatherRequestFiles.h"
#include "weatherdl/WeatherFileList.h"
#include "weather/WeatherManager2.h"
#include "weather/WeatherTime.h"
#include "weatherdl/WeatherDLManager.h"
#include "weatherdl/WeatherDLFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int32_t kAccessDenied = 5, kDirNotEmpty = 145;

// Tells a single data file from a database folder. Below the database version each entry is a
// file; from it on, a name holding one of the two endings is a file and any other a folder.
bool IsFileEntry(const std::string& fileName)
{
    return sdkVersions.ChartKitVersion < kDatabaseChartKitVersion ||
           fileName.find(".prognosis.grb") != std::string::npos ||
           fileName.find(".cyclones.xml") != std::string::npos;
}

bool IsLoaded(const std::string& fileName, const std::string& loadedForecast)
{
    return sdkVersions.ChartKitVersion >= kDatabaseChartKitVersion && !loadedForecast.empty() &&
           fileName == loadedForecast;
}

// An information file may name anything: only what lies inside the weather folder (database folders
// inside WeatherGeoDBs) is ever deleted, also when a folder on the way is a link leading out.
bool InsideFolder(const QString& path, const QString& folder)
{
    // cleanPath folds ".." steps, and the slash added below keeps siblings out: with the root
    // C:/w, C:/w/../x becomes C:/x and fails, and so does C:/w2/a.
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!clean.startsWith(root + QLatin1Char('/')))
        return false;
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    // The parent is resolved, not the entry itself, so an entry that is a link is judged by where
    // it lies and not by where it points.
    const QString realParent = QFileInfo(QFileInfo(clean).absolutePath()).canonicalFilePath();
    return realRoot.isEmpty() || realParent.isEmpty() || realParent == realRoot ||
           realParent.startsWith(realRoot + QLatin1Char('/'));
}

// Folder entries are refused (non-zero) outside WeatherGeoDBs.
int32_t DeleteFolderEntry(const QString& path)
{
    return InsideFolder(path, WeatherGeoDBsFolder()) ? DeleteDataFolder(path) : kAccessDenied;
}

bool DeleteData(const std::string& fileName)
{
    const QString path = FromCp1252(fileName);
    if (IsFileEntry(fileName))
        return InsideFolder(path, WeatherFolder()) && QFileInfo(path).isFile() && QFile::remove(path);
    return DeleteFolderEntry(path) == 0;
}

bool DeleteInfo(const std::string& fileName)
{
    const QString info = WeatherInfoFileFor(FromCp1252(fileName));
    return !info.isEmpty() && QFile::remove(info);
}

} // namespace

int32_t DeleteDataFolder(const QString& folder)
{
    try {
        // A folder that is not there counts as deleted, so its information file and list entry can
        // still be removed.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return 0;
        QDir dir(folder);
        int32_t result = 0;
        const auto entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // A link to a folder also reports isDir, so isSymLink is asked too: the link is removed as
        // an entry of its own, not as a folder.
        for (const QFileInfo& e : entries) {
            // Subfolders go only when empty: the folder is not searched in depth.
            const bool ok =
                e.isDir() && !e.isSymLink() ? dir.rmdir(e.fileName()) : QFile::remove(e.absoluteFilePath());
            if (!ok) {
                result = e.isDir() ? kDirNotEmpty : kAccessDenied;
                break;
            }
        }
        // An entry that stayed makes this fail as well, and 145 then replaces the code set in the
        // loop. DeleteFolderEntry's callers test just for zero.
        if (!QDir().rmdir(folder))
            result = kDirNotEmpty;
        return result;
    } catch (...) {
        return -1;
    }
}

int32_t DeleteDownloadedWeatherFile(std::vector<WeatherFileInfo>& list, uint32_t index,
                                    const std::string& loadedForecast, std::string& lastError)
{
    if (list.empty()) {
        lastError = "No weather files are present!";
        return kResultAbort;
    }
    if (index >= list.size()) {
        FormatHResultText(kResultInvalidArg, lastError);
        return kResultInvalidArg;
    }
    try {
        // A copy, because the erase below destroys the entry that holds the name.
        const std::string selected = list[index].FileName;
        bool dataDeleted = false, infoDeleted = false;
        // The search is by name from the start, so with duplicate names the first entry is erased,
        // even when index points at a later one.
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->FileName != selected)
                continue;
            if (IsLoaded(selected, loadedForecast))
                break;
            if (IsFileEntry(selected)) {
                dataDeleted = DeleteData(selected);
            } else {
                // A folder that could not be removed keeps its information file and its entry, so
                // the deletion can be tried again.
                if (DeleteFolderEntry(FromCp1252(selected)) != 0)
                    break;
                dataDeleted = true;
            }
            infoDeleted = DeleteInfo(selected);
            list.erase(it);
            break;
        }
        if (!dataDeleted) {
            lastError = IsLoaded(selected, loadedForecast)
                            ? "Cannot delete the currently loaded weather data file."
                            : "Failed to erase weather data file!";
            return kResultFail;
        }
        // The data and the list entry are already gone here: a failure result does not mean that
        // the list is unchanged.
        if (!infoDeleted) {
            lastError = "Failed to erase weather info file!";
            return kResultFail;
        }
        return 0;
    } catch (...) {
        lastError = "Exception occurred in DeleteWeatherFile.";
        return kResultFail;
    }
}

int32_t DeleteOldDownloadedWeatherFiles(std::vector<WeatherFileInfo>& list, double maxAgeDays, double now,
                                        const std::string& loadedForecast, int32_t& deletedCount,
                                        std::string& lastError)
{
    if (list.empty()) {
        lastError = "No weather files are present!";
        return kResultAbort;
    }
    deletedCount = 0;
    try {
        bool allOk = true;
        for (std::size_t i = 0; i < list.size();) {
            const std::string name = list[i].FileName;
            // The age must exceed the limit: with now 45000 and maxAgeDays 7, an entry sent at
            // 44993 stays and one sent at 44992.5 goes. The negated test also keeps an entry whose
            // age is not a number.
            if (!(now - list[i].SendTime > maxAgeDays) || IsLoaded(name, loadedForecast)) {
                ++i;
                continue;
            }
            const bool dataDeleted = DeleteData(name);
            const bool infoDeleted = DeleteInfo(name);
            if (dataDeleted && infoDeleted)
                ++deletedCount;
            else
                allOk = false;
            // After an erase the next entry moves into position i, so i advances just when the
            // entry stays.
            if (infoDeleted)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        if (allOk)
            return 0;
        lastError = "Failed to delete one or more files.";
        return kResultFail;
    } catch (...) {
        lastError = "Exception occurred in DeleteOldWeatherFiles.";
        return kResultFail;
    }
}

namespace {

// The forecast the weather layer shows, in the information files' text form; empty when none.
std::string LoadedForecast()
{
    // IsLoaded compares the names as byte strings, so the path has to be converted before it is
    // passed on.
    return WeatherManager ? ToCp1252(WeatherManager->GetForecastFile()) : std::string();
}

} // namespace

int32_t WeatherDLManager::DeleteWeatherFile(uint32_t index)
{
    if (!Initialized || !Control)
        return NotReady();
    return DeleteDownloadedWeatherFile(InfoFiles, index, LoadedForecast(), LastError);
}

int32_t WeatherDLManager::DeleteOldWeatherFiles(double maxAgeDays, int32_t& deletedCount)
{
    if (!Initialized || !Control)
        return NotReady();
    return DeleteOldDownloadedWeatherFiles(InfoFiles, maxAgeDays, WeatherUtcNow(), LoadedForecast(),
                                           deletedCount, LastError);
}
