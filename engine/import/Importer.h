// Imports S-57 cells into a chart database. A cell is a base file (.000) with the update files (.001,
// .002, ...) lying beside it, or an update file for a cell the database already holds. The database keeps
// every imported cell file in "cells/<cell>/" and rebuilds the dataset from its base and updates, each
// cell in one transaction: a re-imported cell replaces the old one, and a refused cell leaves nothing
// behind. An update that cannot be applied is refused with those after it; the cell is kept at the last
// update that applied cleanly and reports the first missing one.
#pragma once

#include "engine/store/ChartStore.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ce {

struct ImportResult {
    enum class Status {
        Imported,               // the cell with all its updates
        ImportedWithoutUpdates, // the cell, but some updates were refused
        Refused,                // nothing was imported
    };

    QString file;     // the file asked for
    std::string cell; // cell name
    Status status = Status::Refused;
    std::string error;                 // why the cell or some updates were refused
    std::vector<std::string> refusals; // each reason of `error` on its own, for a reader of the updates
    std::vector<std::string> warnings;
    // Findings the S-58 checks class as errors that still let the cell load (an attribute repeated on an
    // object): the cell is "loaded with errors".
    std::vector<std::string> errors;
    std::int32_t edition = 0;
    std::int32_t update = 0;
    std::vector<std::int32_t> refusedUpdates;
    std::int64_t featureCount = 0;
    std::map<std::string, std::int64_t> classCounts; // by class acronym

    bool Refused() const { return status == Status::Refused; }
    // Whether the file asked for was refused: the whole cell, or the update it is (the cell may then be
    // imported without it).
    bool FileRefused() const;
    // One line: "<file>: imported edition E update U, N features" or "<file>: refused: <reason>".
    std::string Summary() const;
};

class Importer {
public:
    explicit Importer(ChartStore& store);

    // Asked with the outcome of a cell read (status, edition, update, error, warnings) before it is stored;
    // false leaves the database as it was and refuses the cell as skipped.
    using Review = std::function<bool(const ImportResult& pending)>;

    // Imports one cell file (base or update).
    ImportResult ImportCell(const QString& file, const Review& review = {});
    // Told the outcome of each file as it is done; false stops before the next file.
    using Next = std::function<bool(const ImportResult& done)>;

    // Imports a file, or every cell in a folder and its sub-folders: each base cell with its updates, then
    // the update files whose base is not in the folder. `review` is asked for every file.
    std::vector<ImportResult> Import(const QString& fileOrFolder, const Review& review = {},
                                     const Next& next = {});
    // The files Import takes from a folder, in its order.
    static std::vector<QString> CellFiles(const QString& folder);

    // Folder where the database keeps the files of a cell.
    QString CellFolder(const std::string& cell) const;

    // Removes the staging copies that an interrupted import left in the database folder `folder`.
    static void RemoveLeftovers(const QString& folder);

private:
    ChartStore& store_;
};

} // namespace ce
