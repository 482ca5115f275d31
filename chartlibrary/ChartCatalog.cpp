/*
 * Reads the loaded chart databases through the global map manager and turns their dataset records
 * into names, listings and text. List picks a database, walks its datasets one by one into a flat
 * list and then groups their indexes by agency; DatasetInfo goes back to one dataset by its key.
 * Display text and key are two forms of one identity: DisplayText writes the cell name as the
 * second word, and KeyOfDisplayText rebuilds the key from it. RemoveCell works on the database's
 * folder through the chart store instead, and announces the change afterwards.
 */
#include "chartlibrary/ChartCatalog.h"

#include "chartengine/ChartProducts.h"
#include "chartengine/DatasetFields.h"
#include "chartengine/MapManager.h"
#include "common/cText.h"
#include "engine/IGeoDataSet.h"
#include "engine/IGeoDataSetIterator.h"
#include "engine/IGeoDatabase.h"
#include "engine/IGeoDatabase2.h"
#include "engine/import/S57Dictionary.h"
#include "engine/import/UpdateAnnouncement.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/DatasetRecord.h"
#include "exchangeset/S63Manager.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/win/Cp1252.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <optional>

namespace chartcatalog {
namespace {

// Gives the decoded information record, or nothing when the database refuses the key, returns no
// array or the bytes do not decode. The array is released on each path: by hand after a failed
// call, by the holder after a successful one.
std::optional<ce::DatasetRecord> RecordOf(IGeoDatabase* db, const GUID& key)
{
    SAFEARRAY* raw = nullptr;
    if (db->GetDataSetInfo(key, &raw) != S_OK) {
        SafeArrayDestroy(raw);
        return std::nullopt;
    }
    SafeArrayHolder info(raw);
    if (!raw)
        return std::nullopt;
    return ce::DatasetRecord::Decode(raw->data.data(), raw->data.size());
}

// Status word (property 257) through the database's second interface; 0 when it cannot be read.
std::int32_t StatusWord(IGeoDatabase* db, const GUID& key)
{
    const RefPtr<IGeoDatabase2> db2 = RefPtr<IGeoDatabase>(db).As<IGeoDatabase2>();
    Variant v;
    if (db2 && db2->GetDataSetProperty(key, 257, &v) == S_OK && v.vt == VT_I4)
        return v.lVal;
    return 0;
}

// Gives the UTC calendar date only. For example, 116444736000000000 ticks divide to 11644473600 s,
// which leaves 0 after the subtraction and prints 1970-01-01. Zero stands for no date and prints
// as a dash.
QString FileTimeText(std::uint64_t fileTime)
{
    if (fileTime == 0)
        return QStringLiteral("-");
    // FILETIME: 100 ns ticks since 1601-01-01; 11644473600 s to the Unix epoch.
    const qint64 seconds = static_cast<qint64>(fileTime / 10000000ULL) - 11644473600LL;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date().toString(Qt::ISODate);
}

const char* BandName(std::int32_t band)
{
    static const char* const names[] = {"Overview", "World",    "General", "Coastal",
                                        "Coastal / Approach", "Approach", "Harbor",  "Plan"};
    // The range check guards the table of eight names: 7 gives "Plan", while 8 and -1 give a dash.
    return band >= 0 && band < 8 ? names[band] : "-";
}

// The result is null when the map manager is absent or not initialized, or does not know the name,
// so callers have to test it.
RefPtr<IGeoDatabase> LoadedDatabase(const std::string& name)
{
    RefPtr<IGeoDatabase> db;
    IGeoDatabase* raw = nullptr;
    if (g_MapManager && g_MapManager->IsInitialized() && g_MapManager->GetDatabase(name, &raw, nullptr) == S_OK)
        db = RefPtr<IGeoDatabase>(raw);
    return db;
}

// A registered database supplies its own folder; another name falls back to a folder below the
// common root. The fallback adds the trailing slash because DatasetInfo appends a file name
// directly to the result.
QString DatabaseFolder(const std::string& database)
{
    if (const auto installed = ce::DatabaseRegistry::Find(database))
        return installed->folder;
    return ce::DatabaseRegistry::DatabasesRoot() + QString::fromStdString(database) + QLatin1Char('/');
}

} // namespace

std::vector<std::string> LoadedDatabaseNames()
{
    std::vector<std::string> names;
    if (!g_MapManager || !g_MapManager->IsInitialized())
        return names;
    // The number of databases is not asked for: the index runs until the manager gives no further
    // one. A database whose name cannot be read is left out without ending the loop.
    for (int i = 0;; ++i) {
        RefPtr<IGeoDatabase> db;
        if (g_MapManager->GetDatabaseAt(i, db.Put()) != S_OK || !db)
            break;
        std::u16string name;
        if (db->GetName(&name) == S_OK)
            names.push_back(QString::fromStdU16String(name).toStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
}

QString DisplayText(const std::string& fileName, const GUID& key, bool withdrawn)
{
    std::string cell = CellNameOf(key);
    // Cuts an extension off the cell name; without a dot, find gives npos and substr keeps the
    // whole name.
    cell = cell.substr(0, cell.find('.'));
    QString text = QString::fromStdString(fileName) + QStringLiteral("    ") + QString::fromStdString(cell);
    if (withdrawn)
        text += QStringLiteral(" (Withdrawn)");
    return text;
}

GUID KeyOfDisplayText(const QString& text)
{
    GUID key{};
    // The second of the blank-separated words.
    cText words(ToCp1252(text).c_str());
    words.SetDelimiters(" ");
    const cText cell = words.GetToken(2);
    // The cell name fills the second half of the key, bytes 8 to 15, and the first half stays
    // zero. A longer word is cut to 8 bytes and a shorter one leaves zeros behind it. The file
    // name in front must contain no blank, or the second word would not be the cell.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&key) + 8, cell.Text(),
                std::min<std::size_t>(8, static_cast<std::size_t>(cell.Length())));
    return key;
}

QString AgencyName(std::int32_t code)
{
    // A dictionary that throws is treated like an unknown code, so the caller still gets text:
    // code 550 without a name becomes "550".
    try {
        const ce::S57AgencyInfo* agency = ce::S57Dictionary::Instance().AgencyByCode(code);
        if (agency && !agency->name.empty())
            return QString::fromStdString(agency->name);
    } catch (...) {
    }
    return QString::number(code);
}

int ListingEstimate(const std::string& database)
{
    return IsKnownChartProduct(database) ? 18000 : database == "ENC" ? 5000 : 1000;
}

CatalogListing List(const std::string& database, const std::atomic<bool>& stop,
                    const std::function<void(int, int)>& progress)
{
    CatalogListing listing;
    listing.databases = LoadedDatabaseNames();
    listing.database = database;
    // A name that is not loaded, the empty one included, is replaced by the first loaded name. The
    // caller must read listing.database to learn which database the datasets belong to.
    if (std::find(listing.databases.begin(), listing.databases.end(), database) == listing.databases.end())
        listing.database = listing.databases.empty() ? std::string() : listing.databases.front();
    const RefPtr<IGeoDatabase> db = LoadedDatabase(listing.database);
    RefPtr<IGeoDataSetIterator> it;
    if (listing.database.empty() || !db || db->EnumDataSets(it.Put()) != S_OK || !it)
        return listing;
    GUID key;
    ULONG fetched = 0;
    // The stop flag is looked at before each fetch, so a stopped listing keeps the datasets
    // gathered so far.
    while (!stop && it->Next(1, &key, &fetched) == S_OK && fetched == 1) {
        const auto record = RecordOf(db.Get(), key);
        if (!record)
            continue;
        // Bit 0 of the status word marks a withdrawn cell; an unreadable word counts as 0 and so
        // as not withdrawn.
        const bool withdrawn = (StatusWord(db.Get(), key) & 1) != 0;
        listing.datasets.push_back({DisplayText(record->sourceFileName, key, withdrawn), key, record->producingAgency});
        if (progress && listing.datasets.size() % 100 == 0)
            progress(static_cast<int>(listing.datasets.size()), ListingEstimate(listing.database));
    }
    const int count = static_cast<int>(listing.datasets.size());
    // The real count is known now, so progress starts again from 0 with it as the maximum in place
    // of the estimate.
    if (progress)
        progress(0, count);
    for (int i = 0; i < count && !stop; ++i) {
        if (progress && i > 0 && i % 100 == 0)
            progress(i, count);
        const std::int32_t code = listing.datasets[static_cast<std::size_t>(i)].agency;
        // Agencies 550, 540, 550 give two groups, 550 with indexes 0 and 2 and 540 with index 1.
        // The name is looked up only when a code first appears.
        auto group = std::find_if(listing.agencies.begin(), listing.agencies.end(),
                                  [&](const CatalogAgency& a) { return a.code == code; });
        if (group == listing.agencies.end()) {
            listing.agencies.push_back({code, AgencyName(code), {}});
            // push_back may move the vector's storage, so the iterator is taken anew before it is
            // used.
            group = listing.agencies.end() - 1;
        }
        group->datasets.push_back(i);
    }
    return listing;
}

QStringList DatasetInfo(const std::string& database, const GUID& key)
{
    QStringList lines;
    const RefPtr<IGeoDatabase> db = LoadedDatabase(database);
    if (!db)
        return lines;
    bool withdrawn = false, newer = false, notUpToDate = false, s63Wording = false;
    RefPtr<IGeoDataSet> dataset;
    // An opened dataset answers for itself, including property 261. When it does not open, only
    // the withdrawn and newer bits can be had, through the database.
    if (db->OpenDataSet(key, dataset.Put()) == S_OK && dataset) {
        Variant status;
        if (SUCCEEDED(dataset->GetProperty(257, &status)) && status.vt == VT_I4) {
            withdrawn = (status.lVal & 1) != 0;
            newer = (status.lVal & 2) != 0;
        }
        Variant upToDate;
        notUpToDate = SUCCEEDED(dataset->GetProperty(261, &upToDate)) && upToDate.vt == VT_I4 && upToDate.lVal != -1;
    } else {
        const std::int32_t status = StatusWord(db.Get(), key);
        withdrawn = (status & 1) != 0;
        newer = (status & 2) != 0;
    }
    const std::string cell = CellNameOf(key);
    // The manager is asked only for databases whose name starts with "(S57" and goes on after it,
    // and only if the dataset has not already reported itself outdated.
    if (!notUpToDate && g_s63Manager && database.size() > 4 && database.rfind("(S57", 0) == 0)
        notUpToDate = g_s63Manager->IsCellOutdated(database, cell);
    s63Wording = !notUpToDate && dataset && g_s63Manager && database.size() > 7 && database.rfind("(S63-", 0) == 0;
    if (withdrawn)
        lines << QStringLiteral("This cell has been withdrawn and is not available for display.");
    if (newer)
        lines << QStringLiteral("A newer edition of this cell is available.");
    if (notUpToDate || newer)
        lines << (s63Wording ? QStringLiteral("SSE 27 - This cell is not up to date. A New Edition, Re-issue or "
                                              "Update for this cell is missing and therefore MUST NOT be used "
                                              "for Primary NAVIGATION!")
                             : QStringLiteral("This cell is not up to date!"));
    if (withdrawn || newer || notUpToDate)
        lines << QString();

    const auto record = RecordOf(db.Get(), key);
    // Without a record the status lines gathered above are still returned.
    if (!record)
        return lines;
    const auto pair = [&](const char* name, const QString& value) {
        lines << QString::fromLatin1(name) + QStringLiteral(" : ") + value;
    };
    pair("Cell", QString::fromStdString(cell));
    pair("Source file", QString::fromStdString(record->sourceFileName));
    pair("Last file applied", QString::fromStdString(record->datasetFileName));
    pair("Edition", QString::number(record->edition));
    pair("Update", QString::number(record->updateNumber));
    pair("Issue date", FileTimeText(record->issueDate));
    pair("Updated", FileTimeText(record->updateApplicationDate));
    pair("Compilation scale", QStringLiteral("1:%1").arg(record->compilationScale));
    pair("Usage band", QString::fromLatin1(BandName(record->usageBand)));
    pair("Producing agency", AgencyName(record->producingAgency));

    // The import log lies beside the cell's files under the cell name; if it cannot be opened, its
    // section is simply left out.
    QFile log(DatabaseFolder(database) + QString::fromStdString(cell) + QStringLiteral(".LLL"));
    if (log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        lines << QString() << QStringLiteral("S57 Import log:");
        QTextStream in(&log);
        while (!in.atEnd())
            lines << in.readLine();
    }
    return lines;
}

} // namespace chartcatalog

namespace chartcatalog {

bool RemoveCell(const std::string& database, const std::string& cell, std::string* error)
{
    const auto store = ce::ChartStore::Open(DatabaseFolder(database), false, error);
    if (!store || !store->RemoveDataset(cell, error))
        return false;
    // Announced only after the removal has succeeded; a failure to open or remove returns earlier
    // and announces nothing.
    ce::AnnounceDatabaseUpdate(store->Folder());
    return true;
}

} // namespace chartcatalog
