// The chart databases as the loader sees them: the user's S-57 databases offered as destinations, and a
// database whose last import was never finalised.
#include "exchangeset/S63Manager.h"

#include "engine/store/DatabaseRegistry.h"
#include "exchangeset/S63Results.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

int S63Manager::CheckUnfinalizedDatabases(bool& found, std::string& name, std::string& folder)
{
    found = false;
    name.clear();
    folder.clear();
    try {
        const std::vector<ce::InstalledDatabase> databases = ce::DatabaseRegistry::List();
        if (databases.empty())
            return s63::kUnspecified;
        for (const ce::InstalledDatabase& database : databases) {
            const std::string where = database.folder.toStdString();
            std::error_code ec;
            if (database.name.empty() || !fs::is_directory(where, ec))
                continue;
            // The importer writes the marker, naming its database, when an import begins and removes it
            // when the import has been finalised.
            std::ifstream marker(where + "dravn-updating.dat", std::ios::binary);
            if (!marker)
                continue;
            std::string first;
            std::getline(marker, first);
            if (!first.empty() && first.back() == '\r')
                first.pop_back();
            if (first == database.name) {
                found = true;
                name = database.name;
                folder = where;
                return 0;
            }
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}

int ListChartDatabases(std::vector<std::string>* names)
{
    if (!names)
        return s63::kInvalidArgument;
    names->clear();
    try {
        const std::vector<ce::InstalledDatabase> databases = ce::DatabaseRegistry::List();
        if (databases.empty())
            return s63::kUnspecified;
        // "(S57 Baltic)" is offered as Baltic; the default "(S57)" and other families are not offered.
        for (const ce::InstalledDatabase& database : databases) {
            const std::string& n = database.name;
            if (n.size() >= 7 && n.compare(0, 4, "(S57") == 0)
                names->push_back(n.substr(5, n.size() - 6));
        }
        return 0;
    } catch (...) {
        return s63::kException;
    }
}
