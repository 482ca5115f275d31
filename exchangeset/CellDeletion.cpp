// Removing cells from a chart database: their objects and history, their stored files, their import log,
// their registered updates and the operator's manual updates of them.
#include "exchangeset/S63Manager.h"

#include "engine/import/UpdateAnnouncement.h"
#include "engine/store/CellFiles.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/ManualUpdateStore.h"

#include <QDir>
#include <QString>

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Cell names come from the database's own list; a name that could reach outside the folder is left alone.
bool PlainCellName(const std::string& cell)
{
    if (cell.empty())
        return false;
    for (const char c : cell)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

// Deletes a file or (without following links) a folder; a failure is ignored, the next file follows.
void RemovePath(const fs::path& path)
{
    std::error_code ec;
    if (fs::is_symlink(path, ec) || !fs::is_directory(path, ec))
        fs::remove(path, ec);
    else
        fs::remove_all(path, ec);
}

void RemoveCellFiles(const std::string& folder, const std::string& cell)
{
    RemovePath(ce::StoredCellFolder(QString::fromStdString(folder), cell).toStdString());
    RemovePath(fs::path(folder) / (cell + ".LLL"));
    std::error_code ec;
    const fs::path updates = fs::path(folder) / "Updates" / "Registered";
    for (fs::directory_iterator it(updates, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().stem() == cell)
            RemovePath(it->path());
}

} // namespace

int S63Manager::DeleteCells(const std::string& database, const std::vector<std::string>& cells)
{
    if (database.empty() || cells.empty())
        return -2;
    try {
        const auto installed = ce::DatabaseRegistry::Find(database);
        if (!installed)
            return 0;
        const std::string folder = installed->folder.toStdString();
        // A folder without its store holds nothing to delete.
        std::error_code ec;
        if (!fs::exists(fs::path(folder) / ce::ChartStore::kFileName, ec))
            return 0;
        const auto store = ce::ChartStore::Open(installed->folder, false);
        if (!store)
            return 0;
        for (const std::string& name : cells) {
            const std::string cell = name.substr(0, 8);
            if (!PlainCellName(cell))
                continue;
            std::string error;
            if (!store->RemoveDataset(cell, &error))
                LogFile("Cell " + cell + " could not be removed from the database: " + error, true);
            RemoveCellFiles(folder, cell);
            if (ce::ManualUpdateStore::ForFolder(installed->folder)->RemoveCell(cell) < 0)
                LogFile("The manual updates of cell " + cell + " could not be removed", true);
        }
        ce::AnnounceDatabaseUpdate(installed->folder);
        return 0;
    } catch (...) {
        return -3;
    }
}
