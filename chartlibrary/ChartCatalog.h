// What the chart library window shows of the loaded chart databases: their names, the datasets of one
// database grouped by producing agency, and the information text of one dataset. The listing runs on a
// worker thread and only reads the databases; the window builds its tree from the result.
#pragma once

#include "platform/com/Guid.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct IGeoDatabase;

struct CatalogDataset {
    QString text; // file name, four spaces, cell name; " (Withdrawn)" when withdrawn
    GUID key{};
    std::int32_t agency = 0;
};

struct CatalogAgency {
    std::int32_t code = 0;
    QString name;
    std::vector<int> datasets; // indexes into CatalogListing::datasets, in database order
};

struct CatalogListing {
    std::vector<std::string> databases; // sorted byte by byte
    std::string database;               // the one listed
    std::vector<CatalogDataset> datasets;
    std::vector<CatalogAgency> agencies; // in order of first appearance
};

namespace chartcatalog {

// Names of the loaded chart databases, sorted byte by byte.
std::vector<std::string> LoadedDatabaseNames();
// Lists the datasets of `database` (empty: the first name) of the loaded databases; stops early when
// `stop` becomes set. An unknown database gives an empty dataset list.
// `progress` (position, maximum), when given, hears from the listing every 100 datasets.
CatalogListing List(const std::string& database, const std::atomic<bool>& stop,
                    const std::function<void(int, int)>& progress = {});
// The progress maximum of a listing until the dataset count is known: 18000, 5000 or 1000 by product.
int ListingEstimate(const std::string& database);
// The display text of a dataset: "<file name>    <cell>" and " (Withdrawn)".
QString DisplayText(const std::string& fileName, const GUID& key, bool withdrawn);
// The dataset key named by a display text (its second token).
GUID KeyOfDisplayText(const QString& text);
// Status, attributes and import log of one dataset of a loaded database.
QStringList DatasetInfo(const std::string& database, const GUID& key);
// Removes a cell with everything it owns from the database's files; false with the reason.
bool RemoveCell(const std::string& database, const std::string& cell, std::string* error);
// The producing agency's name, or its code in decimal.
QString AgencyName(std::int32_t code);

} // namespace chartcatalog
